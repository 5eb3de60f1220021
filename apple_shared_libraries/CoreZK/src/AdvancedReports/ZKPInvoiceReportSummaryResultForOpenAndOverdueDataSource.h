/*
 * Carries four figures from the calculation to whoever shows them. ZKPInvoicesReport fills them
 * with two queries, the second being the first narrowed to due dates before today, so the overdue
 * figures are part of the open ones and must not be added to them: 10 open with 3 overdue means 7
 * not yet due.
 */
#pragma once

#include <cstdint>
#include <string>

#include "AdvancedReports/ZKPInvoicesReportResultDataSource.h"
#include "base/Decimal.h"

// The count and balance of the open invoices (overdue ones included) and of the overdue ones; no
// sections and no rows.
class ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource : public ZKPInvoicesReportResultDataSource {
public:
    std::string className() const override { return "ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource"; }

    std::int64_t overdueCount() const { return overdueCount_; }
    void setOverdueCount(std::int64_t value) { overdueCount_ = value; }
    const base::Decimal& overdueBalance() const { return overdueBalance_; }
    void setOverdueBalance(base::Decimal value) { overdueBalance_ = std::move(value); }
    std::int64_t openIncludingOverdueCount() const { return openIncludingOverdueCount_; }
    void setOpenIncludingOverdueCount(std::int64_t value) { openIncludingOverdueCount_ = value; }
    const base::Decimal& openIncludingOverdueBalance() const { return openIncludingOverdueBalance_; }
    void setOpenIncludingOverdueBalance(base::Decimal value) { openIncludingOverdueBalance_ = std::move(value); }

private:
    // The counts stay 0 when a query does not return its two values.
    std::int64_t overdueCount_ = 0;
    base::Decimal overdueBalance_;
    std::int64_t openIncludingOverdueCount_ = 0;
    base::Decimal openIncludingOverdueBalance_;
};
