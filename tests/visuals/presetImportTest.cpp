// Import of dropped files: which paths give a slot, what lands in "presets/", and the refusals
// (wrong kind, not a regular file, missing, a name already there, a full table, a failed copy).
#include "Global.h"
#include "bundleFixture.h"
#include "nuvCustom.h"
#include "presetManager.h"
#include "refusedModes.h"

#include "ofGraphics.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testbundle::bundle;
using testbundle::indexedTable;
using testbundle::readText;
namespace fs = std::filesystem;

namespace {
std::string drop(presetManager* t, const std::string& path) {
    ::testing::internal::CaptureStdout();
    t->addExternalPreset(path);
    return ::testing::internal::GetCapturedStdout();
}

// One drop of the files named (in the folder src) at once, as the control window hands it over;
// what it printed.
std::string dropAll(presetManager* t, const std::string& src, const std::vector<std::string>& files) {
    std::vector<std::string> paths;
    for (const std::string& f : files)
        paths.push_back(src + f);
    ::testing::internal::CaptureStdout();
    t->importDropped(paths);
    return ::testing::internal::GetCapturedStdout();
}

bool noTemporaries(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".tmp") != std::string::npos) return false;
    return true;
}

TEST(PresetImport, DroppedPathsTable) {
    ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>());
    bundle b;
    b.write("presets/inplace.frag", "// already in presets\nvoid main(){}");
    b.write("src/x.frag", "// x version 1\nvoid main(){}");
    b.write("src/X2.FRAG", "void main(){}");
    b.write("src/q.qtz", "uniform int mod;\nvoid main(){}");
    b.write("src/m.Frag", "void main(){}");
    b.write("src/abcfrag", "void main(){}");
    b.write("src/aqtz", "void main(){}");
    fs::create_directories(b.root / "src" / "dir.frag");
    Global g;
    g.basePath = b.base();
    presetManager* t = indexedTable(g);
    ASSERT_EQ(g.presetCount, 91); // the built-ins and inplace
    g.par1Label = g.par2Label = "unchanged";

    struct Case {
        std::string path;
        int slotsAdded;
        std::string printed; // a line the import must print
        std::string name;    // preset name of the new slot
        std::string title;
    };
    const std::string src = (b.root / "src").string() + "/";
    const std::vector<Case> cases = {
        {src + "x.frag", 1, "Add External Preset 1\n", "x", "Shader preset"},
        {src + "X2.FRAG", 1, "Add External Preset 1\n", "X2", "Shader preset"}, // any case, as listed
        {src + "q.qtz", 1, "Add External Preset 2\n", "q", "Quartz preset"},
        {src + "m.Frag", 1, "Add External Preset 1\n", "m", "Shader preset"},
        // No dot before the extension: no preset (once imported as "ab" and lost at the next start).
        {src + "abcfrag", 0, "Import refused, not a .frag or .qtz file : " + src + "abcfrag\n", "", ""},
        {src + "aqtz", 0, "Import refused, not a .frag or .qtz file : " + src + "aqtz\n", "", ""},
        {src + "dir.frag", 0, "not a regular file", "", ""},
        {src + "missing.frag", 0, "not a regular file", "", ""},
        {src + "x.frag", 0, "Preset allready exist > update\n", "", ""},
        {b.presets().string() + "/inplace.frag", 0, "Preset allready exist > update\n", "", ""},
    };
    for (const auto& c : cases) {
        const int before = g.presetCount;
        const std::string out = drop(t, c.path);
        EXPECT_NE(out.find(c.printed), std::string::npos) << c.path << " printed: " << out;
        EXPECT_EQ(g.presetCount, before + c.slotsAdded) << c.path;
        EXPECT_EQ(static_cast<int>(g.presetNames.size()), g.presetCount) << c.path;
        EXPECT_EQ(static_cast<int>(g.presetTitles.size()), g.presetCount) << c.path;
        EXPECT_EQ(static_cast<int>(g.presetImages.size()), g.presetCount) << c.path;
        if (c.slotsAdded) {
            EXPECT_EQ(g.presetNames.back(), c.name);
            EXPECT_EQ(g.presetTitles.back(), c.title);
            EXPECT_EQ(g.presetImages.back(), "presets/preview/" + c.name + ".png");
            EXPECT_EQ(t->slots[g.presetCount - 1]->name, c.name);
            EXPECT_FALSE(t->slots[g.presetCount - 1]->isActive);
            EXPECT_NE(out.find("Preset init ok : " + c.name + "\n"), std::string::npos);
            EXPECT_EQ(g.par1Label, "par 1");
            EXPECT_EQ(g.par2Label, "par 2");
        }
    }
    // What landed in presets/: real names kept, nothing for the refused paths, no temporaries.
    EXPECT_EQ(readText(b.presets() / "x.frag"), "// x version 1\nvoid main(){}");
    EXPECT_TRUE(fs::is_regular_file(b.presets() / "q.qtz"));
    EXPECT_TRUE(fs::is_regular_file(b.presets() / "m.Frag"));
    EXPECT_EQ(dynamic_cast<nuvCustom*>(t->slots[94])->fragFile, "m.Frag");
    EXPECT_EQ(dynamic_cast<nuvCustom*>(t->slots[92])->fragFile, "X2.FRAG");
    EXPECT_TRUE(fs::is_regular_file(b.presets() / "X2.FRAG"));
    EXPECT_FALSE(fs::exists(b.presets() / "abcfrag"));
    EXPECT_FALSE(fs::exists(b.presets() / "aqtz"));
    EXPECT_FALSE(fs::exists(b.presets() / "ab"));
    EXPECT_FALSE(fs::exists(b.presets() / "dir.frag"));
    EXPECT_FALSE(fs::exists(b.presets() / "missing.frag"));
    // Dropping the file that is already in presets/ leaves it whole.
    EXPECT_EQ(readText(b.presets() / "inplace.frag"), "// already in presets\nvoid main(){}");
    EXPECT_TRUE(noTemporaries(b.presets()));

    // A new version of an existing preset replaces its file only.
    b.write("src/x.frag", "// x version 2\nvoid main(){}");
    const int before = g.presetCount;
    drop(t, src + "x.frag");
    EXPECT_EQ(readText(b.presets() / "x.frag"), "// x version 2\nvoid main(){}");
    EXPECT_EQ(g.presetCount, before);

    // A composition with the name of an existing shader preset is a preset of its own.
    b.write("src/x.qtz", "void main(){}");
    drop(t, src + "x.qtz");
    EXPECT_EQ(g.presetCount, before + 1);
    EXPECT_EQ(g.presetNames.back(), "x");
    EXPECT_EQ(g.presetTitles.back(), "Quartz preset");
}

