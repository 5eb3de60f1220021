#include "AdvancedReports/ZKPInvoicesReportResultDataSource.h"

#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPInvoicesReportResultDataSource, ZKPSalesTransactionReportDataSource>(
        "ZKPInvoicesReportResultDataSource");
}

const std::vector<std::uint64_t>& ZKPInvoicesReportResultDataSource::sectionTypes() {
    std::call_once(sectionTypesOnce_, [this] { sectionTypes_ = makeSectionTypes(); });
    return sectionTypes_;
}

std::string ZKPInvoicesReportResultDataSource::tableNameForBaseName(std::string_view baseName) const {
    auto owner = self_.lock();
    if (!owner || baseName.empty()) return {};
    return ZKPDBManager::sharedInstance()->uniqueTableNameForObject(owner, baseName);
}
