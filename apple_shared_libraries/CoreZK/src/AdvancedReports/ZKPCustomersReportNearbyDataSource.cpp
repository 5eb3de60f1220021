#include "AdvancedReports/ZKPCustomersReportNearbyDataSource.h"

#include "AdvancedReports/ZKPCustomerReportLocationObject.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPCustomersReportNearbyDataSource, ZKPCustomersReportDataSource>("ZKPCustomersReportNearbyDataSource");
}

const base::Class& ZKPCustomersReportNearbyDataSource::rowClass() const { return ZKPCustomerReportLocationObject::runtimeClass; }
