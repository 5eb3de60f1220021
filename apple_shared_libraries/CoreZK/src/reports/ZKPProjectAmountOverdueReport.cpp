/*
 * Sums the balances of one project's overdue invoices into a single optional amount, on request
 * through generateForProject(). The reaction to reloads only filters by entity type before handing
 * over to the base class; the amount itself changes nowhere but in generateForProject().
 */
#include "reports/ZKPProjectAmountOverdueReport.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/projects/ZKPProject.h"

const base::Class& ZKPProjectAmountOverdueReport::runtimeClass =
    base::ClassBuilder<ZKPProjectAmountOverdueReport, ZKPTransactionSummaryReport>::lazy(
        "ZKPProjectAmountOverdueReport", [](auto&) {});

void ZKPProjectAmountOverdueReport::entitiesCacheUpdated(
    const std::shared_ptr<ZKPUpdatedEntitiesList>& list) {
    if (touchesTypes(list, {"invoice"})) ZKPReport::entitiesCacheUpdated(list);
}

void ZKPProjectAmountOverdueReport::generateForProject(const ZKPProject& project) {
    // Cleared first, so that a failed query leaves no amount instead of the one from an earlier
    // project.
    totalAmountOverdue_.reset();
    auto rs = query(
        base::format(
            "SELECT CASE WHEN COUNT(*) > 0 THEN ZKP_financial_sum(i.balance) END AS totalAmountOverdue "
            "FROM invoice_table_v3 i "
            "JOIN project_entity_table p ON p.entityId = i.id "
            "WHERE p.projectId = ? AND p.entityType = ? AND %@ AND ZKP_is_decimal(i.balance, 'invoice', i.id) "
            "AND i.balance > 0.0 "
            "AND (i.status IS NULL OR i.status NOT LIKE 'Pending') AND i.dueDate < %@",
            notDeleted("i"), secondsText(todayDay())),
        {project.internalId() ? base::Value(*project.internalId()) : base::Value(), base::Value("Invoice")});
    // An aggregate without GROUP BY returns one row even when nothing matches; the CASE makes its
    // value NULL then, which keeps "no invoice" apart from a sum.
    if (rs && rs->next()) totalAmountOverdue_ = decimalNumberForColumn(*rs, "totalAmountOverdue");
}