// The files of one drop that a full table has no slot for are said once, with their count, on the
// console and for the window; they are neither copied nor loaded, and updating a preset there still
// works. A later drop that takes every file takes the notice back.
TEST(PresetImport, FilesBeyondAFullTableAreCountedInOneLine) {
    ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>());
    bundle b;
    for (int i = 0; i < 109; ++i)
        b.write("presets/s" + std::to_string(100 + i) + ".frag", "void main(){}");
    for (const char* name : {"last.frag", "over.frag", "more.qtz", "most.frag", "dir.frag/x"})
        b.write(std::string("src/") + name, "void main(){}");
    Global g;
    g.basePath = b.base();
    presetManager* t = indexedTable(g);
    ASSERT_EQ(g.presetCount, 199);
    const std::string src = (b.root / "src").string() + "/";
    const std::string full = " not imported: all 200 preset slots are taken";
    const std::string dirRefused = "Import refused, not a regular file : " + src + "dir.frag";
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string limitLine; // printed once, "" for none
        std::string notice;
        std::string printed = ""; // another line the drop prints
    } cases[] = {
        // The 200th slot goes to the first; the three after it find none.
        {"past the last slot",
         {"last.frag", "over.frag", "more.qtz", "most.frag"},
         "Limit !!! 3 dropped files (the first over.frag)" + full,
         "Limit !!! 3 dropped files (the first over.frag)" + full},
        {"one file", {"over.frag"}, "Limit !!! over.frag" + full, "Limit !!! over.frag" + full},
        {"an update", {"last.frag"}, "", "", "Preset allready exist > update\n"},
        {"with a refusal",
         {"over.frag", "dir.frag", "more.qtz"},
         "Limit !!! 2 dropped files (the first over.frag)" + full,
         "Limit !!! 2 dropped files (the first over.frag)" + full + "; " + dirRefused},
    };
    for (const Case& c : cases) {
        const std::string out = dropAll(t, src, c.files);
        size_t lines = 0;
        for (size_t at = out.find("Limit !!!"); at != std::string::npos; at = out.find("Limit !!!", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.limitLine.empty() ? 0u : 1u) << c.name << ": " << out;
        if (!c.limitLine.empty()) {
            EXPECT_NE(out.find(c.limitLine + "\n"), std::string::npos) << c.name << ": " << out;
        }
        if (!c.printed.empty()) {
            EXPECT_NE(out.find(c.printed), std::string::npos) << c.name << ": " << out;
        }
        EXPECT_EQ(g.importNotice.text, c.notice) << c.name;
        EXPECT_EQ(g.importNotice.kind, c.notice.empty() ? noticeKind::none : noticeKind::importFailed)
            << c.name;
        EXPECT_EQ(g.presetCount, 200) << c.name;
        EXPECT_EQ(g.presetNames.size(), 200u) << c.name;
    }
    EXPECT_EQ(g.presetNames.back(), "last");
    for (const char* name : {"over.frag", "more.qtz", "most.frag", "dir.frag"})
        EXPECT_FALSE(fs::exists(b.presets() / name)) << name;
    EXPECT_TRUE(noTemporaries(b.presets()));
}

