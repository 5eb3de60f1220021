/*
 * Builds folder paths as strings, starting from the home folder or an XDG variable and adding
 * fixed names, the main bundle's identifier or a group identifier. Names that come from the bundle
 * or a caller are checked before they become part of a path. applicationFolders gathers the
 * application's own folders, and both the test for private paths and the protection at start work
 * from that list.
 */
#include "base/Paths.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/Bundle.h"
#include "base/BundleIdentifier.h"
#include "base/Files.h"

namespace base {
namespace {

// An unset variable and an empty one both give an empty string.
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
    // sysconf gives -1 when it has no fixed limit, hence the fallback size.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving `result` null. The folder name
    // lies in `buffer` and is copied into the returned string before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return "/";
}

std::string Paths::applicationSupport() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string Paths::caches() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }
std::string Paths::library() {
    const auto identifier = Bundle::main()->bundleIdentifier();
    // The identifier becomes a folder name. Callers must test for the empty result before adding
    // to it, or they would get a path from the root.
    if (!identifier || !isSafeBundleIdentifier(*identifier)) return {};
    return applicationSupport() + "/" + *identifier;
}
std::string Paths::applicationCaches() {
    const auto identifier = Bundle::main()->bundleIdentifier();
    if (!identifier || !isSafeBundleIdentifier(*identifier)) return {};
    return caches() + "/" + *identifier;
}
std::string Paths::documents() { return home() + "/Documents"; }
std::string Paths::downloads() { return home() + "/Downloads"; }
std::string Paths::temporary() { return home() + "/tmp"; }

std::string Paths::folderOfLoadedObject(const void* address) {
    Dl_info info{};
    // dladdr returns 0 on failure.
    if (dladdr(address, &info) == 0 || !info.dli_fname) return ".";
    const std::string_view path = info.dli_fname;
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    // Keeps the slash only for the root: "/usr/lib/a.so" gives "/usr/lib", "/a.so" gives "/" and a
    // bare "a.so" gives "." above.
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::optional<std::string> Paths::groupContainer(std::string_view groupIdentifier) {
    if (!isSafeBundleIdentifier(groupIdentifier)) return std::nullopt;
    return applicationSupport() + "/Group Containers/" + std::string(groupIdentifier);
}

// Dereferenced without a check, so the constant must stay an identifier that
// isSafeBundleIdentifier accepts.
std::string Paths::sharedGroupContainer() { return *groupContainer(kSharedApplicationGroupIdentifier); }

std::vector<std::string> Paths::applicationFolders() {
    std::vector<std::string> folders;
    const auto bundle = Bundle::main();
    const Value& executable = bundle->objectForInfoDictionaryKey("CFBundleExecutable");
    // The name must be a single folder name. An empty one would make the whole Application Support
    // folder count as the application's own.
    if (executable.isString() && !executable.asString()->empty() && Files::staysInside(*executable.asString()) &&
        executable.asString()->find('/') == std::string::npos)
        folders.push_back(applicationSupport() + "/" + *executable.asString());
    // applicationCaches makes the same identifier checks, so testing library() covers both.
    if (auto own = library(); !own.empty()) {
        folders.push_back(own);
        folders.push_back(applicationCaches());
    }
    folders.push_back(sharedGroupContainer());
    return folders;
}

bool Paths::isInsideApplicationFolders(std::string_view path) {
    // The components of a path, without empty and "." ones; none for a path with "..".
    auto components = [](std::string_view text) -> std::optional<std::vector<std::string_view>> {
        std::vector<std::string_view> parts;
        // "/a//b/" gives the parts "a" and "b". An end at the text's size puts `start` past it,
        // which ends the loop.
        for (std::size_t start = 0; start <= text.size();) {
            auto end = text.find('/', start);
            if (end == std::string_view::npos) end = text.size();
            const auto part = text.substr(start, end - start);
            if (part == "..") return std::nullopt;
            if (!part.empty() && part != ".") parts.push_back(part);
            start = end + 1;
        }
        return parts;
    };
    if (path.empty() || path.front() != '/') return false;
    const auto inside = components(path);
    if (!inside) return false;
    // Compares whole components, so "/d/app" does not contain "/d/apple". A folder without
    // components is refused because it would contain every path, and the size check keeps
    // std::equal within `inside`.
    auto below = [&](const std::string& folder) {
        const auto root = components(folder);
        return root && !root->empty() && root->size() <= inside->size() &&
               std::equal(root->begin(), root->end(), inside->begin());
    };
    // The main bundle is read only for paths below the user's data and cache folders, so that writing
    // elsewhere (a bundle's own resources, say) never loads it early.
    if (!below(applicationSupport()) && !below(caches())) return false;
    return std::ranges::any_of(applicationFolders(), below);
}

void Paths::protectApplicationFolders() {
    // Uses the list that isInsideApplicationFolders tests against, so a folder added there is
    // covered by both.
    for (const auto& folder : applicationFolders()) Files::makePrivate(folder);
}

}  // namespace base
