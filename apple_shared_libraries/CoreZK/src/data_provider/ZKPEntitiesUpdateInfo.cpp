/*
 * Collects which entities an update created, changed or deleted, and answers later whether a given
 * id was among them. The app context's granularity decides on each call whether ids are kept or
 * only the fact that something changed, and in the second case lookups can answer no better than
 * maybe. Partial results are combined through addEntriesFrom.
 */
#include "data_provider/ZKPEntitiesUpdateInfo.h"

#include "app/ZKPAppContext.h"

namespace {
constexpr std::string_view kV3Id = "Id";

std::int32_t granularity() {
    auto context = ZKPAppContext::sharedInstance();
    // Without an app context ids are recorded, as with granularity 1.
    return context ? context->dataChangeNotificationGranularity() : 1;
}
}  // namespace

void ZKPEntitiesUpdateInfo::record(std::optional<IdSet>& set, std::size_t capacity, const base::Dictionary& entity) {
    switch (granularity()) {
    case 1: {
        const base::Value* id = entity.find(kV3Id);
        // An entity without a usable id leaves no trace here, not even in isEmpty_.
        if (!id || id->isNull()) return;
        if (!set) {
            set.emplace();
            set->reserve(capacity);
        }
        set->insert(*id);
        isEmpty_ = false;
        return;
    }
    case 0:
        isEmpty_ = false;
        hasUnidentifiedEntities_ = true;
        return;
    default:
        return;
    }
}

void ZKPEntitiesUpdateInfo::addNewEntity(const base::Dictionary& entity) { record(created_, 10, entity); }
void ZKPEntitiesUpdateInfo::addUpdatedEntity(const base::Dictionary& entity) { record(updated_, 10, entity); }
void ZKPEntitiesUpdateInfo::addDeletedEntity(const base::Dictionary& entity) { record(deleted_, 5, entity); }

void ZKPEntitiesUpdateInfo::addEntriesFrom(const ZKPEntitiesUpdateInfo& other) {
    addEntriesFrom(ZKPEntitiesUpdateInfo(other));  // (a copy keeps the hashes the sets hold)
}

void ZKPEntitiesUpdateInfo::addEntriesFrom(ZKPEntitiesUpdateInfo&& other) {
    // Merging an object into itself would end with the reset below throwing away its own ids.
    if (&other == this) return;
    auto merge = [](std::optional<IdSet>& into, std::optional<IdSet>& from) {
        if (!from) return;
        if (!into || into->empty())
            into = std::move(*from);
        else
            into->merge(*from);  // (an id held already stays behind in `from`)
        from.reset();
    };
    merge(created_, other.created_);
    merge(updated_, other.updated_);
    merge(deleted_, other.deleted_);
    // The result is empty only if both sides were.
    isEmpty_ = isEmpty_ && other.isEmpty_;
    hasUnidentifiedEntities_ = hasUnidentifiedEntities_ || other.hasUnidentifiedEntities_;
}

std::int32_t ZKPEntitiesUpdateInfo::answer(const std::optional<IdSet>& set, const base::Value& id) const {
    // With id 7 recorded and the unidentified flag set, 7 gives kFound and 8 gives kMaybe; without
    // the flag 8 gives kNotFound.
    if (set && set->contains(id)) return kFound;
    return hasUnidentifiedEntities_ ? kMaybe : kNotFound;
}

std::int32_t ZKPEntitiesUpdateInfo::containsNewEntityWithId(const base::Value& id) const { return answer(created_, id); }
std::int32_t ZKPEntitiesUpdateInfo::containsUpdatedEntityWithId(const base::Value& id) const { return answer(updated_, id); }
std::int32_t ZKPEntitiesUpdateInfo::containsDeletedEntityWithId(const base::Value& id) const { return answer(deleted_, id); }

std::int32_t ZKPEntitiesUpdateInfo::containsEntityWithId(const base::Value& id) const {
    // Each set is compared with kFound, since a kMaybe from the first must not hide a match in a
    // later one.
    if (containsNewEntityWithId(id) == kFound || containsUpdatedEntityWithId(id) == kFound ||
        containsDeletedEntityWithId(id) == kFound)
        return kFound;
    return hasUnidentifiedEntities_ ? kMaybe : kNotFound;
}
