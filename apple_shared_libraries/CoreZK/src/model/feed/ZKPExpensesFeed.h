#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Object.h"
#include "model/feed/ZKPFeedNode.h"
#include "model/feed/ZKPFeedSearchList.h"

// The expenses of a customer's feed.
// Every list keeps its own last search text and result (ZKPFeedSearchList); every change of a list drops
// the cached results of the feed.
class ZKPExpensesFeed : public base::Object {
public:
    using Node = ZKPFeedNode;
    using List = ZKPFeedSearchList<Node>;
    using NodeList = List::NodeList;
    using ListPtr = List::ListPtr;

    // Appends the node and drops the cached result.
    void addExpenseNode(std::shared_ptr<Node> node);
    // Empties every list and drops the cached results.
    void clearData();

    ListPtr expensesFilteredBy(std::string_view filter) { return expenses_.filteredBy(filter); }

    ListPtr expenses() const { return expenses_.list(); }
    void setExpenses(NodeList nodes);
    const std::optional<std::string>& lastFilterString() const { return expenses_.lastFilterString(); }
    void setLastFilterString(std::optional<std::string> text) {
        expenses_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredExpensesResults() const { return expenses_.lastFilteredResults(); }
    void setLastFilteredExpensesResults(ListPtr results) {
        expenses_.setLastFilteredResults(std::move(results));
    }

    static const base::Class& runtimeClass;

private:
    void clearCaches();
    List expenses_;
};
