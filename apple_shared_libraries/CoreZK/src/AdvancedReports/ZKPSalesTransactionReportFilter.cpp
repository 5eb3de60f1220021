/*
 * Keeps a condition text under its own mutex beside the base filter's state, and carries that text
 * along when the filter is copied.
 */
#include "AdvancedReports/ZKPSalesTransactionReportFilter.h"

#include <mutex>

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPSalesTransactionReportFilter, ZKPMutableAdvancedReportFilter>(
    "ZKPSalesTransactionReportFilter");
}

std::string ZKPSalesTransactionReportFilter::filterSQL() const {
    std::lock_guard lock(filterSQLMutex_);
    return filterSQL_;
}

void ZKPSalesTransactionReportFilter::setFilterSQL(std::string sql) {
    std::lock_guard lock(filterSQLMutex_);
    filterSQL_ = std::move(sql);
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPSalesTransactionReportFilter::newInstance() const {
    return std::make_shared<ZKPSalesTransactionReportFilter>();
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPSalesTransactionReportFilter::internalCopyWithZone(
    std::shared_ptr<ZKPAdvancedReportFilter> instance) const {
    auto copy = ZKPMutableAdvancedReportFilter::internalCopyWithZone(std::move(instance));
    // filterSQL() has released this filter's lock before setFilterSQL takes the copy's, so the two
    // locks are not held together and cannot deadlock.
    if (auto filter = std::dynamic_pointer_cast<ZKPSalesTransactionReportFilter>(copy)) filter->setFilterSQL(filterSQL());
    return copy;
}
