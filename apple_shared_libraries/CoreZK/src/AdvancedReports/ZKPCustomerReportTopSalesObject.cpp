/*
 * Registers the top-sales row class and its totalSales property, and names the list-table column
 * behind it.
 */
#include "AdvancedReports/ZKPCustomerReportTopSalesObject.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCustomerReportTopSalesObject::runtimeClass =
    base::ClassBuilder<ZKPCustomerReportTopSalesObject, ZKPCustomerReportObject>::lazy(
        "ZKPCustomerReportTopSalesObject",
        [](base::ClassBuilder<ZKPCustomerReportTopSalesObject, ZKPCustomerReportObject>& c) {
            c.property("totalSales", &ZKPCustomerReportTopSalesObject::totalSales,
                       &ZKPCustomerReportTopSalesObject::setTotalSales);
        });

// The top list's table calls its sum total, so the alias gives the column the property's name.
std::string ZKPCustomerReportTopSalesObject::extraColumn(std::string_view table) const { return std::string(table) + ".total AS totalSales"; }

