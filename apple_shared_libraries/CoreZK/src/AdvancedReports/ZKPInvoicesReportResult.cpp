/*
 * Registers the list result with its grouped-array base and makes default-constructed instances;
 * the derived results override newInstance with their own type.
 */
#include "AdvancedReports/ZKPInvoicesReportResult.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPInvoicesReportResult, ZKPAdvancedReportResultGroupedArray>("ZKPInvoicesReportResult");
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPInvoicesReportResult::newInstance() const {
    return std::make_shared<ZKPInvoicesReportResult>();
}
