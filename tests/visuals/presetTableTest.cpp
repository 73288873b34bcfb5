// The preset table: the built-in slots, the external presets of "presets/", the 200-slot limit,
// switching, and the lists it publishes in Global.
#include "Global.h"
#include "bundleFixture.h"
#include "builtinPresets.h"
#include "nuvCustom.h"
#include "nuvQtz.h"
#include "presetManager.h"

#include "ofGraphics.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <vector>

using testbundle::bundle;
using testbundle::indexedTable;
using testbundle::makeTable;

namespace {
std::vector<std::string> split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The dynamic class of a preset, demangled ("nuv3DM02").
std::string className(const Preset& p) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(p).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(p).name();
    std::free(name);
    return out;
}

const char* kBuiltinIds =
    "01 02 03 04 P01 P02 P03 SHAP01 PART01 PART02 PART03 PART04 PART05 PART06 PART07 PART08 "
    "SL01 SL02 FUZZ01 FUZZ02 BS01 BS02 BS03 BS04 3DP01 3DP02 3DP03 3DP04 3DP05 3DP06 3DP07 "
    "3DP08 3DT01 3DT02 3DT03 3DT04 SPHE01 SPHE02 BLOB01 BLOB02 3DF01 3DF02 3DF03 3DF04 3DF05 "
    "3DF06 3DF07 3DF08 PAT01 PAT02 PAT03 PAT04 PAT05 PAT06 PAT07 PAT08 PATT01 PATT02 PATT03 "
    "PATT04 MAS01 MAS02 MAS04 MAS03 SPI01 SPI02 SPI03 SPI04 SPI05 SPI06 SPI07 SPI08 RIB01 "
    "RIB02 RIB03 RIB04 RIBPT01 RIBPT02 BOX01 BOX02 WAV01 WAV02 WAV03 WAV04 WAV05 WAV06 CIRC01 "
    "CIRC02 SOL01 SOL02";

