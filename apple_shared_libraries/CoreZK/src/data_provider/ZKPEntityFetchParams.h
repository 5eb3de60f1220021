#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"

// How reads of one entity type page: page size, thin objects, and whether a first-time fetch may run past
// its first page. The process-wide map of them is refilled each time a v2 fetcher is made; guarded, so
// that it may be refilled on any thread.
class ZKPEntityFetchParams : public base::Object {
public:
    // maxEntitiesPerPage: the configured "maxEntitiesPerFetch" (see configuredPageSize); no thin objects;
    // first-time paging.
    ZKPEntityFetchParams();
    std::string className() const override { return "ZKPEntityFetchParams"; }

    std::int32_t maxEntitiesPerPage() const { return maxEntitiesPerPage_; }
    void setMaxEntitiesPerPage(std::int32_t size) { maxEntitiesPerPage_ = size; }
    bool thinObjects() const { return thinObjects_; }
    void setThinObjects(bool thin) { thinObjects_ = thin; }
    bool firstTimePaging() const { return firstTimePaging_; }
    void setFirstTimePaging(bool paging) { firstTimePaging_ = paging; }
    const std::optional<std::string>& entityName() const { return entityName_; }
    void setEntityName(std::optional<std::string> name) { entityName_ = std::move(name); }

    // A new parameters object for the type, stored in the map (replacing an earlier one) and answered.
    static std::shared_ptr<ZKPEntityFetchParams> addParamsForEntity(std::string_view type);
    static void addParamsForEntities(std::initializer_list<std::string_view> types);
    // The map's entry; null for a type without one.
    static std::shared_ptr<ZKPEntityFetchParams> getParamsForEntity(std::string_view type);
    static void removeParamsForEntity(std::string_view type);

    // A page size from the platform configuration: 0 or less (an absent key included) reads as
    // kDefaultPageSize, so that no read pages by 0.
    static constexpr std::int32_t kDefaultPageSize = 300;
    static std::int32_t configuredPageSize(std::string_view key);

private:
    std::int32_t maxEntitiesPerPage_ = 0;
    bool thinObjects_ = false;
    bool firstTimePaging_ = true;
    std::optional<std::string> entityName_;
};
