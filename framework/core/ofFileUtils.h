// Files, directories and byte buffers; relative paths go through ofToDataPath.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class ofBuffer {
public:
    ofBuffer() = default;
    ofBuffer(const char* data, size_t size) { set(data, size); }
    explicit ofBuffer(const std::string& text) { set(text.data(), text.size()); }

    void set(const char* data, size_t size) { bytes_.assign(data, data + size); }
    void append(const char* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
    void clear() { bytes_.clear(); }
    void allocate(size_t size) { bytes_.assign(size, 0); }
    char* getBinaryBuffer() { return bytes_.data(); }
    const char* getBinaryBuffer() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }
    std::string getText() const { return std::string(bytes_.begin(), bytes_.end()); }
    operator std::string() const { return getText(); }

private:
    std::vector<char> bytes_;
};

// What stands in the way of reading a file whole; kind NONE when nothing does.
struct ofFileProblem {
    enum Kind { NONE, MISSING, NOT_A_FILE, TOO_LARGE, UNREADABLE };
    Kind kind = NONE;
    // What the file is or what failed, to follow its name: "is a FIFO", "is a directory", "is
    // larger than 16 MB (...)", "does not exist", "could not be read (Permission denied)".
    std::string why;
    explicit operator bool() const { return kind != NONE; }
};

// Whether path names a regular file (links followed) of at most maxBytes, found out without
// opening it, so a FIFO or a device is never opened and nothing waits.
ofFileProblem ofCheckFileToRead(const std::string& path, uint64_t maxBytes);
// Reads the whole file into bytes after the check above; the file is opened without waiting (one
// swapped for a FIFO meanwhile does not block) and checked again once open. Never throws; on a
// problem bytes is empty.
ofFileProblem ofReadFileChecked(const std::string& path, uint64_t maxBytes, std::string& bytes);
// Reads the file after the same checks and the same opening, handing it to take a piece at a time,
// so a file of any size is read within the memory of one piece; fileSize, when given, receives the
// file's size before the first piece.
ofFileProblem ofReadFileInPieces(const std::string& path, uint64_t maxBytes,
                                 const std::function<void(const char*, size_t)>& take,
                                 uint64_t* fileSize = nullptr);
// The first count bytes of the file (fewer when it is shorter) and its size, after the same checks
// and the same opening: a file's header looked at before the whole of it is read.
ofFileProblem ofReadFileHeadChecked(const std::string& path, uint64_t maxBytes, size_t count,
                                    std::string& head, uint64_t& fileSize);

// The largest file ofBufferFromFile reads, and the largest shader or composition source.
constexpr uint64_t OF_MAX_BUFFER_FILE_BYTES = uint64_t(1) << 30;
constexpr uint64_t OF_MAX_PROGRAM_SOURCE_BYTES = uint64_t(4) << 20;

// Reads the whole file (bytes unchanged) through ofReadFileChecked with OF_MAX_BUFFER_FILE_BYTES; a
// file that cannot be read gives an empty buffer and a log line saying why.
ofBuffer ofBufferFromFile(const std::string& path, bool binary = true);

// The file a write to path replaces: path itself, or for a symbolic link the file at the end of
// its chain of links (relative targets taken from the link's folder), so the link stays. Empty,
// with why, when the chain does not end or ends in a folder that does not exist.
std::string ofWriteTarget(const std::string& path, std::string& why);

// Temporary files named prefix + process id + "-" + suffix (digits only, or letters and digits):
// the process id in such a name, or 0 for any other name.
pid_t ofTemporaryFileOwner(const std::string& name, const std::string& prefix, bool suffixDigitsOnly);
// Removes the regular files of the folder (an open descriptor) named so whose process is gone, as
// a writer killed midway leaves them; links, folders and the files of running processes stay.
void ofRemoveDeadTemporaries(int folder, const std::string& prefix, bool suffixDigitsOnly);
// The same for temporary files named prefix + process id alone ("presets.xml.bad.tmp-1234").
void ofRemoveDeadPidTemporaries(int folder, const std::string& prefix);
// Removes the regular files of the folder named prefix + exactly suffixLength letters and digits,
// a form without a process id ("presets.xml.tmp-a1B2c3"), last modified more than olderThanSeconds
// ago: nothing tells their writer, and no save takes that long.
void ofRemoveOldTemporaries(int folder, const std::string& prefix, size_t suffixLength,
                            int64_t olderThanSeconds);
