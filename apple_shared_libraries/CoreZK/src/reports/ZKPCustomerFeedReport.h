#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Value.h"
#include "model/feed/ZKPFeedSearchList.h"
#include "reports/ZKPReport.h"

namespace base {
class Operation;
}
class ZKPCustomer;
class ZKPEstimatesFeed;
class ZKPExpensesFeed;
class ZKPFeedNode;
class ZKPInvoicesFeed;
class ZKPNeedsAttentionFeed;
class ZKPNoteFeedNode;
class ZKPNotesFeed;
class ZKPPaymentsFeed;
class ZKPSalesReceiptsFeed;
class ZKPTransaction;
class ZKPTxnFeedNode;

// The activity feed of one customer (optionally with all of its jobs) or of the whole company: the
// customer's invoices, estimates, sales receipts, received payments and purchases from one union query over
// the V3 cache tables, merged with its notes, newest change first, and the same transaction nodes filed
// into the sub-feeds by kind. Its own generate does nothing, so a cache reload only reaches the delegate;
// the owner runs generateForCustomer. The generation checks its operation between steps and for every row:
// a cancelled run leaves the merged feed and the search cache as they were (the sub-feeds keep what was
// filed before the stop).
class ZKPCustomerFeedReport : public ZKPReport {
public:
    using FeedList = ZKPFeedSearchList<ZKPFeedNode>;
    using NodeList = FeedList::NodeList;
    using ListPtr = FeedList::ListPtr;
    using NoteNodeList = std::vector<std::shared_ptr<ZKPNoteFeedNode>>;
    // "<linked entity type>:<linked entity id>" -> number of notes.
    using NoteCounts = std::map<std::string, std::int64_t>;
    // Purchase id -> receipt attachment id.
    using ReceiptMap = std::unordered_map<std::string, std::string>;
    using OperationPtr = std::shared_ptr<const base::Operation>;

    // Observes the data-reload notification; creates the seven empty sub-feeds.
    ZKPCustomerFeedReport();
    ~ZKPCustomerFeedReport() override;

    std::string className() const override { return "ZKPCustomerFeedReport"; }
    static const base::Class& runtimeClass;

    void generate() override {}
    void generateForCustomer(const std::shared_ptr<ZKPCustomer>& customer, bool withJobs = false);
    void generateForCustomer(const std::shared_ptr<ZKPCustomer>& customer, bool withJobs, bool includeNotes,
                             bool includeNoteCounts, bool includeReceipts,
                             const OperationPtr& operation = nullptr);

    // The merged feed narrowed by the text, with the cached incremental search.
    ListPtr feedFilteredBy(std::string_view filter);
    // The merged feed becomes a new list: the node, then the previous feed. The search cache and the
    // sub-feeds are left alone.
    void insertIntoOverallFeedForCustomerFeedNode(const std::shared_ptr<ZKPFeedNode>& node);
    // The merged feed becomes a new list without the node (every occurrence).
    void removeFeedNode(const std::shared_ptr<ZKPFeedNode>& node);

    // The transaction nodes, sorted and filed; none when cancelled.
    std::optional<NodeList> fetchTxnFeedForCustomer(const std::shared_ptr<ZKPCustomer>& customer,
                                                    bool withJobs, bool includeNoteCounts,
                                                    bool includeReceipts,
                                                    const OperationPtr& operation = nullptr);
    // The note nodes, newest first, filed into the notes sub-feed; none when cancelled.
    std::optional<NoteNodeList> fetchNotesFeedForCustomer(const std::shared_ptr<ZKPCustomer>& customer,
                                                          bool withJobs,
                                                          const OperationPtr& operation = nullptr);
    // A note node per feed attachment of the transaction, newest first; no sub-feed is touched.
    static NoteNodeList fetchNotesFeedForTransaction(const std::shared_ptr<ZKPTransaction>& transaction);
    // Replaces feedToNoteCountsDictionary with the counts of every transaction of the company.
    void fetchNoteCountsForTransactions();
    // The newest JPEG or PNG attachment of every purchase.
    static ReceiptMap fetchReceiptsForExpenses();

