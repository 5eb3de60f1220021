/*
 * Moves the six summary figures into a list result, either from another result or from the list's
 * data source. Both ways copy values, so later changes to the source do not show here.
 */
#include "AdvancedReports/ZKPCustomersReportListResult.h"

#include "AdvancedReports/ZKPCustomersReportDataSource.h"

void ZKPCustomersReportListResult::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPAdvancedReportResultGroupedArray::shallowImmutableCopyValueFrom(other);
    const auto* list = dynamic_cast<const ZKPCustomersReportListResult*>(&other);
    // A result of another class has no such figures: the grouped array part is copied by then, and
    // the six keep their values.
    if (!list) return;
    totalSales_ = list->totalSales_;
    totalSalesCount_ = list->totalSalesCount_;
    openBalance_ = list->openBalance_;
    openBalanceCount_ = list->openBalanceCount_;
    overdueBalance_ = list->overdueBalance_;
    overdueBalanceCount_ = list->overdueBalanceCount_;
}

void ZKPCustomersReportListResult::copyFiguresFrom(const ZKPCustomersReportDataSource& dataSource) {
    totalSales_ = dataSource.totalSales();
    totalSalesCount_ = dataSource.totalSalesCount();
    openBalance_ = dataSource.openBalance();
    openBalanceCount_ = dataSource.openBalanceCount();
    overdueBalance_ = dataSource.overdueBalance();
    overdueBalanceCount_ = dataSource.overdueBalanceCount();
}
