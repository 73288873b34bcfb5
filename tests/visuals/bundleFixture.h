// A throw-away application folder for preset-table tests: basePath with an optional "presets/"
// folder, helpers to place files, and a Global pointing at it.
#pragma once

#include "Global.h"
#include "presetManager.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testbundle {
namespace fs = std::filesystem;

struct bundle {
    fs::path root;

    explicit bundle(bool withPresets = true) {
        static int n = 0;
        root = fs::temp_directory_path() /
               ("nuvix-visuals-" + std::to_string(getpid()) + "-" + std::to_string(n++));
        fs::remove_all(root);
        fs::create_directories(root);
        if (withPresets) fs::create_directories(root / "presets");
    }
    ~bundle() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string base() const { return root.string() + "/"; }
    fs::path presets() const { return root / "presets"; }

    // Writes text to a path relative to the bundle root.
    fs::path write(const std::string& rel, const std::string& text) const {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Copies a fixture of tests/data/visuals to a path relative to the bundle root.
    fs::path fixture(const std::string& name, const std::string& rel) const {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        fs::copy_file(fs::path(NUVIX_TEST_DATA) / "visuals" / name, p, fs::copy_options::overwrite_existing);
        return p;
    }
};

// A table over g; presets are never deleted (no virtual destructor), so tables made by tests
// stay reachable until the process ends.
inline presetManager* makeTable(Global& g) {
    static auto& keep = *new std::vector<presetManager*>();
    keep.push_back(new presetManager());
    keep.back()->gl = &g;
    return keep.back();
}

// A table over g, indexed, with the indexing lines swallowed; out receives them when given.
inline presetManager* indexedTable(Global& g, std::string* out = nullptr) {
    presetManager* t = makeTable(g);
    ::testing::internal::CaptureStdout();
    t->presetsIndexer();
    std::string printed = ::testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    return t;
}

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace testbundle
