#pragma once

#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"

// The item lists' filter: the base filter, of which the lists read the search term.
class ZKPItemReportFilter : public ZKPMutableAdvancedReportFilter {
public:
    ZKPItemReportFilter() = default;
    std::string className() const override { return "ZKPItemReportFilter"; }

protected:
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override {
        return std::make_shared<ZKPItemReportFilter>();
    }
};
