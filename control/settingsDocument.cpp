// The settings document: loads "presets.xml" with TinyXML through ofxXmlSettings once it is known
// to be a regular file of a settings file's size (looked at before it is opened), keeps a file
// that could not be used aside as "presets.xml.bad", drops texts no real setting comes near, says
// so in one line for the control window, saves through the atomic write of ofxXmlSettings (through
// a link, to the file it names) but never over a file it could neither read nor keep, nor over a
// read-only one, says what stopped a save (the file, its folder, the disk), and gives the tabs one
// way to enter, replace and leave their sections and to read their numbers whole.
#include "settingsDocument.h"

#include "BundleCopy.h"
#include "Global.h"
#include "ofFileUtils.h"
#include "ofUtils.h"
#include "ofxXmlSettings.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace settingsDocument {

const char* const fileName = "presets.xml";
const char* const badFileName = "presets.xml.bad";

namespace {
// Past this many refused values (or dropped texts) of one load, the rest go unreported.
constexpr int kReportedValues = 10;

bool reportValue(settingsFileState& state) {
    state.refusedValues += 1;
    if (state.refusedValues == kReportedValues + 1)
        std::cout << "presets.xml: more values refused, not reported one by one" << std::endl;
    return state.refusedValues <= kReportedValues;
}

// Copies the file that could not be used beside itself under the ".bad" name: first to a
// temporary name, then renamed, so a half-written copy never takes the name.
bool keepAside(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::path tmp = to;
    tmp += ".tmp-" + std::to_string(getpid());
    // The bundle copier's own file copy: the library's fails on a mode the file system cannot keep.
    fs::remove(tmp, ec);
    int error = 0;
    platform::copyNewFile(from.string(), tmp.string(), &error);
    ec = std::error_code(error, std::generic_category());
    if (!ec) fs::rename(tmp, to, ec);
    if (!ec) return true;
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return false;
}

// The names of the elements from the top level down to node's parent, joined with ':'.
std::string elementPath(const TiXmlNode* node) {
    std::string path;
    for (const TiXmlNode* n = node->Parent(); n && n->ToElement(); n = n->Parent())
        path = n->ValueStr() + (path.empty() ? "" : ":" + path);
    return path;
}

// Removes every text longer than maxTextLength from the document, in document order, one line
// for each (a few, then a count), and returns how many there were; the first is described in
// *first. The walk goes down and along the nodes without recursion.
int dropLongTexts(ofxXmlSettings& doc, std::string* first) {
    int dropped = 0;
    for (TiXmlNode* node = doc.doc.FirstChild(); node;) {
        TiXmlNode* next = node->ToElement() ? node->FirstChild() : nullptr;
        for (TiXmlNode* n = node; !next && n && n != &doc.doc; n = n->Parent())
            next = n->NextSibling();
        if (node->ToText() && node->ValueStr().size() > maxTextLength) {
            const std::string what = ofPrintable(elementPath(node)) + " is " +
                                     std::to_string(node->ValueStr().size()) + " bytes long (more than " +
                                     std::to_string(maxTextLength) + ")";
            if (dropped == 0) *first = what;
            if (dropped < kReportedValues) std::cout << "presets.xml: " << what << ", not used" << std::endl;
            dropped += 1;
            node->Parent()->RemoveChild(node);
        }
        node = next;
    }
    if (dropped > kReportedValues)
        std::cout << "presets.xml: " << dropped - kReportedValues << " more texts longer than "
                  << maxTextLength << " bytes not used" << std::endl;
    return dropped;
}

// The folder that takes a save of path: its temporary file and the rename happen there (through a
// link, beside the file the link names). "" when the link leads nowhere.
std::string saveFolder(const std::string& path) {
    std::string why;
    const std::string target = ofWriteTarget(path, why);
    if (target.empty()) return "";
    const std::string folder = ofFilePath::getEnclosingDirectory(target);
    return folder.empty() ? "." : folder;
}

// "/x/NUVIX.app" for the folder "/x/NUVIX.app/" or "/x/NUVIX.app/./", printable.
std::string shownFolder(const std::string& folder) {
    return ofPrintable(ofFilePath::removeTrailingSlash(fs::path(folder).lexically_normal().string()));
}

// The load found a file it may not read or replace: defaults, and saves leave it.
void refuseFile(settingsFileState& state, const std::string& why, const std::string& basePath) {
    state.mustKeep = true;
    state.keepReason = "it " + why;
    state.notice = std::string(fileName) + " " + why + ": defaults loaded, save leaves the file";
    std::cout << state.notice << " (in " << ofPrintable(basePath) << ")" << std::endl;
}
} // namespace

