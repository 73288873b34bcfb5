#include "ofFileUtils.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nuvix_files_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        ofSetAppFolder(dir.string());
        ofSetDataPathRoot("data/");
    }
    void TearDown() override {
        ofSetAppFolder("");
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
    fs::current_path("/tmp");
    for (const auto& c : cases) EXPECT_EQ(ofToDataPath(c.in), c.out) << c.in;
    ofSetDataPathRoot("/srv/root");
    EXPECT_EQ(ofToDataPath("x.txt"), "/srv/root/x.txt");
}

TEST_F(FilesTest, DirectoryListingIsSortedAndFiltered) {
    for (const char* n : {"b.frag", "a.qtz", "C.frag", "a.frag", ".hidden.frag", "z.txt"})
        std::ofstream(dir / "data" / n) << "x";
    ofDirectory d("");
    ASSERT_EQ(d.listDir(), 5u);
    EXPECT_EQ(d.getName(0), "C.frag"); // byte order: upper case first
    EXPECT_EQ(d.getName(1), "a.frag");
    EXPECT_EQ(d.getName(2), "a.qtz");
    ofDirectory frag("");
    frag.allowExt("frag");
    ASSERT_EQ(frag.listDir(), 3u);
    EXPECT_EQ(frag.getName(2), "b.frag");
    EXPECT_EQ(frag.getPath(2), (dir / "data" / "b.frag").string());
    ofDirectory missing("nope");
    EXPECT_EQ(missing.listDir(), 0u);
}

TEST_F(FilesTest, BufferRoundTripKeepsBytesAndReplacesAtomically) {
    std::string bytes("a\0b\r\n\xff\x00z", 8);
    ASSERT_TRUE(ofBufferToFile("blob.bin", ofBuffer(bytes.data(), bytes.size())));
    ofBuffer back = ofBufferFromFile("blob.bin");
    EXPECT_EQ(back.getText(), bytes);
    ASSERT_TRUE(ofBufferToFile("blob.bin", ofBuffer(std::string("new"))));
    EXPECT_EQ(ofBufferFromFile("blob.bin").getText(), "new");
    size_t entries = 0;
    for (auto& e : fs::directory_iterator(dir / "data")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u); // no temporary file left behind
    EXPECT_EQ(ofBufferFromFile("missing.bin").size(), 0u);
    EXPECT_FALSE(ofBufferToFile("no/such/dir/f.bin", ofBuffer(std::string("x"))));
}

TEST_F(FilesTest, FilePathHelpers) {
    EXPECT_EQ(ofFilePath::getFileExt("/a/b/shader.frag"), "frag");
    EXPECT_EQ(ofFilePath::getFileExt("/a.b/noext"), "");
    EXPECT_EQ(ofFilePath::getBaseName("/a/b/shader.frag"), "shader");
    EXPECT_EQ(ofFilePath::removeExt("/a.b/file"), "/a.b/file");
    EXPECT_EQ(ofFilePath::getFileName("/a/b/dir/"), "dir");
    EXPECT_EQ(ofFilePath::getEnclosingDirectory("/a/b/c.txt"), "/a/b/");
}
