#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Object.h"
#include "model/feed/ZKPFeedSearchList.h"
#include "model/feed/ZKPTxnFeedNode.h"

// The sales receipts of a customer's feed.
// Every list keeps its own last search text and result (ZKPFeedSearchList); every change of a list drops
// the cached results of the feed.
class ZKPSalesReceiptsFeed : public base::Object {
public:
    using Node = ZKPTxnFeedNode;
    using List = ZKPFeedSearchList<Node>;
    using NodeList = List::NodeList;
    using ListPtr = List::ListPtr;

    // Appends the node and drops the cached result.
    void addSalesReceiptNode(std::shared_ptr<Node> node);
    std::uint64_t totalSalesReceipts() const { return allSalesReceipts_.size(); }
    // Empties every list and drops the cached results.
    void clearData();
    // Sets every last search result to none; the last search texts stay.
    void clearCaches();

    ListPtr allSalesReceiptsFilteredBy(std::string_view filter) {
        return allSalesReceipts_.filteredBy(filter);
    }

    ListPtr allSalesReceipts() const { return allSalesReceipts_.list(); }
    void setAllSalesReceipts(NodeList nodes);
    const std::optional<std::string>& lastFilterStringAll() const {
        return allSalesReceipts_.lastFilterString();
    }
    void setLastFilterStringAll(std::optional<std::string> text) {
        allSalesReceipts_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredAllSalesReceiptsResults() const {
        return allSalesReceipts_.lastFilteredResults();
    }
    void setLastFilteredAllSalesReceiptsResults(ListPtr results) {
        allSalesReceipts_.setLastFilteredResults(std::move(results));
    }

    static const base::Class& runtimeClass;

private:
    List allSalesReceipts_;
};
