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

    std::int64_t overdueCount = 0;
    base::Decimal overdueBalance;
    std::int64_t openIncludingOverdueCount = 0;
    base::Decimal openIncludingOverdueBalance;
};
