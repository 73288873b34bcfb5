// The settings document: safe load (missing; unparsable or too deep kept as ".bad"; unreadable and
// not kept left alone by saves), atomic save that keeps the old file on failure and never replaces
// a read-only one, the one-line notice for the window, section replacement in save order, bounded
// sizes, and the PRESETS section read into and written from the preset tab's tile order.
#include "presetTabFixture.h"
#include "settingsDocument.h"

#include "ofxXmlSettings.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    EXPECT_EQ(load(), "");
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
                                           {3, true, "\"1st\" reads as 1"},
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

TEST_F(SettingsDocument, FailedSavePrintsALineAndLeavesTheOldFile) {
    const std::string old = "<PRESETS>\n</PRESETS>\n";
    writeText(file(), old);
    load();
    start();
    struct Case {
        const char* name;
        std::function<void()> breakIt, mendIt;
    };
    const fs::path folder = root;
    std::vector<Case> cases;
    // A write that the file-size limit cuts short; works for every user, root included.
    cases.push_back({"size limit",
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
                     }});
    if (geteuid() != 0)
        cases.push_back({"read-only bundle", [folder] { chmod(folder.c_str(), 0555); },
                         [folder] { chmod(folder.c_str(), 0755); }});
    for (const Case& c : cases) {
        c.breakIt();
        std::string printed = save();
        c.mendIt();
        EXPECT_FALSE(saved) << c.name;
        EXPECT_NE(
            printed.find("error with data folder / presets.xml : not saved to " + file().string() + "\n"),
            std::string::npos)
            << c.name;
        EXPECT_EQ(readText(file()), old) << c.name;
        for (const auto& e : fs::directory_iterator(root))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << c.name;
    }
    // The document still holds the new sections; a save once the fault is gone writes them.
    save();
    EXPECT_TRUE(saved);
    EXPECT_EQ(readText(file()), psBlock(tiles()) + kStandIns);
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
        EXPECT_EQ(settingsDocument::notice(g.basePath), notice) << c.name;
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

// A file the user made read-only is not replaced through the rename, even by the superuser
// (who could write it): save says so, in one line naming it, and leaves it; once writable again
// it is saved.
TEST_F(SettingsDocument, ReadOnlyFileIsLeftWithALine) {
    const std::string old = psBlock({{"B03", 0}});
    writeText(file(), old);
    load();
    ASSERT_TRUE(loaded);
    start();
    for (mode_t mode : {0444, 0400}) {
        ASSERT_EQ(chmod(file().c_str(), mode), 0);
        EXPECT_EQ(save(), "error with data folder / presets.xml : not saved to " + file().string() +
                              ": it is read-only, left as it is\n")
            << std::oct << mode;
        EXPECT_FALSE(saved);
        EXPECT_EQ(settingsDocument::notice(g.basePath),
                  "presets.xml not saved: it is read-only, left as it is");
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
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        if (root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(3);
        std::ostringstream out;
        std::streambuf* console = std::cout.rdbuf(out.rdbuf());
        ofxXmlSettings doc;
        const bool loaded = settingsDocument::load(doc, basePath);
        const std::string afterLoad = settingsDocument::notice(basePath);
        settingsDocument::replaceSection(doc, "PRESETS");
        doc.addValue("NAME", "B00");
        const bool saved = settingsDocument::save(doc, basePath);
        std::cout.rdbuf(console);
        const std::string report = std::to_string(loaded) + std::to_string(saved) + "\n" + afterLoad + "\n" +
                                   settingsDocument::notice(basePath) + "\n" + out.str();
        const bool written = write(channel[1], report.data(), report.size()) == ssize_t(report.size());
        _exit(written ? 0 : 4);
    }
    close(channel[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = read(channel[0], buf, sizeof buf)) > 0;)
        report.append(buf, size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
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

} // namespace
