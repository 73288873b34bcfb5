// Time sources, string conversions and the application/data folders.
#include "ofUtils.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

// The clock shared by the elapsed-time functions, with its mutex guarding both fields. An empty
// source means the steady clock counted from start, which changes of the system time do not
// disturb.
struct TimeState {
    std::mutex mutex;
    Clock::time_point start = Clock::now();
    std::function<double()> source;
};
TimeState& timeState() {
    // Built on first use, so it is ready even for callers in other static initialisers. Until a
    // reset, elapsed time counts from that first call.
    static TimeState t;
    return t;
}

double elapsedSeconds() {
    auto& t = timeState();
    std::lock_guard<std::mutex> lock(t.mutex);
    // The source runs with the mutex held, so it must not call the elapsed-time, reset or
    // set-source functions, which lock the same mutex. Its value ignores start, so a counter reset
    // does not affect it.
    if (t.source) return t.source();
    return std::chrono::duration<double>(Clock::now() - t.start).count();
}
} // namespace

float ofGetElapsedTimef() { return float(elapsedSeconds()); }
uint64_t ofGetElapsedTimeMillis() {
    double s = elapsedSeconds();
    // Negative times become 0, since converting them to unsigned is undefined. The tiny addend
    // keeps a product that rounds just below a whole number from losing a millisecond: 1.001 s
    // gives 1000.9999999999999, which must report 1001.
    return s > 0 ? uint64_t(s * 1000.0 + 1e-9) : 0;
}
uint64_t ofGetElapsedTimeMicros() {
    double s = elapsedSeconds();
    return s > 0 ? uint64_t(s * 1e6 + 1e-6) : 0;
}
void ofResetElapsedTimeCounter() {
    auto& t = timeState();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.start = Clock::now();
}
void ofSetTimeSource(std::function<double()> seconds) {
    auto& t = timeState();
    std::lock_guard<std::mutex> lock(t.mutex);
    // An empty function brings the steady clock back; ofResetTimeSource relies on this. The start
    // point is left as it was.
    t.source = std::move(seconds);
}
void ofResetTimeSource() { ofSetTimeSource(nullptr); }

// Milliseconds of the wall clock since its epoch; unlike the elapsed time it can jump when the
// system time is set.
uint64_t ofGetSystemTime() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

std::string ofGetTimestampString() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // Local time, written to a caller-owned struct so that threads do not share a static buffer.
    // The string resolves to one second, so two calls within a second can return the same text.
    localtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d-%H-%M-%S", &tm);
    return buf;
}

void ofSleepMillis(int millis) { std::this_thread::sleep_for(std::chrono::milliseconds(millis)); }

// ---- strings ----
int ofToInt(const std::string& s) {
    try {
        // Leading blanks are skipped and parsing stops at the first character that does not fit:
        // "12px" gives 12. Text without a number, or one out of range, throws and ends as 0, so
        // callers cannot tell failure from a real zero.
        return std::stoi(s);
    } catch (...) {
        return 0;
    }
}
float ofToFloat(const std::string& s) {
    try {
        return std::stof(s);
    } catch (...) {
        return 0;
    }
}
double ofToDouble(const std::string& s) {
    try {
        return std::stod(s);
    } catch (...) {
        return 0;
    }
}
bool ofToBool(const std::string& s) {
    // Case and surrounding blanks do not matter; text other than these three words, such as "on"
    // or "2", is false.
    std::string l = ofToLower(ofTrim(s));
    return l == "true" || l == "1" || l == "yes";
}
int ofHexToInt(const std::string& s) {
    try {
        // Parsed as unsigned so that the upper half of the 32-bit range fits: "FFFFFFFF" gives -1,
        // the reverse of ofToHex. A leading 0x is accepted.
        return int(std::stoul(s, nullptr, 16));
    } catch (...) {
        return 0;
    }
}
std::string ofPrintable(const std::string& s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    // unsigned char matters: as a signed char, bytes above 0x7F would be negative and pass for
    // control characters. This way UTF-8 text goes through unchanged.
    for (unsigned char c : s) {
        // Doubling the backslash keeps a literal backslash in the input distinct from the escapes
        // written below.
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
std::string ofToHex(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", unsigned(value));
    return buf;
}

std::vector<std::string> ofSplitString(const std::string& source, const std::string& delimiter, bool ignoreEmpty,
                                       bool trim) {
    std::vector<std::string> out;
    // An empty delimiter would match at pos without moving forward, and the loop below would never
    // end.
    if (delimiter.empty()) {
        out.push_back(trim ? ofTrim(source) : source);
        return out;
    }
    size_t pos = 0;
    while (true) {
        size_t next = source.find(delimiter, pos);
        std::string piece = source.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        // Trimming comes before the empty test, so ignoreEmpty also drops pieces made of blanks.
        // Without it, "a,,b" gives three pieces and a trailing delimiter adds an empty last one.
        if (trim) piece = ofTrim(piece);
        if (!(ignoreEmpty && piece.empty())) out.push_back(piece);
        if (next == std::string::npos) break;
        pos = next + delimiter.size();
    }
    return out;
}

std::string ofJoinString(const std::vector<std::string>& parts, const std::string& delimiter) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += delimiter;
        out += parts[i];
    }
    return out;
}

