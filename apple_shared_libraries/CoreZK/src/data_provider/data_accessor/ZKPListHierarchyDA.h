#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Strings.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"

// The accessor of a named hierarchy (accounts, classes, departments): an entry by id, the sub-entries of a
// parent and an entry by name, with the duplicate-name rule and the depth-first walk over them. T needs
// name(), internalId(), parentId() and setParent().
template <class T>
class ZKPListHierarchyDA : public ZKPDataAccessor {
public:
    using OptionalString = std::optional<std::string>;
    using EntryList = std::vector<std::shared_ptr<T>>;
    // Parent id to its direct sub-entries.
    using ChildMap = std::unordered_map<std::string, EntryList>;

    // The entry with that id, or null (also for an empty id).
    virtual std::shared_ptr<T> entryById(const OptionalString& id) const = 0;
    // The entries whose parent is the one with that id.
    virtual EntryList subEntriesOf(const std::string& parentId) const = 0;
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

    // The entry's descendants depth-first, each child followed by its own; every child listed under the
    // entry gets the entry as its parent.
    static EntryList descendantsOf(const std::shared_ptr<T>& entry, const ChildMap& map) {
        EntryList out;
        appendDescendants(entry, map, out);
        return out;
    }

    // The tree of the rows in order: top-level entries, each followed by its descendants; an entry whose
    // parent is not among them has no place.
    static EntryList treeOf(const EntryList& rows, bool (*isSubEntry)(const T&)) {
        EntryList top;
        ChildMap map;
        for (const auto& row : rows) {
            if (!isSubEntry(*row))
                top.push_back(row);
            else if (const auto& parentId = row->parentId())
                map[*parentId].push_back(row);
        }
        EntryList out;
        out.reserve(rows.size());
        for (const auto& entry : top) {
            out.push_back(entry);
            appendDescendants(entry, map, out);
        }
        return out;
    }

    // The entities of a query answer as entries; none stays none.
    static std::optional<EntryList> entries(const ZKPOptionalEntityList& found) {
        if (!found) return std::nullopt;
        EntryList out;
        out.reserve(found->size());
        for (const auto& entity : *found)
            if (auto entry = std::dynamic_pointer_cast<T>(entity)) out.push_back(std::move(entry));
        return out;
    }

protected:
    // Marks, on this thread, an entry whose parent chain is being read; not entered when it already is, so
    // that a chain that loops in the stored rows ends.
    class ChainGuard {
    public:
        explicit ChainGuard(const std::string& id) : id_(id) {
            for (const auto& held : chain())
                if (held == id) return;
            chain().push_back(id);
            entered_ = true;
        }
        ~ChainGuard() {
            if (entered_) chain().pop_back();
        }
        ChainGuard(const ChainGuard&) = delete;
        ChainGuard& operator=(const ChainGuard&) = delete;
        bool entered() const { return entered_; }

    private:
        static std::vector<std::string>& chain() {
            static thread_local std::vector<std::string> ids;
            return ids;
        }
        std::string id_;
        bool entered_ = false;
    };

private:
    static void appendDescendants(const std::shared_ptr<T>& entry, const ChildMap& map, EntryList& out) {
        if (!entry || !entry->internalId()) return;
        const auto children = map.find(*entry->internalId());
        if (children == map.end()) return;
        for (const auto& child : children->second) {
            child->setParent(entry);
            out.push_back(child);
            appendDescendants(child, map, out);
        }
    }
};
