// Files and folders over std::filesystem. Writes go to a temporary file that is renamed into place,
// so a crash never leaves a half-written file behind.
#include "ofFileUtils.h"

#include "ofLog.h"
#include "ofUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string resolve(const std::string& path, bool relativeToData) {
    return relativeToData ? ofToDataPath(path) : path;
}
} // namespace

ofBuffer ofBufferFromFile(const std::string& path, bool) {
    std::ifstream in(ofToDataPath(path), std::ios::binary);
    ofBuffer buf;
    if (!in) {
        ofLogWarning("ofBufferFromFile") << "couldn't open \"" << path << "\"";
        return buf;
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    buf.set(data.data(), data.size());
    return buf;
}

bool ofBufferToFile(const std::string& path, const ofBuffer& buffer, bool) {
    const std::string target = ofToDataPath(path);
    const std::string tmp = target + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            ofLogError("ofBufferToFile") << "couldn't write \"" << target << "\"";
            return false;
        }
        out.write(buffer.getBinaryBuffer(), std::streamsize(buffer.size()));
        out.flush();
        if (!out) {
            ofLogError("ofBufferToFile") << "write failed for \"" << target << "\"";
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        ofLogError("ofBufferToFile") << "couldn't move into place \"" << target << "\": " << ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// ---- ofFilePath ----
std::string ofFilePath::getFileExt(const std::string& filename) {
    std::string name = fs::path(filename).filename().string();
    size_t dot = name.rfind('.');
    return (dot == std::string::npos || dot == 0) ? "" : name.substr(dot + 1);
}
std::string ofFilePath::removeExt(const std::string& filename) {
    size_t slash = filename.rfind('/');
    size_t dot = filename.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return filename;
    return filename.substr(0, dot);
}
std::string ofFilePath::getFileName(const std::string& path, bool) {
    return fs::path(removeTrailingSlash(path)).filename().string();
}
std::string ofFilePath::getBaseName(const std::string& path) { return removeExt(getFileName(path)); }
std::string ofFilePath::getEnclosingDirectory(const std::string& path, bool) {
    std::string p = removeTrailingSlash(path);
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "" : p.substr(0, slash + 1);
}
std::string ofFilePath::addTrailingSlash(const std::string& path) {
    return (path.empty() || path.back() == '/') ? path : path + "/";
}
std::string ofFilePath::removeTrailingSlash(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}
std::string ofFilePath::join(const std::string& a, const std::string& b) { return addTrailingSlash(a) + b; }
bool ofFilePath::isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }
std::string ofFilePath::getAbsolutePath(const std::string& path, bool relativeToData) {
    return resolve(path, relativeToData);
}

// ---- ofFile ----
bool ofFile::open(const std::string& path, Mode, bool) {
    path_ = ofToDataPath(path);
    return exists();
}
std::string ofFile::getFileName() const { return ofFilePath::getFileName(path_); }
std::string ofFile::getBaseName() const { return ofFilePath::getBaseName(path_); }
std::string ofFile::getExtension() const { return ofFilePath::getFileExt(path_); }
std::string ofFile::getEnclosingDirectory() const { return ofFilePath::getEnclosingDirectory(path_); }
bool ofFile::exists() const {
    std::error_code ec;
    return !path_.empty() && fs::exists(path_, ec);
}
bool ofFile::isFile() const {
    std::error_code ec;
    return fs::is_regular_file(path_, ec);
}
bool ofFile::isDirectory() const {
    std::error_code ec;
    return fs::is_directory(path_, ec);
}
bool ofFile::isLink() const {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path_, ec));
}
uint64_t ofFile::getSize() const {
    std::error_code ec;
    auto s = fs::file_size(path_, ec);
    return ec ? 0 : uint64_t(s);
}
ofBuffer ofFile::readToBuffer() const { return ofBufferFromFile(path_); }
bool ofFile::writeFromBuffer(const ofBuffer& buffer) const { return ofBufferToFile(path_, buffer); }
bool ofFile::remove(bool recursive) const {
    std::error_code ec;
    if (recursive) return fs::remove_all(path_, ec) > 0 && !ec;
    return fs::remove(path_, ec) && !ec;
}
bool ofFile::copyTo(const std::string& path, bool relativeToData, bool overwrite) const {
    return copyFromTo(path_, path, relativeToData, overwrite);
}
bool ofFile::moveTo(const std::string& path, bool relativeToData, bool overwrite) {
    std::string target = resolve(path, relativeToData);
    std::error_code ec;
    if (fs::exists(target, ec) && !overwrite) return false;
    fs::rename(path_, target, ec);
    if (ec) return false;
    path_ = target;
    return true;
}
bool ofFile::doesFileExist(const std::string& path, bool relativeToData) {
    std::error_code ec;
    return fs::exists(resolve(path, relativeToData), ec);
}
bool ofFile::removeFile(const std::string& path, bool relativeToData) {
    std::error_code ec;
    return fs::remove(resolve(path, relativeToData), ec) && !ec;
}
bool ofFile::copyFromTo(const std::string& from, const std::string& to, bool relativeToData, bool overwrite) {
    const std::string src = resolve(from, relativeToData), dst = resolve(to, relativeToData);
    std::error_code ec;
    if (!fs::is_regular_file(src, ec)) return false;
    if (fs::exists(dst, ec) && !overwrite) return false;
    ofBuffer data = ofBufferFromFile(src);
    if (data.size() == 0 && fs::file_size(src, ec) != 0) return false;
    return ofBufferToFile(dst, data);
}

