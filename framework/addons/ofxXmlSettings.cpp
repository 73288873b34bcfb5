// XML settings documents over TinyXML: tag paths with indices, a push/pop cursor, values with
// defaults. A text that does not parse, or nests elements deeper than TinyXML's recursive parser
// can safely go, leaves an empty document (TinyXML's half-parsed nodes are dropped); saving goes
// through a temporary file in the target's folder and a rename, the file's mode kept; through a
// link, the file it names is written. A file is read only when it is a regular file of at most
// maxFileBytes, looked at before it is opened.
#include "ofxXmlSettings.h"

#include "ofFileUtils.h"
#include "ofLog.h"
#include "ofUtils.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* kModule = "ofxXmlSettings";

std::vector<std::string> splitPath(const std::string& tag) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto pos = tag.find(':', start);
        parts.push_back(tag.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return parts;
}

std::string joinPath(const std::vector<std::string>& parts, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i) out += ':';
        out += parts[i];
    }
    return out;
}

std::atomic<uint64_t> steps{0};

TiXmlElement* nthChild(TiXmlNode* parent, const std::string& name, int which) {
    if (!parent || which < 0) return nullptr;
    int i = 0;
    for (TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name), ++i) {
        steps.fetch_add(1, std::memory_order_relaxed);
        if (i == which) return e;
    }
    return nullptr;
}

int countChildren(const TiXmlNode* parent, const std::string& name) {
    if (!parent) return 0;
    int n = 0;
    for (const TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name))
        ++n;
    steps.fetch_add(uint64_t(n), std::memory_order_relaxed);
    return n;
}

