/*
 * Sorts the invoices of a date range into open, overdue and paid, and keeps a list, a total and
 * per-customer sums for each group as well as for all of them together. One query supplies the
 * rows, and each row is turned into an invoice and added to the "all" group and to at most one
 * other. The results are members that the query step only adds to, so they have to be reset before
 * it runs, as generateReportBetweenDates does.
 */
#include "reports/ZKPInvoicesByDateReport.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPInvoice.h"
#include "reports/ZKPReportTransactionRow.h"

const base::Class& ZKPInvoicesByDateReport::runtimeClass =
    base::ClassBuilder<ZKPInvoicesByDateReport, ZKPReport>::lazy("ZKPInvoicesByDateReport", [](auto&) {});

namespace {

// Adds to the customer's running sum. try_emplace starts a new customer at zero and leaves an
// existing entry as it is, so 30 followed by 20 gives 50.
void add(ZKPInvoicesByDateReport::Balances& map, const std::string& id, const base::Decimal& amount) {
    auto [entry, inserted] = map.try_emplace(id, base::Decimal());
    entry->second = entry->second + amount;
}

}  // namespace

void ZKPInvoicesByDateReport::generateReportBetweenDates(base::Date startDate, base::Date endDate) {
    listOfAllInvoices_ = {};
    listOfOpenInvoices_ = {};
    listOfOverdueInvoices_ = {};
    listOfPaidInvoices_ = {};
    customerBalanceDictForAllInvoices_ = {};
    customerBalanceDictForOpenInvoices_ = {};
    customerBalanceDictForOverdueInvoices_ = {};
    customerBalanceDictForPaidInvoices_ = {};
    totalBalanceForAllInvoices_ = totalBalanceForOpenInvoices_ = totalBalanceForOverdueInvoices_ =
        totalBalanceForPaidInvoices_ = base::Decimal();
    queryDBForInvoices(startDate, endDate);
}

// A start of 1 June with an end of 1 July covers the whole of June. Called directly a second time,
// this adds to the earlier results.
void ZKPInvoicesByDateReport::queryDBForInvoices(base::Date startDate, base::Date endDate) {
    // Held days: from the first day up to, not including, the end day.
    auto rs = query(
        base::format("%@ WHERE t.txnDate >= %@ AND t.txnDate < %@ AND %@ ORDER BY t.txnDate ASC",
                     ZKPReportTransactionRow::select(ZKPReportTransactionRow::Kind::Invoice, usesV3Tables()),
                     secondsText(sameDayNoonUTCWithUTC(startDate)),
                     secondsText(sameDayNoonUTCWithUTC(endDate)), notDeleted("t")));
    // A failed query leaves the results as they were, which is empty after the reset.
    if (!rs) return;
    const auto defaults = ZKPInvoice::CompanyDefaults::current();
    const base::Decimal zero;
    while (rs->next()) {
        auto invoice = ZKPReportTransactionRow::invoiceFromRow(*rs, defaults);
        // The customer's internal id column (the customer object holds one id, the external one).
        const std::string cust = rs->stringForColumnIndex(11).value_or(std::string());
        const base::Decimal total = invoice->totalAmount();
        // A missing balance reads as zero.
        const base::Decimal balance = invoice->balance().value_or(zero);

        listOfAllInvoices_.push_back(invoice);
        totalBalanceForAllInvoices_ = totalBalanceForAllInvoices_ + total;
        add(customerBalanceDictForAllInvoices_, cust, total);
        // Open and overdue sums count what is still owed: a total of 100 with a balance of 40 adds
        // 100 to "all" and 40 here. A negative balance matches neither branch, so that invoice
        // stands under "all" only.
        if (balance > zero) {
            const auto& due = invoice->dueDate();
            // The comparison is with the end of the range, not with today. An invoice due exactly
            // at endDate gives 0 and is overdue.
            if (due && due->timeIntervalSince1970() - endDate.timeIntervalSince1970() > 0) {
                listOfOpenInvoices_.push_back(invoice);
                totalBalanceForOpenInvoices_ = totalBalanceForOpenInvoices_ + balance;
                add(customerBalanceDictForOpenInvoices_, cust, balance);
            } else {
                listOfOverdueInvoices_.push_back(invoice);
                totalBalanceForOverdueInvoices_ = totalBalanceForOverdueInvoices_ + balance;
                add(customerBalanceDictForOverdueInvoices_, cust, balance);
            }
        } else if (balance == zero) {
            listOfPaidInvoices_.push_back(invoice);
            // The balance is zero here, so the paid sums use the invoice total.
            totalBalanceForPaidInvoices_ = totalBalanceForPaidInvoices_ + total;
            add(customerBalanceDictForPaidInvoices_, cust, total);
        }
    }
}
