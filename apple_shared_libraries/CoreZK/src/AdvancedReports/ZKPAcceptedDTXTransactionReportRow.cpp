/*
 * Compares, hashes and prints a report row by its accepted transaction alone; the matched ledger
 * transaction takes no part in any of the three.
 */
#include "AdvancedReports/ZKPAcceptedDTXTransactionReportRow.h"

#include "base/Format.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXTransaction.h"

bool ZKPAcceptedDTXTransactionReportRow::isEqual(const base::Object& other) const {
    if (&other == this) return true;
    const auto* row = dynamic_cast<const ZKPAcceptedDTXTransactionReportRow*>(&other);
    if (!row) return false;
    // Two rows without a transaction are equal here. With only one missing, the next line gives
    // false before it dereferences either pointer.
    if (dtxTransaction_ == row->dtxTransaction_) return true;
    return dtxTransaction_ && row->dtxTransaction_ && dtxTransaction_->isEqual(*row->dtxTransaction_);
}

std::size_t ZKPAcceptedDTXTransactionReportRow::hash() const {
    return dtxTransaction_ ? dtxTransaction_->hash() : 0;
}

std::string ZKPAcceptedDTXTransactionReportRow::description() const {
    return base::format("<%@: dtxTransaction=%@>", className(),
                        dtxTransaction_ ? dtxTransaction_->description() : std::string("(null)"));
}
