// The system log: a line to syslog and the same line on standard error.
#pragma once

#include <string>

namespace platform {

void systemLog(const std::string& message);
// Logs the message and ends the process with status 1 (start-up failures the program cannot survive).
[[noreturn]] void fatal(const std::string& message);
// Redirects the stderr copy of log lines, for tests (nullptr restores stderr).
void setSystemLogSink(void (*sink)(const std::string&));

} // namespace platform
