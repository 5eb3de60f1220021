#include "model/accounting/ZKPFinancialReportGroupedRow.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPFinancialReportGroupedRow::runtimeClass =
    base::ClassBuilder<ZKPFinancialReportGroupedRow>("ZKPFinancialReportGroupedRow")
        .property("data", &ZKPFinancialReportGroupedRow::data_)
        .property("isTotalRow", &ZKPFinancialReportGroupedRow::isTotalRow_)
        .property("level", &ZKPFinancialReportGroupedRow::level_);