// ---- ofDirectory ----
void ofDirectory::open(const std::string& path) {
    path_ = ofFilePath::addTrailingSlash(ofToDataPath(path));
    entries_.clear();
}
bool ofDirectory::exists() const {
    std::error_code ec;
    return fs::is_directory(path_, ec);
}
bool ofDirectory::create(bool recursive) const {
    std::error_code ec;
    if (recursive) return fs::create_directories(path_, ec) || exists();
    return fs::create_directory(path_, ec) || exists();
}
bool ofDirectory::remove(bool recursive) const {
    std::error_code ec;
    if (recursive) return fs::remove_all(path_, ec) > 0 && !ec;
    return fs::remove(path_, ec) && !ec;
}
void ofDirectory::allowExt(const std::string& extension) {
    std::string e = extension;
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    extensions_.push_back(ofToLower(e));
}
size_t ofDirectory::listDir() {
    entries_.clear();
    std::error_code ec;
    if (!fs::is_directory(path_, ec)) {
        ofLogError("ofDirectory") << "listDir: \"" << path_ << "\" is not a directory";
        return 0;
    }
    for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!showHidden_ && !name.empty() && name[0] == '.') continue;
        if (!extensions_.empty()) {
            std::string ext = ofToLower(ofFilePath::getFileExt(name));
            if (std::find(extensions_.begin(), extensions_.end(), ext) == extensions_.end()) continue;
        }
        entries_.push_back(it->path().string());
    }
    std::sort(entries_.begin(), entries_.end());
    return entries_.size();
}
std::string ofDirectory::getPath(size_t i) const { return i < entries_.size() ? entries_[i] : std::string(); }
std::string ofDirectory::getName(size_t i) const { return ofFilePath::getFileName(getPath(i)); }
bool ofDirectory::doesDirectoryExist(const std::string& path, bool relativeToData) {
    std::error_code ec;
    return fs::is_directory(resolve(path, relativeToData), ec);
}
bool ofDirectory::createDirectory(const std::string& path, bool relativeToData, bool recursive) {
    std::error_code ec;
    const std::string p = resolve(path, relativeToData);
    if (recursive) return fs::create_directories(p, ec) || fs::is_directory(p, ec);
    return fs::create_directory(p, ec) || fs::is_directory(p, ec);
}
bool ofDirectory::removeDirectory(const std::string& path, bool deleteIfNotEmpty, bool relativeToData) {
    std::error_code ec;
    const std::string p = resolve(path, relativeToData);
    if (deleteIfNotEmpty) return fs::remove_all(p, ec) > 0 && !ec;
    return fs::remove(p, ec) && !ec;
}
