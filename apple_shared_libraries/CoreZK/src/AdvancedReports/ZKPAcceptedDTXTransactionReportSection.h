/*
 * Carries what the accepted transactions list shows for one section. It is a plain holder: the
 * data source creates it, fills in all four values and hands it out.
 */
#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportSection.h"
#include "base/Decimal.h"

class ZKPDTXTransaction;

// One accepted bank-feed transaction as a section: its description, its open balance and the status
// "accept".
class ZKPAcceptedDTXTransactionReportSection : public ZKPAdvancedReportSection {
public:
    std::string className() const override { return "ZKPAcceptedDTXTransactionReportSection"; }

    const std::shared_ptr<ZKPDTXTransaction>& acceptedTransaction() const { return acceptedTransaction_; }
    // Description, amount and status are stored on their own and not derived from the transaction,
    // so replacing the transaction leaves them as they were.
    void setAcceptedTransaction(std::shared_ptr<ZKPDTXTransaction> v) { acceptedTransaction_ = std::move(v); }
    const std::string& desc() const { return desc_; }
    void setDesc(std::string v) { desc_ = std::move(v); }
    const base::Decimal& amount() const { return amount_; }
    void setAmount(base::Decimal v) { amount_ = std::move(v); }
    const std::string& matchStatus() const { return matchStatus_; }
    void setMatchStatus(std::string v) { matchStatus_ = std::move(v); }

private:
    std::shared_ptr<ZKPDTXTransaction> acceptedTransaction_;
    std::string desc_;
    base::Decimal amount_;
    std::string matchStatus_;
};
