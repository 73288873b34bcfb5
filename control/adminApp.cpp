// The control window's application: set-up of the hub, tab bar, tabs, OSC remote and buttons; per
// frame the tab switch, the remote's drain, the tabs' updates, the remote's answer, MIDI-learn
// polling, save and clone; drawing with the status line, the splash and the settings file's notice;
// window input raised as the hub's events; dropped ".frag"/".qtz" paths queued in Global.
#include "adminApp.h"

#include "Global.h"
#include "interfacePictures.h"
#include "ofBitmapFont.h"
#include "ofFileUtils.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "presetFiles.h"
#include "settingsDocument.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

adminApp::adminApp(Global* g)
    : gl(g), tabBar(std::make_unique<topMenu>()), controlTab(std::make_unique<tabControl>()),
      presetTab(std::make_unique<tabPreset>()), optionsTab(std::make_unique<tabOptions>()) {}

// Members go in reverse order: buttons, tabs and tab bar end their subscriptions before the hub,
// which closes its MIDI port last.
adminApp::~adminApp() = default;

void adminApp::onTab(int tab, tabOp op) {
    auto run = [&](auto& t) {
        switch (op) {
        case tabOp::setup:
            t.setup(inputHub, gl);
            break;
        case tabOp::init:
            t.init();
            break;
        case tabOp::show:
            t.activeTab();
            break;
        case tabOp::hide:
            t.unactiveTab();
            break;
        case tabOp::update:
            t._update();
            break;
        case tabOp::draw:
            t._draw();
            break;
        }
    };
    if (tab == 1) run(*controlTab);
    if (tab == 2) run(*presetTab);
    if (tab == 3) run(*optionsTab);
}

void adminApp::setup() {
    settingsDocument::load(*gl);

    tabBar = std::make_unique<topMenu>();
    tabBar->setup(inputHub, gl);
    controlTab = std::make_unique<tabControl>();
    onTab(1, tabOp::setup);
    presetTab = std::make_unique<tabPreset>();
    onTab(2, tabOp::setup);
    optionsTab = std::make_unique<tabOptions>();
    onTab(3, tabOp::setup);
    remote.setup(gl);
    // The status line's sources, the first said first.
    status = statusLine();
    status.addSource([this](std::vector<statusNotice>& out) { optionsTab->refusals(out); });
    status.addNotice(&cloneNotice);
    status.addGlobalSources(*gl);

    loadInterfacePicture(logo, gl->basePath, interfacePictures::logo);
    inputHub.openMidi(0);

    for (auto [button, x] : {std::pair{&saveButton, 603.0f}, std::pair{&cloneButton, 676.0f}}) {
        placeButton(*button, inputHub, x, 25, 57, 22);
    }
}

void adminApp::showTab(int tab) {
    // The newly shown tab first, then the other two are hidden.
    onTab(tab, tabOp::show);
    for (int other = 1; other <= 3; ++other)
        if (other != tab) onTab(other, tabOp::hide);
    activeTab = tab;
    if (tab != 3) gl->textEditing = false;
}

void adminApp::update() {
    if (!buttonsEnabled) {
        saveButton.enable();
        cloneButton.enable();
        buttonsEnabled = true;
    }
    if (gl->presetsIndexed) {
        onTab(3, tabOp::init);
        onTab(2, tabOp::init);
        onTab(1, tabOp::init);
        gl->presetsIndexed = false;
    }
    tabBar->_update();
    const int selected = tabBar->selectedTab;
    if (selected != activeTab && selected >= 1 && selected <= 3) showTab(selected);
    // What the controller sent is in Global before any tab shows or edits it; settings the options
    // tab hands over in this frame are bound by this frame's answer, and drained from the next.
    remote.drain();
    if (selected == 3) onTab(3, tabOp::update);
    onTab(1, tabOp::update);
    // The answer follows the control tab, so a knob turned in this frame is told in this frame
    // (and the controller's old value held back from the next drain). It comes before the preset
    // tab: the name and labels of a preset that tab selects go out in the next frame, after the
    // output has had a frame to switch to it and set its labels.
    remote.answer();
    onTab(2, tabOp::update);
    inputHub.pollMidi();
    if (takePress(saveButton)) save();
    if (takePress(cloneButton)) clone();
}

void adminApp::save() {
    std::cout << "Pressed save" << std::endl;
    presetTab->savePresetList();
    controlTab->saveColorBank();
    controlTab->saveMidiLearn();
    optionsTab->saveOptions();
    settingsDocument::save(*gl);
}

