#include "reports/ZKPActionableInvoicesReport.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPInvoice.h"
#include "reports/ZKPReportTransactionRow.h"

const base::Class& ZKPActionableInvoicesReport::runtimeClass =
    base::ClassBuilder<ZKPActionableInvoicesReport, ZKPReport>::lazy("ZKPActionableInvoicesReport",
                                                                     [](auto&) {});

void ZKPActionableInvoicesReport::generateBeforeDueDate(base::Date day) {
    listOfActionableInvoices_ = {};
    // A held day is its own bound (its UTC day at noon: the same value for a day given as one).
    const std::string bound = secondsText(sameDayNoonUTCWithUTC(day));
    auto rs = query(
        base::format("%@ WHERE t.dueDate < %@ AND t.balance > 0 AND %@ ORDER BY t.dueDate ASC",
                     ZKPReportTransactionRow::select(ZKPReportTransactionRow::Kind::Invoice, usesV3Tables()),
                     bound, notDeleted("t")));
    if (!rs) return;
    const auto defaults = ZKPInvoice::CompanyDefaults::current();
    while (rs->next())
        listOfActionableInvoices_.push_back(ZKPReportTransactionRow::invoiceFromRow(*rs, defaults));
}
