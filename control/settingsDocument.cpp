// The settings document: loads "presets.xml" with TinyXML through ofxXmlSettings, keeps a file
// that could not be used aside as "presets.xml.bad", says so in one line for the control window,
// saves through the atomic write of ofxXmlSettings but never over a file it could neither read
// nor keep, nor over a read-only one, and gives the tabs one way to enter, replace and leave
// their sections.
#include "settingsDocument.h"

#include "Global.h"
#include "ofUtils.h"
#include "ofxXmlSettings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace settingsDocument {

const char* const fileName = "presets.xml";
const char* const badFileName = "presets.xml.bad";

namespace {
// What the last load of a bundle's document came to.
struct loadState {
    std::string notice;
    // The file was there but could be neither read nor kept aside: a save would lose it.
    bool mustKeep = false;
};

std::map<std::string, loadState>& states() {
    static std::map<std::string, loadState> byBundle;
    return byBundle;
}

// Copies the file that could not be used beside itself under the ".bad" name: first to a
// temporary name, then renamed, so a half-written copy never takes the name.
bool keepAside(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::path tmp = to;
    tmp += ".tmp-" + std::to_string(getpid());
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(tmp, to, ec);
    if (!ec) return true;
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return false;
}

// Why a file that is there gave no document, as the start of the notice: it could not be opened
// for reading (empty when it could), or it did not parse (TinyXML's own description is printed
// by the reader).
std::string unreadable(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string(fileName) + " could not be read (" + std::strerror(errno) + ")";
    ::close(fd);
    return "";
}
} // namespace

bool load(ofxXmlSettings& doc, const std::string& basePath) {
    fs::path path = basePath + fileName;
    loadState& state = states()[basePath];
    state = {};
    if (doc.loadFile(path.string())) return true;
    std::error_code ec;
    // Only a file that is there but did not give a document is worth keeping.
    if (!fs::is_regular_file(path, ec)) return false;
    const std::string cannotRead = unreadable(path);
    const std::string what = cannotRead.empty() ? std::string(fileName) + " did not parse" : cannotRead;
    if (keepAside(path, basePath + badFileName)) {
        state.notice = what + ": defaults loaded, the old file kept as " + badFileName;
    } else {
        // A file that cannot be read cannot be copied either; one that can says it was not.
        state.mustKeep = true;
        state.notice = what + (cannotRead.empty() ? " and could not be copied aside" : "") +
                       ": defaults loaded, save leaves the file";
    }
    std::cout << state.notice << " (in " << ofPrintable(basePath) << ")" << std::endl;
    return false;
}

bool load(Global& gl) {
    return load(gl.presetsXml, gl.basePath);
}

bool save(ofxXmlSettings& doc, const std::string& basePath) {
    leaveSection(doc);
    std::string path = basePath + fileName;
    loadState& state = states()[basePath];
    std::error_code ec;
    if (state.mustKeep && !fs::exists(fs::symlink_status(path, ec))) state.mustKeep = false;
    std::string refusal;
    if (state.mustKeep)
        refusal = "it could not be read at start nor kept aside";
    else if (ofxXmlSettings::isReadOnly(path))
        refusal = "it is read-only";
    if (!refusal.empty()) {
        std::cout << "error with data folder / presets.xml : not saved to " << ofPrintable(path) << ": "
                  << refusal << ", left as it is" << std::endl;
        state.notice = std::string(fileName) + " not saved: " + refusal + ", left as it is";
        return false;
    }
    if (doc.saveFile(path)) return true;
    std::cout << "error with data folder / presets.xml : not saved to " << ofPrintable(path) << std::endl;
    state.notice = std::string(fileName) + " could not be saved: the old file left as it was";
    return false;
}

bool save(Global& gl) {
    return save(gl.presetsXml, gl.basePath);
}

const std::string& notice(const std::string& basePath) {
    static const std::string none;
    auto it = states().find(basePath);
    return it == states().end() ? none : it->second.notice;
}

bool enterSection(ofxXmlSettings& doc, const std::string& name, const std::string& missingMessage) {
    leaveSection(doc);
    if (doc.pushTag(name, 0)) return true;
    std::cout << missingMessage << std::endl;
    return false;
}

void replaceSection(ofxXmlSettings& doc, const std::string& name) {
    leaveSection(doc);
    while (doc.tagExists(name, 0))
        doc.removeTag(name, 0);
    int index = doc.addTag(name);
    doc.pushTag(name, index);
}

void leaveSection(ofxXmlSettings& doc) {
    while (doc.getPushLevel() > 0)
        doc.popTag();
}

int boundedSize(int value, int fallback, int largest) {
    if (value < 1) return fallback;
    if (largest >= 1 && value > largest) return largest;
    return value;
}

} // namespace settingsDocument
