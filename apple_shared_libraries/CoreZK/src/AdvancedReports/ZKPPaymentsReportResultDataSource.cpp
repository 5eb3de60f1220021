/*
 * Registers the payments data source under its runtime name, with
 * ZKPSalesTransactionReportDataSource as the parent class.
 */
#include "AdvancedReports/ZKPPaymentsReportResultDataSource.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPPaymentsReportResultDataSource, ZKPSalesTransactionReportDataSource>::lazy(
        "ZKPPaymentsReportResultDataSource", [](auto&) {});
}  // namespace
