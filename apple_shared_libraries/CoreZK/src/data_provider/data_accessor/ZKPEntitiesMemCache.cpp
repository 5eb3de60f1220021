#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"

#include <algorithm>
#include <functional>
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
// freed, so the answer for the last class seen is kept per thread.
bool externalIdIsInternalId(const ZKPEntityBase& entity) {
    static const base::Property* const alias = ZKPEntityBase::runtimeClass.propertyForKey("externalId");
    thread_local const base::Class* lastClass = nullptr;
    thread_local bool lastAnswer = false;
    const base::Class* c = entity.objectClass();
    if (!c) return false;
    if (c != lastClass) {
        lastAnswer = c->propertyForKey("externalId") == alias;
        lastClass = c;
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

}  // namespace

std::size_t ZKPEntitiesMemCache::slotOf(const std::string& key) {
    return std::hash<std::string>{}(key) & (kKeySlots - 1);
}

bool ZKPEntitiesMemCache::mayHoldLocked(const std::string& key) const {
    return keyCounts_ && keyCounts_[slotOf(key)] != 0;
}

void ZKPEntitiesMemCache::countKeyLocked(const std::string& key) {
    if (!keyCounts_) keyCounts_ = std::make_unique<std::uint8_t[]>(kKeySlots);
    std::uint8_t& count = keyCounts_[slotOf(key)];
    if (count != UINT8_MAX) ++count;
}

void ZKPEntitiesMemCache::uncountKeyLocked(const std::string& key) {
    std::uint8_t& count = keyCounts_[slotOf(key)];
    if (count != UINT8_MAX) --count;  // a full count no longer knows how many it holds
}

void ZKPEntitiesMemCache::eraseLocked(const std::string& key) {
    if (entitiesCache_.erase(key) != 0) uncountKeyLocked(key);
}

bool ZKPEntitiesMemCache::isExternalIdDifferent(const ZKPEntityBase& entity) {
    auto externalId = externalIdOf(entity);
    return externalId.has_value() && externalId != entity.internalId();
}

void ZKPEntitiesMemCache::storeLocked(const std::string& key, std::shared_ptr<base::Object> object) {
    if (entitiesCache_.size() < kCountLimit) {
        // One lookup for both a new key and a replaced value.
        auto [entry, added] = entitiesCache_.try_emplace(key, object);
        if (added) countKeyLocked(key);
        else entry->second = std::move(object);
        return;
    }
    if (mayHoldLocked(key)) {
        auto found = entitiesCache_.find(key);
        if (found != entitiesCache_.end()) {
            found->second = std::move(object);
            return;
        }
    }
    // The entry that makes room lends its node to the new one: a full cache allocates nothing. It comes
    // from the bucket the new key goes to when that holds any, whose lines the insertion reads anyway
    // (and so no bucket grows), else it is the first entry.
    const std::size_t bucket = entitiesCache_.bucket(key);
    auto node = entitiesCache_.begin(bucket) != entitiesCache_.end(bucket)
                    ? entitiesCache_.extract(std::string(entitiesCache_.begin(bucket)->first))
                    : entitiesCache_.extract(entitiesCache_.begin());
    uncountKeyLocked(node.key());
    node.key() = key;
    node.mapped() = std::move(object);
    entitiesCache_.insert(std::move(node));
    countKeyLocked(key);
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
    std::shared_ptr<base::Object> released;  // destroyed after the lock
    std::lock_guard lock(mutex_);
    auto found = entitiesCache_.find(*id);
    if (found == entitiesCache_.end()) return;
    released = found->second;
    if (auto* cached = dynamic_cast<const ZKPEntityBase*>(released.get())) {
        if (auto externalId = differentExternalId(*cached)) eraseLocked(*externalId);
    }
    if (auto* cached = dynamic_cast<const ZKPEntityBase*>(released.get()); cached && cached->internalId()) {
        eraseLocked(*cached->internalId());
    } else {
        eraseLocked(*id);
    }
}

void ZKPEntitiesMemCache::removeObject(const std::string& key) {
    if (key.empty()) return;
    std::shared_ptr<base::Object> released;
    std::lock_guard lock(mutex_);
    if (auto found = entitiesCache_.find(key); found != entitiesCache_.end()) {
        released = std::move(found->second);
        entitiesCache_.erase(found);
        uncountKeyLocked(key);
    }
}

void ZKPEntitiesMemCache::removeEntityById(const std::optional<std::string>& id) {
    if (id) removeObject(*id);
}

std::shared_ptr<base::Object> ZKPEntitiesMemCache::getObject(const std::optional<std::string>& key) const {
    if (!key) return nullptr;
    std::lock_guard lock(mutex_);
    if (!mayHoldLocked(*key)) return nullptr;
    auto found = entitiesCache_.find(*key);
    return found == entitiesCache_.end() ? nullptr : found->second;
}

std::shared_ptr<ZKPEntityBase> ZKPEntitiesMemCache::getEntity(const std::optional<std::string>& key) const {
    return std::dynamic_pointer_cast<ZKPEntityBase>(getObject(key));
}

void ZKPEntitiesMemCache::removeAllEntities() {
    std::unordered_map<std::string, std::shared_ptr<base::Object>> released;
    std::lock_guard lock(mutex_);
    released.swap(entitiesCache_);
    if (keyCounts_) std::fill_n(keyCounts_.get(), kKeySlots, std::uint8_t{0});
    // A cache that was this full fills again: keep its buckets (at most kCountLimit) to spare the rehashes.
    entitiesCache_.reserve(released.size());
}

std::size_t ZKPEntitiesMemCache::count() const {
    std::lock_guard lock(mutex_);
    return entitiesCache_.size();
}