void adminApp::clone() {
    std::cout << "Pressed clone Nuvix";
    // The bundle's folder in the normal form: basePath is "/x/A.app/", its parent "/x".
    const fs::path parent = fs::path(gl->basePath).lexically_normal().parent_path().parent_path();
    const std::string source = (parent / (gl->appName + ".app")).string();
    std::error_code ec;
    const bool sourceExists = fs::exists(fs::symlink_status(source, ec));
    std::cout << " " << std::endl;
    std::cout << " File source exist : " << (sourceExists ? 1 : 0) << std::endl;
    std::cout << " File name : " << ofPrintable(gl->appName) << std::endl;
    std::string failed;
    const bool made = !cloneBundle(source, parent.string(), gl->appName, &failed).empty();
    cloneNotice = made ? statusNotice{} : statusNotice{noticeKind::cloneFailed, failed};
}

namespace {
// A failed read or write while copying, with its error number, so a full disk is said as such.
struct copyFailure : std::runtime_error {
    copyFailure(int error, const fs::path& target) : std::runtime_error(describe(error, target.string())) {}

    static std::string describe(int error, const std::string& target) {
        const std::string cause = ofWriteErrorCause(error);
        if (!cause.empty()) return cause + (error == EFBIG ? " of " : " writing ") + target;
        return "cannot copy " + target + " (" + std::strerror(error) + ")";
    }
};

// Copies one regular file with its permission bits into a name not there yet, by reads and
// writes of our own: a short copy then fails with the write's own error (ENOSPC on a full disk),
// where the library's copy reports EIO.
void copyFile(const fs::path& from, const fs::path& to, fs::perms perms) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) throw copyFailure(errno, from);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        throw copyFailure(error, to);
    }
    int error = 0;
    const fs::path* failed = &to;
    std::vector<char> chunk(size_t(1) << 16);
    for (;;) {
        const ssize_t n = ::read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) error = errno, failed = &from;
            break;
        }
        for (ssize_t done = 0; done < n && !error;) {
            const ssize_t w = ::write(out, chunk.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0)
                error = errno;
            else
                done += w;
        }
        if (error) break;
    }
    if (!error && ::fchmod(out, mode_t(perms & fs::perms::mask)) != 0) error = errno;
    if (::close(out) != 0 && !error) error = errno;
    ::close(in);
    if (error) throw copyFailure(error, *failed);
}

// Copies the tree under from into the empty folder to, links as links; throws on any failure.
void copyTree(const fs::path& from, const fs::path& to) {
    std::vector<std::pair<fs::path, fs::perms>> folders{{to, fs::status(from).permissions()}};
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        // Lexical: resolving the entry would follow the very links that are to be copied as links.
        const fs::path target = to / it->path().lexically_relative(from);
        const fs::file_status st = it->symlink_status();
        if (fs::is_symlink(st)) {
            fs::copy_symlink(it->path(), target);
        } else if (fs::is_directory(st)) {
            if (!fs::create_directory(target))
                throw fs::filesystem_error("already exists", target,
                                           std::make_error_code(std::errc::file_exists));
            folders.emplace_back(target, st.permissions());
        } else if (fs::is_regular_file(st)) {
            copyFile(it->path(), target, st.permissions());
        } else {
            throw fs::filesystem_error("not a file, folder or link", it->path(),
                                       std::make_error_code(std::errc::not_supported));
        }
    }
    // Folder permissions last, so a read-only folder in the source still receives its files.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        fs::permissions(it->first, it->second);
}

// A folder full enough that creating a file fails says so too.
std::string failureText(const std::exception& e) {
    if (const auto* f = dynamic_cast<const fs::filesystem_error*>(&e)) {
        const int error = f->code().value();
        if (f->code().category() == std::generic_category() || f->code().category() == std::system_category())
            if (error == ENOSPC || error == EDQUOT) return copyFailure::describe(error, f->path1().string());
    }
    return e.what();
}
} // namespace