class PresetTable : public ::testing::Test {
protected:
    void SetUp() override { ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>()); }

    std::string index(presetManager* t) {
        ::testing::internal::CaptureStdout();
        t->presetsIndexer();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(PresetTable, BuiltInSlotsInOrderWithoutPresetsFolder) {
    bundle b(false);
    Global g;
    g.basePath = b.base();
    presetManager* t = makeTable(g);
    EXPECT_EQ(t->currentIndex, -1);
    EXPECT_EQ(t->framesSinceSwitch, 0);
    EXPECT_EQ(t->current, t->slots[0]);
    for (int i = 90; i < presetManager::MAX_PRESETS; ++i)
        ASSERT_EQ(t->slots[i], nullptr);

    std::string out = index(t);
    EXPECT_NE(out.find("Folder Preset doesn't found\n"), std::string::npos);
    EXPECT_TRUE(g.presetsPath.empty());
    EXPECT_EQ(g.presetCount, 90);
    EXPECT_EQ(t->framesSinceSwitch, 200);
    EXPECT_TRUE(g.presetsIndexed);

    const std::vector<std::string> ids = split(kBuiltinIds);
    ASSERT_EQ(ids.size(), 90u);
    ASSERT_EQ(g.presetNames.size(), 90u);
    ASSERT_EQ(g.presetImages.size(), 90u);
    ASSERT_EQ(g.presetTitles.size(), 90u);
    const presetIdentity* rows = builtinPresetSlots();
    for (size_t i = 0; i < 90; ++i) {
        EXPECT_EQ(g.presetNames[i], ids[i]) << "slot " << i;
        EXPECT_EQ(t->slots[i]->name, ids[i]) << "slot " << i;
        EXPECT_EQ(g.presetImages[i], "data/images/" + ids[i] + ".png") << "slot " << i;
        EXPECT_EQ(g.presetTitles[i], rows[i].title) << "slot " << i;
        EXPECT_EQ(out.find("Preset init ok : " + ids[i] + "\n") != std::string::npos, true) << "slot " << i;
    }
    // Class numbers do not follow the ids in a few places.
    EXPECT_STREQ(rows[24].className, "nuv3DM02");
    EXPECT_STREQ(rows[62].className, "nuvMAS03");
    EXPECT_EQ(g.presetNames[62], "MAS04");
    EXPECT_EQ(g.presetTitles[80], "Blob system");
    // The captions are those of the last slot initialised.
    EXPECT_EQ(g.par1Label, "scaler");
    EXPECT_EQ(g.par2Label, "rotation");
}

// Every slot holds the class its identity row names, and that class, once initialised, publishes
// exactly its row: id, title, preview image and both captions (written over markers beforehand).
TEST_F(PresetTable, EverySlotsClassPublishesExactlyItsRow) {
    Global g;
    for (size_t slot = 0; slot < BUILTIN_PRESET_COUNT; ++slot) {
        const presetIdentity& row = kBuiltinIdentities[slot];
        SCOPED_TRACE(std::string("slot ") + std::to_string(slot) + " " + row.id);
        Preset* p = createBuiltinPreset(slot); // never deleted, as in the program
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(className(*p), row.className);
        EXPECT_EQ(builtinSlotOf(row.id), slot);
        p->setGl(&g);
        g.par1Label = g.par2Label = "unset";
        ::testing::internal::CaptureStdout();
        p->init();
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(p->name, row.id);
        EXPECT_EQ(p->getName(), row.id);
        EXPECT_EQ(p->title, row.title);
        EXPECT_EQ(p->image, std::string("data/images/") + row.id + ".png");
        EXPECT_EQ(g.par1Label, row.par1Label);
        EXPECT_EQ(g.par2Label, row.par2Label);
    }
    // The captions that differ from their neighbours' with the same title.
    EXPECT_STREQ(kBuiltinIdentities[builtinSlotOf("3DP07")].par2Label, "scale");
    EXPECT_STREQ(kBuiltinIdentities[builtinSlotOf("RIBPT02")].par2Label, "flip");
    EXPECT_STREQ(kBuiltinIdentities[builtinSlotOf("MAS03")].par2Label, "explode");
    EXPECT_EQ(builtinSlotOf("none"), BUILTIN_PRESET_COUNT);
}

// The presets with an own chain (nine model tunnels, 3DP04, eight shape tunnels, two lattices) join
// the table's registry and draw into its one scene buffer; so does a preset made later while the
// table is in charge, until it goes. A table made after it takes charge.
TEST_F(PresetTable, TheTableHoldsThePresetsOwnChainsAroundOneSceneBuffer) {
    Global g;
    presetManager* t = makeTable(g);
    const std::vector<fx::PostProcessing*> chains = t->ownChains.chains();
    ASSERT_EQ(chains.size(), 20u);
    for (fx::PostProcessing* c : chains)
        EXPECT_EQ(&c->scene(), &chains.front()->scene());
    EXPECT_TRUE(chains.front()->sharesScene());

    // A preset made beside the table keeps a buffer of its own until it is handed the table's chains;
    // handed them twice, it joins once.
    const size_t slot = builtinSlotOf("3DF05");
    Preset* standIn = createBuiltinPreset(slot);
    EXPECT_EQ(t->ownChains.chains(), chains);
    standIn->setChains(t->ownChains);
    standIn->setChains(t->ownChains);
    ASSERT_EQ(t->ownChains.chains().size(), 21u);
    EXPECT_EQ(&t->ownChains.chains().back()->scene(), &chains.front()->scene());
    destroyBuiltinPreset(slot, standIn);
    EXPECT_EQ(t->ownChains.chains(), chains);

    presetManager* next = makeTable(g);
    EXPECT_EQ(next->ownChains.chains().size(), 20u);
    EXPECT_NE(&next->ownChains.chains().front()->scene(), &chains.front()->scene());
    EXPECT_EQ(t->ownChains.chains(), chains);
}

TEST_F(PresetTable, ExternalPresetsQuartzFirstThenShaders) {
    bundle b;
    b.write("presets/a.frag", "void main(){}");
    b.write("presets/b.qtz", "void main(){}");
    b.write("presets/c.QTZ", "void main(){}");
    b.write("presets/d.FRAG", "void main(){}");
    b.write("presets/notes.txt", "not a preset");
    b.write("presets/.hidden.frag", "void main(){}");
    b.write("presets/abcfrag", "void main(){}"); // no dot: no preset, as at a drop
    b.write("presets/eqtz", "void main(){}");
    std::filesystem::create_directories(b.presets() / "x.frag"); // a folder, not a preset
    Global g;
    g.basePath = b.base();
    presetManager* t = indexedTable(g);

    EXPECT_EQ(g.presetsPath, b.base() + "presets");
    ASSERT_EQ(g.presetCount, 94);
    ASSERT_EQ(g.presetNames.size(), 94u);
    const char* names[] = {"b", "c", "a", "d"};
    const char* titles[] = {"Quartz preset", "Quartz preset", "Shader preset", "Shader preset"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(g.presetNames[90 + k], names[k]) << k;
        EXPECT_EQ(g.presetTitles[90 + k], titles[k]) << k;
        EXPECT_EQ(g.presetImages[90 + k], std::string("presets/preview/") + names[k] + ".png") << k;
    }
    EXPECT_EQ(t->slots[94], nullptr);
    // Upper-case extensions keep the file's real name, so the file opens on a case-sensitive disk.
    auto* c = dynamic_cast<nuvQtz*>(t->slots[91]);
    auto* d = dynamic_cast<nuvCustom*>(t->slots[93]);
    ASSERT_TRUE(c && d);
    EXPECT_EQ(c->qtzFile, "c.QTZ");
    EXPECT_EQ(d->fragFile, "d.FRAG");
    // External presets are indexed without loading: nothing active, captions of the last slot.
    EXPECT_FALSE(t->slots[93]->isActive);
    EXPECT_EQ(g.par1Label, "par 1");
    EXPECT_EQ(g.par2Label, "par 2");
}

TEST_F(PresetTable, AtMost200Slots) {
    bundle b;
    for (int i = 0; i < 60; ++i)
        b.write("presets/q" + std::to_string(100 + i) + ".qtz", "void main(){}");
    for (int i = 0; i < 60; ++i)
        b.write("presets/s" + std::to_string(100 + i) + ".frag", "void main(){}");
    Global g;
    g.basePath = b.base();
    presetManager* t = indexedTable(g);
    EXPECT_EQ(g.presetCount, 200);
    EXPECT_NE(t->slots[199], nullptr);
    EXPECT_EQ(g.presetNames.size(), 200u);
    EXPECT_EQ(g.presetTitles.size(), 200u);
    EXPECT_EQ(g.presetImages.size(), 200u);
    EXPECT_EQ(g.presetNames[90], "q100");
    EXPECT_EQ(g.presetNames[149], "q159");
    EXPECT_EQ(g.presetNames[150], "s100");
    EXPECT_EQ(g.presetNames[199], "s149"); // the last 10 shaders get no slot
}

// The files of presets/ left without a slot are said in one line with their count and the first of
// them (one file alone by its name); names are printed escaped.
TEST_F(PresetTable, FilesWithoutASlotAreSaidInOneLineAndNamesAreLoggedEscaped) {
    bundle b;
    b.write("presets/q\x01z.qtz", "void main(){}"); // sorts first: slot 90
    for (int i = 0; i < 110; ++i)
        b.write("presets/q" + std::to_string(100 + i) + ".qtz", "void main(){}"); // q209 is the 111th
    b.write("presets/a\tb.frag", "void main(){}");
    b.write("presets/c\x1b"
            "d.frag",
            "void main(){}");
    b.write("presets/p\\q.frag", "void main(){}");
    std::filesystem::create_directories(b.presets() / "d\nx.frag");
    Global g;
    g.basePath = b.base();
    std::string printed;
    indexedTable(g, &printed);
    EXPECT_EQ(g.presetCount, 200);
    EXPECT_EQ(g.presetNames[90], "q\x01z"); // the name itself is kept as it is
    EXPECT_EQ(g.presetNames[199], "q208");

    std::vector<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);)
        if (line.find(" not loaded, all ") != std::string::npos || line.rfind("Skip preset", 0) == 0)
            lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Skip preset d\\x0ax.frag : not a regular file",
                         "Presets not loaded, all 200 slots taken : 4 files of presets/ (the first q209.qtz)",
                     }));
    EXPECT_NE(printed.find("Preset init ok : q\\x01z\n"), std::string::npos);
    EXPECT_EQ(printed.find('\x01'), std::string::npos);

    // One file beyond the table: its line names it.
    std::filesystem::remove(b.presets() / "a\tb.frag");
    std::filesystem::remove(b.presets() / "c\x1b"
                                          "d.frag");
    std::filesystem::remove(b.presets() / "q209.qtz");
    Global one;
    one.basePath = b.base();
    indexedTable(one, &printed);
    EXPECT_EQ(one.presetCount, 200);
    EXPECT_NE(printed.find("\nPreset not loaded, all 200 slots taken : p\\\\q.frag\n"), std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("Presets not loaded"), std::string::npos);
}

