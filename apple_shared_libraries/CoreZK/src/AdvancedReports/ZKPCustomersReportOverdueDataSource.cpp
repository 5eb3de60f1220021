/*
 * Describes the overdue list's class to the runtime and has its rows read as overdue objects in
 * place of the base's row class.
 */
#include "AdvancedReports/ZKPCustomersReportOverdueDataSource.h"

#include "AdvancedReports/ZKPCustomerReportOverdueObject.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPCustomersReportOverdueDataSource, ZKPCustomersReportDataSource>::lazy(
        "ZKPCustomersReportOverdueDataSource", [](auto&) {});
}

const base::Class& ZKPCustomersReportOverdueDataSource::rowClass() const { return ZKPCustomerReportOverdueObject::runtimeClass; }
