/*
 * Renders the stored parts of a query as one SELECT statement and turns sort descriptors into
 * ORDER BY text. Sort keys are pasted into the SQL as they stand, so keys chosen by callers pass
 * through columnSortDescriptors first, which keeps known columns, and then through
 * getOrderByString.
 */
#include "data_provider/data_accessor/ZKPQueryDescriptor.h"

#include <algorithm>
#include <cstdint>

#include "base/Format.h"
#include "utilities/ZKPLogger.h"

std::string ZKPQueryDescriptor::getOrderByString(const std::vector<ZKPSortDescriptor>& descriptors) {
    std::string out;
    bool first = true;
    for (const auto& descriptor : descriptors) {
        out += first ? "ORDER BY " : ",";
        out += ' ';
        out += descriptor.key;
        out += descriptor.ascending ? " ASC" : " DESC";
        first = false;
    }
    return out;
}

std::vector<ZKPSortDescriptor> ZKPQueryDescriptor::columnSortDescriptors(
    const std::vector<ZKPSortDescriptor>& descriptors, const ColumnSort& sort) {
    std::vector<ZKPSortDescriptor> kept;
    // The dot is part of the prefix, so for table "t" the key "t.id" is cut to "id", while "t2.id"
    // stays whole and then matches no column.
    const std::string prefix = std::string(sort.table) + ".";
    for (const auto& d : descriptors) {
        std::string_view column = d.key;
        // Tested before the prefix is cut, so a pass-through key must match in full and is never
        // requalified.
        if (std::ranges::find(sort.passThrough, column) != sort.passThrough.end()) {
            kept.push_back(d);
            continue;
        }
        // Only the view is shortened; d.key stays whole for the warning. For table "t" with
        // qualified set, "id" and "t.id" both end up as "t.id".
        if (column.starts_with(prefix)) column.remove_prefix(prefix.size());
        if (std::ranges::find(sort.columns, column) != sort.columns.end())
            kept.push_back(ZKPSortDescriptor{(sort.qualified ? prefix : std::string()) + std::string(column), d.ascending});
        else
            ZKP_LOG_WARNING(base::format("Ignoring the sort key %@, which names no %@ column", d.key, std::string(sort.noun)));
    }
    return kept;
}

std::string ZKPQueryDescriptor::getSQL() const {
    std::string sql = "SELECT ";
    sql += fieldNames_.value_or("");
    sql += " FROM ";
    sql += tableName_.value_or("");
    sql += ' ';
    sql += joinSource_.value_or("");
    sql += " WHERE ";
    sql += condition_.value_or("1");
    sql += ' ';
    sql += getOrderByString(sortDescriptors_);
    sql += ' ';
    if (limit_ > 0) sql += "LIMIT " + std::to_string(limit_);
    sql += ' ';
    if (offset_ > 0) sql += "OFFSET " + std::to_string(offset_);
    return sql;
}

std::string ZKPQueryDescriptor::debugDescription() const {
    std::string sorts = "(";
    for (std::size_t i = 0; i < sortDescriptors_.size(); ++i) {
        if (i > 0) sorts += ", ";
        sorts += sortDescriptors_[i].key + (sortDescriptors_[i].ascending ? " ASC" : " DESC");
    }
    sorts += ")";
    auto text = [](const OptionalString& s) { return s.value_or("(null)"); };
    // The casts print a negative number as its unsigned value: a limit of -1 shows as 4294967295.
    return "#ZKPQueryDescriptor: [tableName=" + text(tableName_) + "; fieldNames=" + text(fieldNames_) +
           "; condition=" + text(condition_) + "; joinSource=" + text(joinSource_) + "; sortDescriptors=" + sorts +
           "; offset=" + std::to_string(static_cast<std::uint32_t>(offset_)) +
           "; limit=" + std::to_string(static_cast<std::uint32_t>(limit_)) + "]";
}
