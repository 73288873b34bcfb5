// The updater's drop handling and its safe replacement of an executable: the carried executable's ELF
// header is read and checked first, then (where the build wrote its digest beside it) the file is
// digested as it is read, by OpenSSL's SHA-256, and only then read whole through the framework's
// checked reader; it must be a whole ELF executable for this machine, of that digest; directories
// are opened one by one without following links (openat with O_NOFOLLOW), a temporary file made
// exclusively beside the target, written, given the target's mode, synced and renamed over it; a
// write beyond the process's file-size limit fails like a full disk instead of ending the updater,
// temporaries that a killed updater left are removed at the next update of the bundle, and every
// refusal says why, on the console and in the window's list.
#include "bundleUpdate.h"

#include "ofFileUtils.h"
#include "ofUtils.h"

#include <openssl/evp.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace {

const char* const REFUSAL = "Too much apps to update (max 12)";

// This machine's ELF identity: the class, byte order and machine number its executables carry.
#if defined(__x86_64__)
constexpr unsigned kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr unsigned kMachine = EM_386;
#elif defined(__arm__)
constexpr unsigned kMachine = EM_ARM;
#elif defined(__riscv)
constexpr unsigned kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr unsigned kMachine = EM_PPC64;
#elif defined(__powerpc__)
constexpr unsigned kMachine = EM_PPC;
#elif defined(__s390x__)
constexpr unsigned kMachine = EM_S390;
#elif defined(__mips__)
constexpr unsigned kMachine = EM_MIPS;
#elif defined(__loongarch__)
constexpr unsigned kMachine = 258; // EM_LOONGARCH
#else
#error "no ELF machine number known for this architecture"
#endif
constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// The end of `count` records of `size` bytes from `offset`, saturated instead of wrapping.
uint64_t endOf(uint64_t offset, uint64_t count, uint64_t size) {
    const uint64_t most = UINT64_MAX;
    if (size != 0 && count > most / size) return most;
    const uint64_t length = count * size;
    return offset > most - length ? most : offset + length;
}

std::string cutShort(uint64_t reach, uint64_t size) {
    return "it is cut short: its headers reach byte " +
           (reach == UINT64_MAX ? "(beyond any file)" : std::to_string(reach)) + ", the file holds " +
           std::to_string(size);
}

template <class T> T recordAt(const char* data, uint64_t offset) {
    T record;
    std::memcpy(&record, data + offset, sizeof record);
    return record;
}

// The checks of the ELF header alone, for this machine's class: its fields, and the program and
// section header tables it places inside a file of fileSize bytes. `size` bytes of it are at hand.
template <class Ehdr, class Phdr, class Shdr>
std::string elfHeaderFieldsProblem(const char* data, size_t size, uint64_t fileSize) {
    if (size < sizeof(Ehdr))
        return "it is cut short: " + std::to_string(size) + " bytes hold no whole ELF header";
    const Ehdr header = recordAt<Ehdr>(data, 0);
    if (header.e_version != EV_CURRENT || header.e_ehsize != sizeof(Ehdr)) return "its ELF header is damaged";
    if (header.e_type != ET_EXEC && header.e_type != ET_DYN)
        return "it is not an executable (ELF type " + std::to_string(header.e_type) + ")";
    if (header.e_machine != kMachine)
        return "it is built for another architecture (ELF machine " + std::to_string(header.e_machine) +
               ", this machine's is " + std::to_string(kMachine) + ")";
    if (header.e_entry == 0) return "it has no entry point (a library, not an executable)";
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(Phdr)) return "its program headers are damaged";
    if (header.e_shnum != 0 && header.e_shentsize != sizeof(Shdr)) return "its section headers are damaged";
    const uint64_t reach = std::max(endOf(header.e_phoff, header.e_phnum, sizeof(Phdr)),
                                    endOf(header.e_shoff, header.e_shnum, sizeof(Shdr)));
    return reach > fileSize ? cutShort(reach, fileSize) : "";
}

