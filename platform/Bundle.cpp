// Bundle paths from /proc/self/exe: the bundle is the folder three levels above an executable in
// Contents/MacOS, its display name the folder name without ".app".
#include "Bundle.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

std::string bundleFromExecutable(const std::string& executablePath) {
    fs::path exe(executablePath);
    fs::path macos = exe.parent_path();
    fs::path contents = macos.parent_path();
    if (macos.filename() == "MacOS" && contents.filename() == "Contents" && !contents.parent_path().empty())
        return contents.parent_path().string();
    return macos.string();
}

std::string displayNameAtPath(const std::string& bundlePath) {
    std::string p = bundlePath;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    std::string name = fs::path(p).filename().string();
    const std::string ext = ".app";
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        name.erase(name.size() - ext.size());
    return name;
}

std::string executablePath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string bundlePath() {
    return bundleFromExecutable(executablePath());
}

std::string appName() {
    return displayNameAtPath(bundlePath());
}

} // namespace platform
