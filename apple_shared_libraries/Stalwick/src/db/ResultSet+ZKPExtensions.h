#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Value.h"
#include "sql/ResultSet.h"

class ZKPRtmProperty;

// Readers of the cache's result sets: numbers, exact decimals (stored as POSIX text), time stamps (REAL
// seconds since 1970) and floats, by column index and by column name (a name not in the result reads as
// index -1, a NULL column).

// The column as a double: an integer when it has no fractional part, else a double; NULL gives 0.
base::Value numberForColumnIndex(const sql::ResultSet& rs, int index);
base::Value numberForColumn(const sql::ResultSet& rs, std::string_view name);
// Absent for NULL; an INTEGER column exactly; any other column's text through decimalNumberFromCString.
std::optional<base::Decimal> decimalNumberForColumnIndex(const sql::ResultSet& rs, int index);
std::optional<base::Decimal> decimalNumberForColumn(const sql::ResultSet& rs, std::string_view name);
// Absent for a negative index or NULL.
std::optional<base::Date> timeStampForColumnIndex(const sql::ResultSet& rs, int index);
std::optional<base::Date> timeStampForColumn(const sql::ResultSet& rs, std::string_view name);
float floatForColumnIndex(const sql::ResultSet& rs, int index);
float floatForColumn(const sql::ResultSet& rs, std::string_view name);

// Exact decimal from text; absent for an absent or empty text. Texts under 19 bytes of a sign, digits
// and points are read directly (digits after the first point are fraction digits; further points are
// ignored; a lone sign is 0); anything else goes through the POSIX parser (not-a-number for no number).
std::optional<base::Decimal> decimalNumberFromCString(const char* text);
std::optional<base::Decimal> decimalNumberFromCString(std::string_view text);

// A column reader: the value of the column at an index of the current row, or null.
using ZKPColumnReader = base::Value (*)(const sql::ResultSet& rs, int index);

struct ZKPResultSetGetter {
    std::string selector;  // "intForColumnIndex:", "decimalNumberForColumnIndex:" ...
    ZKPColumnReader imp = nullptr;
};

// Readers by name. The wrapper's and this file's readers are always there; the business library adds
// "termsForColumnIndex:" and "customerSummaryForColumnIndex:" at start.
void registerResultSetReader(std::string_view selector, ZKPColumnReader reader);
ZKPColumnReader resultSetReaderNamed(std::string_view selector);

// The reader for a property by its type code; absent for types without one (C strings, classes,
// selectors, unknown) and for a business reader that is not registered.
std::optional<ZKPResultSetGetter> getterForProperty(const ZKPRtmProperty& property);