std::string ofTrim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // Text of blanks alone has no first character to keep; substr would throw on npos.
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
std::string ofToLower(const std::string& s) {
    std::string r = s;
    // tolower is undefined for negative values, hence unsigned char. Conversion goes byte by byte,
    // not by multi-byte character.
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return r;
}
std::string ofToUpper(const std::string& s) {
    std::string r = s;
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return r;
}
bool ofIsStringInString(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}
void ofStringReplace(std::string& input, const std::string& search, const std::string& replace) {
    // An empty search text matches at each position, so the loop would not end.
    if (search.empty()) return;
    size_t pos = 0;
    while ((pos = input.find(search, pos)) != std::string::npos) {
        input.replace(pos, search.size(), replace);
        // Skipping the inserted text keeps a replacement that contains the search text, such as
        // "a" to "aa", from being replaced again.
        pos += replace.size();
    }
}

// ---- paths ----
namespace {
// An empty appFolder means not detected yet; an empty dataRoot means files sit directly in the
// application folder. Non-empty values end with a slash, which lets paths be joined by plain
// concatenation.
struct PathState {
    std::mutex mutex;
    std::string appFolder;
    std::string dataRoot = "data/";
};
PathState& paths() {
    static PathState p;
    return p;
}

std::string withSlash(std::string s) {
    // An empty string turns into "/", so the setters test for empty before calling this.
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::string detectAppFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link to the executable cannot be read, the working directory stands in.
    if (ec) return withSlash(fs::current_path(ec).string());
    fs::path dir = exe.parent_path();
    // NAME.app/Contents/MacOS/executable -> NAME.app/
    if (dir.filename() == "MacOS" && dir.parent_path().filename() == "Contents") {
        fs::path bundle = dir.parent_path().parent_path();
        if (bundle.extension() == ".app") return withSlash(bundle.string());
    }
    return withSlash(dir.string());
}
} // namespace

std::string ofGetAppFolder() {
    auto& p = paths();
    std::lock_guard<std::mutex> lock(p.mutex);
    // Detected once and then cached; setting an empty folder clears the cache and the next call
    // detects again.
    if (p.appFolder.empty()) p.appFolder = detectAppFolder();
    return p.appFolder;
}

void ofSetAppFolder(const std::string& folder) {
    auto& p = paths();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.appFolder = folder.empty() ? std::string() : withSlash(folder);
}

void ofSetDataPathRoot(const std::string& root) {
    auto& p = paths();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.dataRoot = root.empty() ? std::string() : withSlash(root);
}

std::string ofGetDataPathRoot() {
    auto& p = paths();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.dataRoot;
}

std::string ofToDataPath(const std::string& path, bool /*absolute*/) {
    if (!path.empty() && path[0] == '/') return path;
    // Root and application folder are fetched through their getters, one lock after the other;
    // holding the mutex here would deadlock. With root "data/", "images/x.png" becomes
    // "data/images/x.png" under the application folder.
    std::string root = ofGetDataPathRoot();
    // A path that already starts with the root ("data/images/x.png") is not prefixed twice.
    std::string rel = (!root.empty() && path.compare(0, root.size(), root) == 0) ? path : root + path;
    // The root itself may be absolute, in which case the application folder is left out.
    if (!rel.empty() && rel[0] == '/') return rel;
    return ofGetAppFolder() + rel;
}