std::string toText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// TinyXML's own reading rules: white space (with the byte-order marks it skips in UTF-8), names,
// and the prefix test it identifies nodes and end tags with.
struct tinyReading : TiXmlBase {
    using TiXmlBase::IsAlpha;
    using TiXmlBase::ReadName;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

TiXmlEncoding encodingNamed(const char* name) {
    if (*name == 0 || tinyReading::StringEqual(name, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
        tinyReading::StringEqual(name, "UTF8", true, TIXML_ENCODING_UNKNOWN))
        return TIXML_ENCODING_UTF8;
    return TIXML_ENCODING_LEGACY;
}
} // namespace

// TinyXML's parser recurses once per element level, so the scan follows the element structure
// with a list in place of the recursion: start tags and their attributes, self-closing tags, end
// tags, in the order and with the white-space and name rules the parser uses. Every other node
// (declaration, comment, CDATA, "<!" and "<?" nodes, text) and every attribute is read by
// TinyXML's own node parser, so no quote, comment or character sequence can make the scan read
// the text differently from the parse that follows. Where the parser stops on an error, so does
// the scan: nothing after that point is ever parsed.
int ofxXmlSettings::nestingDepth(const char* text, int limit, const char** deepAt) {
    using R = tinyReading;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN;
    if (bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf) encoding = TIXML_ENCODING_UTF8;
    std::vector<std::string> endTags; // "</name" of each open element, innermost last
    int deepest = 0;
    const char* p = R::SkipWhiteSpace(text, encoding);
    const char* withWhiteSpace = p;
    while (p && *p) {
        const bool inside = !endTags.empty();
        if (inside && *p != '<') {
            // Text keeps its white space here, so it is read from before it, as the parser does.
            TiXmlText node("");
            p = node.Parse(withWhiteSpace, nullptr, encoding);
        } else if (inside && R::StringEqual(p, "</", false, encoding)) {
            const std::string& end = endTags.back();
            if (!R::StringEqual(p, end.c_str(), false, encoding)) break;
            p = R::SkipWhiteSpace(p + end.size(), encoding);
            if (!p || *p != '>') break;
            ++p;
            endTags.pop_back();
        } else if (*p != '<') {
            break; // text at the top level ends the document
        } else if (R::StringEqual(p, "<?xml", true, encoding)) {
            TiXmlDeclaration node;
            p = node.Parse(p, nullptr, encoding);
            if (!inside && encoding == TIXML_ENCODING_UNKNOWN) encoding = encodingNamed(node.Encoding());
        } else if (R::StringEqual(p, "<!--", false, encoding)) {
            TiXmlComment node;
            p = node.Parse(p, nullptr, encoding);
        } else if (R::StringEqual(p, "<![CDATA[", false, encoding)) {
            TiXmlText node("");
            node.SetCDATA(true);
            p = node.Parse(p, nullptr, encoding);
        } else if (!R::StringEqual(p, "<!", false, encoding) &&
                   (R::IsAlpha(static_cast<unsigned char>(p[1]), encoding) || p[1] == '_')) {
            // An element: its level counts from its start tag, where the parser's call begins.
            const int depth = int(endTags.size()) + 1;
            if (depth > deepest) {
                deepest = depth;
                if (deepAt) *deepAt = p;
                if (deepest > limit) return deepest;
            }
            std::string name;
            p = R::ReadName(R::SkipWhiteSpace(p + 1, encoding), &name, encoding);
            std::set<std::string> attributes;
            bool open = false;
            while (p && *p) {
                p = R::SkipWhiteSpace(p, encoding);
                if (!p || !*p) break;
                if (*p == '/') {
                    p = p[1] == '>' ? p + 2 : nullptr;
                    break;
                }
                if (*p == '>') {
                    ++p;
                    open = true;
                    break;
                }
                TiXmlAttribute attribute;
                p = attribute.Parse(p, nullptr, encoding);
                if (p && *p && !attributes.insert(attribute.NameTStr()).second) p = nullptr;
            }
            if (!p || !*p) break;
            if (open) endTags.push_back("</" + name);
        } else {
            TiXmlUnknown node;
            p = node.Parse(p, nullptr, encoding);
        }
        withWhiteSpace = p;
        p = R::SkipWhiteSpace(p, encoding);
    }
    return deepest;
}

ofxXmlSettings::ofxXmlSettings() = default;

ofxXmlSettings::ofxXmlSettings(const std::string& xmlFile) {
    loadFile(xmlFile);
}

ofxXmlSettings::ofxXmlSettings(const ofxXmlSettings& other)
    : doc(other.doc), bDocLoaded(other.bDocLoaded), fileName(other.fileName), bVerbose(other.bVerbose) {}

ofxXmlSettings& ofxXmlSettings::operator=(const ofxXmlSettings& other) {
    if (this != &other) {
        doc = other.doc;
        bDocLoaded = other.bDocLoaded;
        fileName = other.fileName;
        bVerbose = other.bVerbose;
        stack.clear();
    }
    return *this;
}

TiXmlNode* ofxXmlSettings::current() const {
    if (stack.empty()) return const_cast<TiXmlDocument*>(&doc);
    return stack.back();
}

void ofxXmlSettings::clear() {
    doc.Clear();
    doc.ClearError();
    stack.clear();
    bDocLoaded = false;
}

bool ofxXmlSettings::parseText(const std::string& text, const std::string& origin) {
    clear();
    auto nul = text.find('\0');
    if (nul != std::string::npos) {
        // TinyXML would stop at the NUL and accept whatever came before it.
        ofLogError(kModule) << origin << ": not an XML text (NUL byte at offset " << nul
                            << "); document left empty";
        return false;
    }
    // TinyXML steps over a UTF-8 sequence by its lead byte, also past the end of the text: the
    // padding ends every such step on a NUL inside the buffer.
    const std::string padded = text + std::string(4, '\0');
    // Values keep their blanks (learned MIDI keys may end in one); TinyXML would trim and squeeze
    // them by default. Blank text between elements is still dropped.
    bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(false);
    const char* deepAt = nullptr;
    if (nestingDepth(padded.c_str(), maxNesting, &deepAt) > maxNesting) {
        TiXmlBase::SetCondenseWhiteSpace(condensed);
        const auto line = 1 + std::count(padded.c_str(), deepAt, '\n');
        ofLogError(kModule) << origin << ": elements nested deeper than " << maxNesting << " levels (line "
                            << line << "); document left empty";
        return false;
    }
    doc.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    if (doc.Error()) {
        ofLogError(kModule) << origin << ": " << doc.ErrorDesc() << " (line " << doc.ErrorRow() << ", column "
                            << doc.ErrorCol() << "); document left empty";
        clear();
        return false;
    }
    bDocLoaded = true;
    return true;
}

bool ofxXmlSettings::loadFile(const std::string& xmlFile) {
    std::string path = ofToDataPath(xmlFile);
    fileName = path;
    std::string content;
    const ofFileProblem problem = ofReadFileChecked(path, maxFileBytes, content);
    if (problem) {
        clear();
        ofLogWarning(kModule) << "loadFile(): unable to load " << ofPrintable(path) << ": it " << problem.why;
        return false;
    }
    bool ok = parseText(content, ofPrintable(path));
    if (ok && bVerbose) ofLogVerbose(kModule) << "loadFile(): loaded " << ofPrintable(path);
    return ok;
}

bool ofxXmlSettings::loadFromBuffer(const std::string& buffer) {
    return parseText(buffer, "loadFromBuffer()");
}

void ofxXmlSettings::copyXmlToString(std::string& str) const {
    TiXmlPrinter printer;
    doc.Accept(&printer);
    str = printer.CStr();
}

void ofxXmlSettings::logSaveFailure(const std::string& line) const {
    if (saveFailuresLogged) ofLogError(kModule) << line;
}

bool ofxXmlSettings::saveFile() {
    return saveFile(fileName);
}

bool ofxXmlSettings::saveFile(const std::string& xmlFile) {
    saveError = 0;
    const std::string path = ofToDataPath(xmlFile);
    if (path.empty()) {
        logSaveFailure("saveFile(): no file name");
        return false;
    }
    fileName = path;
    // Through a link, the file it names is replaced and the link stays.
    std::string why;
    const std::string target = ofWriteTarget(path, why);
    if (target.empty()) {
        logSaveFailure("saveFile(): " + ofPrintable(path) + " not written: " + why);
        return false;
    }
    const std::string folder = ofFilePath::getEnclosingDirectory(target);
    const std::string prefix = ofFilePath::getFileName(target) + ".tmp-";
    // What a save killed midway left beside the file goes first.
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ofRemoveDeadTemporaries(folderFd, prefix, false);
        // The earlier form named no process ("presets.xml.tmp-a1B2c3"): removed once old enough
        // that no save can still be writing it.
        ofRemoveOldTemporaries(folderFd, prefix, 6, kOldTemporarySeconds);
        ::close(folderFd);
    }
    std::string tmp = folder + prefix + std::to_string(::getpid()) + "-XXXXXX";
    std::vector<char> tmpName(tmp.begin(), tmp.end());
    tmpName.push_back('\0');
    int fd = mkstemp(tmpName.data());
    if (fd < 0) {
        saveError = errno;
        logSaveFailure("saveFile(): unable to create a temporary file beside " + ofPrintable(target) + ": " +
                       std::strerror(saveError));
        return false;
    }
    // The new file takes the old one's owner, group and mode where this process may give them:
    // a save as root leaves a user's file the user's. The owner first, as a change of owner
    // clears set-id bits, which the mode then restores; a user who may not give the file away
    // still keeps its group when a member of it.
    struct stat st;
    const bool replacing = stat(target.c_str(), &st) == 0;
    if (replacing && ::fchown(fd, st.st_uid, st.st_gid) != 0) (void)!::fchown(fd, uid_t(-1), st.st_gid);
    fchmod(fd, replacing ? (st.st_mode & 07777) : 0644);

