/*
 * Keeps one process-wide map from entity type to paging parameters and reads page sizes from the
 * platform configuration. The static functions hold gMapMutex around each use of the map, but the
 * objects they hand out are shared and have no lock of their own, so a change to one is seen by
 * every holder.
 */
#include "data_provider/ZKPEntityFetchParams.h"

#include <map>
#include <mutex>

#include "base/ClassBuilder.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"

namespace {

const bool kRegistered = [] {
    base::ClassBuilder<ZKPEntityFetchParams>::lazy("ZKPEntityFetchParams", [](auto&) {});
    return true;
}();

std::mutex gMapMutex;

// The caller must hold gMapMutex. std::less<> lets a string_view be looked up without building a
// string.
std::map<std::string, std::shared_ptr<ZKPEntityFetchParams>, std::less<>>& entityFetchParamsMap() {
    static std::map<std::string, std::shared_ptr<ZKPEntityFetchParams>, std::less<>> map;
    return map;
}

}  // namespace

// A value of 0 becomes 300, 25 stays 25, and 5000000000 is cut to INT32_MAX instead of wrapping in
// the cast.
std::int32_t ZKPEntityFetchParams::configuredPageSize(std::string_view key) {
    auto configuration = ZKPAppConfig::configuration();
    const std::int64_t value = configuration ? configuration->objectForKey(key).integerValue() : 0;
    if (value <= 0) return kDefaultPageSize;
    return value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}

ZKPEntityFetchParams::ZKPEntityFetchParams()
    : maxEntitiesPerPage_(configuredPageSize("maxEntitiesPerFetch")) {
    (void)kRegistered;
}

std::shared_ptr<ZKPEntityFetchParams> ZKPEntityFetchParams::addParamsForEntity(std::string_view type) {
    auto params = std::make_shared<ZKPEntityFetchParams>();
    // Named before the map can hand it to another thread.
    params->setEntityName(std::string(type));
    std::lock_guard lock(gMapMutex);
    entityFetchParamsMap().insert_or_assign(std::string(type), params);
    return params;
}

void ZKPEntityFetchParams::addParamsForEntities(std::initializer_list<std::string_view> types) {
    for (std::string_view type : types) (void)addParamsForEntity(type);
}

std::shared_ptr<ZKPEntityFetchParams> ZKPEntityFetchParams::getParamsForEntity(std::string_view type) {
    std::lock_guard lock(gMapMutex);
    auto& map = entityFetchParamsMap();
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second;
}

void ZKPEntityFetchParams::removeParamsForEntity(std::string_view type) {
    std::lock_guard lock(gMapMutex);
    auto& map = entityFetchParamsMap();
    if (auto it = map.find(type); it != map.end()) map.erase(it);
}
