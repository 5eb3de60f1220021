#pragma once

#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"

// The account lists' filter: the base filter, of which the lists read the search term.
class ZKPAccountsReportFilter : public ZKPMutableAdvancedReportFilter {
public:
    ZKPAccountsReportFilter() = default;
    std::string className() const override { return "ZKPAccountsReportFilter"; }

protected:
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override {
        return std::make_shared<ZKPAccountsReportFilter>();
    }
};