std::string adminApp::cloneBundle(const std::string& source, const std::string& parent,
                                  const std::string& appName, std::string* failed) {
    const auto fail = [failed](const std::string& line) {
        std::cout << line << std::endl;
        if (failed) *failed = line;
        return std::string();
    };
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        return fail("Clone failed: no bundle at " +
                    ofPrintable(fs::path(source).lexically_normal().string()));
    int n = 1;
    auto nameFor = [&](int k) {
        return (fs::path(parent) / (appName + "-Clone" + std::to_string(k) + ".app"))
            .lexically_normal()
            .string();
    };
    while (fs::exists(fs::symlink_status(nameFor(n), ec)))
        ++n;
    const std::string destination = nameFor(n);
    // Made here, so that a name taken meanwhile is refused rather than written into.
    if (!fs::create_directory(destination, ec)) {
        if (ec.value() == ENOSPC || ec.value() == EDQUOT)
            return fail("Clone failed: " + ofPrintable(copyFailure::describe(ec.value(), destination)));
        return fail("Clone failed: cannot create " + ofPrintable(destination) +
                    (ec ? ": " + ec.message() : ""));
    }
    try {
        copyTree(fs::canonical(source), destination);
    } catch (const std::exception& e) {
        // The folder is this copy's own; remove_all never follows the links inside it.
        fs::remove_all(destination, ec);
        return fail("Clone failed: " + ofPrintable(failureText(e)));
    }
    std::cout << "Cloned to " << ofPrintable(destination) << std::endl;
    return destination;
}

void adminApp::draw() {
    ofEnableAlphaBlending();
    ofBackgroundHex(gl->adminBackground, 255);
    ofPushMatrix();
    ofFill();
    if (tabBar->selectedTab >= 1 && tabBar->selectedTab <= 3) onTab(tabBar->selectedTab, tabOp::draw);
    ofPopMatrix();
    ofSetColor(255);
    tabBar->_draw();
    saveButton._draw();
    cloneButton._draw();
    status.draw(tabBar->selectedTab);
    if (gl->splashFrames > 0) {
        ofSetColor(0);
        ofFill();
        ofRect(0, 0, 760, 560);
        ofSetColor(255, 255, 255, 255);
        if (logo.isAllocated()) logo.draw(200, 200);
        ofSetColor(0);
        ofDrawBitmapString(gl->versionText, 321, 337);
        ofSetColor(120);
        ofDrawBitmapString(gl->versionText, 320, 336);
        // What became of the settings file, centred under the logo, on a second line when long.
        const std::string& notice = gl->presetsXmlState.notice;
        if (!notice.empty()) {
            ofSetHexColor(statusLine::colorOf(noticeKind::settingsFile));
            float baseline = 420;
            for (const std::string& line : statusLine::lines(notice)) {
                const int width = int(line.size()) * OF_BITMAP_CHAR_WIDTH;
                ofDrawBitmapString(line, float(std::max(8, (760 - width) / 2)), baseline);
                baseline += OF_BITMAP_LINE_HEIGHT;
            }
        }
        gl->splashFrames -= 1;
    }
    ofSetColor(255);
    ofDisableAlphaBlending();
}

void adminApp::keyPressed(int key) {
    ofNotifyEvent(inputHub.keyPressedEvent, key);
    inputHub.redraw = true;
    gl->setKey(key);
}

void adminApp::mouseMoved(int x, int y) {
    ofVec2f p{float(x), float(y)};
    ofNotifyEvent(inputHub.mouseMoveEvent, p);
}

void adminApp::mouseDragged(int x, int y, int) {
    ofVec2f p{float(x), float(y)};
    ofNotifyEvent(inputHub.mouseDragEvent, p);
    ofVec2f q{float(x), float(y)};
    ofNotifyEvent(inputHub.mouseMoveEvent, q);
    inputHub.redraw = true;
}

void adminApp::mousePressed(int x, int y, int) {
    ofVec2f p{float(x), float(y)};
    ofNotifyEvent(inputHub.mouseClicEvent, p);
    inputHub.redraw = true;
}

void adminApp::mouseReleased(int x, int y, int) {
    ofVec2f p{float(x), float(y)};
    ofNotifyEvent(inputHub.mouseReleasedEvent, p);
    inputHub.redraw = true;
}

void adminApp::mouseScrolled(float dx, float dy) {
    ofVec2f d(std::trunc(dx), std::trunc(dy));
    ofNotifyEvent(inputHub.mouseScrollEvent, d);
    inputHub.redraw = true;
}

bool adminApp::isPresetFile(const std::string& path) {
    return presetFileKindOf(path) != presetFileKind::none;
}

void adminApp::dragEvent(ofDragInfo info) {
    for (const std::string& path : info.files) {
        std::cout << "Drag in " << ofPrintable(path) << std::endl;
        if (isPresetFile(path)) gl->droppedFiles.push_back(path);
    }
}
