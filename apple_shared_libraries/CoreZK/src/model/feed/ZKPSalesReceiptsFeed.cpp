/*
 * Holds sales receipts in one searchable list, where each change made here ends by dropping the
 * last search result.
 */
#include "model/feed/ZKPSalesReceiptsFeed.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPSalesReceiptsFeed::runtimeClass = base::ClassBuilder<ZKPSalesReceiptsFeed>::lazy(
    "ZKPSalesReceiptsFeed", [](base::ClassBuilder<ZKPSalesReceiptsFeed>&) {});

// Only the result goes; the last search text stays, so text without a result is a normal state.
void ZKPSalesReceiptsFeed::clearCaches() { allSalesReceipts_.dropResult(); }

void ZKPSalesReceiptsFeed::clearData() {
    allSalesReceipts_.removeAll();
    clearCaches();
}

void ZKPSalesReceiptsFeed::setAllSalesReceipts(NodeList nodes) {
    allSalesReceipts_.setList(std::move(nodes));
    clearCaches();
}

void ZKPSalesReceiptsFeed::addSalesReceiptNode(std::shared_ptr<Node> node) {
    allSalesReceipts_.append(std::move(node));
    clearCaches();
}
