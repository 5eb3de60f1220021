#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    struct Entry {
        std::string key;
        std::shared_ptr<base::Object> object;
    };

    // The entries sit in a dense vector, found through an open-addressed table of slots probed in
    // turn from the key's hash; a slot is 0 when empty, else the low half of the key's hash above the
    // entry's index + 1. Most look-ups of a bulk read miss and are answered from one or two slots in
    // one cache line, and a full cache replaces an entry in place: no node is allocated or relinked.
    // The table doubles up to kMaxSlots, where at most kCountLimit entries keep it under half full.
    static constexpr std::size_t kMinSlots = 16;
    static constexpr std::size_t kMaxSlots = std::size_t{1} << 15;
    static_assert(kCountLimit * 2 <= kMaxSlots);
    static std::uint32_t tagOf(const std::string& key);
    // The slot holding `key` (found) or the empty slot where its probe ended; slots_ is not empty.
    std::pair<std::size_t, bool> findLocked(const std::string& key, std::uint32_t tag) const;
    void storeLocked(const std::string& key, std::shared_ptr<base::Object> object);
    // Removes the entry under `key`, if any, and hands back its object (to be released after the lock).
    std::shared_ptr<base::Object> eraseLocked(const std::string& key);
    // Empties `slot`, moving later slots of its run back so that every key stays reachable.
    void clearSlotLocked(std::size_t slot);
    void growLocked();

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> slots_;
    // The objects of the last entries a full cache replaced, each released kReplacedKept replacements
    // later: a replaced object's count is far away in memory, and its release would wait for it, where
    // a fetch started at the replacement has arrived by then.
    static constexpr std::size_t kReplacedKept = 8;
    std::array<std::shared_ptr<base::Object>, kReplacedKept> replaced_;
    std::size_t nextReplaced_ = 0;
};
