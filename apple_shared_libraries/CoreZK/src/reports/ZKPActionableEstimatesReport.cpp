#include "reports/ZKPActionableEstimatesReport.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/ZKPEstimate.h"
#include "reports/ZKPReportTransactionRow.h"

const base::Class& ZKPActionableEstimatesReport::runtimeClass =
    base::ClassBuilder<ZKPActionableEstimatesReport, ZKPReport>::lazy("ZKPActionableEstimatesReport",
                                                                      [](auto&) {});

void ZKPActionableEstimatesReport::pendingEstimates() {
    listOfActionableEstimates_ = {};
    auto rs = query(
        base::format("%@ WHERE t.status = 'Pending' AND %@ ORDER BY t.txnDate ASC",
                     ZKPReportTransactionRow::select(ZKPReportTransactionRow::Kind::Estimate, usesV3Tables()),
                     notDeleted("t")));
    if (!rs) return;
    while (rs->next()) listOfActionableEstimates_.push_back(ZKPReportTransactionRow::estimateFromRow(*rs));
}
