#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"

// The entries of hierarchical lists that are collapsed; every other entry counts as expanded. Entries compare
// by their own equality (entities: same class and internalId). Held in memory for the process; used on the
// main thread only.
class ZKPHierarchicalListExpansion : public base::Object {
public:
    using Entry = std::shared_ptr<base::Object>;

    std::string className() const override { return "ZKPHierarchicalListExpansion"; }

    static std::shared_ptr<ZKPHierarchicalListExpansion> sharedInstance();
    // Drops the shared instance; the next sharedInstance() makes a new, empty one.
    static void cleanup();
    // List expansion is switched off.
    static bool isListExpansionSupported() { return false; }

    std::vector<Entry>& collapsedItemsList();
    void setCollapsedItemsList(std::vector<Entry> list);
    // YES for null; NO when an equal entry is collapsed.
    bool isItemExpanded(const Entry& entry) const;
    // Null is ignored; a collapsed entry (every equal one) is expanded, any other collapsed at the end.
    void toggleItemExpandedState(const Entry& entry);

private:
    std::vector<Entry> collapsedItemsList_;
};