bool load(ofxXmlSettings& doc, settingsFileState& state, const std::string& basePath) {
    fs::path path = basePath + fileName;
    state = {};
    const ofFileProblem problem = ofCheckFileToRead(path.string(), ofxXmlSettings::maxFileBytes);
    if (problem.kind == ofFileProblem::NOT_A_FILE || problem.kind == ofFileProblem::TOO_LARGE) {
        // Never opened: a FIFO would block the start, a device fill the memory.
        doc.clear();
        refuseFile(state, problem.why, basePath);
        return false;
    }
    if (doc.loadFile(path.string())) {
        std::string first;
        const int dropped = dropLongTexts(doc, &first);
        if (dropped > 0)
            state.notice = std::string(fileName) + ": " + first + ", not used" +
                           (dropped > 1 ? " (and " + std::to_string(dropped - 1) + " more)" : "");
        return true;
    }
    if (problem.kind == ofFileProblem::MISSING) {
        std::error_code ec;
        const bool link = fs::is_symlink(fs::symlink_status(path, ec));
        // What the save will do: write the file the link names, or refuse while that cannot be.
        std::string why, brief;
        const bool linkOk = !link || !ofWriteTarget(path.string(), why).empty();
        // A first save needs a folder it may write into: the promise is made only when it holds.
        if (linkOk) why = folderRefusal(saveFolder(path.string()), &brief);
        std::cout << fileName << (link ? " is a link to a file not there yet" : " is not there yet")
                  << " (in " << ofPrintable(basePath) << "): a first start, with the defaults; "
                  << (why.empty()
                          ? std::string("the first save writes them") + (link ? " to the file it names" : "")
                          : "a save writes nothing while " + why)
                  << std::endl;
        // Short enough for the window's width; the line above gives the paths.
        if (!linkOk)
            state.notice = std::string(fileName) + " is a link into a missing folder: a save writes nothing";
        else if (!why.empty())
            state.notice = std::string(fileName) + " cannot be saved: " + (brief.empty() ? why : brief);
        state.noticeOfSaving = !why.empty();
        return false;
    }
    // The file was there: it could not be read, or it did not parse.
    std::string content;
    const ofFileProblem reading = ofReadFileChecked(path.string(), ofxXmlSettings::maxFileBytes, content);
    if (reading && reading.kind != ofFileProblem::UNREADABLE) {
        refuseFile(state, reading.why, basePath); // it changed under us: leave it
        return false;
    }
    const std::string what =
        reading ? std::string(fileName) + " " + reading.why : std::string(fileName) + " did not parse";
    if (keepAside(path, basePath + badFileName)) {
        state.notice = what + ": defaults loaded, the old file kept as " + badFileName;
    } else {
        // A file that cannot be read cannot be copied either; one that can says it was not.
        state.mustKeep = true;
        state.keepReason = reading ? "it could not be read at start nor kept aside"
                                   : "it did not parse at start and could not be kept aside";
        state.notice = what + (reading ? "" : " and could not be copied aside") +
                       ": defaults loaded, save leaves the file";
    }
    std::cout << state.notice << " (in " << ofPrintable(basePath) << ")" << std::endl;
    return false;
}

bool load(Global& gl) {
    return load(gl.presetsXml, gl.presetsXmlState, gl.basePath);
}

bool save(ofxXmlSettings& doc, settingsFileState& state, const std::string& basePath) {
    leaveSection(doc);
    std::string path = basePath + fileName;
    std::error_code ec;
    if (state.mustKeep && !fs::exists(fs::symlink_status(path, ec))) state.mustKeep = false;
    std::string refusal, linkWhy, brief;
    if (state.mustKeep)
        refusal = state.keepReason;
    else if (ofWriteTarget(path, linkWhy).empty())
        refusal = linkWhy;
    else
        refusal = writeRefusal(path, &brief);
    // The temporary file and the rename happen in the folder: a file alone may be writable.
    if (refusal.empty()) refusal = folderRefusal(saveFolder(path), &brief);
    // What stays: the file (or the link) that is there, or nothing at all on a first save.
    const bool there = fs::exists(fs::symlink_status(path, ec));
    const std::string printablePath = ofPrintable(path);
    if (!refusal.empty()) {
        const std::string outcome = there ? ", left as it is" : ", nothing written";
        std::cout << "error with data folder / presets.xml : not saved to " << printablePath << ": "
                  << refusal << outcome << std::endl;
        state.notice = std::string(fileName) + " not saved: " + (brief.empty() ? refusal + outcome : brief);
        state.noticeOfSaving = true;
        return false;
    }
    // What a copy aside killed midway left ("presets.xml.bad.tmp-PID") goes once its process is gone.
    const int folder = ::open(basePath.empty() ? "." : basePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ofRemoveDeadPidTemporaries(folder, std::string(badFileName) + ".tmp-");
        ::close(folder);
    }
    doc.setSaveFailuresLogged(false); // said below, with its cause, in the program's own line
    if (doc.saveFile(path)) {
        // What was said about saving no longer holds.
        if (state.noticeOfSaving) state.notice.clear();
        state.noticeOfSaving = false;
        return true;
    }
    const std::string cause = writeFailure(doc.getSaveError(), saveFolder(path));
    const std::string outcome = there ? ", the old file left as it was" : ", nothing written";
    std::cout << "error with data folder / presets.xml : not saved to " << printablePath << ": " << cause
              << outcome << std::endl;
    state.notice = std::string(fileName) + " not saved: " + cause + outcome;
    state.noticeOfSaving = true;
    return false;
}

