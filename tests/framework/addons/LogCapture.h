// Collects framework log lines while in scope (thread-safe: receive threads log too).
#pragma once

#include "ofLog.h"

#include <mutex>
#include <string>
#include <vector>

class LogCapture {
public:
    struct Line {
        ofLogLevel level;
        std::string module;
        std::string message;
    };
    LogCapture() {
        ofSetLogSink([this](ofLogLevel level, const std::string& module, const std::string& message) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back({level, module, message});
        });
    }
    ~LogCapture() { ofSetLogSink(nullptr); }

    std::vector<Line> all() {
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }
    // Number of lines whose module or message contains text.
    int count(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (auto& l : lines)
            if (l.message.find(text) != std::string::npos || l.module.find(text) != std::string::npos) ++n;
        return n;
    }
    bool contains(const std::string& text) { return count(text) > 0; }

private:
    std::mutex mutex;
    std::vector<Line> lines;
};
