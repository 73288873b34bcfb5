// The updater's drop handling over temporary bundles: which paths are updated, the printed lines and
// the status text (every bundle with its result), the check of the carried executable (a whole
// executable for this machine, of its recorded digest), and the safe replacement of the executable
// (mode kept, links refused, nothing written from an empty, missing or damaged carried file,
// read-only bundles, a target that is running, a write beyond the file-size limit, temporaries
// left by a killed updater), each refusal with its reason.
#include "bundleUpdate.h"
#include "ofFileUtils.h"

#include "refusedModes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <elf.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <functional>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The new executable the updater carries: a real one of this machine (its section headers end the
// file, as a linker writes them).
const std::string NEW_EXE = readFile("/bin/true");
const std::string OLD_EXE = "old NUVIX executable";

void writeFile(const fs::path& p, const std::string& bytes, fs::perms mode = fs::perms(0755)) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    fs::permissions(p, mode);
}

fs::perms modeOf(const fs::path& p) {
    return fs::symlink_status(p).permissions();
}

class UpdaterDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(NEW_EXE.size(), 4096u) << "no /bin/true to carry";
        root = fs::temp_directory_path() / ("nuvix-updater-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        updater = root / "NUVIX-UPDATER.app";
        writeFile(carried(), NEW_EXE);
    }
    fs::path carried() const { return updater / "Contents/Update/NUVIX"; }
    fs::path digestFile() const { return updater / "Contents/Update/NUVIX.sha256"; }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root, fs::perms::all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(root, ec))
            if (!fs::is_symlink(e.symlink_status()))
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    // A bundle with an old executable; returns its path.
    std::string bundle(const std::string& name, fs::perms mode = fs::perms(0755)) {
        const fs::path b = root / name;
        writeFile(b / "Contents/MacOS/NUVIX", OLD_EXE, mode);
        return b.string();
    }
    static fs::path exe(const std::string& bundlePath) {
        return fs::path(bundlePath) / "Contents/MacOS/NUVIX";
    }

    // Runs one drop; returns the printed lines.
    std::string drop(const std::vector<std::string>& files) {
        std::ostringstream out;
        updateDroppedBundles(files, updater.string(), status, out);
        return out.str();
    }

    // Names in the bundle's MacOS folder: a temporary file left behind would show up here.
    static std::vector<std::string> macosEntries(const std::string& bundlePath) {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(fs::path(bundlePath) / "Contents/MacOS"))
            names.push_back(e.path().filename().string());
        return names;
    }

    fs::path root, updater;
    std::string status;
};

} // namespace

TEST_F(UpdaterDropTest, ACloneNamedBundleIsUpdatedAndListed) {
    const std::string clone = bundle("NUVIX-Clone1.app");
    const std::string printed = drop({clone});
    EXPECT_EQ(printed,
              "Drag in " + clone + "\nTry to update\nTry to update in : " + clone + "\nIs update ? : 1\n");
    EXPECT_EQ(status, "NUVIX-Clone1.app is update \n");
    EXPECT_EQ(readFile(exe(clone)), NEW_EXE);
    EXPECT_EQ(macosEntries(clone), std::vector<std::string>{"NUVIX"});
}

TEST_F(UpdaterDropTest, TwelveBundlesAreUpdatedAndThirteenRefused) {
    std::vector<std::string> bundles;
    for (int i = 1; i <= 13; ++i)
        bundles.push_back(bundle(std::string("N").append(std::to_string(i)).append(".app")));

    const std::string refusedOut = drop(bundles);
    EXPECT_EQ(refusedOut, "");
    EXPECT_EQ(status, "Too much apps to update (max 12)");
    for (const std::string& b : bundles)
        EXPECT_EQ(readFile(exe(b)), OLD_EXE) << b;

    bundles.pop_back();
    drop(bundles);
    std::string expected;
    for (int i = 1; i <= 12; ++i)
        expected.append("N").append(std::to_string(i)).append(".app is update \n");
    EXPECT_EQ(status, expected);
    for (const std::string& b : bundles)
        EXPECT_EQ(readFile(exe(b)), NEW_EXE) << b;
}

