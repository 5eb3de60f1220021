#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/Strings.h"

// What the entities of a named hierarchy (accounts, classes, departments) ask of their cached list: an
// entry by id, the sub-entries of a parent and an entry by name, with the duplicate-name rule over them. The
// data layer implements the three reads; T needs name(), internalId() and parentId().
template <class T>
class ZKPListHierarchyDA : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    // The entry with that id, or null (also for an empty id).
    virtual std::shared_ptr<T> entryById(const OptionalString& id) const = 0;
    // The entries whose parent is the one with that id.
    virtual std::vector<std::shared_ptr<T>> subEntriesOf(const std::string& parentId) const = 0;
    // A top-level lookup by exact name, or null.
    virtual std::shared_ptr<T> entryNamed(std::string_view name) const = 0;

    // For a sub-entry, one of its parent's sub-entries whose name equals the candidate's ignoring case; for
    // a top-level entry, the one found by name. None found: NO; else YES unless the candidate has an id
    // equal to the found entry's.
    bool isDuplicateName(const T& candidate) const {
        if (!candidate.name()) return false;
        std::shared_ptr<T> found;
        if (const auto& parentId = candidate.parentId(); parentId && !parentId->empty()) {
            for (const auto& entry : subEntriesOf(*parentId))
                if (entry && entry->name() &&
                    base::equalsCaseInsensitive(*entry->name(), *candidate.name())) {
                    found = entry;
                    break;
                }
        } else {
            found = entryNamed(*candidate.name());
        }
        if (!found) return false;
        return !(candidate.internalId() && candidate.internalId() == found->internalId());
    }
};
