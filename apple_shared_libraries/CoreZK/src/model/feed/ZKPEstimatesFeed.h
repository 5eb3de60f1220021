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

// The estimates of a customer's feed by status, and all of them.
// Every list keeps its own last search text and result (ZKPFeedSearchList); every change of a list drops
// the cached results of the feed.
class ZKPEstimatesFeed : public base::Object {
public:
    using Node = ZKPTxnFeedNode;
    using List = ZKPFeedSearchList<Node>;
    using NodeList = List::NodeList;
    using ListPtr = List::ListPtr;

    // Files the node by its status, compared exactly ("Pending", "Accepted", "Closed", "Rejected"; any
    // other into none of these), always into allEstimates, then drops the cached results.
    void addEstimateNode(std::shared_ptr<Node> node);
    std::uint64_t totalEstimates() const { return allEstimates_.size(); }
    // Empties every list and drops the cached results.
    void clearData();
    // Sets every last search result to none; the last search texts stay.
    void clearCaches();

    ListPtr acceptedEstimatesFilteredBy(std::string_view filter) {
        return acceptedEstimates_.filteredBy(filter);
    }
    ListPtr closedEstimatesFilteredBy(std::string_view filter) { return closedEstimates_.filteredBy(filter); }
    ListPtr pendingEstimatesFilteredBy(std::string_view filter) {
        return pendingEstimates_.filteredBy(filter);
    }
    ListPtr rejectedEstimatesFilteredBy(std::string_view filter) {
        return rejectedEstimates_.filteredBy(filter);
    }
    ListPtr allEstimatesFilteredBy(std::string_view filter) { return allEstimates_.filteredBy(filter); }
    // The same narrowing, the list named with its two cache fields ("pendingEstimates",
    // "lastFilterStringPending", "lastFilteredPendingEstimatesResults"); names that are not one list's throw
    // base::InternalInconsistency.
    ListPtr estimatesFilteredBy(std::string_view filter, std::string_view estimatesName,
                                std::string_view lastFilterStringName, std::string_view lastFilteredResultsName);

    ListPtr acceptedEstimates() const { return acceptedEstimates_.list(); }
    void setAcceptedEstimates(NodeList nodes);
    const std::optional<std::string>& lastFilterStringAccepted() const {
        return acceptedEstimates_.lastFilterString();
    }
    void setLastFilterStringAccepted(std::optional<std::string> text) {
        acceptedEstimates_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredAcceptedEstimatesResults() const {
        return acceptedEstimates_.lastFilteredResults();
    }
    void setLastFilteredAcceptedEstimatesResults(ListPtr results) {
        acceptedEstimates_.setLastFilteredResults(std::move(results));
    }
    ListPtr closedEstimates() const { return closedEstimates_.list(); }
    void setClosedEstimates(NodeList nodes);
    const std::optional<std::string>& lastFilterStringClosed() const {
        return closedEstimates_.lastFilterString();
    }
    void setLastFilterStringClosed(std::optional<std::string> text) {
        closedEstimates_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredClosedEstimatesResults() const {
        return closedEstimates_.lastFilteredResults();
    }
    void setLastFilteredClosedEstimatesResults(ListPtr results) {
        closedEstimates_.setLastFilteredResults(std::move(results));
    }
    ListPtr pendingEstimates() const { return pendingEstimates_.list(); }
    void setPendingEstimates(NodeList nodes);
    const std::optional<std::string>& lastFilterStringPending() const {
        return pendingEstimates_.lastFilterString();
    }
    void setLastFilterStringPending(std::optional<std::string> text) {
        pendingEstimates_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredPendingEstimatesResults() const {
        return pendingEstimates_.lastFilteredResults();
    }
    void setLastFilteredPendingEstimatesResults(ListPtr results) {
        pendingEstimates_.setLastFilteredResults(std::move(results));
    }
    ListPtr rejectedEstimates() const { return rejectedEstimates_.list(); }
    void setRejectedEstimates(NodeList nodes);
    const std::optional<std::string>& lastFilterStringRejected() const {
        return rejectedEstimates_.lastFilterString();
    }
    void setLastFilterStringRejected(std::optional<std::string> text) {
        rejectedEstimates_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredRejectedEstimatesResults() const {
        return rejectedEstimates_.lastFilteredResults();
    }
    void setLastFilteredRejectedEstimatesResults(ListPtr results) {
        rejectedEstimates_.setLastFilteredResults(std::move(results));
    }
    ListPtr allEstimates() const { return allEstimates_.list(); }
    void setAllEstimates(NodeList nodes);
    const std::optional<std::string>& lastFilterStringAll() const { return allEstimates_.lastFilterString(); }
    void setLastFilterStringAll(std::optional<std::string> text) {
        allEstimates_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredAllEstimatesResults() const { return allEstimates_.lastFilteredResults(); }
    void setLastFilteredAllEstimatesResults(ListPtr results) {
        allEstimates_.setLastFilteredResults(std::move(results));
    }

    static const base::Class& runtimeClass;

private:
    List acceptedEstimates_;
    List closedEstimates_;
    List pendingEstimates_;
    List rejectedEstimates_;
    List allEstimates_;
};