// Records the operations the table calls, in order, into a shared log.
struct spyPreset : Preset {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    int modSeenAtInit = -1;
    void init() override {
        name = tag;
        modSeenAtInit = gl->presetMod;
        log->push_back(tag + ".init");
    }
    void active() override {
        Preset::active();
        log->push_back(tag + ".active");
    }
    void kill() override {
        Preset::kill();
        log->push_back(tag + ".kill");
    }
};

TEST_F(PresetTable, SwitchKillsOldActivatesAndInitialisesNewThenModIsOne) {
    Global g;
    presetManager* t = makeTable(g);
    std::vector<std::string> log;
    static spyPreset s0, s5;
    static auto& replaced = *new std::vector<Preset*>(); // the presets the spies stand in for
    replaced.push_back(t->slots[0]);
    replaced.push_back(t->slots[5]);
    s0.log = s5.log = &log;
    s0.tag = "s0";
    s5.tag = "s5";
    t->slots[0] = &s0;
    t->slots[5] = &s5;
    t->current = t->slots[0];
    index(t);
    log.clear();

    g.presetMod = 6;
    ::testing::internal::CaptureStdout();
    t->switchPreset(5);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Change Preset  : 5\n");
    EXPECT_EQ(log, (std::vector<std::string>{"s0.kill", "s5.active", "s5.init"}));
    EXPECT_EQ(s5.modSeenAtInit, 6); // the mod is reset after the new preset's init
    EXPECT_EQ(g.presetMod, 1);
    EXPECT_EQ(t->current, &s5);
    EXPECT_EQ(t->currentIndex, 5);
    EXPECT_EQ(t->framesSinceSwitch, 0);
    EXPECT_TRUE(s5.isActive);
    EXPECT_FALSE(s0.isActive);

    log.clear();
    t->switchPreset(0);
    EXPECT_EQ(log, (std::vector<std::string>{"s5.kill", "s0.active", "s0.init"}));

    // A slot that holds no preset is refused and changes nothing.
    log.clear();
    g.presetMod = 3;
    ::testing::internal::CaptureStdout();
    t->switchPreset(150);
    t->switchPreset(-1);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t->currentIndex, 0);
    EXPECT_EQ(g.presetMod, 3);
}

