#pragma once

#include <memory>
#include <vector>

#include "model/accounting/dtx/ZKPDTXTransaction.h"

// Downloaded transactions of one description and direction shown together in the for-review list: a
// transaction standing for its members. The review model supplies the implementation.
class ZKPDTXTransactionGroup : public ZKPDTXTransaction {
public:
    using TransactionList = std::vector<std::shared_ptr<ZKPDTXTransaction>>;

    // The member transactions, in order.
    virtual const TransactionList& transactions() const = 0;
};
