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

// The invoices of a customer's feed by payment state: open (overdue or not yet), paid, and all. An open
// invoice stands in openInvoices, in one of openNotOverdueInvoices and overdueInvoices, and in allInvoices.
// Every list keeps its own last search text and result (ZKPFeedSearchList); every change of a list drops
// the cached results of the feed.
class ZKPInvoicesFeed : public base::Object {
public:
    using Node = ZKPTxnFeedNode;
    using List = ZKPFeedSearchList<Node>;
    using NodeList = List::NodeList;
    using ListPtr = List::ListPtr;

    // Files the node by its balance and days due, always into allInvoices, then drops the cached results:
    // balance 0 paid; positive and past due overdue and open; any other (not yet due, negative, absent) open
    // and not overdue.
    void addInvoiceNode(std::shared_ptr<Node> node);
    std::uint64_t totalInvoices() const { return allInvoices_.size(); }
    // Empties every list and drops the cached results.
    void clearData();
    // Sets every last search result to none; the last search texts stay.
    void clearCaches();

    ListPtr openInvoicesFilteredBy(std::string_view filter) { return openInvoices_.filteredBy(filter); }
    ListPtr openNotOverdueInvoicesFilteredBy(std::string_view filter) {
        return openNotOverdueInvoices_.filteredBy(filter);
    }
    ListPtr overdueInvoicesFilteredBy(std::string_view filter) { return overdueInvoices_.filteredBy(filter); }
    ListPtr paidInvoicesFilteredBy(std::string_view filter) { return paidInvoices_.filteredBy(filter); }
    ListPtr allInvoicesFilteredBy(std::string_view filter) { return allInvoices_.filteredBy(filter); }
    // The same narrowing, the list named with its two cache fields ("openInvoices", "lastFilterStringOpen",
    // "lastFilteredOpenInvoicesResults"); names that are not one list's throw base::InternalInconsistency.
    ListPtr invoicesFilteredBy(std::string_view filter, std::string_view invoicesName,
                               std::string_view lastFilterStringName, std::string_view lastFilteredResultsName);

    ListPtr openInvoices() const { return openInvoices_.list(); }
    void setOpenInvoices(NodeList nodes);
    const std::optional<std::string>& lastFilterStringOpen() const {
        return openInvoices_.lastFilterString();
    }
    void setLastFilterStringOpen(std::optional<std::string> text) {
        openInvoices_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredOpenInvoicesResults() const { return openInvoices_.lastFilteredResults(); }
    void setLastFilteredOpenInvoicesResults(ListPtr results) {
        openInvoices_.setLastFilteredResults(std::move(results));
    }
    ListPtr openNotOverdueInvoices() const { return openNotOverdueInvoices_.list(); }
    void setOpenNotOverdueInvoices(NodeList nodes);
    const std::optional<std::string>& lastFilterStringOpenNotOverdue() const {
        return openNotOverdueInvoices_.lastFilterString();
    }
    void setLastFilterStringOpenNotOverdue(std::optional<std::string> text) {
        openNotOverdueInvoices_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredOpenNotOverdueInvoicesResults() const {
        return openNotOverdueInvoices_.lastFilteredResults();
    }
    void setLastFilteredOpenNotOverdueInvoicesResults(ListPtr results) {
        openNotOverdueInvoices_.setLastFilteredResults(std::move(results));
    }
    ListPtr overdueInvoices() const { return overdueInvoices_.list(); }
    void setOverdueInvoices(NodeList nodes);
    const std::optional<std::string>& lastFilterStringOverdue() const {
        return overdueInvoices_.lastFilterString();
    }
    void setLastFilterStringOverdue(std::optional<std::string> text) {
        overdueInvoices_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredOverdueInvoicesResults() const {
        return overdueInvoices_.lastFilteredResults();
    }
    void setLastFilteredOverdueInvoicesResults(ListPtr results) {
        overdueInvoices_.setLastFilteredResults(std::move(results));
    }
    ListPtr paidInvoices() const { return paidInvoices_.list(); }
    void setPaidInvoices(NodeList nodes);
    const std::optional<std::string>& lastFilterStringPaid() const {
        return paidInvoices_.lastFilterString();
    }
    void setLastFilterStringPaid(std::optional<std::string> text) {
        paidInvoices_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredPaidInvoicesResults() const { return paidInvoices_.lastFilteredResults(); }
    void setLastFilteredPaidInvoicesResults(ListPtr results) {
        paidInvoices_.setLastFilteredResults(std::move(results));
    }
    ListPtr allInvoices() const { return allInvoices_.list(); }
    void setAllInvoices(NodeList nodes);
    const std::optional<std::string>& lastFilterStringAll() const { return allInvoices_.lastFilterString(); }
    void setLastFilterStringAll(std::optional<std::string> text) {
        allInvoices_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredAllInvoicesResults() const { return allInvoices_.lastFilteredResults(); }
    void setLastFilteredAllInvoicesResults(ListPtr results) {
        allInvoices_.setLastFilteredResults(std::move(results));
    }

    static const base::Class& runtimeClass;

private:
    List openInvoices_;
    List openNotOverdueInvoices_;
    List overdueInvoices_;
    List paidInvoices_;
    List allInvoices_;
};