// A user preset (a slot after the built-ins) whose frame took more than a second is left for the
// preset before it with one line and refused from then on; a built-in is never timed out.
TEST_F(PresetTable, AUserPresetSlowerThanASecondPerFrameIsLeftAndRefusedAfterwards) {
    Global g;
    presetManager* t = makeTable(g);
    std::vector<std::string> log;
    static spyPreset s5, u90, u91;
    for (auto [spy, tag] : {std::pair{&s5, "s5"}, std::pair{&u90, "u90"}, std::pair{&u91, "u91"}}) {
        spy->log = &log;
        spy->tag = tag;
    }
    static auto& replaced = *new std::vector<Preset*>(); // the preset the spy stands in for
    replaced.push_back(t->slots[5]);
    t->slots[5] = &s5;
    index(t);
    t->slots[90] = &u90;
    t->slots[91] = &u91;
    u90.setGl(&g);
    u91.setGl(&g);
    g.presetCount = 92;
    auto printed = [](auto&& step) {
        ::testing::internal::CaptureStdout();
        step();
        return ::testing::internal::GetCapturedStdout();
    };

    // The first switch has no preset before it: a slow first frame goes back to slot 0.
    printed([&] { t->switchPreset(91); });
    EXPECT_EQ(
        printed([&] { t->frameDrawn(2.34); }),
        "Preset u91 took 2.3 s for one frame (more than 1 s): back to 01, and not used again in this run\n");
    EXPECT_EQ(g.presetIndex, 0);
    printed([&] { EXPECT_TRUE(t->leaveSlowPreset()); });
    EXPECT_EQ(t->currentIndex, 0);
    EXPECT_FALSE(t->leaveSlowPreset()); // once

    printed([&] { t->switchPreset(5); });
    t->frameDrawn(30.0); // a built-in: untouched
    EXPECT_FALSE(g.presetUnusable(5));
    printed([&] { t->switchPreset(90); });
    t->frameDrawn(1.0); // not more than a second
    EXPECT_FALSE(g.presetUnusable(90));
    log.clear();
    EXPECT_EQ(
        printed([&] { t->frameDrawn(1.04); }),
        "Preset u90 took 1.0 s for one frame (more than 1 s): back to s5, and not used again in this run\n");
    EXPECT_EQ(g.presetIndex, 5);
    EXPECT_EQ(t->currentIndex, 90); // left at the next update
    printed([&] { EXPECT_TRUE(t->leaveSlowPreset()); });
    EXPECT_EQ(log, (std::vector<std::string>{"u90.kill", "s5.active", "s5.init"}));
    EXPECT_EQ(t->currentIndex, 5);

    // Refused from now on, with the line, and the selection goes back to the current preset.
    log.clear();
    g.presetIndex = 90;
    EXPECT_EQ(printed([&] { t->switchPreset(90); }),
              "Change Preset  : 90\nPreset u90 is not used again in this run: one frame of it took 1.0 s\n");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t->currentIndex, 5);
    EXPECT_EQ(g.presetIndex, 5);
    EXPECT_TRUE(g.presetUnusable(91));
    EXPECT_FALSE(g.presetUnusable(89));
    EXPECT_FALSE(g.presetUnusable(92));
}
} // namespace
