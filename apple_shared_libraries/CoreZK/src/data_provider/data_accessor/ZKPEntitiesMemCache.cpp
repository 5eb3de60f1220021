#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <utility>

#include "base/Class.h"
#include "model/accounting/ZKPEntityBase.h"

namespace {

// The externalId as the entity's class declares it (a class may keep one of its own).
std::optional<std::string> externalIdOf(const ZKPEntityBase& entity) {
    auto value = entity.valueForKey("externalId");
    if (const auto* text = value.asString()) return *text;
    return std::nullopt;
}

// Whether the entity's class keeps the base's externalId, an alias of the internalId. Classes are never
// freed, so the answer for the last type seen is kept per thread (found by its type, without the look-up
// of its class).
bool externalIdIsInternalId(const ZKPEntityBase& entity) {
    static const base::Property* const alias = ZKPEntityBase::runtimeClass.propertyForKey("externalId");
    thread_local const std::type_info* lastType = nullptr;
    thread_local bool lastAnswer = false;
    const std::type_info& type = typeid(entity);
    if (&type != lastType) {
        const base::Class* c = entity.objectClass();
        if (!c) return false;
        lastAnswer = c->propertyForKey("externalId") == alias;
        lastType = &type;
    }
    return lastAnswer;
}

// The externalId when it is set, not empty and differs from the internalId.
std::optional<std::string> differentExternalId(const ZKPEntityBase& entity) {
    if (externalIdIsInternalId(entity)) return std::nullopt;
    auto externalId = externalIdOf(entity);
    if (!externalId || externalId->empty() || externalId == entity.internalId()) return std::nullopt;
    return externalId;
}

constexpr std::uint64_t kIndexMask = 0xffff'ffff;

std::uint64_t slotFor(std::uint32_t tag, std::size_t index) {
    return std::uint64_t{tag} << 32 | static_cast<std::uint64_t>(index + 1);
}

std::uint32_t tagIn(std::uint64_t slot) { return static_cast<std::uint32_t>(slot >> 32); }
std::size_t indexIn(std::uint64_t slot) { return static_cast<std::size_t>((slot & kIndexMask) - 1); }

}  // namespace

std::uint32_t ZKPEntitiesMemCache::tagOf(const std::string& key) {
    return static_cast<std::uint32_t>(std::hash<std::string>{}(key));
}

std::pair<std::size_t, bool> ZKPEntitiesMemCache::findLocked(const std::string& key,
                                                             std::uint32_t tag) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) return {i, false};
        if (tagIn(slot) == tag && entries_[indexIn(slot)].key == key) return {i, true};
    }
}

void ZKPEntitiesMemCache::clearSlotLocked(std::size_t hole) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (hole + 1) & mask; slots_[i] != 0; i = (i + 1) & mask) {
        // A key whose probe starts at or before the hole moves into it.
        const std::size_t home = tagIn(slots_[i]) & mask;
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole] = 0;
}

void ZKPEntitiesMemCache::growLocked() {
    std::vector<std::uint64_t> old(slots_.empty() ? kMinSlots : slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint64_t slot : old) {
        if (slot == 0) continue;
        std::size_t i = tagIn(slot) & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

std::shared_ptr<base::Object> ZKPEntitiesMemCache::eraseLocked(const std::string& key) {
    if (slots_.empty()) return nullptr;
    const auto [slot, found] = findLocked(key, tagOf(key));
    if (!found) return nullptr;
    const std::size_t index = indexIn(slots_[slot]);
    clearSlotLocked(slot);
    std::shared_ptr<base::Object> object = std::move(entries_[index].object);
    // The last entry fills the gap, and its slot follows it.
    const std::size_t last = entries_.size() - 1;
    if (index != last) {
        entries_[index] = std::move(entries_[last]);
        const std::uint32_t tag = tagOf(entries_[index].key);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = tag & mask;
        while (slots_[i] != slotFor(tag, last)) i = (i + 1) & mask;
        slots_[i] = slotFor(tag, index);
    }
    entries_.pop_back();
    return object;
}

bool ZKPEntitiesMemCache::isExternalIdDifferent(const ZKPEntityBase& entity) {
    auto externalId = externalIdOf(entity);
    return externalId.has_value() && externalId != entity.internalId();
}

void ZKPEntitiesMemCache::storeLocked(const std::string& key, std::shared_ptr<base::Object> object) {
    if (slots_.size() < kMaxSlots && (entries_.size() + 1) * 2 > slots_.size()) growLocked();
    const std::uint32_t tag = tagOf(key);
    const auto [slot, found] = findLocked(key, tag);
    if (found) {
        entries_[indexIn(slots_[slot])].object = std::move(object);
        return;
    }
    if (entries_.size() < kCountLimit) {
        entries_.push_back(Entry{key, std::move(object)});
        slots_[slot] = slotFor(tag, entries_.size() - 1);
        return;
    }
    // Full: the entry in the new key's first slot makes room, its slot and entry taken over in place
    // (a probe that passed the slot still finds it taken). When that slot is empty, the entry of the
    // next taken slot makes room, and the new key takes its first slot.
    const std::size_t mask = slots_.size() - 1;
    const std::size_t home = tag & mask;
    std::size_t index;
    if (slots_[home] != 0) {
        index = indexIn(slots_[home]);
    } else {
        std::size_t next = (home + 1) & mask;
        while (slots_[next] == 0) next = (next + 1) & mask;
        index = indexIn(slots_[next]);
        clearSlotLocked(next);  // (moves slots after it only)
    }
    Entry& entry = entries_[index];
    entry.key = key;
    std::shared_ptr<base::Object>& kept = replaced_[nextReplaced_];
    nextReplaced_ = (nextReplaced_ + 1) % kReplacedKept;
    kept = std::exchange(entry.object, std::move(object));  // (releases the one replaced kReplacedKept ago)
    // A made-shared object's count sits just before it.
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(kept.get()) - 16), 1);
    slots_[home] = slotFor(tag, index);
}

