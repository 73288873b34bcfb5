// The settings document: safe load (missing; unparsable or too deep kept as ".bad"; unreadable,
// not a regular file or too large and not kept, left alone by saves), atomic save that keeps the
// old file on failure, never replaces a read-only one, writes through a link and removes what a
// killed save left, the one-line notice for the window, section replacement in save order, texts
// and numbers no real setting has, bounded sizes, and the PRESETS section read into and written
// from the preset tab's tile order in one walk.
#include "childProcess.h"
#include "presetTabFixture.h"
#include "refusedModes.h"
#include "settingsDocument.h"

#include "ofLog.h"
#include "ofxXmlSettings.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

using namespace presettab;

namespace {

fs::path fixture(const std::string& name) {
    return fs::path(NUVIX_TEST_DATA) / "control" / name;
}

// Stand-ins for the sections other tabs write: one value each, through the same helpers.
void writeStandIns(ofxXmlSettings& doc) {
    settingsDocument::replaceSection(doc, "COLORS");
    doc.pushTag("BANK", doc.addTag("BANK"));
    doc.addValue("COLOR1", 16777215);
    doc.popTag();
    settingsDocument::leaveSection(doc);
    settingsDocument::replaceSection(doc, "MIDI");
    doc.addValue("KEY", "");
    settingsDocument::leaveSection(doc);
    settingsDocument::replaceSection(doc, "OPTIONS");
    doc.addValue("WIDTH", 1024);
    settingsDocument::leaveSection(doc);
}

const char* kStandIns = "<COLORS>\n"
                        "    <BANK>\n"
                        "        <COLOR1>16777215</COLOR1>\n"
                        "    </BANK>\n"
                        "</COLORS>\n"
                        "<MIDI>\n"
                        "    <KEY></KEY>\n"
                        "</MIDI>\n"
                        "<OPTIONS>\n"
                        "    <WIDTH>1024</WIDTH>\n"
                        "</OPTIONS>\n";

std::string psBlock(const std::vector<std::pair<std::string, int>>& entries) {
    std::string out = "<PRESETS>\n";
    for (const auto& e : entries)
        out += "    <PS>\n        <NAME>" + e.first + "</NAME>\n        <ACTIVE>" + std::to_string(e.second) +
               "</ACTIVE>\n    </PS>\n";
    return out + "</PRESETS>\n";
}

class SettingsDocument : public PresetTabTest {
protected:
    fs::path file() const { return root / "presets.xml"; }
    // The names in the bundle folder that start with "presets.xml", sorted.
    std::vector<std::string> settingsFilesLeft() const {
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(root))
            if (e.path().filename().string().rfind("presets.xml", 0) == 0)
                left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        return left;
    }
    fs::path bad() const { return root / "presets.xml.bad"; }
    std::string load() {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        loaded = settingsDocument::load(g);
        std::string out = ::testing::internal::GetCapturedStdout();
        errors = ::testing::internal::GetCapturedStderr();
        return out;
    }
    std::string save() {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        tab->savePresetList();
        writeStandIns(g.presetsXml);
        saved = settingsDocument::save(g);
        std::string out = ::testing::internal::GetCapturedStdout();
        errors = ::testing::internal::GetCapturedStderr();
        return out;
    }
    // Tiles in order with their active flags: two tiles a line, as the save writes them.
    std::vector<std::pair<std::string, int>> tiles() const {
        std::vector<std::pair<std::string, int>> out;
        for (const itemPreset* t : g.presetItems)
            out.push_back({t->name, t->active ? 1 : 0});
        return out;
    }
    bool loaded = false;
    bool saved = false;
    std::string errors;
};

TEST_F(SettingsDocument, FirstLaunchWithoutFileThenSaveCreatesTheSectionsInOrder) {
    EXPECT_EQ(load(), "presets.xml is not there yet (in " + g.basePath +
                          "): a first start, with the defaults; the first save writes them\n");
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(fs::exists(bad()));
    std::string printed = start();
    EXPECT_NE(printed.find("error with data folder / presets.xml presets\n"), std::string::npos);
    EXPECT_EQ(order(), range(0, 91));
    for (const itemPreset* t : g.presetItems)
        EXPECT_TRUE(t->active);

    g.presetItems[1]->active = false;
    EXPECT_EQ(save(), "");
    EXPECT_TRUE(saved);
    auto expected = tiles();
    EXPECT_EQ(expected[1], (std::pair<std::string, int>{"B01", 0}));
    EXPECT_EQ(readText(file()), psBlock(expected) + kStandIns);
}

TEST_F(SettingsDocument, LoadThenSaveKeepsOtherNodesAndAppendsSectionsAtTheEnd) {
    fs::copy_file(fixture("presets-other-nodes.xml"), file());
    load();
    EXPECT_TRUE(loaded);
    start();
    // B01 is listed inactive, the others follow in table order.
    EXPECT_EQ(order(), join({1, 0}, range(2, 91)));
    EXPECT_FALSE(g.presetItems[0]->active);
    save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(readText(file()), "<?xml version=\"1.0\" ?>\n"
                                "<!-- kept by hand -->\n"
                                "<NOTES>\n"
                                "    <LINE>stage left</LINE>\n"
                                "</NOTES>\n" +
                                    psBlock(tiles()) + kStandIns);
}

TEST_F(SettingsDocument, EveryElementOfASectionNameIsReplaced) {
    fs::copy_file(fixture("presets-two-sections.xml"), file());
    load();
    start();
    // Only the first PRESETS is read: B03 first; B04 of the second one keeps its place.
    EXPECT_EQ(order(), join({3, 0, 1, 2}, range(4, 91)));
    EXPECT_TRUE(g.presetItems[4]->active);
    tab->savePresetList();
    std::string text;
    g.presetsXml.copyXmlToString(text);
    EXPECT_EQ(text, "<MIDI>\n    <KEY>port 1 cc 7</KEY>\n</MIDI>\n" + psBlock(tiles()));
}

