#include "config/ZKPPlatformConfiguration.h"

#include <map>
#include <mutex>

#include "base/PropertyList.h"
#include "base/SequenceChecker.h"
#include "utilities/ZKPUtilities.h"

namespace {

// File name to its top-level dictionary, or null for "no such file".
using CachedFile = std::shared_ptr<const base::Dictionary>;

base::Mutex& cacheLock() {
    static base::Mutex lock;
    return lock;
}

std::map<std::string, CachedFile, std::less<>>& platformCache() {
    static auto* cache = new std::map<std::string, CachedFile, std::less<>>();
    return *cache;
}

// Made on first use: classes register their shared instances from static initialisers of other files.
struct Providers {
    base::Mutex lock;
    std::map<std::string, ZKPPlatformConfiguration::SharedInstanceProvider, std::less<>> byClassName;
};

Providers& providers() {
    static auto* registry = new Providers();
    return *registry;
}

CachedFile loadFile(const std::string& filename) {
    // The data source and the country come from the service and the web page: a name that would leave
    // the resource folder names no file.
    if (filename.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) return nullptr;
    auto path = ZKPUtilities::getResourceFullPath(filename);
    if (!path) return nullptr;
    auto value = base::PropertyList::readFile(*path);
    if (!value || !value->isDictionary()) return nullptr;
    return std::make_shared<const base::Dictionary>(*value->asDictionary());
}

}  // namespace

ZKPPlatformConfiguration::ZKPPlatformConfiguration(std::shared_ptr<ZKPPlatformConfigurationPath> path)
    : path_(std::move(path)) {}

std::shared_ptr<ZKPPlatformConfiguration> ZKPPlatformConfiguration::configurationWithPath(
    std::shared_ptr<ZKPPlatformConfigurationPath> path) {
    return std::make_shared<ZKPPlatformConfiguration>(std::move(path));
}

base::Value ZKPPlatformConfiguration::objectForKey(std::string_view key) const {
    if (!path_) return {};
    std::optional<std::string> name = path_->filename();
    while (name && ZKPPlatformConfigurationPath::hasMoreComponents(*name)) {
        CachedFile file;
        bool cached = false;
        {
            std::lock_guard lock(cacheLock());
            auto& cache = platformCache();
            if (auto it = cache.find(*name); it != cache.end()) {
                file = it->second;
                cached = true;
            }
        }
        if (!cached) {
            file = loadFile(*name);  // outside the lock; a concurrent load stores an equal entry
            std::lock_guard lock(cacheLock());
            platformCache().emplace(*name, file);
        }
        if (file) {
            if (const base::Value* value = file->find(key); value && !value->isNull()) return *value;
        }
        name = ZKPPlatformConfigurationPath::nextComponentForPath(*name);
    }
    return {};
}

const base::Class* ZKPPlatformConfiguration::classForKey(std::string_view key) const {
    base::Value value = objectForKey(key);
    const std::string* name = value.asString();
    return name ? base::Class::named(*name) : nullptr;
}

base::ObjectRef ZKPPlatformConfiguration::singletonForKey(std::string_view key) const {
    const base::Class* cls = classForKey(key);
    if (!cls) return nullptr;
    SharedInstanceProvider provider;
    {
        Providers& registry = providers();
        std::lock_guard lock(registry.lock);
        if (auto it = registry.byClassName.find(cls->name()); it != registry.byClassName.end())
            provider = it->second;
    }
    return provider ? provider() : nullptr;
}

std::optional<base::Decimal> ZKPPlatformConfiguration::decimalNumberForKey(std::string_view key) const {
    base::Value value = objectForKey(key);
    const std::string* text = value.asString();
    if (!text) return std::nullopt;
    return base::Decimal::fromString(*text);
}

void ZKPPlatformConfiguration::registerSharedInstance(std::string className,
                                                      SharedInstanceProvider provider) {
    Providers& registry = providers();
    std::lock_guard lock(registry.lock);
    if (provider)
        registry.byClassName.insert_or_assign(std::move(className), std::move(provider));
    else
        registry.byClassName.erase(className);
}
