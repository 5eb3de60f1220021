#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"

// One ORDER BY term: a column expression and its direction.
struct ZKPSortDescriptor {
    std::string key;
    bool ascending = true;
};

// The parts of one SELECT over a cache table, rendered as SQL text. The parts are SQL fragments written by
// the calling code; values from users travel as bind values, never inside them. Nothing is validated:
// fieldNames and tableName must be set before rendering, and an offset is meaningful only with a limit.
class ZKPQueryDescriptor : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    std::string className() const override { return "ZKPQueryDescriptor"; }

    std::int32_t offset() const { return offset_; }
    void setOffset(std::int32_t offset) { offset_ = offset; }
    std::int32_t limit() const { return limit_; }
    void setLimit(std::int32_t limit) { limit_ = limit; }
    const OptionalString& tableName() const { return tableName_; }
    void setTableName(OptionalString name) { tableName_ = std::move(name); }
    const OptionalString& fieldNames() const { return fieldNames_; }
    void setFieldNames(OptionalString names) { fieldNames_ = std::move(names); }
    const OptionalString& condition() const { return condition_; }
    void setCondition(OptionalString condition) { condition_ = std::move(condition); }
    const OptionalString& joinSource() const { return joinSource_; }
    void setJoinSource(OptionalString source) { joinSource_ = std::move(source); }
    const std::vector<ZKPSortDescriptor>& sortDescriptors() const { return sortDescriptors_; }
    void setSortDescriptors(std::vector<ZKPSortDescriptor> descriptors) { sortDescriptors_ = std::move(descriptors); }

    // "ORDER BY  a ASC, b DESC" (two spaces after BY, none before a comma); "" for no descriptors.
    static std::string getOrderByString(const std::vector<ZKPSortDescriptor>& descriptors);
    // The descriptors whose key names one of `columns`, bare or qualified by `table`, written as
    // "table.column" when `qualified`, else bare; a key among `passThrough` is kept as given. Any other key
    // is logged ("... which names no <noun> column") and left out, so that no caller's text reaches an
    // ORDER BY.
    struct ColumnSort {
        std::string_view table;
        const std::vector<std::string>& columns;
        std::string_view noun;
        bool qualified = true;
        std::vector<std::string_view> passThrough = {};
    };
    static std::vector<ZKPSortDescriptor> columnSortDescriptors(const std::vector<ZKPSortDescriptor>& descriptors,
                                                                const ColumnSort& sort);
    // "SELECT f FROM t j WHERE c o l s": an unset join, order, limit or offset leaves its spaces; no
    // condition is "1"; LIMIT and OFFSET only when greater than 0.
    std::string getSQL() const;
    std::string debugDescription() const;

private:
    std::int32_t offset_ = 0;
    std::int32_t limit_ = 0;
    OptionalString tableName_;
    OptionalString fieldNames_;
    OptionalString condition_;
    OptionalString joinSource_;
    std::vector<ZKPSortDescriptor> sortDescriptors_;
};
