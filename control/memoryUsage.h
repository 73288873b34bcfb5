// The RAM readout of the options tab: installed memory, memory in use by the system and the
// program's resident size, in megabytes, refreshed at most once per second.
#pragma once

#include <string>

class memoryUsage {
public:
    // The statistics files; tests point them at fixtures.
    explicit memoryUsage(std::string meminfoPath = "/proc/meminfo",
                         std::string statusPath = "/proc/self/status")
        : meminfoPath(std::move(meminfoPath)), statusPath(std::move(statusPath)) {}

    void setup();
    void update();
    void draw();

    int lastSecond = 0;
    int totalMB = 0;
    int usedMB = 0;
    int ownMB = 0;

private:
    void refresh();
    std::string meminfoPath;
    std::string statusPath;
};