namespace {
// "rw-r--r--" for mode 0644.
std::string modeText(mode_t mode) {
    std::string text = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        if (!(mode & (0400 >> bit))) text[size_t(bit)] = '-';
    return text;
}

// "root", or "uid 1234" for a user the system does not name.
std::string userName(uid_t uid) {
    const passwd* user = getpwuid(uid);
    return user && user->pw_name ? ofPrintable(user->pw_name) : "uid " + std::to_string(uid);
}

// "root (uid 0)", or "uid 1234" for a user the system does not name.
std::string userText(uid_t uid) {
    const std::string name = userName(uid), number = "uid " + std::to_string(uid);
    return name == number ? number : name + " (" + number + ")";
}

// "<subject> belongs to root (uid 0) with mode rwxr-xr-x, which user nobody (uid 65534) may not
// write", and in brief its shorter form for the window (names without numbers, no mode).
std::string belongsToAnother(const std::string& subject, uid_t owner, const std::string& mode,
                             std::string* brief) {
    if (brief)
        *brief = subject + " belongs to " + userName(owner) + ", which user " + userName(getuid()) +
                 " may not write";
    return subject + " belongs to " + userText(owner) + " with " + mode + ", which user " +
           userText(getuid()) + " may not write";
}
} // namespace

std::string writeRefusal(const std::string& path, std::string* brief) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "";
    const std::string mode = "mode " + modeText(st.st_mode & 0777);
    if ((st.st_mode & S_IWUSR) == 0) return "it is read-only (" + mode + ")";
    if (access(path.c_str(), W_OK) == 0) return "";
    const int error = errno;
    if (error == EROFS) return "it is on a read-only file system";
    if (error != EACCES) return std::string("it may not be written (") + std::strerror(error) + ")";
    return belongsToAnother("it", st.st_uid, mode, brief);
}

std::string folderRefusal(const std::string& folder, std::string* brief) {
    if (folder.empty() || access(folder.c_str(), W_OK | X_OK) == 0) return "";
    const int error = errno;
    const std::string name = "its folder " + shownFolder(folder);
    struct stat st;
    if (error == EROFS) return name + " is on a read-only file system";
    if (error == ENOENT) return name + " does not exist";
    if (error != EACCES || stat(folder.c_str(), &st) != 0)
        return name + " may not be written (" + std::strerror(error) + ")";
    const std::string mode = "mode " + modeText(st.st_mode & 0777);
    if (st.st_uid == getuid()) return name + " is read-only (" + mode + ")";
    return belongsToAnother(name, st.st_uid, mode, brief);
}

std::string writeFailure(int error, const std::string& folder) {
    const std::string cause = ofWriteErrorCause(error);
    if (!cause.empty()) return cause;
    // The folder changed since it was looked at: it says why itself.
    const std::string refusal = folderRefusal(folder);
    if (!refusal.empty()) return refusal;
    if (error == EROFS) return "its folder " + shownFolder(folder) + " is on a read-only file system";
    return error ? std::string("the write failed (") + std::strerror(error) + ")" : "the write failed";
}

bool isReadOnly(const std::string& path) {
    return !writeRefusal(path).empty();
}

bool save(Global& gl) {
    return save(gl.presetsXml, gl.presetsXmlState, gl.basePath);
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

bool wholeNumber(const std::string& text, int& value) {
    const size_t first = text.find_first_not_of(" \t\n\r");
    if (first == std::string::npos) return false;
    const char* begin = text.data() + first;
    const char* end = text.data() + text.find_last_not_of(" \t\n\r") + 1;
    // from_chars takes a minus sign only; a plus before a digit is read as none.
    if (*begin == '+' && begin + 1 < end && begin[1] >= '0' && begin[1] <= '9') ++begin;
    int v = 0;
    const auto [at, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || at != end) return false;
    value = v;
    return true;
}

int integer(const ofxXmlSettings& doc, settingsFileState& state, const std::string& tag, int fallback,
            int which) {
    const std::string text = doc.getValue(tag, std::string(), which);
    int value = 0;
    if (text.empty()) return fallback;
    if (wholeNumber(text, value)) return value;
    if (reportValue(state)) {
        const std::string where = doc.getPushedPath();
        const std::string name = ofPrintable(where.empty() ? tag : where + ":" + tag);
        // Digits alone (a sign, blanks around) are a whole number, only too large for a value.
        const size_t first = text.find_first_not_of(" \t\n\r");
        const std::string number = first == std::string::npos
                                       ? ""
                                       : text.substr(first, text.find_last_not_of(" \t\n\r") + 1 - first);
        const size_t digits = !number.empty() && (number[0] == '-' || number[0] == '+') ? 1 : 0;
        if (number.size() > digits && number.find_first_not_of("0123456789", digits) == std::string::npos)
            std::cout << "presets.xml: " << name << " " << number << " is outside " << INT_MIN << ".."
                      << INT_MAX << ", not used" << std::endl;
        else
            std::cout << "presets.xml: " << name << " \"" << ofPrintable(text)
                      << "\" is not a whole number, not used" << std::endl;
    }
    return fallback;
}

} // namespace settingsDocument