// The whole-file checks for this machine's class: the header's, then how far into the file its
// own headers reach: every segment's bytes and every section held in the file.
template <class Ehdr, class Phdr, class Shdr> std::string elfProblem(const char* data, size_t size) {
    const std::string header = elfHeaderFieldsProblem<Ehdr, Phdr, Shdr>(data, size, size);
    if (!header.empty()) return header;
    const Ehdr h = recordAt<Ehdr>(data, 0);
    uint64_t reach = 0;
    bool loadable = false;
    for (uint64_t i = 0; i < h.e_phnum; ++i) {
        const Phdr segment = recordAt<Phdr>(data, h.e_phoff + i * sizeof(Phdr));
        loadable = loadable || segment.p_type == PT_LOAD;
        reach = std::max(reach, endOf(segment.p_offset, 1, segment.p_filesz));
    }
    if (!loadable) return "it has no loadable segment";
    for (uint64_t i = 0; i < h.e_shnum && reach <= size; ++i) {
        const Shdr section = recordAt<Shdr>(data, h.e_shoff + i * sizeof(Shdr));
        if (section.sh_type != SHT_NOBITS)
            reach = std::max(reach, endOf(section.sh_offset, 1, section.sh_size));
    }
    return reach > size ? cutShort(reach, size) : "";
}

// Closes a descriptor when it goes out of scope.
class fdGuard {
public:
    explicit fdGuard(int fd = -1) : fd_(fd) {}
    ~fdGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    fdGuard(const fdGuard&) = delete;
    fdGuard& operator=(const fdGuard&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a failed close can mean lost data).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

updateResult refused(std::string why, std::string shortWhy) {
    updateResult r;
    r.why = std::move(why);
    r.shortWhy = std::move(shortWhy);
    return r;
}

// Why a write into the bundle failed, from its error number.
updateResult writeFailure(int error, const std::string& what) {
    const std::string cause = std::string(" (") + std::strerror(error) + ")";
    switch (error) {
    case ENOSPC:
        return refused("the disk is full" + cause + " writing " + what, "disk full");
    case EDQUOT:
        return refused("the disk quota is used up" + cause + " writing " + what, "disk quota full");
    case EFBIG:
        return refused("the file-size limit (ulimit -f) stops the write" + cause + " of " + what,
                       "file-size limit");
    case EACCES:
    case EPERM:
        return refused("no permission to write" + cause + " " + what, "no write permission");
    case EROFS:
        return refused("the disk is read-only" + cause + " for " + what, "read-only disk");
    default:
        return refused("the write of " + what + " failed" + cause, "write failed");
    }
}

// Gives the open file the mode, or says why it cannot have it: "" when it has it, or when
// the file system keeps no modes (EPERM, ENOSYS, ENOTSUP) and the file is executable all the same
// where the mode asks for it;
// else "cannot be made executable (Function not implemented)", looked at by stat after the change.
std::string modeFailure(int fd, mode_t mode) {
    if (::fchmod(fd, mode) == 0) return "";
    const int error = errno;
    struct stat st;
    const bool executable = ::fstat(fd, &st) == 0 && (st.st_mode & S_IXUSR);
    const bool notKept = error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
    if (notKept && (executable || !(mode & S_IXUSR))) return "";
    return std::string(notKept ? "cannot be made executable" : "cannot have its mode set") + " (" +
           std::strerror(error) + ")";
}

// Opens the folder `name` inside `at` (AT_FDCWD for a whole path) without following a link; on
// failure r says why, with the folder shown as `shown`.
int openFolder(int at, const std::string& name, const std::string& shown, const char* missing,
               updateResult& r) {
    struct stat st;
    if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        r = errno == ENOENT
                ? refused(shown + " does not exist", missing)
                : refused(shown + " cannot be looked at (" + std::strerror(errno) + ")", "cannot open");
        return -1;
    }
    if (S_ISLNK(st.st_mode)) {
        r = refused(shown + " is a symbolic link: a link is never followed", "a link");
        return -1;
    }
    if (!S_ISDIR(st.st_mode)) {
        r = refused(shown + " is not a folder", "not a bundle folder");
        return -1;
    }
    const int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) r = refused(shown + " cannot be opened (" + std::strerror(errno) + ")", "cannot open");
    return fd;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

const std::string TEMPORARY_PREFIX = ".NUVIX.update-";