// What a write that failed with the error number tells the user, when it is the disk's room or a
// limit rather than the file itself: "the disk is full (No space left on device)", "the disk quota
// is used up (Disk quota exceeded)", "the file-size limit (ulimit -f) stops the write (File too
// large)"; "" for any other error.
std::string ofWriteErrorCause(int error);

// Writes the buffer to a temporary file beside the target and renames it into place.
bool ofBufferToFile(const std::string& path, const ofBuffer& buffer, bool binary = true);

class ofFilePath {
public:
    static std::string getFileExt(const std::string& filename);
    static std::string removeExt(const std::string& filename);
    static std::string getFileName(const std::string& path, bool bRelativeToData = false);
    static std::string getBaseName(const std::string& path);
    static std::string getEnclosingDirectory(const std::string& path, bool bRelativeToData = false);
    static std::string addTrailingSlash(const std::string& path);
    static std::string removeTrailingSlash(const std::string& path);
    static std::string join(const std::string& a, const std::string& b);
    static bool isAbsolute(const std::string& path);
    static std::string getAbsolutePath(const std::string& path, bool bRelativeToData = true);
};

class ofFile {
public:
    enum Mode { Reference, ReadOnly, WriteOnly, ReadWrite, Append };

    ofFile() = default;
    explicit ofFile(const std::string& path, Mode mode = ReadOnly, bool binary = true) { open(path, mode, binary); }

    bool open(const std::string& path, Mode mode = ReadOnly, bool binary = true);
    void close() {}
    std::string path() const { return path_; }
    std::string getAbsolutePath() const { return path_; }
    std::string getFileName() const;
    std::string getBaseName() const;
    std::string getExtension() const;
    std::string getEnclosingDirectory() const;
    bool exists() const;
    bool isFile() const;
    bool isDirectory() const;
    bool isLink() const;
    uint64_t getSize() const;
    ofBuffer readToBuffer() const;
    bool writeFromBuffer(const ofBuffer& buffer) const;
    bool remove(bool recursive = false) const;
    bool copyTo(const std::string& path, bool bRelativeToData = true, bool overwrite = false) const;
    bool moveTo(const std::string& path, bool bRelativeToData = true, bool overwrite = false);

    static bool doesFileExist(const std::string& path, bool bRelativeToData = true);
    static bool removeFile(const std::string& path, bool bRelativeToData = true);
    static bool copyFromTo(const std::string& from, const std::string& to, bool bRelativeToData = true,
                           bool overwrite = false);

private:
    std::string path_;
};

class ofDirectory {
public:
    ofDirectory() = default;
    explicit ofDirectory(const std::string& path) { open(path); }

    void open(const std::string& path);
    std::string path() const { return path_; }
    std::string getAbsolutePath() const { return path_; }
    bool exists() const;
    bool create(bool recursive = false) const;
    bool remove(bool recursive) const;
    void allowExt(const std::string& extension);
    void setShowHidden(bool show) { showHidden_ = show; }
    // Lists the folder's entries sorted by name; returns their number.
    size_t listDir();
    size_t listDir(const std::string& path) {
        open(path);
        return listDir();
    }
    size_t size() const { return entries_.size(); }
    size_t numFiles() const { return entries_.size(); }
    std::string getPath(size_t i) const;
    std::string getName(size_t i) const;
    ofFile getFile(size_t i) const { return ofFile(getPath(i), ofFile::Reference); }
    const std::vector<std::string>& getFiles() const { return entries_; }
    void sort() {}
    void reset() { entries_.clear(); }

    static bool doesDirectoryExist(const std::string& path, bool bRelativeToData = true);
    static bool createDirectory(const std::string& path, bool bRelativeToData = true, bool recursive = false);
    static bool removeDirectory(const std::string& path, bool deleteIfNotEmpty, bool bRelativeToData = true);

private:
    std::string path_;
    std::vector<std::string> extensions_;
    std::vector<std::string> entries_; // full paths
    bool showHidden_ = false;
};
