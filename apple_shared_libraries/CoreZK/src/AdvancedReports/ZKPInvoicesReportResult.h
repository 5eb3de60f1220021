#pragma once

#include <memory>
#include <string>

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"

// A value of the invoice lists: the grouped array over the list's data source.
class ZKPInvoicesReportResult : public ZKPAdvancedReportResultGroupedArray {
public:
    std::string className() const override { return "ZKPInvoicesReportResult"; }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;
};