// A name for the new file that no other update (of this or another process) uses at the same time.
std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    return TEMPORARY_PREFIX + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::string withoutTrailingSlashes(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

bool endsWithApp(const std::string& path) {
    return path.size() >= 3 && path.compare(path.size() - 3, 3, "app") == 0;
}

bool looksLikeDigest(const std::string& text) {
    if (text.size() < 64) return false;
    for (size_t i = 0; i < 64; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    return text.size() == 64 || std::isspace(static_cast<unsigned char>(text[64]));
}

} // namespace

const char* const CARRIED_DIGEST_NAME = "NUVIX.sha256";

namespace {
// The ELF identity bytes against this machine's class and byte order; "" when they match.
std::string elfIdentityProblem(const char* data, size_t size) {
    if (size < EI_NIDENT || std::memcmp(data, ELFMAG, SELFMAG) != 0)
        return "it has no ELF header: not an executable of this system";
    const auto elfClass = static_cast<unsigned char>(data[EI_CLASS]);
    if (elfClass != kClass)
        return std::string("it is a ") +
               (elfClass == ELFCLASS32   ? "32"
                : elfClass == ELFCLASS64 ? "64"
                                         : "?") +
               "-bit executable, this machine runs " + (kClass == ELFCLASS64 ? "64" : "32") + "-bit ones";
    if (static_cast<unsigned char>(data[EI_DATA]) != kByteOrder)
        return "its byte order is not this machine's";
    if (data[EI_VERSION] != EV_CURRENT) return "its ELF header is damaged";
    return "";
}
} // namespace

std::string elfHeaderProblem(const char* data, size_t size, uint64_t fileSize) {
    const std::string identity = elfIdentityProblem(data, size);
    if (!identity.empty()) return identity;
    if (kClass == ELFCLASS64)
        return elfHeaderFieldsProblem<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(data, size, fileSize);
    return elfHeaderFieldsProblem<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(data, size, fileSize);
}

std::string elfExecutableProblem(const char* data, size_t size) {
    const std::string identity = elfIdentityProblem(data, size);
    if (!identity.empty()) return identity;
    if (kClass == ELFCLASS64) return elfProblem<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(data, size);
    return elfProblem<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(data, size);
}

namespace {
// A SHA-256 digest of bytes handed in pieces (OpenSSL's EVP interface), so a file is digested as it
// is read, whatever its size.
class sha256Digest {
public:
    sha256Digest() : ctx_(EVP_MD_CTX_new()) {
        ok_ = ctx_ && EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr) == 1;
    }
    ~sha256Digest() { EVP_MD_CTX_free(ctx_); }
    sha256Digest(const sha256Digest&) = delete;
    sha256Digest& operator=(const sha256Digest&) = delete;
    void add(const char* data, size_t size) { ok_ = ok_ && EVP_DigestUpdate(ctx_, data, size) == 1; }
    // The digest of what was added, in lower-case hexadecimal; "" when OpenSSL failed.
    std::string hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!ok_ || EVP_DigestFinal_ex(ctx_, digest, &length) != 1) return "";
        static const char* digits = "0123456789abcdef";
        std::string out;
        for (unsigned int i = 0; i < length; ++i) {
            out += digits[digest[i] >> 4];
            out += digits[digest[i] & 15];
        }
        return out;
    }

private:
    EVP_MD_CTX* ctx_;
    bool ok_ = false;
};
} // namespace

std::string sha256Hex(const char* data, size_t size) {
    sha256Digest digest;
    digest.add(data, size);
    return digest.hex();
}

namespace {
// The bytes of an ELF header of this machine's class.
constexpr size_t kElfHeaderBytes = kClass == ELFCLASS64 ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr);

// The refusal for a carried file that cannot be read whole, shown by `shown`.
updateResult carriedFileRefusal(const ofFileProblem& problem, const std::string& shown) {
    switch (problem.kind) {
    case ofFileProblem::MISSING:
        return refused(shown + " " + problem.why, "no carried NUVIX");
    case ofFileProblem::NOT_A_FILE:
        return refused(shown + " " + problem.why, "carried NUVIX not a file");
    case ofFileProblem::TOO_LARGE:
        return refused(shown + " " + problem.why, "carried NUVIX too large");
    case ofFileProblem::UNREADABLE:
    case ofFileProblem::NONE:
        break;
    }
    return refused(shown + " " + problem.why, "carried NUVIX unreadable");
}

updateResult notWhole(const std::string& shown, const std::string& elf) {
    return refused(shown + " is not a whole executable for this machine: " + elf, "carried NUVIX damaged");
}
} // namespace

