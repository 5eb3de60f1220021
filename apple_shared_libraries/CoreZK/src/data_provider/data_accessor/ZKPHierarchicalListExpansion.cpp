/*
 * Keeps one main-thread list of collapsed entries; look-ups and toggles compare with isEqual, and
 * an entry that is not in the list reads as expanded.
 */
#include "data_provider/data_accessor/ZKPHierarchicalListExpansion.h"

#include <algorithm>

#include "base/SequenceChecker.h"

namespace {

// The holder is allocated once and never freed, so no destructor runs at process exit; cleanup()
// empties the pointer inside it.
std::shared_ptr<ZKPHierarchicalListExpansion>& shared() {
    static auto* instance = new std::shared_ptr<ZKPHierarchicalListExpansion>();
    return *instance;
}

// A null held entry matches nothing: collapsedItemsList() hands out the vector itself, so nulls
// can get in.
bool same(const ZKPHierarchicalListExpansion::Entry& held, const base::Object& entry) {
    return held && held->isEqual(entry);
}

}  // namespace

std::shared_ptr<ZKPHierarchicalListExpansion> ZKPHierarchicalListExpansion::sharedInstance() {
    ZK_DCHECK_MAIN_THREAD();
    auto& instance = shared();
    if (!instance) {
        instance = std::make_shared<ZKPHierarchicalListExpansion>();
        instance->collapsedItemsList_.reserve(10);
    }
    return instance;
}

void ZKPHierarchicalListExpansion::cleanup() {
    ZK_DCHECK_MAIN_THREAD();
    shared().reset();
}

std::vector<ZKPHierarchicalListExpansion::Entry>& ZKPHierarchicalListExpansion::collapsedItemsList() {
    ZK_DCHECK_MAIN_THREAD();
    return collapsedItemsList_;
}

void ZKPHierarchicalListExpansion::setCollapsedItemsList(std::vector<Entry> list) {
    ZK_DCHECK_MAIN_THREAD();
    collapsedItemsList_ = std::move(list);
}

bool ZKPHierarchicalListExpansion::isItemExpanded(const Entry& entry) const {
    ZK_DCHECK_MAIN_THREAD();
    if (!entry) return true;
    return std::none_of(collapsedItemsList_.begin(), collapsedItemsList_.end(),
                        [&](const Entry& held) { return same(held, *entry); });
}

void ZKPHierarchicalListExpansion::toggleItemExpandedState(const Entry& entry) {
    ZK_DCHECK_MAIN_THREAD();
    if (!entry) return;
    if (isItemExpanded(entry)) {
        collapsedItemsList_.push_back(entry);
        return;
    }
    // Erases every equal entry, because a list set from outside may hold duplicates and one left
    // behind would keep the item collapsed.
    std::erase_if(collapsedItemsList_, [&](const Entry& held) { return same(held, *entry); });
}
