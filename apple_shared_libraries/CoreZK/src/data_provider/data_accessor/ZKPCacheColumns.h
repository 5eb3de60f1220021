#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"

// One column of a cache table as its accessor writes it: the column's name and where its value comes from in
// the service entity's dictionary. An accessor declares its table's columns once, in the table's order; the
// insert statement, the bind order and the field list its reads name come from that declaration. A value of
// an amount column is bound through the accessor's exact amount path (updateRow).
struct ZKPCacheColumn {
    enum class From : std::uint8_t {
        Key,         // the value at `key` as it is
        Ref,         // "value" of the reference at `key`
        MetaTime,    // "MetaData" then `key`, as an RFC 3339 moment
        Path,        // the value at the dotted key path; null for a null value
        Day,         // the text at the key path as a day at 12:00 UTC
        Moment,      // the text at the key path as an RFC 3339 moment
        LastFour,    // the last four characters of the text at the key path
        Calculated,  // the value under `key` of the accessor's calculated values
        Computed,    // compute(entity)
    };

    std::string_view name;
    From from = From::Key;
    std::string_view key;
    base::Value (*compute)(const base::Dictionary& entity) = nullptr;
};

using ZKPCacheColumnList = std::vector<ZKPCacheColumn>;

namespace ZKPCacheColumns {

// id, createTime, lastUpdateTime and syncToken: the identity most tables start with.
std::span<const ZKPCacheColumn> identity();
// id, syncToken, createTime and lastUpdateTime: the same, in the order of the banking transactions' tables.
std::span<const ZKPCacheColumn> identityTokenFirst();
// The pieces one after another.
ZKPCacheColumnList join(std::initializer_list<std::span<const ZKPCacheColumn>> pieces);
// The columns' names, in order.
std::vector<std::string> names(std::span<const ZKPCacheColumn> columns);
// Whether a column reads the calculated values.
bool readsCalculated(std::span<const ZKPCacheColumn> columns);

}  // namespace ZKPCacheColumns