updateResult readCarriedExecutable(const std::string& appPath, std::string& bytes) {
    bytes.clear();
    const std::string folder = appPath + "/Contents/Update/";
    const std::string path = folder + "NUVIX";
    const std::string shown = "the carried executable " + ofPrintable(path);
    // The header first: a file that is no executable of this machine is refused unread beyond it.
    std::string head;
    uint64_t fileSize = 0;
    if (const ofFileProblem problem =
            ofReadFileHeadChecked(path, UPDATER_MAX_EXECUTABLE_BYTES, kElfHeaderBytes, head, fileSize))
        return carriedFileRefusal(problem, shown);
    if (fileSize == 0) return refused(shown + " is empty", "carried NUVIX empty");
    const std::string header = elfHeaderProblem(head.data(), head.size(), fileSize);
    if (!header.empty()) return notWhole(shown, header);

    // Where the build's digest lies beside it, the file is digested as it is read, a piece at a
    // time, and only a file of that digest is then read whole: a file padded to the size bound is
    // refused within the memory of one piece.
    std::string recorded;
    const std::string digestPath = folder + CARRIED_DIGEST_NAME;
    const ofFileProblem digestProblem = ofReadFileChecked(digestPath, 4096, recorded);
    const bool digested = digestProblem.kind != ofFileProblem::MISSING;
    std::string written;
    const auto mismatch = [&](const std::string& actual) {
        return refused(shown + " does not match the digest recorded when it was built (" +
                           recorded.substr(0, 64) + "; it is " + actual + ")",
                       "carried NUVIX damaged");
    };
    if (digested) {
        if (digestProblem)
            return refused("its digest file " + ofPrintable(digestPath) + " " + digestProblem.why,
                           "digest file damaged");
        if (!looksLikeDigest(recorded))
            return refused("its digest file " + ofPrintable(digestPath) + " holds no SHA-256 digest",
                           "digest file damaged");
        written = recorded.substr(0, 64);
        for (char& c : written)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        sha256Digest digest;
        const auto add = [&](const char* data, size_t size) { digest.add(data, size); };
        if (const ofFileProblem problem = ofReadFileInPieces(path, UPDATER_MAX_EXECUTABLE_BYTES, add))
            return carriedFileRefusal(problem, shown);
        const std::string actual = digest.hex();
        if (written != actual) return mismatch(actual);
    }

    std::string data;
    if (const ofFileProblem problem = ofReadFileChecked(path, UPDATER_MAX_EXECUTABLE_BYTES, data))
        return carriedFileRefusal(problem, shown);
    if (data.empty()) return refused(shown + " is empty", "carried NUVIX empty");
    const std::string elf = elfExecutableProblem(data.data(), data.size());
    if (!elf.empty()) return notWhole(shown, elf);
    // The bytes installed are those digested: a file replaced between the two reads is refused.
    if (digested) {
        const std::string actual = sha256Hex(data.data(), data.size());
        if (written != actual) return mismatch(actual);
    }
    bytes = std::move(data);
    updateResult ok;
    ok.ok = true;
    return ok;
}

