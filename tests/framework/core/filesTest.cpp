/*
 * Exercises the file helpers against a real folder on disk: path resolution, directory listing,
 * buffer reads and writes, checked reads and the resolving of links. The fixture gives each of its
 * tests a new folder and points the process-wide app folder and data root at it, so a relative
 * name such as "blob.bin" lands in the folder's "data" and can be compared with what
 * std::filesystem sees there. The last test parses names alone and needs no folder.
 */
#include "ofFileUtils.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

// SetUp and TearDown must stay a pair: the app folder and data root are process-wide settings that
// would otherwise leak from one test into the next.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test programs running at once out of each other's folder.
        dir = fs::temp_directory_path() / ("nuvix_files_" + std::to_string(::getpid()));
        // A crashed run with the same process id may have left files here, and these would upset
        // the entry counts below.
        fs::remove_all(dir);
        // "data" has to exist before a test writes, since a write into a missing folder fails.
        fs::create_directories(dir / "data");
        ofSetAppFolder(dir.string());
        ofSetDataPathRoot("data/");
    }
    void TearDown() override {
        ofSetAppFolder("");
        // One test sets an absolute data root, so the root is put back along with the app folder.
        ofSetDataPathRoot("data/");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(FilesTest, DataPathResolvesAgainstAppFolderNotWorkingDirectory) {
    const std::string app = dir.string() + "/";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"images/a.png", app + "data/images/a.png"},
        {"data/images/a.png", app + "data/images/a.png"}, // already under the root
        {"/etc/hosts", "/etc/hosts"},                     // absolute paths stay as they are
        {"", app + "data/"},
    };
    // With a working directory other than the app folder, a path wrongly resolved against it would
    // give /tmp/data/images/a.png and fail the comparison.
    fs::current_path("/tmp");
    for (const auto& c : cases) EXPECT_EQ(ofToDataPath(c.in), c.out) << c.in;
    // An absolute root takes the place of the app folder, and the slash missing at its end is
    // supplied when the name is joined on.
    ofSetDataPathRoot("/srv/root");
    EXPECT_EQ(ofToDataPath("x.txt"), "/srv/root/x.txt");
}

TEST_F(FilesTest, DirectoryListingIsSortedAndFiltered) {
    // Six files are made but five are expected, because the name with a leading dot is left out of
    // the listing.
    for (const char* n : {"b.frag", "a.qtz", "C.frag", "a.frag", ".hidden.frag", "z.txt"})
        std::ofstream(dir / "data" / n) << "x";
    ofDirectory d("");
    // ASSERT rather than EXPECT, since the index lookups below rely on the list being long enough.
    ASSERT_EQ(d.listDir(), 5u);
    EXPECT_EQ(d.getName(0), "C.frag"); // byte order: upper case first
    EXPECT_EQ(d.getName(1), "a.frag");
    EXPECT_EQ(d.getName(2), "a.qtz");
    ofDirectory frag("");
    frag.allowExt("frag");
    ASSERT_EQ(frag.listDir(), 3u);
    // The filter keeps C.frag, a.frag and b.frag in that order, so index 2 is b.frag.
    EXPECT_EQ(frag.getName(2), "b.frag");
    EXPECT_EQ(frag.getPath(2), (dir / "data" / "b.frag").string());
    ofDirectory missing("nope");
    EXPECT_EQ(missing.listDir(), 0u);
}

TEST_F(FilesTest, BufferRoundTripKeepsBytesAndReplacesAtomically) {
    // The length is given because the text holds NUL bytes: without it the string would end after
    // "a". The CR LF pair and 0xff would show up any text-mode or encoding change.
    std::string bytes("a\0b\r\n\xff\x00z", 8);
    ASSERT_TRUE(ofBufferToFile("blob.bin", ofBuffer(bytes.data(), bytes.size())));
    ofBuffer back = ofBufferFromFile("blob.bin");
    EXPECT_EQ(back.getText(), bytes);
    // The second content is shorter than the first, 3 bytes over 8, so a write that did not
    // replace the whole file would leave a tail.
    ASSERT_TRUE(ofBufferToFile("blob.bin", ofBuffer(std::string("new"))));
    EXPECT_EQ(ofBufferFromFile("blob.bin").getText(), "new");
    size_t entries = 0;
    // The raw iterator also sees dot files, which ofDirectory would hide.
    for (auto& e : fs::directory_iterator(dir / "data")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u); // no temporary file left behind
    EXPECT_EQ(ofBufferFromFile("missing.bin").size(), 0u);
    // The parent folders are not created on demand; the write reports failure instead.
    EXPECT_FALSE(ofBufferToFile("no/such/dir/f.bin", ofBuffer(std::string("x"))));
}

TEST_F(FilesTest, FilePathHelpers) {
    EXPECT_EQ(ofFilePath::getFileExt("/a/b/shader.frag"), "frag");
    // Only a dot in the last component counts, so the one in the folder "a.b" gives no extension.
    EXPECT_EQ(ofFilePath::getFileExt("/a.b/noext"), "");
    EXPECT_EQ(ofFilePath::getBaseName("/a/b/shader.frag"), "shader");
    EXPECT_EQ(ofFilePath::removeExt("/a.b/file"), "/a.b/file");
    // A trailing slash is dropped before the last component is taken, while getEnclosingDirectory
    // keeps the slash at its end.
    EXPECT_EQ(ofFilePath::getFileName("/a/b/dir/"), "dir");
    EXPECT_EQ(ofFilePath::getEnclosingDirectory("/a/b/c.txt"), "/a/b/");
}

