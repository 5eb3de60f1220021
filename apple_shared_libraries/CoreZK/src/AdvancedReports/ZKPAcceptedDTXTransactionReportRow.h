#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "base/Object.h"

class ZKPDTXLinkedTransactionRef;
class ZKPDTXTransaction;

// One row of the accepted bank-feed transactions report: an accepted transaction and one ledger
// transaction it was matched to.
class ZKPAcceptedDTXTransactionReportRow : public base::Object {
public:
    std::string className() const override { return "ZKPAcceptedDTXTransactionReportRow"; }

    const std::shared_ptr<ZKPDTXTransaction>& dtxTransaction() const { return dtxTransaction_; }
    void setDtxTransaction(std::shared_ptr<ZKPDTXTransaction> v) { dtxTransaction_ = std::move(v); }
    const std::shared_ptr<ZKPDTXLinkedTransactionRef>& matchedTransaction() const {
        return matchedTransaction_;
    }
    void setMatchedTransaction(std::shared_ptr<ZKPDTXLinkedTransactionRef> v) {
        matchedTransaction_ = std::move(v);
    }

    // The same object, or a row of this class (or a subclass) with an equal accepted transaction.
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    std::shared_ptr<ZKPDTXTransaction> dtxTransaction_;
    std::shared_ptr<ZKPDTXLinkedTransactionRef> matchedTransaction_;
};
