/*
 * Supplies the column groups that tables share and the helpers that build a table's declaration
 * from them. An accessor joins a group with its own columns, then takes the names from the result,
 * so order is preserved throughout.
 */
#include "data_provider/data_accessor/ZKPCacheColumns.h"

#include <algorithm>

namespace ZKPCacheColumns {

using enum ZKPCacheColumn::From;

std::span<const ZKPCacheColumn> identity() {
    // Static because the returned span points into this list and must outlive the call.
    static const ZKPCacheColumnList columns{{"id", Key, "Id"},
                                            {"createTime", MetaTime, "CreateTime"},
                                            {"lastUpdateTime", MetaTime, "LastUpdatedTime"},
                                            {"syncToken", Key, "SyncToken"}};
    return columns;
}

std::span<const ZKPCacheColumn> identityTokenFirst() {
    // Here syncToken is at position 1, not 3 as in identity(), so the two groups cannot be
    // exchanged for a table read by position.
    static const ZKPCacheColumnList columns{{"id", Key, "Id"},
                                            {"syncToken", Key, "SyncToken"},
                                            {"createTime", MetaTime, "CreateTime"},
                                            {"lastUpdateTime", MetaTime, "LastUpdatedTime"}};
    return columns;
}

ZKPCacheColumnList join(std::initializer_list<std::span<const ZKPCacheColumn>> pieces) {
    ZKPCacheColumnList columns;
    for (const auto& piece : pieces) columns.insert(columns.end(), piece.begin(), piece.end());
    return columns;
}

std::vector<std::string> names(std::span<const ZKPCacheColumn> columns) {
    std::vector<std::string> out;
    out.reserve(columns.size());
    for (const auto& column : columns) out.emplace_back(column.name);
    return out;
}

bool readsCalculated(std::span<const ZKPCacheColumn> columns) {
    // An empty list gives false.
    return std::ranges::any_of(columns, [](const auto& c) { return c.from == ZKPCacheColumn::From::Calculated; });
}

}  // namespace ZKPCacheColumns
