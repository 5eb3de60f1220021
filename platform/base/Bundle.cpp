/*
 * Finds the resources folder and resolves names to files below it. The main bundle is located on
 * first use and then shared under a lock until it is reset. Lookups by name check that the path
 * stays inside the folder before they touch the disk, and report any failure as an absent result.
 */
#include "base/Bundle.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "base/Files.h"
#include "base/PropertyList.h"
#include "base/SequenceChecker.h"
#include "base/StringsTable.h"

namespace base {
namespace {

// Parents tried after the program's own folder, so six folders are tested in all.
constexpr int kLevelsSearched = 5;

base::Mutex gMainLock;
std::shared_ptr<const Bundle> gMain;

std::string programFolder() {
    std::string path(4096, '\0');
    ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return ".";
    // readlink writes no terminating NUL, so the returned length is what ends the path.
    path.resize(static_cast<std::size_t>(length));
    auto slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}


}  // namespace

Bundle::Bundle(std::string resourcePath) : resourcePath_(std::move(resourcePath)) {
    auto info = PropertyList::readFile(resourcePath_ + "/Info.plist");
    if (info && info->asDictionary()) info_ = *info->asDictionary();
}

std::string Bundle::findMainResourcePath() {
    if (const char* dir = std::getenv("ZK_RESOURCES_DIR"); dir && *dir) return dir;
    std::string folder = programFolder();
    std::string up = folder;
    for (int level = 0; level <= kLevelsSearched; ++level) {
        if (Files::isDirectory(up + "/resources")) {
            std::error_code ec;
            // Resolves the ".." parts collected on the way up, so "/opt/app/bin/../resources"
            // becomes "/opt/app/resources". If that fails the unresolved path is used.
            auto canonical = std::filesystem::canonical(up + "/resources", ec);
            return ec ? up + "/resources" : canonical.string();
        }
        up += "/..";
    }
    // Nothing was found: the result names a folder that may not exist, and lookups in it then come
    // back absent.
    return folder + "/resources";
}

std::shared_ptr<const Bundle> Bundle::main() {
    std::lock_guard lock(gMainLock);
    if (!gMain) gMain = std::make_shared<const Bundle>(findMainResourcePath());
    return gMain;
}

void Bundle::resetMain() {
    std::lock_guard lock(gMainLock);
    // Callers that still hold the old bundle keep it alive; only later calls to main() see a new
    // one.
    gMain.reset();
}

std::optional<std::string> Bundle::bundleIdentifier() const {
    if (const auto* s = info_.get("CFBundleIdentifier").asString()) return *s;
    return std::nullopt;
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type,
                                                   std::string_view directory,
                                                   std::string_view localization) const {
    if (name.empty()) return std::nullopt;
    std::string file(name);
    if (!type.empty()) {
        // The type may be given with or without its dot: "sqlite" and ".sqlite" name the same
        // file.
        if (type.front() != '.') file += '.';
        file += type;
    }
    std::string language = localization.empty() ? std::string("en") : std::string(localization);
    // Names may hold a relative path ("demo/US/demo.sqlite") but never reach outside the resources.
    if (!staysInside(file) || !staysInside(directory) || language.find('/') != std::string::npos ||
        !staysInside(language))
        return std::nullopt;
    std::string base = resourcePath_;
    if (!directory.empty()) base += "/" + std::string(directory);
    // The most specific folder wins. For "demo", "sqlite" and "fr" the candidates are
    // fr.lproj/demo.sqlite, Base.lproj/demo.sqlite and demo.sqlite; a directory of that name is
    // passed over.
    for (const std::string& folder : {base + "/" + language + ".lproj", base + "/Base.lproj", base}) {
        std::string path = folder + "/" + file;
        if (Files::exists(path) && !Files::isDirectory(path)) return path;
    }
    return std::nullopt;
}

bool Bundle::staysInside(std::string_view relative) {
    // System calls end a path at the first NUL, so a name containing one would open a different
    // file from the one that was checked.
    return relative.find('\0') == std::string_view::npos && Files::staysInside(relative);
}

std::optional<std::string> Bundle::pathInside(std::string_view relative) const {
    if (!staysInside(relative)) return std::nullopt;
    return resourcePath_ + "/" + std::string(relative);
}

std::optional<Dictionary> Bundle::stringsTable(std::string_view relative) const {
    auto path = pathInside(relative);
    // No language fallback happens here: the caller names the .lproj folder as part of the path.
    if (!path || !Files::exists(*path) || Files::isDirectory(*path)) return std::nullopt;
    auto data = Files::readFile(*path);
    if (!data) return std::nullopt;
    auto table = StringsTable::parse(*data);
    if (!table) return std::nullopt;
    return std::move(*table);
}

}  // namespace base
