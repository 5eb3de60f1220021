/*
 * Keeps the list of expense nodes and drops the cached search result after each change, so the
 * next search scans the new list instead of narrowing or repeating an outdated result.
 */
#include "model/feed/ZKPExpensesFeed.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPExpensesFeed::runtimeClass =
    base::ClassBuilder<ZKPExpensesFeed>::lazy("ZKPExpensesFeed", [](base::ClassBuilder<ZKPExpensesFeed>&) {});

void ZKPExpensesFeed::clearCaches() { expenses_.dropResult(); }

void ZKPExpensesFeed::clearData() {
    expenses_.removeAll();
    clearCaches();
}

void ZKPExpensesFeed::setExpenses(NodeList nodes) {
    expenses_.setList(std::move(nodes));
    clearCaches();
}

void ZKPExpensesFeed::addExpenseNode(std::shared_ptr<Node> node) {
    expenses_.append(std::move(node));
    clearCaches();
}
