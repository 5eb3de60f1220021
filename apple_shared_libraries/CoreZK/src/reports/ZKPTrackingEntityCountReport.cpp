/*
 * Counts the rows of one V3 table that are not deleted, picking the table by type name and running
 * one query per call without keeping any state.
 */
#include "reports/ZKPTrackingEntityCountReport.h"

#include <array>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "reports/ZKPReport.h"

const base::Class& ZKPTrackingEntityCountReport::runtimeClass =
    base::ClassBuilder<ZKPTrackingEntityCountReport>::lazy("ZKPTrackingEntityCountReport", [](auto&) {});

std::optional<std::int32_t> ZKPTrackingEntityCountReport::getTotalNumberofEntities(
    std::string_view typeName) {
    struct Counted {
        std::string_view type, table, column;
    };
    // Ties each type name to its table and to the alias under which the count is both written and
    // read back. A further type needs a row here and a larger array size.
    static constexpr std::array<Counted, 4> kCounted{{{"Invoice", "invoice_table_v3", "invoiceCount"},
                                                      {"Estimate", "estimate_table_v3", "estimateCount"},
                                                      {"Customer", "customer_table_v3", "customerCount"},
                                                      {"Expense", "purchase_table_v3", "expenseCount"}}};
    for (const auto& counted : kCounted) {
        if (counted.type != typeName) continue;
        auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(base::format(
            "SELECT COUNT(*) AS %@ FROM %@ WHERE %@", counted.column, counted.table, ZKPReport::kNotDeleted));
        // None means that no count could be read, which callers can tell from a count of zero.
        if (!rs || !rs->next()) return std::nullopt;
        return rs->intForColumn(counted.column);
    }
    return std::nullopt;
}
