#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPSalesTransactionReportFilter.h"

// The filter of the received payments report: the sales-transaction filter as it stands.
class ZKPPaymentsReportFilter : public ZKPSalesTransactionReportFilter {
public:
    std::string className() const override { return "ZKPPaymentsReportFilter"; }

protected:
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override { return std::make_shared<ZKPPaymentsReportFilter>(); }
};
