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

// The received payments of a customer's feed.
// Every list keeps its own last search text and result (ZKPFeedSearchList); every change of a list drops
// the cached results of the feed.
class ZKPPaymentsFeed : public base::Object {
public:
    using Node = ZKPTxnFeedNode;
    using List = ZKPFeedSearchList<Node>;
    using NodeList = List::NodeList;
    using ListPtr = List::ListPtr;

    // Appends the node and drops the cached result.
    void addPaymentNode(std::shared_ptr<Node> node);
    // Empties every list and drops the cached results.
    void clearData();

    ListPtr paymentsFilteredBy(std::string_view filter) { return payments_.filteredBy(filter); }

    ListPtr payments() const { return payments_.list(); }
    void setPayments(NodeList nodes);
    const std::optional<std::string>& lastFilterString() const { return payments_.lastFilterString(); }
    void setLastFilterString(std::optional<std::string> text) {
        payments_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredPaymentResults() const { return payments_.lastFilteredResults(); }
    void setLastFilteredPaymentResults(ListPtr results) {
        payments_.setLastFilteredResults(std::move(results));
    }

    static const base::Class& runtimeClass;

private:
    void clearCaches();
    List payments_;
};
