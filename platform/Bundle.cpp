// Bundle paths from /proc/self/exe: the bundle is the folder three levels above an executable in
// Contents/MacOS, its display name the folder name without ".app".
#include "Bundle.h"

#include <filesystem>
#include <utility>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

// Turns the running executable's link into a folder and a name: appName calls bundlePath, which
// calls executablePath, which asks linkReader afresh each time. The two path helpers work on the
// text alone and never look at the disk, and a failed read travels up as "".
std::string bundleFromExecutable(const std::string& executablePath) {
    fs::path exe(executablePath);
    fs::path macos = exe.parent_path();
    fs::path contents = macos.parent_path();
    // A relative "Contents/MacOS/exe" has nothing above Contents, so it gives "Contents/MacOS"
    // rather than "".
    if (macos.filename() == "MacOS" && contents.filename() == "Contents" && !contents.parent_path().empty())
        return contents.parent_path().string();
    return macos.string();
}

std::string displayNameAtPath(const std::string& bundlePath) {
    std::string p = bundlePath;
    // With its slash left on, "/a/X.app/" would have an empty last component.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    std::string name = fs::path(p).filename().string();
    const std::string ext = ".app";
    // Strictly longer, so a folder named just ".app" keeps its name.
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        name.erase(name.size() - ext.size());
    return name;
}

namespace {
std::string readProcSelfExe(std::error_code& ec) {
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

ExecutableLinkReader linkReader = readProcSelfExe;
} // namespace

void setExecutableLinkReader(ExecutableLinkReader reader) {
    // Calling an empty std::function throws, so linkReader must always hold a reader.
    linkReader = reader ? std::move(reader) : ExecutableLinkReader(readProcSelfExe);
}

std::string executablePath(std::string* why) {
    std::error_code ec;
    std::string path = linkReader(ec);
    // An empty path without an error counts as a failure too, so why gets a reason.
    if (!ec && path.empty()) ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (ec) {
        if (why)
            *why = "the path of the running program cannot be read (/proc/self/exe: " + ec.message() + ")";
        return "";
    }
    return path;
}

std::string bundlePath(std::string* why) {
    const std::string exe = executablePath(why);
    return exe.empty() ? std::string() : bundleFromExecutable(exe);
}

std::string appName() {
    return displayNameAtPath(bundlePath());
}

} // namespace platform
