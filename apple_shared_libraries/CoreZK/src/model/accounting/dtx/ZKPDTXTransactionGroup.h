#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/accounting/dtx/ZKPDTXTransaction.h"

// Downloaded transactions of one account, description and direction shown as one row of the for-review
// list: a transaction that answers from its members. Its key is "+" or "-" (the first member's open balance
// below zero) followed by the first member's description, so two groups of one key are equal. Every member
// points back to the group (weakly). The member list is replaced, never changed in place.
class ZKPDTXTransactionGroup : public ZKPDTXTransaction {
public:
    // An empty, collapsed group.
    ZKPDTXTransactionGroup() = default;
    // A group of the members, each pointing to it.
    static std::shared_ptr<ZKPDTXTransactionGroup> initWithTransactions(TransactionList transactions);

    // The members, in the order in which they joined.
    const TransactionList& transactions() const { return transactions_; }
    bool isExpanded() const { return isExpanded_; }
    void setIsExpanded(bool v) { isExpanded_ = v; }
    bool hasTransfer() const { return hasTransfer_; }
    void setHasTransfer(bool v) { hasTransfer_ = v; }

    // The member at the index; none past the end.
    std::shared_ptr<ZKPDTXTransaction> transactionAtIndex(std::uint64_t index) const;

    // Sums of the members' values, from zero.
    base::Decimal amount() const override;
    base::Decimal openBalance() const override;
    // Of the first member; "" and none for an empty group.
    std::string txnDescription() const override;
    OptionalString zkwAccountId() const override;
    std::string uniqueIdentifier() const override;
    bool isGroup() const override { return true; }
    std::uint64_t numTransactionsInGroup() const override { return transactions_.size(); }
    std::optional<base::Date> earliestDate() const override;
    std::optional<base::Date> latestDate() const override;
    bool hasError() const override;
    // Every member validated (also after one failed); YES when all are valid.
    bool validateAndSetError() override;
    std::uint64_t numTransfersTransactions() const;
    // Every member's category comes from a rule, and every unrecognized member has a category.
    bool allTransactionsHaveRules() const;
    // Appends the transaction (none changes nothing) and answers this group.
    std::shared_ptr<ZKPDTXTransactionGroup> groupByAddingTransaction(std::shared_ptr<ZKPDTXTransaction> other) override;
    // Removes the equal members; the removed one keeps its group link.
    void removeTransaction(const std::shared_ptr<ZKPDTXTransaction>& transaction);

    // A new group of copies of the members, pointing to it, with the same expanded flag.
    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPDTXTransactionGroup> self();

    TransactionList transactions_;
    bool isExpanded_ = false;
    bool hasTransfer_ = false;
};
