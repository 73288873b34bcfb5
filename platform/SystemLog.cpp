// System log stand-in: every message goes to syslog under the program's name and, unchanged, to
// standard error so that it shows in a terminal and in test output.
#include "SystemLog.h"

#include <syslog.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {
std::mutex logMutex;
void (*logSink)(const std::string&) = nullptr;
bool opened = false;
} // namespace

void setSystemLogSink(void (*sink)(const std::string&)) {
    std::lock_guard<std::mutex> lock(logMutex);
    logSink = sink;
}

void systemLog(const std::string& message) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (!opened) {
        openlog("NUVIX", LOG_PID, LOG_USER);
        opened = true;
    }
    syslog(LOG_NOTICE, "%s", message.c_str());
    if (logSink) {
        logSink(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::fflush(stderr);
    }
}

void fatal(const std::string& message) {
    systemLog(message);
    std::exit(1);
}

} // namespace platform