    // The statement of the transaction query with its values: with ids, the customer condition (equality
    // for one id, membership for more) six times, each with its own copy of the values; without ids, the
    // company-wide union of the 100 most recently updated rows of each kind.
    struct Statement {
        std::string sql;
        std::vector<base::Value> args;
    };
    static Statement transactionQuery(const std::optional<std::vector<std::string>>& customerIds);
    // The external ids of the customer, with its jobs at every depth when asked (customer first).
    static std::vector<std::string> customerIds(const std::shared_ptr<ZKPCustomer>& customer, bool withJobs);

    // None before the first completed generation.
    ListPtr overallFeedForCustomer() const { return hasFeed_ ? feed_.list() : nullptr; }
    void setOverallFeedForCustomer(std::optional<NodeList> nodes);
    const std::shared_ptr<NoteCounts>& feedToNoteCountsDictionary() const { return noteCounts_; }
    void setFeedToNoteCountsDictionary(std::shared_ptr<NoteCounts> v) { noteCounts_ = std::move(v); }
    const std::shared_ptr<ZKPEstimatesFeed>& estimatesFeedForCustomer() const { return estimates_; }
    void setEstimatesFeedForCustomer(std::shared_ptr<ZKPEstimatesFeed> v) { estimates_ = std::move(v); }
    const std::shared_ptr<ZKPExpensesFeed>& expensesFeedForCustomer() const { return expenses_; }
    void setExpensesFeedForCustomer(std::shared_ptr<ZKPExpensesFeed> v) { expenses_ = std::move(v); }
    const std::shared_ptr<ZKPInvoicesFeed>& invoicesFeedForCustomer() const { return invoices_; }
    void setInvoicesFeedForCustomer(std::shared_ptr<ZKPInvoicesFeed> v) { invoices_ = std::move(v); }
    const std::shared_ptr<ZKPNeedsAttentionFeed>& needsAttentionFeedForCustomer() const { return attention_; }
    void setNeedsAttentionFeedForCustomer(std::shared_ptr<ZKPNeedsAttentionFeed> v) {
        attention_ = std::move(v);
    }
    const std::shared_ptr<ZKPNotesFeed>& notesFeedForCustomer() const { return notes_; }
    void setNotesFeedForCustomer(std::shared_ptr<ZKPNotesFeed> v) { notes_ = std::move(v); }
    const std::shared_ptr<ZKPPaymentsFeed>& paymentsFeedForCustomer() const { return payments_; }
    void setPaymentsFeedForCustomer(std::shared_ptr<ZKPPaymentsFeed> v) { payments_ = std::move(v); }
    const std::shared_ptr<ZKPSalesReceiptsFeed>& salesReceiptsFeedForCustomer() const {
        return salesReceipts_;
    }
    void setSalesReceiptsFeedForCustomer(std::shared_ptr<ZKPSalesReceiptsFeed> v) {
        salesReceipts_ = std::move(v);
    }
    const ListPtr& lastFilteredResults() const { return feed_.lastFilteredResults(); }
    void setLastFilteredResults(ListPtr v) { feed_.setLastFilteredResults(std::move(v)); }
    const std::optional<std::string>& lastFilterString() const { return feed_.lastFilterString(); }
    void setLastFilterString(std::optional<std::string> v) { feed_.setLastFilterString(std::move(v)); }

    // Both inputs newest change first; ties go to the transaction node. Checks the operation before every
    // element; none when cancelled.
    static std::optional<NodeList> mergeFeeds(const NodeList& transactions, const NoteNodeList& notes,
                                              const OperationPtr& operation = nullptr);

private:
    bool hasFeed_ = false;
    FeedList feed_;
    std::shared_ptr<NoteCounts> noteCounts_;
    std::shared_ptr<ZKPEstimatesFeed> estimates_;
    std::shared_ptr<ZKPExpensesFeed> expenses_;
    std::shared_ptr<ZKPInvoicesFeed> invoices_;
    std::shared_ptr<ZKPNeedsAttentionFeed> attention_;
    std::shared_ptr<ZKPNotesFeed> notes_;
    std::shared_ptr<ZKPPaymentsFeed> payments_;
    std::shared_ptr<ZKPSalesReceiptsFeed> salesReceipts_;
};