    // Each step keeps the error number of its own failure: a later call may change errno.
    const auto step = [this](bool done) {
        if (!done && saveError == 0) saveError = errno ? errno : EIO;
        return done;
    };
    errno = 0;
    FILE* f = fdopen(fd, "w");
    bool ok = step(f != nullptr);
    if (!f) close(fd);
    if (ok) ok = step(doc.SaveFile(f));
    if (ok) ok = step(std::fflush(f) == 0 && !std::ferror(f));
    if (ok) ok = step(fsync(fileno(f)) == 0);
    if (f && !step(std::fclose(f) == 0)) ok = false;
    if (ok) ok = step(std::rename(tmpName.data(), target.c_str()) == 0);
    if (!ok) {
        logSaveFailure("saveFile(): unable to write " + ofPrintable(target) + ": " +
                       std::strerror(saveError));
        unlink(tmpName.data());
        return false;
    }
    return true;
}

TiXmlElement* ofxXmlSettings::find(const std::string& tag, int which) const {
    auto parts = splitPath(tag);
    TiXmlElement* e = nthChild(current(), parts[0], which);
    for (size_t i = 1; e && i < parts.size(); ++i)
        e = e->FirstChildElement(parts[i]);
    return e;
}

TiXmlElement* ofxXmlSettings::findOrCreate(const std::string& tag, int which) {
    if (which < 0) which = 0;
    auto parts = splitPath(tag);
    TiXmlNode* parent = current();
    while (countChildren(parent, parts[0]) <= which)
        parent->LinkEndChild(new TiXmlElement(parts[0]));
    TiXmlElement* e = nthChild(parent, parts[0], which);
    for (size_t i = 1; i < parts.size(); ++i) {
        TiXmlElement* child = e->FirstChildElement(parts[i]);
        if (!child) child = static_cast<TiXmlElement*>(e->LinkEndChild(new TiXmlElement(parts[i])));
        e = child;
    }
    return e;
}

