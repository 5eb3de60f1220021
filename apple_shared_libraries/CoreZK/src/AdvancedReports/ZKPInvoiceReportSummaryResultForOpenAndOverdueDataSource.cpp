/*
 * Registers the open and overdue totals class under the invoice result data source, with no
 * properties of its own.
 */
#include "AdvancedReports/ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource, ZKPInvoicesReportResultDataSource>(
        "ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource");
}
