/*
 * Reads a group's total, stated count and transactions from one dictionary.
 */
#include "zkw/activityFeed/v2/ActivityFeedV2OverdueTxnGroupDTO.h"

#include "zkw/activityFeed/v2/ActivityFeedV2OverdueTransactionDTO.h"

ActivityFeedV2OverdueTxnGroupDTO::ActivityFeedV2OverdueTxnGroupDTO(const base::Dictionary& properties)
    : total_(properties.contains("total") ? properties.get("total").decimalValue() : base::Decimal()),
      numTransactions_(properties.get("numTransactions")) {
    if (const auto* items = properties.get("items").asArray()) items_ = initializeOverdueTransactions(*items);
}

ActivityFeedV2OverdueTxnGroupDTO::Transactions
ActivityFeedV2OverdueTxnGroupDTO::initializeOverdueTransactions(const base::Array& items) {
    Transactions transactions;
    for (const auto& item : items) {
        if (const auto* properties = item.asDictionary())
            transactions.push_back(std::make_shared<ActivityFeedV2OverdueTransactionDTO>(*properties));
    }
    return transactions;
}
