#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Data.h"
#include "base/Date.h"
#include "base/Error.h"
#include "base/Value.h"

struct sqlite3_stmt;

namespace sql {

class Database;
class Statement;

// The rows of one query, read column by column by index (0-based) or by name. The statement goes back
// to its connection's cache when the set is closed or destroyed; it must not outlive the connection.
// A column index outside the row reads as NULL.
class ResultSet {
public:
    // Storage classes of a column's value.
    enum class ColumnType { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

    // An empty set: no statement, no rows.
    ResultSet() = default;
    ResultSet(ResultSet&& other) noexcept;
    ResultSet& operator=(ResultSet&& other) noexcept;
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;
    ~ResultSet();

    // Steps to the next row; false at the end, after an interruption (the rows end there) or an error
    // (then lastError() tells it).
    [[nodiscard]] bool next();
    void close();
    const std::optional<base::Error>& lastError() const { return error_; }

    int columnCount() const;
    std::string columnName(int index) const;
    // -1 for a name not in the result (names compare ignoring ASCII case).
    int columnIndexForName(std::string_view name) const;

    ColumnType columnType(int index) const;
    bool columnIsNull(int index) const { return columnType(index) == ColumnType::Null; }

    std::int32_t intForColumnIndex(int index) const;
    long longForColumnIndex(int index) const;
    long long longLongIntForColumnIndex(int index) const;
    bool boolForColumnIndex(int index) const { return longLongIntForColumnIndex(index) != 0; }
    double doubleForColumnIndex(int index) const;
    // Absent for NULL.
    std::optional<std::string> stringForColumnIndex(int index) const;
    // The column's UTF-8 text without a copy, valid until the next step; absent for NULL.
    std::optional<std::string_view> textForColumnIndex(int index) const;
    // Seconds since 1970 read as REAL; absent for NULL.
    std::optional<base::Date> dateForColumnIndex(int index) const;
    std::optional<base::Data> dataForColumnIndex(int index) const;
    // The value by its storage class: integer, double, string, data or null.
    base::Value objectForColumnIndex(int index) const;

    std::int32_t intForColumn(std::string_view name) const { return intForColumnIndex(columnIndexForName(name)); }
    long longForColumn(std::string_view name) const { return longForColumnIndex(columnIndexForName(name)); }
    long long longLongIntForColumn(std::string_view name) const {
        return longLongIntForColumnIndex(columnIndexForName(name));
    }
    bool boolForColumn(std::string_view name) const { return boolForColumnIndex(columnIndexForName(name)); }
    double doubleForColumn(std::string_view name) const { return doubleForColumnIndex(columnIndexForName(name)); }
    std::optional<std::string> stringForColumn(std::string_view name) const {
        return stringForColumnIndex(columnIndexForName(name));
    }
    std::optional<base::Date> dateForColumn(std::string_view name) const {
        return dateForColumnIndex(columnIndexForName(name));
    }
    std::optional<base::Data> dataForColumn(std::string_view name) const {
        return dataForColumnIndex(columnIndexForName(name));
    }
    base::Value objectForColumn(std::string_view name) const { return objectForColumnIndex(columnIndexForName(name)); }

    // The prepared statement under the set (null for an empty set), for readers outside the wrapper.
    sqlite3_stmt* statement() const;
    const std::string& query() const;

private:
    friend class Database;
    ResultSet(Database* db, Statement* statement, std::unique_ptr<Statement> owned, std::vector<base::Value> arguments);
    // The statement, or null when the index is outside the row.
    sqlite3_stmt* column(int index) const;

    Database* db_ = nullptr;
    Statement* statement_ = nullptr;
    std::unique_ptr<Statement> owned_;
    std::vector<base::Value> arguments_;  // bound without a copy: they live as long as the set
    // Column names, looked up ignoring ASCII case without a lowered copy of the name.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    mutable std::unordered_map<std::string, int, NameHash, NameEqual> names_;
    // Per column: its name and the index a lookup of that name answers (the first column of the name).
    struct ColumnName {
        std::string name;
        int index;
    };
    mutable std::vector<ColumnName> columnNames_;
    // Where a lookup by name looks first: readers mostly ask for the columns in their order, once a row.
    mutable int nextColumn_ = 0;
    int columns_ = 0;
    bool done_ = false;
    std::optional<base::Error> error_;
};

}  // namespace sql
