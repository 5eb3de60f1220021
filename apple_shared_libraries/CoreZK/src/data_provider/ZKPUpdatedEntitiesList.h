#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"
#include "data_provider/ZKPEntitiesUpdateInfo.h"

// Posted, with a ZKPUpdatedEntitiesList as object (or none), when cached data changed.
inline constexpr std::string_view ZKPN_DATA_RELOAD_REQUIRED = "ZKPN_DATA_RELOAD_REQUIRED";
// Posted synchronously on the posting thread whenever cached entities may have changed, with a
// ZKPUpdatedEntitiesList of the changed types as object (or none).
inline constexpr std::string_view ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE = "ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE";

// What a transfer changed in the local cache, per entity type. Not locked: one writer at a time.
class ZKPUpdatedEntitiesList : public base::Object {
public:
    using Map = std::map<std::string, std::shared_ptr<ZKPEntitiesUpdateInfo>, std::less<>>;

    std::string className() const override { return "ZKPUpdatedEntitiesList"; }

    // YES when every info is empty (also when there is none).
    bool isEmpty() const;
    bool checkEmpty() const { return isEmpty(); }
    // YES when the list holds a non-empty info for the type.
    bool containsEntityType(std::string_view type) const;

    // The type's info; a missing one is created empty (and kept) only when maybeCreate.
    std::shared_ptr<ZKPEntitiesUpdateInfo> updateInfoForType(std::string_view type, bool maybeCreate = true);
    // Marks the type as changed without ids: every id test for it answers YES.
    void addEntityType(std::string_view type);
    // Adds every info of the other list to this list's info of the same type.
    void addEntriesFrom(const ZKPUpdatedEntitiesList& other);
    // The same, moving the other list's ids over; it is left without infos.
    void addEntriesFrom(ZKPUpdatedEntitiesList&& other);
    void addNewEntity(const base::Dictionary& entity, std::string_view type);
    void addUpdatedEntity(const base::Dictionary& entity, std::string_view type);
    void addDeletedEntity(const base::Dictionary& entity, std::string_view type);

    // NO when the list has no info for the type (none is created); else YES when the info answers found or
    // maybe.
    bool containsEntityWithId(const base::Value& id, std::string_view type) const;
    bool containsNewEntityWithId(const base::Value& id, std::string_view type) const;
    bool containsUpdatedEntityWithId(const base::Value& id, std::string_view type) const;
    bool containsDeletedEntityWithId(const base::Value& id, std::string_view type) const;

    const Map& updatedEntitiesList() const { return list_; }
    void setUpdatedEntitiesList(Map list) { list_ = std::move(list); }

private:
    std::shared_ptr<ZKPEntitiesUpdateInfo> existing(std::string_view type) const;

    Map list_;
};
