#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the identifiers go in the statement of queryStringForRowFromGroupedArray: inside its IN list,
// "... WHERE id IN (%@)"; the reader puts one bound parameter there per identifier.
inline constexpr std::string_view kZKPAdvancedReportIdListPlace = "%@";

// A row class of a report list: an object per row of a work table, with one property per column it reads.
// The operations belong to the class; any instance (a fresh one will do) answers them.
class ZKPAdvancedReportThinObject {
public:
    virtual ~ZKPAdvancedReportThinObject() = default;

    // The properties filled from the columns of the row statements, in column order.
    virtual std::vector<std::string> fieldNames() const = 0;
    // The window statement: ?1 rows after position ?2, in rowid order.
    virtual std::string queryStringForRowFromTable(std::string_view table) const = 0;
    virtual std::string queryStringForAllRowsFromTable(std::string_view table) const = 0;
    // The statement of the reader by identifiers, holding kZKPAdvancedReportIdListPlace once.
    virtual std::optional<std::string> queryStringForRowFromGroupedArray() const = 0;
    // The key path of a row object's id.
    virtual std::optional<std::string> objectIdKeyPath() const = 0;
};
