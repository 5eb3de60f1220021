#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "model/accounting/ZKPParentChainGuard.h"

// The walks that classes and departments share; T has parent(), parentId() and name().
namespace zkptracking {

inline std::string localizedText(std::string_view key, std::string_view value) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::nullopt)
        .value_or(std::string(value));
}

inline bool hasId(const std::optional<std::string>& id) { return id && !id->empty(); }

// 0 without a parent id; else 1 for the parent, and 1 more for each parent id further up (an entry that
// cannot be read, or one met before, still counts and ends the walk).
template <class T>
std::uint64_t level(const T& entry) {
    if (!hasId(entry.parentId())) return 0;
    ZKPParentChainGuard guard("level");
    (void)guard.firstMeeting(&entry);  // the start is met for the first time
    std::uint64_t count = 1;
    auto current = entry.parent();
    if (!guard.firstMeeting(current.get())) return count;
    while (current && hasId(current->parentId())) {
        auto next = current->parent();
        ++count;
        if (!guard.firstMeeting(next.get())) break;
        current = std::move(next);
    }
    return count;
}

// The name; under a parent, the top ancestor's name, a separator (" … " when a middle entry is left out,
// ":" under a top entry) and the name.
template <class T>
std::optional<std::string> parentAndLeafName(const T& entry) {
    auto parent = entry.parent();
    if (!parent) return entry.name();
    ZKPParentChainGuard guard("parentAndLeafName");
    (void)guard.firstMeeting(&entry);  // the start is met for the first time
    if (!guard.firstMeeting(parent.get())) return entry.name();
    std::string separator;
    auto top = parent;
    if (auto grand = parent->parent(); grand && guard.firstMeeting(grand.get())) {
        separator = localizedText("TRANSACTION.CLASS_LOCATION.ELLIPSES.SEPARATOR", " \u2026 ");
        top = std::move(grand);
        for (auto next = top->parent(); next && guard.firstMeeting(next.get()); next = top->parent())
            top = std::move(next);
    } else {
        separator = localizedText("TRANSACTION.CLASS_LOCATION.COLON.SEPARATOR", ":");
    }
    if (!top->name()) return std::nullopt;
    return *top->name() + base::format(localizedText("TRANSACTION.CLASS_LOCATION.NAME.FORMAT", "%@%@"),
                                       separator, entry.name());
}

// A copy of the entry whose parent is a copy of the entry's parent, and so on up (each made by
// copyWithoutParent and joined with setParent, so parent ids and flags derive from the copied parents). The
// chain is copied from the top down, and ends at an entry met twice.
template <class T, class CopyWithoutParent>
std::shared_ptr<T> copyWithParents(const T& entry, CopyWithoutParent copyWithoutParent) {
    std::vector<std::shared_ptr<T>> ancestors;
    ZKPParentChainGuard guard("copyWithZone:");
    (void)guard.firstMeeting(&entry);  // the start is met for the first time
    for (auto next = entry.parent(); next && guard.firstMeeting(next.get());
         next = ancestors.back()->parent())
        ancestors.push_back(std::move(next));
    std::shared_ptr<T> above;
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        auto made = copyWithoutParent(**it);
        made->setParent(std::move(above));
        above = std::move(made);
    }
    auto made = copyWithoutParent(entry);
    made->setParent(std::move(above));
    return made;
}

}  // namespace zkptracking
