#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/Object.h"

class ZKPEntityBase;

// An accessor's cache of model objects, keyed by text, holding at most kCountLimit entries. When full, an
// arbitrary entry makes room for a new one (a miss only sends the caller to the database). Entities are
// kept under their internalId and, when it differs, under their externalId too. Thread-safe.
class ZKPEntitiesMemCache : public base::Object {
public:
    static constexpr std::size_t kCountLimit = 12000;

    std::string className() const override { return "ZKPEntitiesMemCache"; }

    // A null entity is ignored.
    void addEntity(const std::shared_ptr<ZKPEntityBase>& entity);
    // Only a non-null object under a non-empty key.
    void addObject(const std::shared_ptr<base::Object>& object, const std::string& key);
    // Removes the object cached under the entity's internalId: its externalId key, then its internalId key.
    void removeEntity(const ZKPEntityBase& entity);
    void removeObject(const std::string& key);
    void removeEntityById(const std::optional<std::string>& id);
    std::shared_ptr<ZKPEntityBase> getEntity(const std::optional<std::string>& key) const;
    std::shared_ptr<base::Object> getObject(const std::optional<std::string>& key) const;
    void removeAllEntities();
    std::size_t count() const;

    static bool isExternalIdDifferent(const ZKPEntityBase& entity);

private:
    void storeLocked(const std::string& key, std::shared_ptr<base::Object> object);
    // Removes the entry under `key`, if any, keeping the key counts.
    void eraseLocked(const std::string& key);

    // How many stored keys fall into each slot of a slice of their hash (a count that reached the most a
    // slot holds stays there). A key whose slot counts none is not stored: most look-ups of a bulk read
    // miss, and are answered without a walk through the table. Made with the first entry.
    static constexpr std::size_t kKeySlots = std::size_t{1} << 16;
    static std::size_t slotOf(const std::string& key);
    bool mayHoldLocked(const std::string& key) const;
    void countKeyLocked(const std::string& key);
    void uncountKeyLocked(const std::string& key);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<base::Object>> entitiesCache_;
    std::unique_ptr<std::uint8_t[]> keyCounts_;
};