// Only a path whose last three characters are "app" is a bundle: others get just their first line.
TEST_F(UpdaterDropTest, OtherPathsAreOnlyPrinted) {
    const std::string upper = bundle("SHOUT.APP");
    const std::string folder = bundle("folder");
    writeFile(root / "notes.txt", "text");
    const std::string notes = (root / "notes.txt").string();
    const std::string printed = drop({notes, folder, upper, "ap"});
    EXPECT_EQ(printed, "Drag in " + notes + "\nDrag in " + folder + "\nDrag in " + upper + "\nDrag in ap\n");
    EXPECT_EQ(status, "");
    EXPECT_EQ(readFile(exe(upper)), OLD_EXE);
    EXPECT_EQ(readFile(exe(folder)), OLD_EXE);
}

TEST_F(UpdaterDropTest, EachDropReplacesTheStatusOfTheLast) {
    const std::string a = bundle("A.app"), b = bundle("B.app");
    drop({a});
    ASSERT_EQ(status, "A.app is update \n");
    drop({b, b});
    EXPECT_EQ(status, "B.app is update \nB.app is update \n");
    drop({(root / "nothing.txt").string()});
    EXPECT_EQ(status, "");
    drop({});
    EXPECT_EQ(status, "");
    drop(std::vector<std::string>(13, a));
    EXPECT_EQ(status, "Too much apps to update (max 12)");
}

// Only a whole executable for this machine, of the digest recorded beside it where there is one,
// is installed; anything else is refused for every bundle with the reason on the console and in the
// window's list, and the old executable stays. A FIFO in its place is not waited on.
TEST_F(UpdaterDropTest, OnlyAWholeCarriedExecutableIsInstalled) {
    const std::string b = bundle("NUVIX.app");
    const std::string digest = sha256Hex(NEW_EXE.data(), NEW_EXE.size());
    std::string otherMachine = NEW_EXE, otherClass = NEW_EXE;
    otherMachine[18] = char(EM_AARCH64); // e_machine, little-endian
    otherMachine[19] = 0;
    otherClass[EI_CLASS] = ELFCLASS32;
    const std::string wrongDigest = std::string(64, '0') + "  NUVIX\n";
    const std::string carriedShown = "the carried executable " + carried().string();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string why;      // what the console line says after the carried file's name ("": not looked at)
        const char* shortWhy; // "" when installed
    };
    const std::vector<Case> cases = {
        {"intact, no digest", [] {}, "", ""},
        {"intact, its digest", [&] { writeFile(digestFile(), digest + "  NUVIX\n"); }, "", ""},
        {"intact, its digest in capitals",
         [&] {
             std::string upper = digest;
             for (char& c : upper)
                 c = char(std::toupper(static_cast<unsigned char>(c)));
             writeFile(digestFile(), upper + "\n");
         },
         "", ""},
        {"missing", [&] { fs::remove(carried()); }, " does not exist", "no carried NUVIX"},
        {"empty", [&] { writeFile(carried(), ""); }, " is empty", "carried NUVIX empty"},
        {"a directory",
         [&] {
             fs::remove(carried());
             fs::create_directory(carried());
         },
         " is a directory", "carried NUVIX not a file"},
        {"a FIFO",
         [&] {
             fs::remove(carried());
             ASSERT_EQ(::mkfifo(carried().c_str(), 0644), 0);
         },
         " is a FIFO", "carried NUVIX not a file"},
        {"a 6-byte text", [&] { writeFile(carried(), "hello\n"); },
         " is not a whole executable for this machine: it has no ELF header", "carried NUVIX damaged"},
        {"cut to half", [&] { writeFile(carried(), NEW_EXE.substr(0, NEW_EXE.size() / 2)); },
         " is not a whole executable for this machine: it is cut short: its headers reach byte ",
         "carried NUVIX damaged"},
        {"one byte short", [&] { writeFile(carried(), NEW_EXE.substr(0, NEW_EXE.size() - 1)); },
         (" is not a whole executable for this machine: it is cut short: its headers reach byte " +
          std::to_string(NEW_EXE.size()) + ", the file holds " + std::to_string(NEW_EXE.size() - 1))
             .c_str(),
         "carried NUVIX damaged"},
        {"another architecture", [&] { writeFile(carried(), otherMachine); },
         " is not a whole executable for this machine: it is built for another architecture (ELF machine 183",
         "carried NUVIX damaged"},
        {"another class", [&] { writeFile(carried(), otherClass); },
         " is not a whole executable for this machine: it is a 32-bit executable", "carried NUVIX damaged"},
        {"another digest", [&] { writeFile(digestFile(), wrongDigest); },
         " does not match the digest recorded when it was built", "carried NUVIX damaged"},
        {"a digest file without a digest", [&] { writeFile(digestFile(), "NUVIX\n"); }, "",
         "digest file damaged"},
    };
    for (const Case& c : cases) {
        fs::remove_all(carried());
        fs::remove(digestFile());
        writeFile(carried(), NEW_EXE);
        writeFile(exe(b), OLD_EXE);
        c.arrange();
        const std::string printed = drop({b});
        const std::string head =
            "Drag in " + b + "\nTry to update\nTry to update in : " + b + "\nIs update ? : ";
        if (*c.shortWhy == 0) {
            EXPECT_EQ(printed, head + "1\n") << c.name;
            EXPECT_EQ(status, "NUVIX.app is update \n") << c.name;
            EXPECT_EQ(readFile(exe(b)), NEW_EXE) << c.name;
            continue;
        }
        const std::string refusal = head + "0\nNot updated: ";
        EXPECT_EQ(printed.compare(0, refusal.size(), refusal), 0) << c.name << ": " << printed;
        if (!c.why.empty()) {
            EXPECT_NE(printed.find(refusal + carriedShown + c.why), std::string::npos)
                << c.name << ": " << printed;
        }
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 5) << c.name << ": one line says why";
        EXPECT_EQ(status, std::string("NUVIX.app not updated: ") + c.shortWhy + "\n") << c.name;
        EXPECT_EQ(readFile(exe(b)), OLD_EXE) << c.name;
        EXPECT_EQ(macosEntries(b), std::vector<std::string>{"NUVIX"}) << c.name;
    }
}

