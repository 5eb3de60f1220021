#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Decimal.h"
#include "base/Object.h"
#include "base/Value.h"

class ActivityFeedV2OverdueTransactionDTO;

// A group of overdue transactions inside a v2 record's content; the total is the exact decimal of the
// JSON text.
class ActivityFeedV2OverdueTxnGroupDTO : public base::Object {
public:
    using Transactions = std::vector<std::shared_ptr<ActivityFeedV2OverdueTransactionDTO>>;

    ActivityFeedV2OverdueTxnGroupDTO() = default;
    explicit ActivityFeedV2OverdueTxnGroupDTO(const base::Dictionary& properties);
    std::string className() const override { return "ActivityFeedV2OverdueTxnGroupDTO"; }

    const base::Decimal& total() const { return total_; }
    const base::Value& numTransactions() const { return numTransactions_; }
    const Transactions& items() const { return items_; }

    // One record per object of the array, in order; elements of another kind are skipped.
    static Transactions initializeOverdueTransactions(const base::Array& items);

private:
    base::Decimal total_;
    base::Value numTransactions_;
    Transactions items_;
};
