/*
 * Holds received payments in a single searchable list; adding, replacing or emptying it also drops
 * the last search result, so the next search cannot return outdated entries.
 */
#include "model/feed/ZKPPaymentsFeed.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPPaymentsFeed::runtimeClass =
    base::ClassBuilder<ZKPPaymentsFeed>::lazy("ZKPPaymentsFeed", [](base::ClassBuilder<ZKPPaymentsFeed>&) {});

void ZKPPaymentsFeed::clearCaches() { payments_.dropResult(); }

void ZKPPaymentsFeed::clearData() {
    payments_.removeAll();
    clearCaches();
}

void ZKPPaymentsFeed::setPayments(NodeList nodes) {
    payments_.setList(std::move(nodes));
    clearCaches();
}

void ZKPPaymentsFeed::addPaymentNode(std::shared_ptr<Node> node) {
    payments_.append(std::move(node));
    clearCaches();
}
