/*
 * Carries the four open and overdue totals from the calculation's data source into a result value,
 * and from one result to another when it is copied. Both paths run the base class step first, then
 * test the runtime type of the source.
 */
#include "AdvancedReports/ZKPInvoicesReportCountAndBalanceResult.h"

#include "AdvancedReports/ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPInvoicesReportCountAndBalanceResult, ZKPInvoicesReportResult>(
    "ZKPInvoicesReportCountAndBalanceResult");
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPInvoicesReportCountAndBalanceResult::newInstance() const {
    return std::make_shared<ZKPInvoicesReportCountAndBalanceResult>();
}

void ZKPInvoicesReportCountAndBalanceResult::populateResultValueFrom(
    const std::shared_ptr<TAVRSparseGroupedArrayDataSource>& dataSource) {
    ZKPInvoicesReportResult::populateResultValueFrom(dataSource);
    auto totals = std::dynamic_pointer_cast<ZKPInvoiceReportSummaryResultForOpenAndOverdueDataSource>(dataSource);
    // Any other data source still fills the grouped array; the four totals then keep their earlier
    // values.
    if (!totals) return;
    overdueBalance_ = totals->overdueBalance();
    // Open already contains overdue: with 5 open invoices of which 2 are overdue, openCount_ is 5
    // and overdueCount_ is 2, so adding them would count 2 twice.
    openBalance_ = totals->openIncludingOverdueBalance();
    overdueCount_ = totals->overdueCount();
    openCount_ = totals->openIncludingOverdueCount();
}

void ZKPInvoicesReportCountAndBalanceResult::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPInvoicesReportResult::shallowImmutableCopyValueFrom(other);
    const auto* totals = dynamic_cast<const ZKPInvoicesReportCountAndBalanceResult*>(&other);
    if (!totals) return;
    overdueBalance_ = totals->overdueBalance_;
    openBalance_ = totals->openBalance_;
    overdueCount_ = totals->overdueCount_;
    openCount_ = totals->openCount_;
}
