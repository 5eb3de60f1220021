#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "base/Object.h"
#include "base/Value.h"
#include "base/detail/ValuePool.h"

// What one transfer changed for one entity type: the ids of the created, updated and deleted entities.
// Not locked: one writer at a time, readers after the transfer.
class ZKPEntitiesUpdateInfo : public base::Object {
public:
    // A transfer records an id for every entity it writes: the set's nodes come from the value pool, whose
    // blocks the next transfer reuses.
    using IdSet = std::unordered_set<base::Value, std::hash<base::Value>, std::equal_to<base::Value>,
                                     base::detail::PoolAllocator<base::Value>>;

    // Answers of the membership tests.
    static constexpr std::int32_t kNotFound = 0;
    static constexpr std::int32_t kFound = 1;
    static constexpr std::int32_t kMaybe = 2;  // not found, but changes without ids were recorded

    std::string className() const override { return "ZKPEntitiesUpdateInfo"; }

    // Record one change from the entity's V3 map, by the application's data-change granularity: 1 records
    // the map's "Id" (a map without one changes nothing), 0 only marks unidentified changes, others nothing.
    void addNewEntity(const base::Dictionary& entity);
    void addUpdatedEntity(const base::Dictionary& entity);
    void addDeletedEntity(const base::Dictionary& entity);

    // Adds the other info's ids and marks, whatever the granularity now.
    void addEntriesFrom(const ZKPEntitiesUpdateInfo& other);
    // The same, moving the other info's ids over (with the hashes they were stored with); it is left without ids.
    void addEntriesFrom(ZKPEntitiesUpdateInfo&& other);

    std::int32_t containsNewEntityWithId(const base::Value& id) const;
    std::int32_t containsUpdatedEntityWithId(const base::Value& id) const;
    std::int32_t containsDeletedEntityWithId(const base::Value& id) const;
    std::int32_t containsEntityWithId(const base::Value& id) const;

    bool isEmpty() const { return isEmpty_; }
    void setIsEmpty(bool empty) { isEmpty_ = empty; }
    bool hasUnidentifiedEntities() const { return hasUnidentifiedEntities_; }
    void setHasUnidentifiedEntities(bool has) { hasUnidentifiedEntities_ = has; }
    const std::string& entityType() const { return entityType_; }
    void setEntityType(std::string type) { entityType_ = std::move(type); }
    // Null until the first id is recorded.
    const IdSet* createdEntities() const { return created_ ? &*created_ : nullptr; }
    const IdSet* updatedEntities() const { return updated_ ? &*updated_ : nullptr; }
    const IdSet* deletedEntities() const { return deleted_ ? &*deleted_ : nullptr; }

private:
    void record(std::optional<IdSet>& set, std::size_t capacity, const base::Dictionary& entity);
    std::int32_t answer(const std::optional<IdSet>& set, const base::Value& id) const;

    std::optional<IdSet> created_;
    std::optional<IdSet> updated_;
    std::optional<IdSet> deleted_;
    bool isEmpty_ = true;
    bool hasUnidentifiedEntities_ = false;
    std::string entityType_;
};
