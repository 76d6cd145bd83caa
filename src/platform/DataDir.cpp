#include "platform/DataDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

bool EnsureDir(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return true;
    // Each missing folder is made in turn, readable by the owner only: it holds the player's data.
    std::string prefix;
    for (const auto& part : std::filesystem::path(path)) {
        prefix = (std::filesystem::path(prefix) / part).string();
        if (part == "/" || std::filesystem::is_directory(prefix, error)) continue;
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return std::filesystem::is_directory(path, error);
}

std::string DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    std::string base = Env("XDG_DATA_HOME");
    if (base.empty() || base.front() != '/') {
        const std::string home = Env("HOME");
        base = (home.empty() ? std::string(".") : home) + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string dir = base + "/quillory";
    EnsureDir(dir);
    return dir;
}

}  // namespace platform