TEST_F(SettingsDocument, PartialAndMissingEntries) {
    fs::copy_file(fixture("presets-partial.xml"), file());
    load();
    std::string printed = start();
    EXPECT_NE(printed.find("error with presets.xml > Gone\n"), std::string::npos);
    EXPECT_NE(printed.find("error with presets.xml > name\n"), std::string::npos);
    EXPECT_NE(printed.find("presets.xml: PRESETS:PS:ACTIVE \"1st\" is not a whole number, not used\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("error with data folder"), std::string::npos);
    // B05 Glow B02 B07 B08 B09, then the rest in table order.
    std::vector<int> expectedOrder = {5, 90, 2, 7, 8, 9, 0, 1, 3, 4, 6};
    expectedOrder = join(expectedOrder, range(10, 89));
    expectedOrder.push_back(91);
    EXPECT_EQ(order(), expectedOrder);
    struct Case {
        int tile;
        bool active;
        const char* why;
    };
    for (const Case& c : std::vector<Case>{{0, true, "ACTIVE 1"},
                                           {1, false, "ACTIVE 0"},
                                           {2, false, "no ACTIVE element"},
                                           {3, false, "\"1st\" is no number: the default 0"},
                                           {4, false, "2 is not 1"},
                                           {5, false, "empty ACTIVE"},
                                           {6, true, "not listed"},
                                           {91, true, "not listed, last"}})
        EXPECT_EQ(g.presetItems[c.tile]->active, c.active) << c.why;
    // The first tile in the loaded order is selected, even when it was saved inactive.
    EXPECT_EQ(g.presetIndex, 5);
    EXPECT_EQ(selectedTiles(), std::vector<int>{0});
}

TEST_F(SettingsDocument, ManyEntriesOfOneNamePlaceEachTileOnce) {
    // 300 entries for "Twin", which names two tiles (a shader and a composition), then B00.
    fillPresets(g, 90, {{"Twin", "Shader preset"}, {"Twin", "Quartz preset"}});
    std::string text = "<PRESETS>\n";
    for (int i = 0; i < 300; ++i)
        text += "<PS><NAME>Twin</NAME><ACTIVE>" + std::to_string(i % 2) + "</ACTIVE></PS>\n";
    text += "<PS><NAME>B00</NAME><ACTIVE>0</ACTIVE></PS>\n</PRESETS>\n";
    writeText(file(), text);
    load();
    std::string printed = start();
    EXPECT_EQ(printed.find("error with presets.xml"), std::string::npos);
    EXPECT_EQ(g.presetItems.size(), 92u);
    EXPECT_EQ(order(), join({90, 91, 0}, range(1, 89)));
    // Each Twin tile takes its own entry: the first 0, the second 1.
    EXPECT_FALSE(g.presetItems[0]->active);
    EXPECT_TRUE(g.presetItems[1]->active);
    EXPECT_FALSE(g.presetItems[2]->active);
    // A save names each tile once and reads back to the same order and flags.
    auto before = tiles();
    save();
    EXPECT_EQ(g.presetsXml.getNumTags("PRESETS:PS"), 92);
    std::string saved;
    g.presetsXml.copyXmlToString(saved);
    EXPECT_EQ(saved, psBlock(before) + kStandIns);
}

TEST_F(SettingsDocument, PresetsWithoutEntriesKeepTheTableOrder) {
    writeText(file(), "<PRESETS>\n    <OTHER>1</OTHER>\n</PRESETS>\n");
    load();
    std::string printed = start();
    EXPECT_EQ(printed, "init tab preset\n");
    EXPECT_EQ(order(), range(0, 91));
    for (const itemPreset* t : g.presetItems)
        EXPECT_TRUE(t->active);
}

TEST_F(SettingsDocument, TruncatedFileLoadsDefaultsIsKeptAsBadAndTheNextSaveIsGood) {
    fs::copy_file(fixture("presets-truncated.xml"), file());
    const std::string original = readText(file());
    load();
    EXPECT_FALSE(loaded);
    // TinyXML's own description of the fault, with its place.
    EXPECT_NE(errors.find("Error reading end tag"), std::string::npos) << errors;
    EXPECT_EQ(readText(bad()), original);
    std::string printed = start();
    EXPECT_NE(printed.find("error with data folder / presets.xml presets\n"), std::string::npos);
    EXPECT_EQ(order(), range(0, 91));

    save();
    EXPECT_TRUE(saved);
    EXPECT_EQ(readText(file()), psBlock(tiles()) + kStandIns);
    EXPECT_EQ(readText(bad()), original);
    ofxXmlSettings again;
    EXPECT_TRUE(again.loadFile(file().string()));
}

// On a file system that keeps no modes (FAT) the file that did not parse is still kept aside, so the
// saves are not refused for the rest of the run.
TEST_F(SettingsDocument, AFileKeptAsideOnAFileSystemThatKeepsNoModes) {
    for (int error : {EPERM, ENOSYS}) {
        fs::remove(bad());
        fs::remove(file());
        fs::copy_file(fixture("presets-truncated.xml"), file());
        const std::string original = readText(file());
        {
            testmodes::scopedRefusal refusal(error, 0644);
            load();
            EXPECT_GT(testmodes::refusedModeChanges(), 0) << error;
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(readText(bad()), original) << error;
        EXPECT_FALSE(g.presetsXmlState.mustKeep) << error;
        start();
        save();
        EXPECT_TRUE(saved) << error;
        EXPECT_EQ(readText(bad()), original) << error;
    }
}

// A save that fails says why, on the console and for the window, and leaves the old file whole.
TEST_F(SettingsDocument, FailedSavePrintsALineAndLeavesTheOldFile) {
    const std::string old = "<PRESETS>\n</PRESETS>\n";
    writeText(file(), old);
    load();
    start();
    struct Case {
        const char* name;
        std::function<void()> breakIt, mendIt;
        std::string why; // after "not saved to PATH: " and in the window's notice
    };
    const fs::path folder = root;
    std::vector<Case> cases;
    // A write that the file-size limit cuts short; works for every user, root included.
    cases.push_back(
        {"size limit",
         [] {
             signal(SIGXFSZ, SIG_IGN);
             rlimit lim{8, RLIM_INFINITY};
             getrlimit(RLIMIT_FSIZE, &lim);
             rlimit small{1024, lim.rlim_max};
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [] {
             rlimit lim;
             getrlimit(RLIMIT_FSIZE, &lim);
             lim.rlim_cur = lim.rlim_max;
             setrlimit(RLIMIT_FSIZE, &lim);
             signal(SIGXFSZ, SIG_DFL);
         },
         "the file-size limit (ulimit -f) stops the write (File too large), the old file left as it was"});
    if (geteuid() != 0)
        cases.push_back({"read-only bundle", [folder] { chmod(folder.c_str(), 0555); },
                         [folder] { chmod(folder.c_str(), 0755); },
                         "its folder " + folder.string() + " is read-only (mode r-xr-xr-x), left as it is"});
    for (const Case& c : cases) {
        c.breakIt();
        std::string printed = save();
        c.mendIt();
        EXPECT_FALSE(saved) << c.name;
        EXPECT_EQ(printed, "error with data folder / presets.xml : not saved to " + file().string() + ": " +
                               c.why + "\n")
            << c.name;
        EXPECT_EQ(g.presetsXmlState.notice, "presets.xml not saved: " + c.why) << c.name;
        EXPECT_EQ(readText(file()), old) << c.name;
        for (const auto& e : fs::directory_iterator(root))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << c.name;
    }
    // The document still holds the new sections; a save once the fault is gone writes them, and
    // the window no longer says that saving fails.
    save();
    EXPECT_TRUE(saved);
    EXPECT_EQ(readText(file()), psBlock(tiles()) + kStandIns);
    EXPECT_EQ(g.presetsXmlState.notice, "");
}

// A file that gives no document, a truncated one or one nested 200,000 levels deep (which would
// overflow TinyXML's recursive parser), loads the defaults, is kept whole as ".bad", and one line
// says so, on the console and for the window; the next save writes the defaults.
TEST_F(SettingsDocument, UnusableFilesLoadDefaultsAreKeptAsBadAndSaidInOneLine) {
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    for (int i = 0; i < 200000; ++i)
        deep += "</a>";
    const std::string notice =
        "presets.xml did not parse: defaults loaded, the old file kept as presets.xml.bad";
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    for (const Case& c :
         {Case{"truncated", readText(fixture("presets-truncated.xml")), "Error reading end tag"},
          Case{"deep", deep, "elements nested deeper than 256 levels (line 1)"}}) {
        writeText(file(), c.text);
        fs::remove(bad());
        EXPECT_EQ(load(), notice + " (in " + g.basePath + ")\n") << c.name;
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_NE(errors.find(c.why), std::string::npos) << c.name << ": " << errors;
        EXPECT_EQ(g.presetsXmlState.notice, notice) << c.name;
        EXPECT_EQ(readText(bad()), c.text) << c.name;
        EXPECT_EQ(readText(file()), c.text) << c.name << ": the file itself waits for a save";
    }
    std::string printed = start();
    EXPECT_NE(printed.find("error with data folder / presets.xml presets\n"), std::string::npos);
    EXPECT_EQ(order(), range(0, 91));
    save();
    EXPECT_TRUE(saved);
    EXPECT_EQ(readText(file()), psBlock(tiles()) + kStandIns);
    EXPECT_EQ(readText(bad()), deep);
}

// A file the user made read-only (its owner write bit off) is not replaced through the rename, even
// by the superuser (who could write it): save says so, in one line naming it, and leaves it; once
// writable again it is saved. Write-only is not read-only.
TEST_F(SettingsDocument, ReadOnlyFileIsLeftWithALine) {
    const std::string old = psBlock({{"B03", 0}});
    writeText(file(), old);
    load();
    ASSERT_TRUE(loaded);
    start();
    for (mode_t mode : {0644, 0200}) {
        ASSERT_EQ(chmod(file().c_str(), mode), 0);
        EXPECT_FALSE(settingsDocument::isReadOnly(file().string())) << std::oct << mode;
    }
    EXPECT_FALSE(settingsDocument::isReadOnly((root / "missing.xml").string()));
    for (mode_t mode : {0444, 0400, 0555}) {
        ASSERT_EQ(chmod(file().c_str(), mode), 0);
        EXPECT_TRUE(settingsDocument::isReadOnly(file().string())) << std::oct << mode;
        const std::string why = std::string("it is read-only (mode ") +
                                (mode == 0444   ? "r--r--r--"
                                 : mode == 0400 ? "r--------"
                                                : "r-xr-xr-x") +
                                ")";
        EXPECT_EQ(save(), "error with data folder / presets.xml : not saved to " + file().string() + ": " +
                              why + ", left as it is\n")
            << std::oct << mode;
        EXPECT_FALSE(saved);
        EXPECT_EQ(g.presetsXmlState.notice, "presets.xml not saved: " + why + ", left as it is");
        EXPECT_EQ(readText(file()), old);
        struct stat st;
        ASSERT_EQ(stat(file().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
    }
    ASSERT_EQ(chmod(file().c_str(), 0644), 0);
    EXPECT_EQ(save(), "");
    EXPECT_TRUE(saved);
    EXPECT_EQ(readText(file()), psBlock(tiles()) + kStandIns);
}

// Loads the document of basePath and saves one section in a child process that, when dropRoot,
// gives up root for nobody (65534) first; returns "LS" (loaded, saved as 0 or 1), the notices after
// the load and after the save, the framework's log lines of the save and what was printed, one per
// line. status gets the child's exit
// status: 3 when it could not give up root.
std::string loadAndSaveInAChild(const std::string& basePath, bool dropRoot, int& status) {
    return runInAChild(
        [&] {
            ofxXmlSettings doc;
            settingsFileState state;
            const bool loaded = settingsDocument::load(doc, state, basePath);
            const std::string afterLoad = state.notice;
            settingsDocument::replaceSection(doc, "PRESETS");
            doc.addValue("NAME", "B00");
            // The framework's lines logged during the save: none, for the save's own line says
            // every failure.
            std::string library;
            ofSetLogSink([&](ofLogLevel, const std::string& module, const std::string& message) {
                library += "[" + module + "] " + message + "\n";
            });
            const bool saved = settingsDocument::save(doc, state, basePath);
            ofSetLogSink(nullptr);
            return std::to_string(loaded) + std::to_string(saved) + "\n" + afterLoad + "\n" + state.notice +
                   "\n" + library;
        },
        dropRoot, status);
}

// A save as root of a file that belongs to someone else leaves it theirs: the new file takes the
// old one's owner and group as well as its mode, so the user can go on saving it.
TEST_F(SettingsDocument, ASaveAsRootKeepsTheFilesOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to save a file that belongs to another user";
    writeText(file(), psBlock({{"B03", 0}}));
    ASSERT_EQ(chown(file().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(file().c_str(), 0640), 0);
    load();
    ASSERT_TRUE(loaded);
    start();
    EXPECT_EQ(save(), "");
    EXPECT_TRUE(saved);
    struct stat st;
    ASSERT_EQ(stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readText(file()), psBlock(tiles()) + kStandIns);
}

// A file the user may not write is refused with why: the owner that is not this user, or the mode
// its owner gave. As user nobody (65534), in a child of root, on files root and nobody own.
TEST(SettingsDocumentRefusals, TheRefusalNamesTheOwnerOrTheMode) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to make files of two users";
    // The window's notice: a shorter form of the owner's case, to fit the window's width.
    const std::string owned = "presets.xml not saved: it belongs to root, which user nobody may not write";
    const std::string readOnly = "presets.xml not saved: it is read-only (mode r--r--r--), left as it is";
    struct Case {
        uid_t owner;
        mode_t mode;
        const char* why;
        std::string notice;
    } cases[] = {
        {0, 0644,
         "it belongs to root (uid 0) with mode rw-r--r--, which user nobody (uid 65534) may not write",
         owned},
        {0, 0664,
         "it belongs to root (uid 0) with mode rw-rw-r--, which user nobody (uid 65534) may not write",
         owned},
        {65534, 0444, "it is read-only (mode r--r--r--)", readOnly},
        {0, 0444, "it is read-only (mode r--r--r--)", readOnly},
    };
    for (const Case& c : cases) {
        char pattern[] = "/tmp/nuvix-refusal-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const fs::path folder = pattern;
        const fs::path file = folder / "presets.xml";
        const std::string old = "<PRESETS>\n    <PS>\n        <NAME>B03</NAME>\n    </PS>\n</PRESETS>\n";
        writeText(file, old);
        // The folder is nobody's: only the file's own owner and mode stand in the way.
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(file.c_str(), c.owner, 0), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        const std::string basePath = folder.string() + "/";
        int status = 0;
        const std::string report = loadAndSaveInAChild(basePath, true, status);
        const std::string left = readText(file);
        fs::remove_all(folder);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
            GTEST_SKIP() << "could not drop to user nobody (65534)";
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(report, "10\n\n" + c.notice + "\nerror with data folder / presets.xml : not saved to " +
                              basePath + "presets.xml: " + c.why + ", left as it is\n")
            << c.why;
        EXPECT_EQ(left, old) << c.why;
    }
}

// A file the user cannot read (root's, mode 0600, for a user who owns the folder): the load fails
// with "Permission denied", the copy aside fails as well, so a save would lose the settings: the
// save refuses with a line naming the file and changes nothing. The case needs a user that is not
// the superuser (who reads everything): as root, it runs in a child that drops to nobody (65534).
TEST(SettingsDocumentUnreadable, SaveRefusesAndChangesNothing) {
    char pattern[] = "/tmp/nuvix-unreadable-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const fs::path file = folder / "presets.xml";
    const std::string old = "<PRESETS>\n    <PS>\n        <NAME>B03</NAME>\n    </PS>\n</PRESETS>\n";
    writeText(file, old);
    const bool root = geteuid() == 0;
    const uid_t nobody = 65534;
    if (root) {
        ASSERT_EQ(chown(folder.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    } else {
        ASSERT_EQ(chmod(file.c_str(), 0000), 0);
    }
    const std::string basePath = folder.string() + "/";
    int status = 0;
    const std::string report = loadAndSaveInAChild(basePath, root, status);
    chmod(file.c_str(), 0644);
    const std::string left = readText(file);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    fs::remove_all(folder);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "could not drop to user nobody (65534) for the unreadable-file case";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string notice =
        "presets.xml could not be read (Permission denied): defaults loaded, save leaves the file";
    EXPECT_EQ(report,
              "00\n" + notice + "\n" +
                  "presets.xml not saved: it could not be read at start nor kept aside, left as it is\n" +
                  notice + " (in " + basePath + ")\n" +
                  "error with data folder / presets.xml : not saved to " + basePath +
                  "presets.xml: it could not be read at start nor kept aside, left as it is\n");
    EXPECT_EQ(left, old);
    EXPECT_EQ(names, std::vector<std::string>{"presets.xml"}) << "no copy, no temporary file";
}

// A save that cannot write says what stands in the way, as user nobody (65534) would meet it: a
// bundle folder of root's, a full disk, a file system mounted read-only; with and without an old
// file, which is left whole and named only when it is there. The start already says when a first
// save cannot write. Each row in a folder of its own, a small tmpfs where the row needs one.
TEST(SettingsDocumentSaveRefusals, EachSaysItsCauseAndNeverAnOldFileThatIsNotThere) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make root's folders and mount file systems for nobody";
    const std::string old = "<PRESETS>\n    <PS>\n        <NAME>B03</NAME>\n    </PS>\n</PRESETS>\n";
    enum class Place { rootsFolder, fullDisk, readOnlyMount };
    struct Row {
        const char* name;
        Place place;
        bool withFile;
        // With F the folder: the start's notice, the save's notice and what was printed.
        std::function<std::string(const std::string& F)> expected;
    };
    const std::string rootsFolder =
        "belongs to root (uid 0) with mode rwxr-xr-x, which user nobody (uid 65534) may not write";
    const std::string full = "the disk is full (No space left on device)";
    const std::string firstStart = "presets.xml is not there yet (in ";
    const std::vector<Row> rows = {
        {"root's folder, first start", Place::rootsFolder, false,
         [&](const std::string& F) {
             return "00\npresets.xml cannot be saved: its folder " + F +
                    " belongs to root, which user nobody may not write\n" +
                    "presets.xml not saved: its folder " + F +
                    " belongs to root, which user nobody may not write\n" + firstStart + F +
                    "/): a first start, with the defaults; a save writes nothing while its folder " + F +
                    " " + rootsFolder + "\n" + "error with data folder / presets.xml : not saved to " + F +
                    "/presets.xml: its folder " + F + " " + rootsFolder + ", nothing written\n";
         }},
        {"full disk", Place::fullDisk, true,
         [&](const std::string& F) {
             return "10\n\npresets.xml not saved: " + full + ", the old file left as it was\n" +
                    "error with data folder / presets.xml : not saved to " + F + "/presets.xml: " + full +
                    ", the old file left as it was\n";
         }},
        {"full disk, first start", Place::fullDisk, false,
         [&](const std::string& F) {
             return "00\n\npresets.xml not saved: " + full + ", nothing written\n" + firstStart + F +
                    "/): a first start, with the defaults; the first save writes them\n" +
                    "error with data folder / presets.xml : not saved to " + F + "/presets.xml: " + full +
                    ", nothing written\n";
         }},
        {"read-only mount", Place::readOnlyMount, true,
         [&](const std::string& F) {
             return "10\n\npresets.xml not saved: it is on a read-only file system, left as it is\n"
                    "error with data folder / presets.xml : not saved to " +
                    F + "/presets.xml: it is on a read-only file system, left as it is\n";
         }},
        {"read-only mount, first start", Place::readOnlyMount, false,
         [&](const std::string& F) {
             return "00\npresets.xml cannot be saved: its folder " + F + " is on a read-only file system\n" +
                    "presets.xml not saved: its folder " + F +
                    " is on a read-only file system, nothing written\n" + firstStart + F +
                    "/): a first start, with the defaults; a save writes nothing while its folder " + F +
                    " is on a read-only file system\n" +
                    "error with data folder / presets.xml : not saved to " + F + "/presets.xml: its folder " +
                    F + " is on a read-only file system, nothing written\n";
         }},
    };
    for (const Row& row : rows) {
        char pattern[] = "/tmp/nuvix-save-refusal-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::string F = pattern;
        const fs::path file = F + "/presets.xml";
        bool mounted = false;
        if (row.place == Place::rootsFolder) {
            ASSERT_EQ(chmod(F.c_str(), 0755), 0);
            if (row.withFile) writeText(file, old);
        } else {
            mounted = ::mount("tmpfs", F.c_str(), "tmpfs", 0, "size=64k,uid=65534,gid=65534,mode=0755") == 0;
            if (!mounted) {
                fs::remove_all(F);
                std::cerr << "row \"" << row.name << "\" left out: cannot mount a small tmpfs" << std::endl;
                continue;
            }
            if (row.withFile) {
                writeText(file, old);
                ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
            }
            if (row.place == Place::fullDisk) {
                // Every block taken: a save can still make its temporary file, not write it.
                std::ofstream filler(F + "/filler", std::ios::binary);
                const std::string block(4096, 'f');
                while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
                }
            } else {
                ASSERT_EQ(::mount(nullptr, F.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
            }
        }
        int status = 0;
        const std::string report = loadAndSaveInAChild(F + "/", true, status);
        const std::string left = fs::exists(file) ? readText(file) : "(none)";
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(F))
            if (e.path().filename() != "filler") names.push_back(e.path().filename().string());
        if (mounted) ::umount(F.c_str());
        fs::remove_all(F);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
            GTEST_SKIP() << "could not drop to user nobody (65534)";
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << row.name << ": " << status;
        EXPECT_EQ(report, row.expected(F)) << row.name;
        EXPECT_EQ(left, row.withFile ? old : "(none)") << row.name;
        EXPECT_EQ(names, row.withFile ? std::vector<std::string>{"presets.xml"} : std::vector<std::string>{})
            << row.name << ": no temporary file left";
    }
}

TEST(SettingsDocumentSizes, BoundedToOneAndTheLargestTexture) {
    struct Case {
        int value, fallback, largest, expected;
    };
    for (const Case& c : std::vector<Case>{{0, 1024, 16384, 1024},
                                           {-7, 768, 16384, 768},
                                           {1, 1024, 16384, 1},
                                           {1920, 1024, 16384, 1920},
                                           {16384, 1024, 16384, 16384},
                                           {16385, 1024, 16384, 16384},
                                           {2147483647, 768, 8192, 8192}})
        EXPECT_EQ(settingsDocument::boundedSize(c.value, c.fallback, c.largest), c.expected)
            << c.value << " in 1.." << c.largest;
}

TEST(SettingsDocumentSections, ReadersStartAtTheTopLevelAndReportMissingSections) {
    ofxXmlSettings doc;
    ASSERT_TRUE(doc.loadFromBuffer("<A><B><C>5</C></B></A><COLORS><BANK><COLOR1>9</COLOR1></BANK></COLORS>"));
    ASSERT_TRUE(doc.pushTag("A"));
    ASSERT_TRUE(doc.pushTag("B"));
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(settingsDocument::enterSection(doc, "COLORS", "colors missing"));
    EXPECT_EQ(doc.getValue("BANK:COLOR1", 0, 0), 9);
    EXPECT_FALSE(settingsDocument::enterSection(doc, "MIDI", "error with data folder / presets.xml midi"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "error with data folder / presets.xml midi\n");
    EXPECT_EQ(doc.getPushLevel(), 0);
}

// A name that is no regular file, or a file larger than any settings file, is never opened: the
// start goes on with the defaults at once (a FIFO nobody writes would block an open for ever, a
// link to a device would be read without end), one line and the window's notice say why, and the
// saves of that run leave the name as it is.
TEST_F(SettingsDocument, ANameThatIsNoSettingsFileIsNeverOpenedAndSavesLeaveIt) {
    struct Case {
        const char* name;
        std::function<void()> make;
        fs::file_type type; // what stays at the name
        std::string why;
    };
    const fs::path f = file();
    const std::vector<Case> cases = {
        {"FIFO", [f] { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, fs::file_type::fifo, "is a FIFO"},
        {"link to /dev/zero", [f] { fs::create_symlink("/dev/zero", f); }, fs::file_type::symlink,
         "is a device"},
        {"link to /dev/urandom", [f] { fs::create_symlink("/dev/urandom", f); }, fs::file_type::symlink,
         "is a device"},
        {"folder", [f] { fs::create_directory(f); }, fs::file_type::directory, "is a directory"},
        {"17 MB file",
         [f] {
             writeText(f, "<PRESETS>\n</PRESETS>\n");
             fs::resize_file(f, 17 << 20);
         },
         fs::file_type::regular, "is larger than 16 MB (17825792 bytes)"},
    };
    // The defaults stand: the tiles in table order.
    cases[0].make();
    load();
    EXPECT_NE(start().find("error with data folder / presets.xml presets\n"), std::string::npos);
    EXPECT_EQ(order(), range(0, 91));
    for (const Case& c : cases) {
        fs::remove_all(f);
        c.make();
        const std::string notice = "presets.xml " + c.why + ": defaults loaded, save leaves the file";
        EXPECT_EQ(load(), notice + " (in " + g.basePath + ")\n") << c.name;
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(g.presetsXmlState.notice, notice) << c.name;
        EXPECT_FALSE(fs::exists(bad())) << c.name;
        std::string text;
        g.presetsXml.copyXmlToString(text);
        EXPECT_EQ(text, "") << c.name;
        EXPECT_EQ(save(), "error with data folder / presets.xml : not saved to " + f.string() + ": it " +
                              c.why + ", left as it is\n")
            << c.name;
        EXPECT_FALSE(saved) << c.name;
        EXPECT_EQ(g.presetsXmlState.notice, "presets.xml not saved: it " + c.why + ", left as it is")
            << c.name;
        EXPECT_EQ(fs::symlink_status(f).type(), c.type) << c.name;
        for (const auto& e : fs::directory_iterator(root))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << c.name;
    }
}

// Through a link (or a chain of them, relative or absolute) the save writes the file the link
// names, by a temporary beside it renamed over it; the link stays as it was. A link whose target
// is not there yet creates it; one whose target folder is missing is refused with a line.
TEST_F(SettingsDocument, ASaveThroughALinkWritesItsTargetAndKeepsTheLink) {
    const fs::path shared = root.parent_path() / (root.filename().string() + "-shared");
    fs::create_directories(shared);
    const fs::path target = shared / "presets.xml";
    const std::string old = psBlock({{"B03", 0}});
    writeText(target, old);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    fs::create_symlink("../" + shared.filename().string() + "/middle.xml", file());
    fs::create_symlink(target, shared / "middle.xml");
    load();
    ASSERT_TRUE(loaded);
    start();
    EXPECT_EQ(order()[0], 3);
    struct stat before;
    ASSERT_EQ(stat(target.c_str(), &before), 0);

    EXPECT_EQ(save(), "");
    EXPECT_TRUE(saved);
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(fs::read_symlink(file()), "../" + shared.filename().string() + "/middle.xml");
    EXPECT_EQ(fs::read_symlink(shared / "middle.xml"), target);
    EXPECT_EQ(readText(target), psBlock(tiles()) + kStandIns);
    struct stat after;
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "renamed into place, not written over";
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    std::vector<std::string> left;
    for (const fs::path& folder : {root, shared})
        for (const auto& e : fs::directory_iterator(folder))
            left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Contents", "data", "middle.xml", "presets", "presets.xml",
                                              "presets.xml"}));

    // A link to a file not yet there: a first start, and the save makes the file.
    fs::remove(target);
    EXPECT_EQ(load(),
              "presets.xml is a link to a file not there yet (in " + g.basePath +
                  "): a first start, with the defaults; the first save writes them to the file it names\n");
    EXPECT_EQ(save(), "");
    EXPECT_EQ(readText(target), psBlock(tiles()) + kStandIns);
    // A link whose target folder is gone: refused, with a line and the notice.
    fs::remove_all(shared);
    EXPECT_EQ(save(), "error with data folder / presets.xml : not saved to " + file().string() +
                          ": it is a link to " + shared.string() + "/middle.xml, and its folder " +
                          shared.string() + "/ does not exist, left as it is\n");
    EXPECT_FALSE(saved);
    EXPECT_EQ(g.presetsXmlState.notice, "presets.xml not saved: it is a link to " + shared.string() +
                                            "/middle.xml, and its folder " + shared.string() +
                                            "/ does not exist, left as it is");
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_FALSE(fs::exists(shared));
}

// What a save killed midway left beside the file ("presets.xml.tmp-PID-XXXXXX") goes at the next
// save once its process is gone; the temporary of a running save, links, folders and names of
// another form stay.
TEST_F(SettingsDocument, TemporariesOfAKilledSaveAreRemovedAtTheNextSave) {
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = "presets.xml.tmp-" + std::to_string(gone);
    const std::string alive = "presets.xml.tmp-" + std::to_string(getpid());
    writeText(file(), psBlock({}));
    for (const std::string& name : {dead + "-a1B2c3", dead + "-Zz9zz9"})
        writeText(root / name, std::string(100000, 'x'));
    writeText(root / (alive + "-q1w2e3"), "being written");
    writeText(root / "presets.xml.tmp-abcdef", "another form");
    writeText(root / (dead + "-x.y"), "another form");
    fs::create_symlink(file(), root / (dead + "-link00"));
    fs::create_directory(root / (dead + "-dir000"));
    load();
    start();
    save();
    ASSERT_TRUE(saved);
    const std::vector<std::string> left = settingsFilesLeft();
    std::vector<std::string> kept = {"presets.xml", alive + "-q1w2e3", "presets.xml.tmp-abcdef",
                                     dead + "-x.y", dead + "-link00",  dead + "-dir000"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
}

// Leftovers of forms no clean-up matched once: the copy aside's temporary ("presets.xml.bad.tmp-PID")
// goes once its process is gone, and the save temporary of the earlier form without a process id
// ("presets.xml.tmp-a1B2c3") once it is older than any save takes; a fresh one and those of a
// running process stay.
TEST_F(SettingsDocument, LeftoversOfTheCopyAsideAndOfTheEarlierFormGoAtTheNextSave) {
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    writeText(file(), psBlock({}));
    const std::string deadBad = "presets.xml.bad.tmp-" + std::to_string(gone);
    const std::string aliveBad = "presets.xml.bad.tmp-" + std::to_string(getpid());
    writeText(root / deadBad, std::string(100000, 'b'));
    writeText(root / aliveBad, "being copied");
    writeText(root / "presets.xml.bad.tmp-12x4", "another form");
    for (const char* name : {"presets.xml.tmp-a1B2c3", "presets.xml.tmp-Q9w8E7", "presets.xml.tmp-fresh1",
                             "presets.xml.tmp-a1B2c", "presets.xml.tmp-a1-2c3"})
        writeText(root / name, std::string(100000, 'x'));
    // Two hours old, and just past the hour; "fresh1" is new, the last two are of other forms.
    const time_t now = time(nullptr);
    auto age = [&](const char* name, time_t seconds) {
        const struct timespec times[2] = {{now - seconds, 0}, {now - seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (root / name).c_str(), times, 0), 0);
    };
    age("presets.xml.tmp-a1B2c3", 7200);
    age("presets.xml.tmp-Q9w8E7", ofxXmlSettings::kOldTemporarySeconds + 5);
    age("presets.xml.tmp-a1B2c", 7200);
    age("presets.xml.tmp-a1-2c3", 7200);
    load();
    start();
    save();
    ASSERT_TRUE(saved);
    const std::vector<std::string> left = settingsFilesLeft();
    std::vector<std::string> kept = {"presets.xml",
                                     aliveBad,
                                     "presets.xml.bad.tmp-12x4",
                                     "presets.xml.tmp-fresh1",
                                     "presets.xml.tmp-a1B2c",
                                     "presets.xml.tmp-a1-2c3"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
}

// A read-only folder holding a file that does not parse: it cannot be kept aside, and the save's
// refusal says what happened (not that it could not be read). As root, in a child that gives up
// root (root writes into any folder).
TEST(SettingsDocumentUnparsable, InAReadOnlyFolderTheRefusalSaysWhatHappened) {
    char pattern[] = "/tmp/nuvix-unparsable-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const fs::path file = folder / "presets.xml";
    writeText(file, "<PRESETS><PS>");
    const bool root = geteuid() == 0;
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(chmod(folder.c_str(), root ? 0755 : 0555), 0);
    const std::string basePath = folder.string() + "/";
    int status = 0;
    const std::string report = loadAndSaveInAChild(basePath, root, status);
    chmod(folder.c_str(), 0755);
    const std::string left = readText(file);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    fs::remove_all(folder);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "could not drop to user nobody (65534) for the read-only folder";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string notice =
        "presets.xml did not parse and could not be copied aside: defaults loaded, save leaves the file";
    const std::string refusal = "it did not parse at start and could not be kept aside, left as it is";
    EXPECT_EQ(report, "00\n" + notice + "\npresets.xml not saved: " + refusal + "\n" + notice + " (in " +
                          basePath + ")\nerror with data folder / presets.xml : not saved to " + basePath +
                          "presets.xml: " + refusal + "\n");
    EXPECT_EQ(left, "<PRESETS><PS>");
    EXPECT_EQ(names, std::vector<std::string>{"presets.xml"});
}

// Texts far longer than any real setting are dropped at load with a line (they would slow every
// frame that shows them and every save), so they are not saved back; a text at the bound stays.
TEST_F(SettingsDocument, TextsLongerThanTheBoundAreDroppedWithALine) {
    const std::string atBound(settingsDocument::maxTextLength, 'd');
    const std::string longer(settingsDocument::maxTextLength + 1, 'e');
    const std::string huge(5 << 20, 'f');
    writeText(file(), "<OPTIONS>\n<DISPLAY>" + huge + "</DISPLAY>\n<MICPORT>" + atBound +
                          "</MICPORT>\n<MIDIPORT>" + longer + "</MIDIPORT>\n</OPTIONS>\n" +
                          psBlock({{"B04", 0}}) + "<MIDI><KEY>" + longer + "</KEY></MIDI>\n");
    const std::string printed = load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(printed, "presets.xml: OPTIONS:DISPLAY is 5242880 bytes long (more than 1024), not used\n"
                       "presets.xml: OPTIONS:MIDIPORT is 1025 bytes long (more than 1024), not used\n"
                       "presets.xml: MIDI:KEY is 1025 bytes long (more than 1024), not used\n");
    EXPECT_EQ(g.presetsXmlState.notice,
              "presets.xml: OPTIONS:DISPLAY is 5242880 bytes long (more than 1024), not used (and 2 more)");
    ofxXmlSettings& doc = g.presetsXml;
    ASSERT_TRUE(doc.pushTag("OPTIONS"));
    EXPECT_EQ(doc.getValue("DISPLAY", std::string("default")), "default");
    EXPECT_EQ(doc.getValue("MIDIPORT", std::string("default")), "default");
    EXPECT_EQ(doc.getValue("MICPORT", std::string("default")), atBound);
    doc.popTag();
    start();
    EXPECT_EQ(order()[0], 4);
    save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(readText(file()).find("fff"), std::string::npos);
}

// Eleven long texts: the first ten are said one by one, the eleventh in the count, and the notice
// counts the ten after the first.
TEST_F(SettingsDocument, PastTenLongTextsTheRestAreCounted) {
    std::string keys, expected;
    for (int k = 0; k < 11; ++k) {
        const size_t length = settingsDocument::maxTextLength + 1 + size_t(k);
        keys += "<KEY>" + std::string(length, 'k') + "</KEY>";
        if (k < 10)
            expected += "presets.xml: MIDI:KEY is " + std::to_string(length) +
                        " bytes long (more than 1024), not used\n";
    }
    expected += "presets.xml: 1 more texts longer than 1024 bytes not used\n";
    writeText(file(), "<OPTIONS>\n</OPTIONS>\n" + psBlock({{"B04", 0}}) + "<MIDI>" + keys + "</MIDI>\n");
    EXPECT_EQ(load(), expected);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(g.presetsXmlState.notice,
              "presets.xml: MIDI:KEY is 1025 bytes long (more than 1024), not used (and 10 more)");
}

TEST(SettingsDocumentNumbers, OnlyAWholeNumberIsTakenAndOthersAreSaidOnce) {
    struct Case {
        const char* text;
        bool whole;
        int value;
    };
    for (const Case& c : std::vector<Case>{{"800", true, 800},
                                           {"-12", true, -12},
                                           {"+7", true, 7},
                                           {" 640 ", true, 640},
                                           {"2147483647", true, 2147483647},
                                           {"-2147483648", true, -2147483647 - 1},
                                           {"2147483648", false, 0},
                                           {"99999999999", false, 0},
                                           {"1e308", false, 0},
                                           {"800px", false, 0},
                                           {"0x10", false, 0},
                                           {"12 34", false, 0},
                                           {"-", false, 0},
                                           {"", false, 0}}) {
        int value = 0;
        EXPECT_EQ(settingsDocument::wholeNumber(c.text, value), c.whole) << c.text;
        if (c.whole) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    ofxXmlSettings doc;
    ASSERT_TRUE(doc.loadFromBuffer("<OPTIONS><WIDTH>1e308</WIDTH><HEIGHT>600</HEIGHT><X></X></OPTIONS>"));
    ASSERT_TRUE(doc.pushTag("OPTIONS"));
    settingsFileState state;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(settingsDocument::integer(doc, state, "WIDTH", 0), 0);
    EXPECT_EQ(settingsDocument::integer(doc, state, "HEIGHT", 0), 600);
    EXPECT_EQ(settingsDocument::integer(doc, state, "X", 5), 5);
    EXPECT_EQ(settingsDocument::integer(doc, state, "Y", 9), 9);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "presets.xml: OPTIONS:WIDTH \"1e308\" is not a whole number, not used\n");
    EXPECT_EQ(state.refusedValues, 1);
}

// Ten refused values of one load are said one by one, the eleventh gives one line for the rest and
// the twelfth none; the count belongs to that load: another document's state, or the same state
// after a new load, says its values again.
TEST_F(SettingsDocument, PastTenRefusedValuesOfOneLoadTheRestAreCounted) {
    ofxXmlSettings doc;
    ASSERT_TRUE(doc.loadFromBuffer("<O><N>x</N></O>"));
    ASSERT_TRUE(doc.pushTag("O"));
    const std::string refused = "presets.xml: O:N \"x\" is not a whole number, not used\n";
    settingsFileState first, second;
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(settingsDocument::integer(doc, first, "N", 3), 3);
    settingsDocument::integer(doc, second, "N", 3);
    std::string expected;
    for (int i = 0; i < 10; ++i)
        expected += refused;
    expected += "presets.xml: more values refused, not reported one by one\n" + refused;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
    EXPECT_EQ(first.refusedValues, 12);

    writeText(file(), "<O><N>y</N></O>");
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(settingsDocument::load(doc, first, root.string() + "/"));
    ASSERT_TRUE(doc.pushTag("O"));
    EXPECT_EQ(settingsDocument::integer(doc, first, "N", 4), 4);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "presets.xml: O:N \"y\" is not a whole number, not used\n");
}

// 100,000 entries are read in one walk along them: the element steps grow with the number of
// entries, where reading entry i from the first one each time grows with its square.
TEST_F(SettingsDocument, ManyEntriesAreReadInOneWalk) {
    auto stepsFor = [&](int entries) {
        std::string text = "<PRESETS>\n";
        for (int i = 0; i < entries; ++i)
            text += "<PS><NAME>B" + std::to_string(10 + i % 80) + "</NAME><ACTIVE>0</ACTIVE></PS>\n";
        text += "</PRESETS>\n";
        writeText(file(), text);
        load();
        EXPECT_TRUE(loaded);
        tab.reset();
        for (itemPreset* t : g.presetItems)
            delete t;
        g.presetItems.clear();
        const uint64_t before = ofxXmlSettings::elementSteps();
        start(false);
        return ofxXmlSettings::elementSteps() - before;
    };
    // Three steps an entry: to the entry, to its NAME, to its ACTIVE.
    const uint64_t one = stepsFor(1), some = stepsFor(50001), twice = stepsFor(100001);
    EXPECT_EQ(some - one, 3u * 50000);
    EXPECT_EQ(twice - some, 3u * 50000);
    // The first entry of each name placed its tile inactive, the rest are ignored.
    EXPECT_FALSE(g.presetItems[0]->active);
    EXPECT_EQ(g.presetItems[0]->name, "B10");
}

} // namespace
