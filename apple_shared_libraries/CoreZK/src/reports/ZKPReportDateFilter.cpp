/*
 * Registers the filter's two date bounds, fromDate and toDate, as named properties of its runtime
 * class.
 */
#include "reports/ZKPReportDateFilter.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPReportDateFilter::runtimeClass =
    base::ClassBuilder<ZKPReportDateFilter>::lazy("ZKPReportDateFilter", [](auto& c) {
        c.property("fromDate", &ZKPReportDateFilter::fromDate_)
            .property("toDate", &ZKPReportDateFilter::toDate_);
    });
