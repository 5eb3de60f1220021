#include "AdvancedReports/ZKPCustomerReportRecentObject.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCustomerReportRecentObject::runtimeClass =
    base::ClassBuilder<ZKPCustomerReportRecentObject, ZKPCustomerReportObject>("ZKPCustomerReportRecentObject")
        .property("lastUpdatedTime", &ZKPCustomerReportRecentObject::lastUpdatedTime, &ZKPCustomerReportRecentObject::setLastUpdatedTime);

std::string ZKPCustomerReportRecentObject::extraColumn(std::string_view table) const { return std::string(table) + ".updateTime"; }