// The checked read looks at a name before it opens it: only a regular file under the bound is read;
// a folder, a FIFO (nobody writing it), a device's endless stream and a larger file are refused
// with what they are, and nothing throws (an ifstream's read of a folder does).
TEST_F(FilesTest, ACheckedReadTakesOnlyARegularFileUnderItsBound) {
    const fs::path d = dir / "data";
    std::ofstream(d / "small.txt") << "twelve bytes";
    fs::create_directory(d / "folder");
    // Opening a FIFO for reading blocks until a writer comes, so a reader that opened first would
    // hang here rather than fail.
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", d / "zero");
    // The target is never created. The link itself exists, which is why its message differs from
    // the one for a plain missing name.
    fs::create_symlink(d / "gone.txt", d / "dangling");
    struct Case {
        const char* name;
        uint64_t bound;
        ofFileProblem::Kind kind;
        std::string why;
    };
    // The bound is inclusive: the 12-byte file is read with a bound of 12 and refused with 11.
    // Links are followed, so "zero" is judged as the device behind it.
    for (const Case& c : std::vector<Case>{
             {"small.txt", 12, ofFileProblem::NONE, ""},
             {"small.txt", 11, ofFileProblem::TOO_LARGE, "is larger than 11 bytes (12 bytes)"},
             {"folder", 1 << 20, ofFileProblem::NOT_A_FILE, "is a directory"},
             {"fifo", 1 << 20, ofFileProblem::NOT_A_FILE, "is a FIFO"},
             {"zero", 1 << 20, ofFileProblem::NOT_A_FILE, "is a device"},
             {"missing.txt", 1 << 20, ofFileProblem::MISSING, "does not exist"},
             {"dangling", 1 << 20, ofFileProblem::MISSING, "is a link to a file that does not exist"},
         }) {
        // Filled beforehand to show that a refused read empties the caller's string and does not
        // leave old content in it.
        std::string bytes = "left over";
        const ofFileProblem p = ofReadFileChecked((d / c.name).string(), c.bound, bytes);
        EXPECT_EQ(p.kind, c.kind) << c.name;
        EXPECT_EQ(p.why, c.why) << c.name;
        EXPECT_EQ(bytes, c.kind == ofFileProblem::NONE ? "twelve bytes" : "") << c.name;
        // The check without a read has to reach the same verdict as the read.
        EXPECT_EQ(ofCheckFileToRead((d / c.name).string(), c.bound).kind, c.kind) << c.name;
    }
    EXPECT_EQ(ofBufferFromFile("folder").size(), 0u);
    EXPECT_EQ(ofBufferFromFile("fifo").size(), 0u);
    EXPECT_EQ(ofBufferFromFile("small.txt").getText(), "twelve bytes");
}

// A write through a link goes to the file at the end of its chain (relative targets from the
// link's folder); a chain into a missing folder, or one that loops, gives no target and says why.
TEST_F(FilesTest, AWriteTargetIsTheFileALinkNames) {
    const fs::path d = dir / "data";
    // The folder exists but real.xml does not: a write target needs only its folder, as the write
    // may create the file.
    fs::create_directories(d / "shared");
    fs::create_symlink("shared/real.xml", d / "first.xml");
    fs::create_symlink("../first.xml", d / "shared/second.xml");
    fs::create_symlink(d / "nowhere/real.xml", d / "lost.xml");
    fs::create_symlink("loop.xml", d / "loop.xml");
    std::string why;
    EXPECT_EQ(ofWriteTarget((d / "plain.xml").string(), why), (d / "plain.xml").string());
    EXPECT_EQ(ofWriteTarget((d / "first.xml").string(), why), (d / "shared/real.xml").string());
    // Targets are joined as text and not normalised. From shared/, "../first.xml" gives
    // shared/../first.xml, and "shared/real.xml" taken from that link's folder gives
    // shared/../shared/real.xml.
    EXPECT_EQ(ofWriteTarget((d / "shared/second.xml").string(), why), (d / "shared/../shared/real.xml").string());
    // An empty result marks failure, and only then is the reason compared.
    EXPECT_EQ(ofWriteTarget((d / "lost.xml").string(), why), "");
    EXPECT_EQ(why, "it is a link to " + (d / "nowhere/real.xml").string() + ", and its folder " +
                       (d / "nowhere").string() + "/ does not exist");
    EXPECT_EQ(ofWriteTarget((d / "loop.xml").string(), why), "");
    EXPECT_EQ(why, "its chain of links does not end");
}

TEST(TemporaryFiles, TheOwnerIsReadFromTheNameOnly) {
    struct Case {
        const char* name;
        bool digitsOnly;
        pid_t owner;
    };
    // After the prefix come the process id, a dash and a suffix. "123-a1B2c3" gives 123 unless
    // digitsOnly is set, when the letters make it 0. An empty id or suffix, a letter in the id,
    // ten digits, a second dash in the suffix or another prefix also give 0, meaning no owner.
    for (const Case& c : std::vector<Case>{{"p.tmp-123-456", true, 123},
                                           {"p.tmp-123-a1B2c3", false, 123},
                                           {"p.tmp-123-a1B2c3", true, 0},
                                           {"p.tmp-123-", false, 0},
                                           {"p.tmp--5", false, 0},
                                           {"p.tmp-12x-5", false, 0},
                                           {"p.tmp-1234567890-5", false, 0},
                                           {"p.tmp-123-4-5", false, 0},
                                           {"q.tmp-123-456", false, 0},
                                           {"p.tmp-", false, 0}})
        EXPECT_EQ(ofTemporaryFileOwner(c.name, "p.tmp-", c.digitsOnly), c.owner) << c.name;
}
