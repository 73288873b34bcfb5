// The RAM readout: installed memory and memory in use from /proc/meminfo (active, inactive and
// the never-swapped kernel and locked pages, the counterparts of the wired pages), the program's
// resident size from /proc/self/status; refreshed when the elapsed second changes.
#include "memoryUsage.h"

#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "ofUtils.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

namespace {
// The "Name:  value kB" lines of a /proc statistics file, values in kB; empty if unreadable.
std::map<std::string, int64_t> readKbFields(const std::string& path) {
    std::map<std::string, int64_t> fields;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream rest(line.substr(colon + 1));
        int64_t value = 0;
        std::string unit;
        if (!(rest >> value >> unit) || unit != "kB" || value < 0) continue;
        fields[line.substr(0, colon)] = value;
    }
    return fields;
}

int kbToMB(int64_t kb) {
    return int(kb * 1024 / (int64_t(1) << 20));
}
} // namespace

void memoryUsage::setup() {
    update();
    lastSecond = -1;
}

void memoryUsage::update() {
    const int s = int((ofGetElapsedTimeMillis() / 1000) % 60);
    if (s == lastSecond) return;
    lastSecond = s;
    refresh();
}

void memoryUsage::refresh() {
    const auto mem = readKbFields(meminfoPath);
    auto field = [&](const char* key) -> const int64_t* {
        auto it = mem.find(key);
        return it == mem.end() ? nullptr : &it->second;
    };
    totalMB = field("MemTotal") ? kbToMB(*field("MemTotal")) : 0;
    if (field("Active") && field("Inactive")) {
        int64_t kb = *field("Active") + *field("Inactive");
        for (const char* wired : {"Unevictable", "SUnreclaim", "KernelStack", "PageTables"})
            if (field(wired)) kb += *field(wired);
        usedMB = kbToMB(kb);
    } else {
        usedMB = 0;
    }
    const auto status = readKbFields(statusPath);
    auto rss = status.find("VmRSS");
    ownMB = rss == status.end() ? -1 : kbToMB(rss->second);
}

void memoryUsage::draw() {
    ofPushMatrix();
    ofSetHexColor(0xCCCCCC);
    ofDrawBitmapString("RAM total: " + std::to_string(totalMB), 10, 15);
    ofDrawBitmapString("RAM used:  " + std::to_string(usedMB), 10, 30);
    ofDrawBitmapString("RAM used by Nuvix: " + std::to_string(ownMB), 10, 45);
    ofPopMatrix();
}
