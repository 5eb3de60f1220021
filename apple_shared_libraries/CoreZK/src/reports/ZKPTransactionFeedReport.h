#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reports/ZKPTransactionReport.h"

class ZKPFeedNode;
class ZKPNoteFeedNode;
class ZKPTransaction;
class ZKPTxnFeedNode;

// The history of one transaction, newest first: a node per stored row of it (its latest state) carrying a
// light entity filled from the row alone, a node for its creation when it changed afterwards, a node for the
// e-mail delivery of a sent sales form, and its notes. One query by the transaction's class (matched
// exactly; another class has no feed) honouring the date filter; a reload regenerates it.
class ZKPTransactionFeedReport : public ZKPTransactionReport {
public:
    using NodeList = std::vector<std::shared_ptr<ZKPFeedNode>>;
    using TxnNodeList = std::vector<std::shared_ptr<ZKPTxnFeedNode>>;
    using NoteNodeList = std::vector<std::shared_ptr<ZKPNoteFeedNode>>;

    // Keeps the transaction; observes the data-reload notification with `autoGenerate`. Generates nothing.
    explicit ZKPTransactionFeedReport(std::shared_ptr<ZKPTransaction> transaction, bool autoGenerate = true);

    std::string className() const override { return "ZKPTransactionFeedReport"; }
    static const base::Class& runtimeClass;

    // feedForTransaction: the transaction nodes and the notes merged, ties to the note.
    void generate() override;
    // The transaction nodes; none for a class without a query.
    std::optional<TxnNodeList> fetchTxnFeedForTransaction(
        const std::shared_ptr<ZKPTransaction>& transaction) const;
    static NoteNodeList fetchNotesFeedForTransaction(const std::shared_ptr<ZKPTransaction>& transaction);

    // The query of each class, its one placeholder the transaction's external id. With the data-services
    // flag off the invoice, estimate, payment and sales-receipt queries read the older tables (matched on
    // externalId) and purchases have none.
    std::optional<std::string> sqlForTransaction(const ZKPTransaction& transaction) const;
    std::string sqlForInvoiceTransaction(const ZKPTransaction& transaction) const;
    std::string sqlForEstimateTransaction(const ZKPTransaction& transaction) const;
    std::string sqlForReceivePaymentTransaction(const ZKPTransaction& transaction) const;
    std::string sqlForSalesReceiptTransaction(const ZKPTransaction& transaction) const;
    std::string sqlForBillTransaction(const ZKPTransaction& transaction) const;
    std::optional<std::string> sqlForPurchaseTransaction(const ZKPTransaction& transaction) const;
    std::string sqlForBillPaymentTransaction(const ZKPTransaction& transaction) const;
    std::string sqlForDepositTransaction(const ZKPTransaction& transaction) const;
    std::string sqlForTransferTransaction(const ZKPTransaction& transaction) const;
    std::string sqlForJournalEntryTransaction(const ZKPTransaction& transaction) const;

    const std::shared_ptr<ZKPTransaction>& transaction() const { return transaction_; }
    void setTransaction(std::shared_ptr<ZKPTransaction> v) { transaction_ = std::move(v); }
    // None before the first generation.
    const std::optional<NodeList>& feedForTransaction() const { return feedForTransaction_; }
    void setFeedForTransaction(std::optional<NodeList> v) { feedForTransaction_ = std::move(v); }

private:
    // "SELECT <label> AS txnType, <number> AS txnNumber, <ids>, createTime, lastUpdateTime, <columns> FROM
    // <table> WHERE <key> = ?[ AND not deleted][ AND D] ORDER BY lastUpdateTime DESC".
    std::string select(std::string_view label, std::string_view number, bool olderTable,
                       std::string_view columns, std::string_view table, bool filterDeleted) const;

    std::shared_ptr<ZKPTransaction> transaction_;
    std::optional<NodeList> feedForTransaction_;
};
