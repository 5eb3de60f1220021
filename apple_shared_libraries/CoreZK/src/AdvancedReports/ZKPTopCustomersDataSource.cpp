/*
 * Registers the top customers data source under the customers data source and names the class its
 * rows are made of.
 */
#include "AdvancedReports/ZKPTopCustomersDataSource.h"

#include "AdvancedReports/ZKPCustomerReportTopSalesObject.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPTopCustomersDataSource, ZKPCustomersReportDataSource>::lazy(
    "ZKPTopCustomersDataSource", [](auto&) {});
}

const base::Class& ZKPTopCustomersDataSource::rowClass() const { return ZKPCustomerReportTopSalesObject::runtimeClass; }
