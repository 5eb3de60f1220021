/*
 * Loads the child-to-parent links of customers with one query, so that rollUp can climb any number
 * of levels in memory.
 */
#include "reports/ZKPTransactionSummaryReport.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPTransactionSummaryReport::runtimeClass =
    base::ClassBuilder<ZKPTransactionSummaryReport, ZKPTransactionReport>::lazy("ZKPTransactionSummaryReport",
                                                                                [](auto&) {});

ZKPTransactionSummaryReport::ParentMap ZKPTransactionSummaryReport::buildV3CustomerRelationshipMap() {
    ParentMap parents;
    auto rs = query("SELECT id, parentId from customer_table_v3 where parentID is not NULL;");
    // Without a result set the map is empty, and rollUp then credits each id to itself alone.
    if (!rs) return parents;
    while (rs->next()) {
        auto id = rs->stringForColumnIndex(0);
        auto parent = rs->stringForColumnIndex(1);
        if (id && parent) parents.insert_or_assign(std::move(*id), std::move(*parent));
    }
    return parents;
}
