/*
 * Registers the recent row class and its lastUpdatedTime property, and names the list-table column
 * behind it.
 */
#include "AdvancedReports/ZKPCustomerReportRecentObject.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCustomerReportRecentObject::runtimeClass =
    base::ClassBuilder<ZKPCustomerReportRecentObject, ZKPCustomerReportObject>::lazy(
        "ZKPCustomerReportRecentObject",
        [](base::ClassBuilder<ZKPCustomerReportRecentObject, ZKPCustomerReportObject>& c) {
            c.property("lastUpdatedTime", &ZKPCustomerReportRecentObject::lastUpdatedTime,
                       &ZKPCustomerReportRecentObject::setLastUpdatedTime);
        });

// The column is called updateTime in the recent list's query, while the property is
// lastUpdatedTime.
std::string ZKPCustomerReportRecentObject::extraColumn(std::string_view table) const { return std::string(table) + ".updateTime"; }

