// Reading a settings file's PRESETS section of 1,000 to 100,000 entries into the preset tab's tile
// order (92 tiles): the file's load and parse, and the walk along the entries. Needs no display:
// the tab draws into a recording renderer.
#include "Global.h"
#include "eventsObject.h"
#include "itemPreset.h"
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"
#include "settingsDocument.h"
#include "tabPreset.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A bundle folder whose presets.xml lists `entries` PS elements over the 92 tiles' names.
struct Bundle {
    fs::path root;
    Global gl;
    eventsObject hub;
    std::unique_ptr<tabPreset> tab;

    explicit Bundle(int entries) {
        root = fs::temp_directory_path() /
               ("nuvix-settings-bench-" + std::to_string(getpid()) + "-" + std::to_string(entries));
        fs::create_directories(root);
        gl.basePath = root.string() + "/";
        for (int i = 0; i < 92; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "B%02d", i);
            gl.presetNames.push_back(name);
            gl.presetImages.push_back(std::string("data/images/") + name + ".png");
            gl.presetTitles.push_back("Built-in");
        }
        gl.presetCount = 92;
        std::ofstream out(root / "presets.xml");
        out << "<PRESETS>\n";
        for (int i = 0; i < entries; ++i)
            out << "    <PS>\n        <NAME>B" << (10 + i % 82) << "</NAME>\n        <ACTIVE>" << (i % 2)
                << "</ACTIVE>\n    </PS>\n";
        out << "</PRESETS>\n";
    }
    ~Bundle() {
        tab.reset();
        for (itemPreset* t : gl.presetItems)
            delete t;
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Output of the tab's set-up kept off the benchmark's report.
struct Quiet {
    std::stringstream sink;
    std::streambuf* saved = std::cout.rdbuf(sink.rdbuf());
    ~Quiet() { std::cout.rdbuf(saved); }
};

void BM_LoadAndReadPresets(benchmark::State& state) {
    ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>(760, 560));
    Bundle b(int(state.range(0)));
    {
        Quiet quiet;
        b.tab = std::make_unique<tabPreset>();
        b.tab->setup(b.hub, &b.gl);
        b.tab->init();
    }
    for (auto _ : state) {
        Quiet quiet;
        settingsDocument::load(b.gl);
        b.tab->loadPresetList();
    }
    state.counters["entries"] = double(state.range(0));
}
BENCHMARK(BM_LoadAndReadPresets)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The walk alone, over a document loaded once.
void BM_ReadPresets(benchmark::State& state) {
    ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>(760, 560));
    Bundle b(int(state.range(0)));
    {
        Quiet quiet;
        settingsDocument::load(b.gl);
        b.tab = std::make_unique<tabPreset>();
        b.tab->setup(b.hub, &b.gl);
        b.tab->init();
    }
    for (auto _ : state) {
        Quiet quiet;
        b.tab->loadPresetList();
    }
    state.counters["entries"] = double(state.range(0));
}
BENCHMARK(BM_ReadPresets)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