// The whole-file checks on their own: a header that claims more than the file holds, a table whose
// end would wrap around, a library, no loadable segment, damaged or no section headers.
TEST(UpdaterElfCheck, HeadersThatClaimMoreThanTheFileAreRefused) {
    const std::string exe = readFile("/bin/true");
    ASSERT_GT(exe.size(), sizeof(Elf64_Ehdr));
    EXPECT_EQ(elfExecutableProblem(exe.data(), exe.size()), "");
    auto patched = [&](auto edit) {
        std::string bytes = exe;
        Elf64_Ehdr h;
        std::memcpy(&h, bytes.data(), sizeof h);
        edit(h, bytes);
        std::memcpy(bytes.data(), &h, sizeof h);
        return elfExecutableProblem(bytes.data(), bytes.size());
    };
    EXPECT_EQ(patched([](Elf64_Ehdr& h, std::string&) { h.e_shoff = ~uint64_t(0) - 10; }),
              "it is cut short: its headers reach byte (beyond any file), the file holds " +
                  std::to_string(exe.size()));
    EXPECT_EQ(patched([](Elf64_Ehdr& h, std::string&) { h.e_entry = 0; }),
              "it has no entry point (a library, not an executable)");
    EXPECT_EQ(patched([](Elf64_Ehdr& h, std::string&) { h.e_type = ET_REL; }),
              "it is not an executable (ELF type 1)");
    EXPECT_EQ(patched([](Elf64_Ehdr& h, std::string&) { h.e_phentsize = 12; }),
              "its program headers are damaged");
    EXPECT_EQ(patched([](Elf64_Ehdr& h, std::string&) { h.e_shentsize = 12; }),
              "its section headers are damaged");
    // Section headers are optional in an executable (a stripped one may have none at all).
    EXPECT_EQ(patched([](Elf64_Ehdr& h, std::string&) { h.e_shnum = 0, h.e_shoff = 0, h.e_shentsize = 0; }),
              "");
    EXPECT_EQ(patched([](Elf64_Ehdr& h, std::string& bytes) {
                  for (int i = 0; i < h.e_phnum; ++i) {
                      Elf64_Phdr p;
                      std::memcpy(&p, bytes.data() + h.e_phoff + i * sizeof p, sizeof p);
                      if (p.p_type == PT_LOAD) p.p_type = PT_NOTE;
                      std::memcpy(bytes.data() + h.e_phoff + i * sizeof p, &p, sizeof p);
                  }
              }),
              "it has no loadable segment");
    EXPECT_EQ(elfExecutableProblem(exe.data(), 40), "it is cut short: 40 bytes hold no whole ELF header");
    // 64 bytes hold the whole header, whose one program header (56 bytes from byte 64) lies past them.
    std::string headerOnly = exe.substr(0, sizeof(Elf64_Ehdr));
    Elf64_Ehdr h;
    std::memcpy(&h, headerOnly.data(), sizeof h);
    h.e_phoff = 64, h.e_phnum = 1, h.e_shoff = 0, h.e_shnum = 0;
    std::memcpy(headerOnly.data(), &h, sizeof h);
    EXPECT_EQ(elfExecutableProblem(headerOnly.data(), headerOnly.size()),
              "it is cut short: its headers reach byte 120, the file holds 64");
    EXPECT_EQ(sha256Hex("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The header alone decides what it can: the intact header passes, and a header whose section
// table (which ends the file, as a linker writes it) lies one byte past a file of its size less one
// is cut short, as the whole check says it.
TEST(UpdaterElfCheck, TheHeaderAloneRefusesWhatItCan) {
    const std::string exe = readFile("/bin/true");
    ASSERT_GT(exe.size(), sizeof(Elf64_Ehdr));
    const std::string header = exe.substr(0, sizeof(Elf64_Ehdr));
    EXPECT_EQ(elfHeaderProblem(header.data(), header.size(), exe.size()), "");
    EXPECT_EQ(elfHeaderProblem(header.data(), header.size(), exe.size() - 1),
              "it is cut short: its headers reach byte " + std::to_string(exe.size()) + ", the file holds " +
                  std::to_string(exe.size() - 1));
    EXPECT_EQ(elfHeaderProblem(std::string(64, '\0').data(), 64, uint64_t(1) << 30),
              "it has no ELF header: not an executable of this system");
    EXPECT_EQ(elfHeaderProblem(header.data(), 40, 40), "it is cut short: 40 bytes hold no whole ELF header");
    std::string library = header;
    std::memset(library.data() + offsetof(Elf64_Ehdr, e_entry), 0, sizeof(Elf64_Addr));
    EXPECT_EQ(elfHeaderProblem(library.data(), library.size(), exe.size()),
              "it has no entry point (a library, not an executable)");
}

namespace {
// What this process has read so far (read and pread alike), in bytes, from /proc/self/io.
uint64_t bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}
} // namespace

// A carried file of 1023 MB of zeros (sparse, so it takes no disk) is refused from its first bytes:
// the drop reads far less than a megabyte of it, says why, and leaves the bundle's executable.
TEST_F(UpdaterDropTest, ALargeFileWithoutAnElfHeaderIsRefusedFromItsFirstBytes) {
    const std::string b = bundle("NUVIX.app");
    fs::resize_file(carried(), 0);
    fs::resize_file(carried(), uintmax_t(1023) << 20);
    const uint64_t before = bytesReadSoFar();
    const std::string printed = drop({b});
    const uint64_t read = bytesReadSoFar() - before;
    EXPECT_NE(printed.find("Not updated: the carried executable " + carried().string() +
                           " is not a whole executable for this machine: it has no ELF header"),
              std::string::npos)
        << printed;
    EXPECT_LT(read, uint64_t(1) << 20);
    EXPECT_EQ(status, "NUVIX.app not updated: carried NUVIX damaged\n");
    EXPECT_EQ(readFile(exe(b)), OLD_EXE);
}

TEST_F(UpdaterDropTest, TheTargetKeepsItsPermissionBits) {
    const struct {
        const char* name;
        fs::perms mode;
    } cases[] = {
        {"Exec.app", fs::perms(0755)}, {"Private.app", fs::perms(0700)}, {"Group.app", fs::perms(0750)}};
    for (const auto& c : cases) {
        const std::string b = bundle(c.name, c.mode);
        drop({b});
        EXPECT_EQ(readFile(exe(b)), NEW_EXE) << c.name;
        EXPECT_EQ(modeOf(exe(b)), c.mode) << c.name;
    }
}

// A file system that keeps no modes (FAT) takes the update: the executable installed is whole and
// executable with the mode that file system gives every file. Where that mode is not executable,
// nothing is installed and the line names the mode step, not the write.
TEST_F(UpdaterDropTest, ModesTheFileSystemCannotKeepDoNotFailTheUpdate) {
    const struct {
        const char* name;
        int error;
        unsigned fileMode;
        const char* why; // empty: updated
        const char* shortWhy;
    } cases[] = {
        {"Perm.app", EPERM, 0755, "", ""},
        {"Nosys.app", ENOSYS, 0755, "", ""},
        {"Plain.app", ENOSYS, 0644, "cannot be made executable (Function not implemented)",
         "cannot set its mode"},
    };
    for (const auto& c : cases) {
        const std::string b = bundle(c.name);
        std::string printed;
        {
            testmodes::scopedRefusal refusal(c.error, c.fileMode);
            printed = drop({b});
            EXPECT_GT(testmodes::refusedModeChanges(), 0) << c.name;
        }
        EXPECT_EQ(macosEntries(b), std::vector<std::string>{"NUVIX"}) << c.name;
        if (*c.why == 0) {
            EXPECT_EQ(readFile(exe(b)), NEW_EXE) << c.name;
            EXPECT_EQ(modeOf(exe(b)), fs::perms(c.fileMode)) << c.name;
            EXPECT_EQ(::access(exe(b).c_str(), X_OK), 0) << c.name;
            EXPECT_NE(printed.find("Is update ? : 1\n"), std::string::npos) << printed;
            continue;
        }
        EXPECT_EQ(readFile(exe(b)), OLD_EXE) << c.name;
        EXPECT_NE(
            printed.find("Not updated: the new executable beside " + exe(b).string() + " " + c.why + "\n"),
            std::string::npos)
            << printed;
        EXPECT_EQ(status, std::string(c.name) + " not updated: " + c.shortWhy + "\n");
    }
}

// A target that is a link is refused: neither the link nor the file it points to changes.
TEST_F(UpdaterDropTest, ALinkedTargetIsRefusedAndItsPointeeUntouched) {
    const fs::path pointee = root / "elsewhere/NUVIX";
    writeFile(pointee, OLD_EXE);
    const fs::path linked = root / "Linked.app";
    fs::create_directories(linked / "Contents/MacOS");
    fs::create_symlink(pointee, linked / "Contents/MacOS/NUVIX");
    // A bundle whose MacOS folder is a link to another bundle's folder is refused the same way.
    const std::string real = bundle("Real.app");
    const fs::path viaFolder = root / "ViaFolder.app";
    fs::create_directories(viaFolder / "Contents");
    fs::create_directory_symlink(fs::path(real) / "Contents/MacOS", viaFolder / "Contents/MacOS");

    const std::string printed = drop({linked.string(), viaFolder.string()});
    EXPECT_EQ(printed.find("Is update ? : 1"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Is update ? : 0\nNot updated: " + linked.string() +
                           "/Contents/MacOS/NUVIX is a symbolic link: a link is never followed\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Is update ? : 0\nNot updated: " + viaFolder.string() +
                           "/Contents/MacOS is a symbolic link: a link is never followed\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(status, "Linked.app not updated: a link\nViaFolder.app not updated: a link\n");
    EXPECT_TRUE(fs::is_symlink(linked / "Contents/MacOS/NUVIX"));
    EXPECT_EQ(readFile(pointee), OLD_EXE);
    EXPECT_EQ(readFile(exe(real)), OLD_EXE);
    EXPECT_EQ(macosEntries(real), std::vector<std::string>{"NUVIX"});
}

TEST_F(UpdaterDropTest, ABundleWithoutAnExecutableGetsNone) {
    fs::create_directories(root / "Empty.app/Contents/MacOS");
    const std::string printed = drop({(root / "Empty.app").string()});
    EXPECT_NE(printed.find("Is update ? : 0\nNot updated: " + (root / "Empty.app").string() +
                           "/Contents/MacOS/NUVIX does not exist: no executable to replace\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(status, "Empty.app not updated: no NUVIX inside\n");
    EXPECT_FALSE(fs::exists(root / "Empty.app/Contents/MacOS/NUVIX"));
    EXPECT_TRUE(fs::is_empty(root / "Empty.app/Contents/MacOS"));
}

// What stands where a bundle's executable or folders should be: each refused with its reason, and
// nothing written in it.
TEST_F(UpdaterDropTest, AnExecutableThatIsNoFileIsRefusedWithItsReason) {
    const std::string dir = bundle("Dir.app"), fifo = bundle("Fifo.app");
    fs::remove(exe(dir));
    fs::create_directory(exe(dir));
    fs::remove(exe(fifo));
    ASSERT_EQ(::mkfifo(exe(fifo).c_str(), 0755), 0);
    const std::string real = bundle("Real.app");
    const fs::path linkedBundle = root / "Linked.app";
    fs::create_directory_symlink(real, linkedBundle);
    writeFile(root / "Plain.app", "a file named like a bundle");
    fs::create_directories(root / "Hollow.app");
    struct Case {
        std::string path, why, shortWhy;
    };
    const std::vector<Case> cases = {
        {dir, dir + "/Contents/MacOS/NUVIX is a directory, not an executable", "its NUVIX is a folder"},
        {fifo, fifo + "/Contents/MacOS/NUVIX is a FIFO, not an executable", "its NUVIX is a FIFO"},
        {linkedBundle.string(), linkedBundle.string() + " is a symbolic link: a link is never followed",
         "a link"},
        {(root / "Plain.app").string(), (root / "Plain.app").string() + " is not a folder",
         "not a bundle folder"},
        {(root / "Hollow.app").string(), (root / "Hollow.app").string() + "/Contents does not exist",
         "no Contents folder"},
        {(root / "Gone.app").string(), (root / "Gone.app").string() + " does not exist", "not found"},
    };
    for (const Case& c : cases) {
        const std::string printed = drop({c.path});
        EXPECT_NE(printed.find("Is update ? : 0\nNot updated: " + c.why + "\n"), std::string::npos)
            << printed;
        EXPECT_EQ(status, ofFilePath::getFileName(c.path) + " not updated: " + c.shortWhy + "\n");
    }
    EXPECT_TRUE(fs::is_directory(exe(dir)) && fs::is_empty(exe(dir)));
    EXPECT_EQ(fs::symlink_status(exe(fifo)).type(), fs::file_type::fifo);
    EXPECT_EQ(readFile(exe(real)), OLD_EXE);
    EXPECT_EQ(macosEntries(dir), std::vector<std::string>{"NUVIX"});
}

// "X.app/", as shell completion types it, is the bundle X.app; the lines show the paths escaped
// (a new line in a name can neither break nor forge a line), in the window's list too.
TEST_F(UpdaterDropTest, ATrailingSlashIsTheBundleAndPathsAreEscaped) {
    const std::string slash = bundle("Slash.app");
    const std::string odd = bundle("Odd\nName\x1b[2J.app");
    const std::string printed = drop({slash + "/", odd + "//"});
    const std::string oddShown = (root / "Odd\\x0aName\\x1b[2J.app").string();
    EXPECT_EQ(printed, "Drag in " + slash + "/\nTry to update\nTry to update in : " + slash +
                           "\nIs update ? : 1\nDrag in " + oddShown +
                           "//\nTry to update\nTry to update in : " + oddShown + "\nIs update ? : 1\n");
    EXPECT_EQ(status, "Slash.app is update \nOdd\\x0aName\\x1b[2J.app is update \n");
    EXPECT_EQ(readFile(exe(slash)), NEW_EXE);
    EXPECT_EQ(readFile(exe(odd)), NEW_EXE);
}

// The window's list holds every dropped bundle in the order dropped, with its result; other paths
// are not listed.
TEST_F(UpdaterDropTest, TheWindowListsEveryBundleWithItsResult) {
    const std::string good = bundle("Good.app"), clone = bundle("NUVIX-Clone1.app");
    const fs::path linked = root / "Linked.app";
    fs::create_directory_symlink(good, linked);
    fs::create_directories(root / "Empty.app/Contents/MacOS");
    writeFile(root / "notes.txt", "text");
    drop({good, (root / "notes.txt").string(), linked.string(), (root / "Empty.app").string(), clone});
    EXPECT_EQ(status, "Good.app is update \n"
                      "Linked.app not updated: a link\n"
                      "Empty.app not updated: no NUVIX inside\n"
                      "NUVIX-Clone1.app is update \n");
    // As drawn in the window's status well (27 columns from x 44): long lines go on below, the
    // reason whole on its own line where it can.
    EXPECT_EQ(wrapStatusLines(status, 27), "Good.app is update \n"
                                           "Linked.app not updated:\n"
                                           "  a link\n"
                                           "Empty.app not updated:\n"
                                           "  no NUVIX inside\n"
                                           "NUVIX-Clone1.app is update \n");
}

// A name longer than the room keeps its first and last characters around "...", the first half
// taking the odd one; a room too small for that still shows both ends.
TEST(UpdaterStatusNames, LongNamesAreShortenedInTheMiddle) {
    struct Case {
        std::string text;
        size_t most;
        std::string shown;
    };
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz12"; // 28 characters
    for (const Case& c : std::vector<Case>{{"NUVIX.app", 27, "NUVIX.app"},
                                           {alphabet.substr(0, 27), 27, alphabet.substr(0, 27)},
                                           {alphabet, 27, "abcdefghijkl...qrstuvwxyz12"},
                                           {alphabet, 10, "abcd...z12"},
                                           {alphabet, 2, "a...2"}})
        EXPECT_EQ(shortenInTheMiddle(c.text, c.most), c.shown) << c.text << " in " << c.most;
}

TEST(UpdaterStatusWrap, LinesBreakAfterTheReasonsColonOrAtABlankBeforeTheWidth) {
    struct Case {
        std::string in;
        size_t columns;
        std::string out;
    };
    for (const Case& c : std::vector<Case>{
             {"", 10, ""},
             {"short\n", 10, "short\n"},
             {"0123456789\n", 10, "0123456789\n"},
             {"one two three four\n", 10, "one two\n  three\n  four\n"},
             {"abcdefghijklmnop\n", 10, "abcdefghij\n  klmnop\n"},
             {"no line end at all", 8, "no line\n  end at\n  all"},
             {"Too much apps to update (max 12)", 32, "Too much apps to update (max 12)"},
             {"Too much apps to update (max 12)", 27, "Too much apps to update\n  (max 12)"},
             {"A.app not updated: a link\nB.app not updated: disk full\n", 27,
              "A.app not updated: a link\nB.app not updated:\n  disk full\n"},
             {"NUVIX-Clone1.app not updated: carried NUVIX damaged\n", 27,
              "NUVIX-Clone1.app not\n  updated:\n  carried NUVIX damaged\n"},
         })
        EXPECT_EQ(wrapStatusLines(c.in, c.columns), c.out) << c.in;
}

// The bundle's folders are not writable by the user running the update (as root, the update runs
// in a child process that has given up root, since root writes anywhere).
TEST_F(UpdaterDropTest, AReadOnlyBundleGivesZero) {
    const std::string b = bundle("ReadOnly.app");
    fs::permissions(fs::path(b) / "Contents/MacOS", fs::perms(0555));
    fs::permissions(exe(b), fs::perms(0555));
    fs::permissions(root, fs::perms(0755));
    fs::permissions(updater, fs::perms(0755));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::ostringstream out;
        std::string childStatus;
        updateDroppedBundles({b}, updater.string(), childStatus, out);
        const bool zero = out.str().find("Is update ? : 0\nNot updated: no permission to write (Permission "
                                         "denied) ") != std::string::npos &&
                          childStatus == "ReadOnly.app not updated: no write permission\n";
        ::_exit(zero ? 0 : 1);
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
    EXPECT_EQ(readFile(exe(b)), OLD_EXE);
    EXPECT_EQ(macosEntries(b), std::vector<std::string>{"NUVIX"});
}

// A running NUVIX is updated: the new file takes the name while the process keeps running the old one.
TEST_F(UpdaterDropTest, ARunningTargetIsUpdatedAndKeepsRunning) {
    const std::string b = bundle("Running.app");
    fs::copy_file("/bin/sleep", exe(b), fs::copy_options::overwrite_existing);
    fs::permissions(exe(b), fs::perms(0755));
    const std::string oldBytes = readFile(exe(b));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string path = exe(b).string();
        ::execl(path.c_str(), path.c_str(), "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait until the child runs the bundle's executable (its /proc entry names it).
    const fs::path procExe = "/proc/" + std::to_string(child) + "/exe";
    std::error_code ec;
    for (int i = 0; i < 500 && fs::read_symlink(procExe, ec) != exe(b); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(fs::read_symlink(procExe, ec), exe(b));

    const std::string printed = drop({b});
    EXPECT_NE(printed.find("Is update ? : 1\n"), std::string::npos) << printed;
    EXPECT_EQ(status, "Running.app is update \n");
    EXPECT_EQ(readFile(exe(b)), NEW_EXE);
    int wstatus = 0;
    EXPECT_EQ(::waitpid(child, &wstatus, WNOHANG), 0); // still running
    EXPECT_EQ(readFile(procExe), oldBytes);            // and still the old program
    ::kill(child, SIGKILL);
    ::waitpid(child, &wstatus, 0);
}

// Under a file-size limit below the new executable's size the write fails: the updater goes on to
// print its failure line instead of being ended by SIGXFSZ, the old executable is whole and the
// temporary is gone. In a child, as the limit (and the ignored signal) hold for the whole process.
// A whole executable padded with 512 MB of zeros (sparse) beside the digest of the executable
// alone is refused by its digest in a child whose address space holds less than 100 MB more than
// it has: the file is digested as it is read, never held whole, and the bundle keeps its executable.
TEST_F(UpdaterDropTest, APaddedExecutableIsRefusedByItsDigestWithinBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's reserved memory leaves no address-space limit to set";
#endif
    const std::string b = bundle("NUVIX.app");
    writeFile(digestFile(), sha256Hex(NEW_EXE.data(), NEW_EXE.size()) + "  NUVIX\n");
    fs::resize_file(carried(), uintmax_t(512) << 20);
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        std::ifstream self("/proc/self/status");
        unsigned long long vmKb = 0;
        for (std::string key; self >> key;)
            if (key == "VmSize:" && self >> vmKb) break;
        const rlim_t bound = rlim_t((vmKb << 10) + (uint64_t(96) << 20));
        const rlimit limit{bound, bound};
        if (vmKb == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
        std::ostringstream out;
        std::string childStatus;
        updateDroppedBundles({b}, updater.string(), childStatus, out);
        const std::string report = out.str() + "--\n" + childStatus;
        ::_exit(::write(channel[1], report.data(), report.size()) == ssize_t(report.size()) ? 0 : 4);
    }
    ::close(channel[1]);
    std::string report;
    char piece[4096];
    for (ssize_t n; (n = ::read(channel[0], piece, sizeof piece)) > 0;)
        report.append(piece, size_t(n));
    ::close(channel[0]);
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << wstatus;
    EXPECT_NE(report.find("\nNot updated: the carried executable " + carried().string() +
                          " does not match the digest recorded when it was built ("),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\n--\nNUVIX.app not updated: carried NUVIX damaged\n"), std::string::npos)
        << report;
    EXPECT_EQ(readFile(exe(b)), OLD_EXE);
}

TEST_F(UpdaterDropTest, AWriteBeyondTheFileSizeLimitFailsCleanly) {
    const std::string b = bundle("Limited.app");
    ASSERT_GT(NEW_EXE.size(), 10u);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{10, 10};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        std::ostringstream out;
        std::string childStatus;
        updateDroppedBundles({b}, updater.string(), childStatus, out);
        const bool zero =
            out.str().find("Is update ? : 0\nNot updated: the file-size limit (ulimit -f) stops "
                           "the write (File too large) of ") != std::string::npos &&
            childStatus == "Limited.app not updated: file-size limit\n";
        ::_exit(zero ? 0 : 1);
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    ASSERT_FALSE(WIFSIGNALED(wstatus)) << "ended by signal " << WTERMSIG(wstatus);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0) << "the failure line with its reason and the bundle's line";
    EXPECT_EQ(readFile(exe(b)), OLD_EXE);
    EXPECT_EQ(macosEntries(b), std::vector<std::string>{"NUVIX"});
}

// What an updater killed in the middle of a write leaves is removed at the next update of the
// bundle: only regular files of our temporary name whose process is gone.
TEST_F(UpdaterDropTest, TemporariesOfADeadUpdaterAreRemovedAtTheNextUpdate) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = ".NUVIX.update-" + std::to_string(gone);
    const std::string alive = ".NUVIX.update-" + std::to_string(::getpid());

    const std::string b = bundle("Leftover.app");
    const fs::path macos = fs::path(b) / "Contents/MacOS";
    const fs::path elsewhere = root / "elsewhere.txt";
    writeFile(elsewhere, "keep");
    writeFile(macos / (dead + "-0"), "half an executable");
    writeFile(macos / (dead + "-7"), "another half");
    writeFile(macos / (alive + "-3"), "being written by a running updater");
    fs::create_symlink(elsewhere, macos / (dead + "-1"));
    fs::create_directory(macos / (dead + "-2"));
    for (const std::string& other :
         std::vector<std::string>{dead + "-x", dead, ".NUVIX.update--1", "NUVIX.update-1-1", "notes"})
        writeFile(macos / other, "not ours");

    EXPECT_NE(drop({b}).find("Is update ? : 1\n"), std::string::npos);
    EXPECT_EQ(readFile(exe(b)), NEW_EXE);
    std::vector<std::string> left = macosEntries(b);
    std::sort(left.begin(), left.end());
    std::vector<std::string> kept = {dead + "-1",        dead + "-2",        alive + "-3", dead + "-x", dead,
                                     ".NUVIX.update--1", "NUVIX.update-1-1", "notes",      "NUVIX"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
    EXPECT_EQ(readFile(elsewhere), "keep");
}
