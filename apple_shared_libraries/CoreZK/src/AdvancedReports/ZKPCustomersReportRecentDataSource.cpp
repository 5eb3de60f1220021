/*
 * Describes the recent list's class to the runtime and has its rows read as recent objects in
 * place of the base's row class.
 */
#include "AdvancedReports/ZKPCustomersReportRecentDataSource.h"

#include "AdvancedReports/ZKPCustomerReportRecentObject.h"
#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPCustomersReportRecentDataSource, ZKPCustomersReportDataSource>::lazy(
        "ZKPCustomersReportRecentDataSource", [](auto&) {});
}

const base::Class& ZKPCustomersReportRecentDataSource::rowClass() const { return ZKPCustomerReportRecentObject::runtimeClass; }