updateResult replaceBundleExecutable(const std::string& bundlePath, const std::string& bytes) {
    const std::string bundle = withoutTrailingSlashes(bundlePath);
    if (bytes.empty()) return refused("nothing to write", "nothing to write");
    if (bundle.empty()) return refused("no bundle path", "not found");
    const std::string shown = ofPrintable(bundle);
    updateResult r;
    fdGuard root(openFolder(AT_FDCWD, bundle, shown, "not found", r));
    if (root.get() < 0) return r;
    fdGuard contents(openFolder(root.get(), "Contents", shown + "/Contents", "no Contents folder", r));
    if (contents.get() < 0) return r;
    fdGuard macos(openFolder(contents.get(), "MacOS", shown + "/Contents/MacOS", "no MacOS folder", r));
    if (macos.get() < 0) return r;

    const std::string target = shown + "/Contents/MacOS/NUVIX";
    struct stat st;
    if (::fstatat(macos.get(), "NUVIX", &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT
                   ? refused(target + " does not exist: no executable to replace", "no NUVIX inside")
                   : refused(target + " cannot be looked at (" + std::strerror(errno) + ")", "cannot open");
    if (S_ISLNK(st.st_mode))
        return refused(target + " is a symbolic link: a link is never followed", "a link");
    if (S_ISDIR(st.st_mode))
        return refused(target + " is a directory, not an executable", "its NUVIX is a folder");
    if (S_ISFIFO(st.st_mode)) return refused(target + " is a FIFO, not an executable", "its NUVIX is a FIFO");
    if (!S_ISREG(st.st_mode)) return refused(target + " is not a regular file", "its NUVIX is not a file");
    ofRemoveDeadTemporaries(macos.get(), TEMPORARY_PREFIX, true);

    const std::string tmp = temporaryName();
    const std::string what = std::to_string(bytes.size()) + " bytes beside " + target;
    fdGuard out(
        ::openat(macos.get(), tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0) return writeFailure(errno, what);
    // The owner first: changing it clears set-id bits, which the mode then restores.
    (void)!::fchown(out.get(), st.st_uid, st.st_gid);
    if (!writeAll(out.get(), bytes.data(), bytes.size())) {
        const int error = errno;
        ::unlinkat(macos.get(), tmp.c_str(), 0);
        return writeFailure(error, what);
    }
    // The mode is a step of its own: a file system that keeps no modes (FAT: EPERM from the
    // kernel's driver, ENOSYS from a FUSE one) installs the file with the modes it gives every
    // file, as long as that leaves it executable.
    const std::string modeWhy = modeFailure(out.get(), st.st_mode & 07777);
    if (!modeWhy.empty()) {
        ::unlinkat(macos.get(), tmp.c_str(), 0);
        return refused("the new executable beside " + target + " " + modeWhy, "cannot set its mode");
    }
    bool ok = ::fsync(out.get()) == 0;
    int error = ok ? 0 : errno;
    if (!out.close() && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlinkat(macos.get(), tmp.c_str(), 0);
        return writeFailure(error, what);
    }
    if (::renameat(macos.get(), tmp.c_str(), macos.get(), "NUVIX") != 0) {
        error = errno;
        ::unlinkat(macos.get(), tmp.c_str(), 0);
        return refused("the new executable cannot be renamed to " + target + " (" + std::strerror(error) +
                           ")",
                       "rename failed");
    }
    ::fsync(macos.get()); // the rename itself reaches the disk
    r = {};
    r.ok = true;
    return r;
}

void updateDroppedBundles(const std::vector<std::string>& files, const std::string& appPath,
                          std::string& status, std::ostream& out, size_t nameColumns) {
    if (files.empty()) return;
    // A write past the file-size limit (ulimit -f) then fails with EFBIG, which the replacement
    // handles like a full disk; by default the signal ends the process in the middle of the write.
    static std::once_flag fileSizeSignal;
    std::call_once(fileSizeSignal, [] { std::signal(SIGXFSZ, SIG_IGN); });
    if (files.size() > UPDATER_MAX_BUNDLES) {
        status = REFUSAL;
        return;
    }
    status.clear();
    // The carried executable is read and checked once for the drop, at its first bundle.
    bool carriedRead = false;
    updateResult carried;
    std::string bytes;
    for (const std::string& path : files) {
        out << "Drag in " << ofPrintable(path) << std::endl;
        // "X.app/", as shell completion types it, is the bundle X.app.
        const std::string bundlePath = withoutTrailingSlashes(path);
        if (!endsWithApp(bundlePath)) continue;
        out << "Try to update" << std::endl;
        ofFile bundle(bundlePath, ofFile::Reference);
        const std::string absolute = bundle.getAbsolutePath();
        out << "Try to update in : " << ofPrintable(absolute) << std::endl;
        if (!carriedRead) {
            carried = readCarriedExecutable(appPath, bytes);
            carriedRead = true;
        }
        const updateResult result = carried.ok ? replaceBundleExecutable(absolute, bytes) : carried;
        out << "Is update ? : " << (result.ok ? 1 : 0) << std::endl;
        std::string name = ofPrintable(bundle.getFileName());
        if (nameColumns > 0) name = shortenInTheMiddle(name, nameColumns);
        if (result.ok) {
            status += name + " is update \n";
        } else {
            out << "Not updated: " << result.why << std::endl;
            status += name + " not updated: " + result.shortWhy + "\n";
        }
    }
}

std::string shortenInTheMiddle(const std::string& text, size_t most) {
    const std::string gap = "...";
    if (text.size() <= most) return text;
    if (most < gap.size() + 2) most = gap.size() + 2;
    const size_t kept = most - gap.size();
    const size_t head = (kept + 1) / 2;
    return text.substr(0, head) + gap + text.substr(text.size() - (kept - head));
}

std::string wrapStatusLines(const std::string& status, size_t columns) {
    std::string out;
    size_t start = 0;
    while (start < status.size()) {
        size_t end = status.find('\n', start);
        const bool lineEnd = end != std::string::npos;
        if (!lineEnd) end = status.size();
        std::string line = status.substr(start, end - start);
        std::string indent;
        while (columns > 2 && line.size() + indent.size() > columns) {
            const size_t room = columns - indent.size();
            // After "not updated:" first, so the reason goes whole onto the next line.
            size_t cut = line.rfind(": ", room - 1);
            if (cut != std::string::npos && cut > 0) cut += 1;
            if (cut == std::string::npos || cut == 0) cut = line.rfind(' ', room);
            if (cut == std::string::npos || cut == 0) cut = room;
            out += indent + line.substr(0, cut) + "\n";
            line.erase(0, line[cut] == ' ' ? cut + 1 : cut);
            indent = "  ";
        }
        out += indent + line + (lineEnd ? "\n" : "");
        start = end + 1;
    }
    return out;
}