// A copy that fails prints a line per file and adds no slot; the window is told the first, in a
// shorter form, with the count of the others.
TEST(PresetImport, FailedCopyPrintsALineAndAddsNoSlot) {
    ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>());
    bundle b(false); // no presets/ folder to copy into
    b.write("src/x.frag", "void main(){}");
    b.write("src/y.qtz", "void main(){}");
    b.write("src/z.frag", "void main(){}");
    Global g;
    g.basePath = b.base();
    presetManager* t = indexedTable(g);
    const std::string src = (b.root / "src").string() + "/";
    auto failed = [&](const std::string& file) {
        return "Import failed, cannot copy " + src + file + " to " + b.base() + "presets/" + file +
               " : No such file or directory";
    };
    // The window's shorter form: the file's name and the folder it could not go into.
    auto notice = [&](const std::string& file) {
        return "Import failed, cannot copy " + file + " into " + b.base() +
               "presets : No such file or directory";
    };
    const struct {
        std::vector<std::string> files;
        std::string notice;
    } cases[] = {
        {{"x.frag"}, notice("x.frag")},
        {{"x.frag", "y.qtz"}, notice("x.frag") + " (and 1 more file not imported)"},
        {{"y.qtz", "x.frag", "z.frag"}, notice("y.qtz") + " (and 2 more files not imported)"},
    };
    for (const auto& c : cases) {
        const std::string out = dropAll(t, src, c.files);
        for (const std::string& f : c.files)
            EXPECT_NE(out.find(failed(f) + "\n"), std::string::npos) << out;
        EXPECT_EQ(g.importNotice.text, c.notice);
        EXPECT_EQ(g.importNotice.kind, noticeKind::importFailed);
        EXPECT_EQ(g.presetCount, 90);
        EXPECT_EQ(g.presetNames.size(), 90u);
        EXPECT_EQ(t->slots[90], nullptr);
    }
}

// A bundle on a file system that keeps no modes (FAT: EPERM from the kernel's driver, ENOSYS from a
// FUSE one) takes a dropped preset whole, with the mode that file system gives it.
TEST(PresetImport, ModesTheFileSystemCannotKeepDoNotFailTheDrop) {
    ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>());
    bundle b;
    b.write("src/perm.frag", "// perm\nvoid main(){}");
    b.write("src/nosys.qtz", "uniform int mod;\nvoid main(){}");
    fs::permissions(b.root / "src" / "perm.frag", fs::perms(0600));
    Global g;
    g.basePath = b.base();
    presetManager* t = indexedTable(g);
    const std::string src = (b.root / "src").string() + "/";
    const struct {
        int error;
        std::string file, text;
    } cases[] = {
        {EPERM, "perm.frag", "// perm\nvoid main(){}"},
        {ENOSYS, "nosys.qtz", "uniform int mod;\nvoid main(){}"},
    };
    for (const auto& c : cases) {
        const int before = g.presetCount;
        std::string out;
        {
            testmodes::scopedRefusal refusal(c.error, 0755);
            out = dropAll(t, src, {c.file});
            EXPECT_GT(testmodes::refusedModeChanges(), 0) << c.file;
        }
        EXPECT_EQ(out.find("Import failed"), std::string::npos) << out;
        EXPECT_EQ(g.importNotice.text, "") << c.file;
        EXPECT_EQ(g.presetCount, before + 1) << c.file;
        EXPECT_EQ(readText(b.presets() / c.file), c.text);
        EXPECT_EQ(fs::status(b.presets() / c.file).permissions() & fs::perms::all, fs::perms(0755));
    }
    EXPECT_TRUE(noTemporaries(b.presets()));
}
} // namespace
