/*
 * Collects changes in a map from entity type to update info. The adding methods reach an info
 * through updateInfoForType, which creates a missing one, while the queries use existing(), so
 * asking never adds an entry.
 */
#include "data_provider/ZKPUpdatedEntitiesList.h"

bool ZKPUpdatedEntitiesList::isEmpty() const {
    for (const auto& [type, info] : list_)
        if (info && !info->isEmpty()) return false;
    return true;
}

// The map's transparent comparator lets a string_view be looked up without building a string. A
// null info stored under the type looks the same to callers as a missing one.
std::shared_ptr<ZKPEntitiesUpdateInfo> ZKPUpdatedEntitiesList::existing(std::string_view type) const {
    auto it = list_.find(type);
    return it == list_.end() ? nullptr : it->second;
}

bool ZKPUpdatedEntitiesList::containsEntityType(std::string_view type) const {
    auto info = existing(type);
    return info && !info->isEmpty();
}

std::shared_ptr<ZKPEntitiesUpdateInfo> ZKPUpdatedEntitiesList::updateInfoForType(std::string_view type, bool maybeCreate) {
    if (auto info = existing(type)) return info;
    if (!maybeCreate) return nullptr;
    auto info = std::make_shared<ZKPEntitiesUpdateInfo>();
    info->setEntityType(std::string(type));
    // insert_or_assign also replaces a null info already stored under the type, which a plain
    // insert would leave in place.
    list_.insert_or_assign(std::string(type), info);
    return info;
}

void ZKPUpdatedEntitiesList::addEntityType(std::string_view type) {
    auto info = updateInfoForType(type);
    // Without this the type would still count as unchanged in isEmpty and containsEntityType, as
    // no entity was recorded for it.
    info->setIsEmpty(false);
    info->setHasUnidentifiedEntities(true);
}

void ZKPUpdatedEntitiesList::addEntriesFrom(const ZKPUpdatedEntitiesList& other) {
    if (&other == this) return;
    for (const auto& [type, info] : other.list_)
        if (info) updateInfoForType(type)->addEntriesFrom(*info);
}

void ZKPUpdatedEntitiesList::addEntriesFrom(ZKPUpdatedEntitiesList&& other) {
    // Adding a list to itself must stop here, or the clear at the end would wipe this very list.
    if (&other == this) return;
    // The contents of the infos are moved, not the pointers. Another holder of one of the other
    // list's infos therefore sees it moved from.
    for (const auto& [type, info] : other.list_)
        if (info) updateInfoForType(type)->addEntriesFrom(std::move(*info));
    other.list_.clear();
}

void ZKPUpdatedEntitiesList::addNewEntity(const base::Dictionary& entity, std::string_view type) {
    updateInfoForType(type)->addNewEntity(entity);
}
void ZKPUpdatedEntitiesList::addUpdatedEntity(const base::Dictionary& entity, std::string_view type) {
    updateInfoForType(type)->addUpdatedEntity(entity);
}
void ZKPUpdatedEntitiesList::addDeletedEntity(const base::Dictionary& entity, std::string_view type) {
    updateInfoForType(type)->addDeletedEntity(entity);
}

bool ZKPUpdatedEntitiesList::containsEntityWithId(const base::Value& id, std::string_view type) const {
    auto info = existing(type);
    // Comparing with kNotFound lets an uncertain answer count as contained, as happens for a type
    // marked by addEntityType.
    return info && info->containsEntityWithId(id) != ZKPEntitiesUpdateInfo::kNotFound;
}
bool ZKPUpdatedEntitiesList::containsNewEntityWithId(const base::Value& id, std::string_view type) const {
    auto info = existing(type);
    return info && info->containsNewEntityWithId(id) != ZKPEntitiesUpdateInfo::kNotFound;
}
bool ZKPUpdatedEntitiesList::containsUpdatedEntityWithId(const base::Value& id, std::string_view type) const {
    auto info = existing(type);
    return info && info->containsUpdatedEntityWithId(id) != ZKPEntitiesUpdateInfo::kNotFound;
}
bool ZKPUpdatedEntitiesList::containsDeletedEntityWithId(const base::Value& id, std::string_view type) const {
    auto info = existing(type);
    return info && info->containsDeletedEntityWithId(id) != ZKPEntitiesUpdateInfo::kNotFound;
}
