#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "reports/ZKPReport.h"

class ZKPInvoice;

// The invoices dated from a first day to before an end day, sorted into open (due after the end date),
// overdue (due at or before it, or without due date) and paid, with totals overall and per customer.
class ZKPInvoicesByDateReport : public ZKPReport {
public:
    using Invoices = std::vector<std::shared_ptr<ZKPInvoice>>;
    // Customer internal id -> amount.
    using Balances = std::unordered_map<std::string, base::Decimal>;

    using ZKPReport::ZKPReport;

    std::string className() const override { return "ZKPInvoicesByDateReport"; }
    static const base::Class& runtimeClass;

    // Both are held days (12:00 UTC). Resets the results, then queryDBForInvoices.
    void generateReportBetweenDates(base::Date startDate, base::Date endDate);
    void queryDBForInvoices(base::Date startDate, base::Date endDate);

    const Invoices& listOfAllInvoices() const { return listOfAllInvoices_; }
    const Invoices& listOfOpenInvoices() const { return listOfOpenInvoices_; }
    const Invoices& listOfOverdueInvoices() const { return listOfOverdueInvoices_; }
    const Invoices& listOfPaidInvoices() const { return listOfPaidInvoices_; }
    const base::Decimal& totalBalanceForAllInvoices() const { return totalBalanceForAllInvoices_; }
    const base::Decimal& totalBalanceForOpenInvoices() const { return totalBalanceForOpenInvoices_; }
    const base::Decimal& totalBalanceForOverdueInvoices() const { return totalBalanceForOverdueInvoices_; }
    const base::Decimal& totalBalanceForPaidInvoices() const { return totalBalanceForPaidInvoices_; }
    const Balances& customerBalanceDictForAllInvoices() const { return customerBalanceDictForAllInvoices_; }
    const Balances& customerBalanceDictForOpenInvoices() const { return customerBalanceDictForOpenInvoices_; }
    const Balances& customerBalanceDictForOverdueInvoices() const {
        return customerBalanceDictForOverdueInvoices_;
    }
    const Balances& customerBalanceDictForPaidInvoices() const { return customerBalanceDictForPaidInvoices_; }

private:
    Invoices listOfAllInvoices_, listOfOpenInvoices_, listOfOverdueInvoices_, listOfPaidInvoices_;
    base::Decimal totalBalanceForAllInvoices_, totalBalanceForOpenInvoices_, totalBalanceForOverdueInvoices_,
        totalBalanceForPaidInvoices_;
    Balances customerBalanceDictForAllInvoices_, customerBalanceDictForOpenInvoices_,
        customerBalanceDictForOverdueInvoices_, customerBalanceDictForPaidInvoices_;
};
