/*
 * Builds a feed of expense notes from the stored purchases and answers text searches on it. The
 * purchases are read newest update first, reduced to one per internal id and wrapped in nodes that
 * carry the purchase, the customer and any receipt. A search generates the feed on first use and
 * afterwards reads the held one, until a cache update that names purchases is passed on to the
 * base class.
 */
#include "reports/ZKPExpenseFeedReport.h"

#include <unordered_set>

#include "base/ClassBuilder.h"
#include "data_provider/data_accessor/ZKPPurchaseDA.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/feed/ZKPExpenseNoteFeedNode.h"

const base::Class& ZKPExpenseFeedReport::runtimeClass =
    base::ClassBuilder<ZKPExpenseFeedReport, ZKPReport>::lazy("ZKPExpenseFeedReport", [](auto&) {});

void ZKPExpenseFeedReport::generate() {
    // Created before the accessor check, so that a missing accessor leaves an empty feed and not a
    // null one, which customerExpensesFilteredBy would dereference.
    notesFeed_ = std::make_shared<ZKPNotesFeed>();
    auto purchases = ZKPPurchaseDA::accessor();
    if (!purchases) return;
    // The descending order matters to the loop below, which keeps the first row it meets for an
    // id. Purchases without an internal id are all kept.
    const auto all = purchases->getAllPurchasesSortedBy(
        std::vector<ZKPSortDescriptor>{ZKPSortDescriptor{.key = "lastUpdateTime", .ascending = false}});
    std::unordered_set<std::string> seen;
    for (const auto& purchase : all) {
        if (!purchase) continue;
        // Two stored rows of one purchase: the most recently updated one wins.
        if (const auto& id = purchase->internalId(); id && !seen.insert(*id).second) continue;
        auto node = std::make_shared<ZKPExpenseNoteFeedNode>();
        node->setPurchase(purchase);
        node->setCustomer(customer_);
        node->update();
        if (purchase->receipt()) node->setAttachable(purchase->receipt());
        notesFeed_->addNoteNode(node);
    }
}

ZKPExpenseFeedReport::ListPtr ZKPExpenseFeedReport::customerExpensesFilteredBy(std::string_view filter) {
    if (!notesFeed_) generate();
    return notesFeed_->notesFilteredBy(filter);
}

void ZKPExpenseFeedReport::entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) {
    if (!touchesTypes(list, {ZKPEntityBase::entityType(ZKPPurchase::runtimeClass)})) return;
    ZKPReport::entitiesCacheUpdated(list);
}