TiXmlElement* ofxXmlSettings::appendAt(const std::string& tag, int& indexOut) {
    auto parts = splitPath(tag);
    TiXmlNode* parent = parts.size() > 1 ? findOrCreate(joinPath(parts, parts.size() - 1), 0) : current();
    auto* e = static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(parts.back())));
    indexOut = countChildren(parent, parts.back()) - 1;
    return e;
}

const char* ofxXmlSettings::textOf(const TiXmlElement* element) {
    if (!element) return nullptr;
    const TiXmlNode* first = element->FirstChild();
    if (!first || !first->ToText()) return nullptr;
    return first->Value();
}

// Replaces the element's content by one text node; an empty text still prints as <X></X>.
void ofxXmlSettings::setText(TiXmlElement* element, const std::string& text) {
    element->Clear();
    element->LinkEndChild(new TiXmlText(text));
}

int ofxXmlSettings::getValue(const std::string& tag, int defaultValue, int which) const {
    const char* text = textOf(find(tag, which));
    if (!text) return defaultValue;
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double ofxXmlSettings::getValue(const std::string& tag, double defaultValue, int which) const {
    const char* text = textOf(find(tag, which));
    if (!text) return defaultValue;
    return std::strtod(text, nullptr);
}

std::string ofxXmlSettings::getValue(const std::string& tag, const std::string& defaultValue,
                                     int which) const {
    const char* text = textOf(find(tag, which));
    if (!text) return defaultValue;
    return text;
}

int ofxXmlSettings::setValue(const std::string& tag, int value, int which) {
    return setValue(tag, std::to_string(value), which);
}

int ofxXmlSettings::setValue(const std::string& tag, double value, int which) {
    return setValue(tag, toText(value), which);
}

int ofxXmlSettings::setValue(const std::string& tag, const std::string& value, int which) {
    setText(findOrCreate(tag, which), value);
    return which < 0 ? 0 : which;
}

int ofxXmlSettings::addValue(const std::string& tag, int value) {
    return addValue(tag, std::to_string(value));
}

int ofxXmlSettings::addValue(const std::string& tag, double value) {
    return addValue(tag, toText(value));
}

int ofxXmlSettings::addValue(const std::string& tag, const std::string& value) {
    int index = 0;
    setText(appendAt(tag, index), value);
    return index;
}

int ofxXmlSettings::addTag(const std::string& tag) {
    int index = 0;
    appendAt(tag, index);
    return index;
}

void ofxXmlSettings::removeTag(const std::string& tag, int which) {
    TiXmlElement* e = find(tag, which);
    if (!e || !e->Parent()) return;
    for (auto* entered : stack)
        for (TiXmlNode* n = entered; n; n = n->Parent())
            if (n == e) {
                ofLogError(kModule) << "removeTag(): " << tag << " is entered; not removed";
                return;
            }
    e->Parent()->RemoveChild(e);
}

void ofxXmlSettings::clearTagContents(const std::string& tag, int which) {
    if (TiXmlElement* e = find(tag, which)) e->Clear();
}

bool ofxXmlSettings::tagExists(const std::string& tag, int which) const {
    return find(tag, which) != nullptr;
}

int ofxXmlSettings::getNumTags(const std::string& tag) const {
    auto parts = splitPath(tag);
    const TiXmlNode* parent = parts.size() > 1 ? find(joinPath(parts, parts.size() - 1), 0) : current();
    return countChildren(parent, parts.back());
}

bool ofxXmlSettings::pushTag(const std::string& tag, int which) {
    TiXmlElement* e = find(tag, which);
    if (!e) {
        if (bVerbose) ofLogWarning(kModule) << "pushTag(): tag " << tag << " (" << which << ") not found";
        return false;
    }
    stack.push_back(e);
    return true;
}

void ofxXmlSettings::forEachTag(const std::string& name, const std::function<void(int)>& visit) {
    int i = 0;
    for (TiXmlElement* e = current()->FirstChildElement(name); e; e = e->NextSiblingElement(name), ++i) {
        steps.fetch_add(1, std::memory_order_relaxed);
        const size_t level = stack.size();
        stack.push_back(e);
        visit(i);
        stack.resize(level);
    }
}

std::string ofxXmlSettings::getPushedPath() const {
    std::string path;
    for (const TiXmlElement* e : stack) {
        if (!path.empty()) path += ':';
        path += e->Value();
    }
    return path;
}

uint64_t ofxXmlSettings::elementSteps() {
    return steps.load(std::memory_order_relaxed);
}

int ofxXmlSettings::popTag() {
    if (stack.empty()) {
        ofLogWarning(kModule) << "popTag(): already at the top level";
        return 0;
    }
    stack.pop_back();
    return static_cast<int>(stack.size());
}
