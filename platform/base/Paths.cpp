#include "base/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "base/BundleIdentifier.h"

namespace base {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// An XDG variable counts only when it holds an absolute path.
std::string xdgFolder(const char* variable, const char* fallbackBelowHome) {
    std::string value = environment(variable);
    if (!value.empty() && value.front() == '/') return value;
    return Paths::home() + "/" + fallbackBelowHome;
}

}  // namespace

std::string Paths::home() {
    std::string value = environment("HOME");
    if (!value.empty()) return value;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return "/";
}

std::string Paths::applicationSupport() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string Paths::caches() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }
std::string Paths::library() { return applicationSupport(); }
std::string Paths::documents() { return home() + "/Documents"; }
std::string Paths::downloads() { return home() + "/Downloads"; }
std::string Paths::temporary() { return home() + "/tmp"; }

std::optional<std::string> Paths::groupContainer(std::string_view groupIdentifier) {
    if (!isSafeBundleIdentifier(groupIdentifier)) return std::nullopt;
    return applicationSupport() + "/Group Containers/" + std::string(groupIdentifier);
}

std::string Paths::sharedGroupContainer() { return *groupContainer(kSharedApplicationGroupIdentifier); }

}  // namespace base
