#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"

// Base of the sales-transaction families' filters: the base filter and an extra condition text, which the
// families do not read (they build their conditions from the dates and the search term).
class ZKPSalesTransactionReportFilter : public ZKPMutableAdvancedReportFilter {
public:
    ZKPSalesTransactionReportFilter() = default;
    std::string className() const override { return "ZKPSalesTransactionReportFilter"; }

    std::string filterSQL() const;
    void setFilterSQL(std::string sql);

protected:
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override;
    // The base copy and the condition text.
    std::shared_ptr<ZKPAdvancedReportFilter> internalCopyWithZone(
        std::shared_ptr<ZKPAdvancedReportFilter> instance) const override;

private:
    mutable base::Mutex filterSQLMutex_;
    std::string filterSQL_;
};
