// Collects framework log lines for the duration of a test.
#pragma once

#include "ofLog.h"

#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture() {
        ofSetLogSink([this](ofLogLevel level, const std::string& module, const std::string& message) {
            lines.push_back({level, module, message});
        });
    }
    ~LogCapture() { ofSetLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        ofLogLevel level;
        std::string module;
        std::string message;
    };
    // Error lines whose text contains `part` (all error lines when empty).
    int errorsContaining(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.level >= OF_LOG_ERROR && l.message.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<Line> lines;
};
