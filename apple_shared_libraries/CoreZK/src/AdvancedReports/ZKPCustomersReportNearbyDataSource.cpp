/*
 * Describes the nearby list's class to the runtime and names the row class with which the base's
 * readRowFromTable reads its table.
 */
#include "AdvancedReports/ZKPCustomersReportNearbyDataSource.h"

#include "AdvancedReports/ZKPCustomerReportLocationObject.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPCustomersReportNearbyDataSource, ZKPCustomersReportDataSource>::lazy(
        "ZKPCustomersReportNearbyDataSource", [](auto&) {});
}

const base::Class& ZKPCustomersReportNearbyDataSource::rowClass() const { return ZKPCustomerReportLocationObject::runtimeClass; }
