#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

class ZKPDTXTransaction;

// The accepted bank-feed transactions of one account: the sectioned list (one section per accepted
// transaction, one row per ledger transaction it was matched to) and the accepted transactions themselves.
class ZKPAcceptedDTXTransactionsResult : public ZKPAdvancedReportResultGroupedArray {
public:
    using TransactionList = std::vector<std::shared_ptr<ZKPDTXTransaction>>;

    std::string className() const override { return "ZKPAcceptedDTXTransactionsResult"; }

    // None without a review state.
    const std::optional<TransactionList>& acceptedTransactions() const { return acceptedTransactions_; }
    void setAcceptedTransactions(std::optional<TransactionList> list) {
        acceptedTransactions_ = std::move(list);
    }

    // The grouped array and the accepted transactions, both shared.
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;

private:
    std::optional<TransactionList> acceptedTransactions_;
};
