/*
 * Registers the sales receipts data source under its class name and base, with no properties of
 * its own.
 */
#include "AdvancedReports/ZKPSalesReceiptsReportResultDataSource.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPSalesReceiptsReportResultDataSource, ZKPSalesTransactionReportDataSource>::lazy(
        "ZKPSalesReceiptsReportResultDataSource", [](auto&) {});
}  // namespace
