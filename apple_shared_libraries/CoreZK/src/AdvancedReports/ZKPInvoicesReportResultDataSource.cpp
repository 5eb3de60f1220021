/*
 * Builds the section list on the first request and returns that same vector afterwards, so the
 * counts must be final before then.
 */
#include "AdvancedReports/ZKPInvoicesReportResultDataSource.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPInvoicesReportResultDataSource, ZKPSalesTransactionReportDataSource>(
        "ZKPInvoicesReportResultDataSource");
}

const std::vector<std::uint64_t>& ZKPInvoicesReportResultDataSource::sectionTypes() {
    std::call_once(sectionTypesOnce_, [this] { sectionTypes_ = makeSectionTypes(); });
    return sectionTypes_;
}