void ZKPEntitiesMemCache::addEntity(const std::shared_ptr<ZKPEntityBase>& entity) {
    if (!entity) return;
    std::lock_guard lock(mutex_);
    if (const auto& id = entity->internalId(); id && !id->empty()) storeLocked(*id, entity);
    if (auto externalId = differentExternalId(*entity)) storeLocked(*externalId, entity);
}

void ZKPEntitiesMemCache::addObject(const std::shared_ptr<base::Object>& object, const std::string& key) {
    if (!object || key.empty()) return;
    std::lock_guard lock(mutex_);
    storeLocked(key, object);
}

void ZKPEntitiesMemCache::removeEntity(const ZKPEntityBase& entity) {
    const auto& id = entity.internalId();
    if (!id) return;
    std::shared_ptr<base::Object> released, byExternalId, byInternalId;  // destroyed after the lock
    std::lock_guard lock(mutex_);
    if (slots_.empty()) return;
    const auto [slot, found] = findLocked(*id, tagOf(*id));
    if (!found) return;
    released = entries_[indexIn(slots_[slot])].object;
    if (auto* cached = dynamic_cast<const ZKPEntityBase*>(released.get())) {
        if (auto externalId = differentExternalId(*cached)) byExternalId = eraseLocked(*externalId);
    }
    if (auto* cached = dynamic_cast<const ZKPEntityBase*>(released.get()); cached && cached->internalId()) {
        byInternalId = eraseLocked(*cached->internalId());
    } else {
        byInternalId = eraseLocked(*id);
    }
}

void ZKPEntitiesMemCache::removeObject(const std::string& key) {
    if (key.empty()) return;
    std::shared_ptr<base::Object> released;
    std::lock_guard lock(mutex_);
    released = eraseLocked(key);
}

void ZKPEntitiesMemCache::removeEntityById(const std::optional<std::string>& id) {
    if (id) removeObject(*id);
}

std::shared_ptr<base::Object> ZKPEntitiesMemCache::getObject(const std::optional<std::string>& key) const {
    if (!key) return nullptr;
    std::lock_guard lock(mutex_);
    if (slots_.empty()) return nullptr;
    const auto [slot, found] = findLocked(*key, tagOf(*key));
    return found ? entries_[indexIn(slots_[slot])].object : nullptr;
}

std::shared_ptr<ZKPEntityBase> ZKPEntitiesMemCache::getEntity(const std::optional<std::string>& key) const {
    return std::dynamic_pointer_cast<ZKPEntityBase>(getObject(key));
}

void ZKPEntitiesMemCache::removeAllEntities() {
    std::vector<Entry> released;
    std::array<std::shared_ptr<base::Object>, kReplacedKept> replaced;
    std::lock_guard lock(mutex_);
    released.swap(entries_);
    replaced.swap(replaced_);
    // A cache that was this full fills again: keep its room and its slots.
    entries_.reserve(released.size());
    std::fill(slots_.begin(), slots_.end(), std::uint64_t{0});
}

std::size_t ZKPEntitiesMemCache::count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}
