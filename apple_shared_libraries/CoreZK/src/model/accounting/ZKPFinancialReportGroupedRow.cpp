/*
 * Registers the display entry's runtime class, binding its row, total flag and depth to property
 * names; the type's constructors and accessors are inline in its header.
 */
#include "model/accounting/ZKPFinancialReportGroupedRow.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPFinancialReportGroupedRow::runtimeClass =
    base::ClassBuilder<ZKPFinancialReportGroupedRow>::lazy(
        "ZKPFinancialReportGroupedRow", [](base::ClassBuilder<ZKPFinancialReportGroupedRow>& c) {
            c.property("data", &ZKPFinancialReportGroupedRow::data_)
                .property("isTotalRow", &ZKPFinancialReportGroupedRow::isTotalRow_)
                .property("level", &ZKPFinancialReportGroupedRow::level_);
        });
