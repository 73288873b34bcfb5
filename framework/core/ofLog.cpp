// Log lines: "[level] module: message" on the console (errors and warnings on stderr), or to a sink.
#include "ofLog.h"

#include <cstdio>
#include <mutex>

namespace {
// One lock covers both the sink and the console, so lines from different threads do not mix. The
// static is built on first use, so logging also works from static initialisers.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
ofLogLevel g_level = OF_LOG_NOTICE;
ofLogSink& sink() {
    static ofLogSink s;
    return s;
}
} // namespace

void ofSetLogLevel(ofLogLevel level) { g_level = level; }
ofLogLevel ofGetLogLevel() { return g_level; }

void ofSetLogSink(ofLogSink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = std::move(s);
}

std::string ofGetLogLevelName(ofLogLevel level) {
    switch (level) {
    case OF_LOG_VERBOSE: return "verbose";
    case OF_LOG_NOTICE: return "notice";
    case OF_LOG_WARNING: return "warning";
    case OF_LOG_ERROR: return "error";
    case OF_LOG_FATAL_ERROR: return "fatal";
    default: return "silent";
    }
}

ofLog::~ofLog() {
    // Levels compare in enumerator order; a silent message is dropped whatever the threshold.
    if (level_ < g_level || level_ == OF_LOG_SILENT) return;
    std::lock_guard<std::mutex> lock(logMutex());
    const std::string msg = stream_.str();
    // The lock stays held while the sink runs, so a sink must not write log lines or replace
    // itself.
    if (sink()) {
        sink()(level_, module_, msg);
        return;
    }
    FILE* out = level_ >= OF_LOG_WARNING ? stderr : stdout;
    if (module_.empty())
        std::fprintf(out, "[%s] %s\n", ofGetLogLevelName(level_).c_str(), msg.c_str());
    else
        std::fprintf(out, "[%s] %s: %s\n", ofGetLogLevelName(level_).c_str(), module_.c_str(), msg.c_str());
    // Flushing puts the line out at once, even if the program ends abnormally right after.
    std::fflush(out);
}
