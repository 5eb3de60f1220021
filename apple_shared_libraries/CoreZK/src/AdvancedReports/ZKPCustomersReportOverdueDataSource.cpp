#include "AdvancedReports/ZKPCustomersReportOverdueDataSource.h"

#include "AdvancedReports/ZKPCustomerReportOverdueObject.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass = base::ClassBuilder<ZKPCustomersReportOverdueDataSource, ZKPCustomersReportDataSource>("ZKPCustomersReportOverdueDataSource");
}

const base::Class& ZKPCustomersReportOverdueDataSource::rowClass() const { return ZKPCustomerReportOverdueObject::runtimeClass; }
