/*
 * Converts columns of a SQL result set's current row into typed values and picks, for a runtime
 * property, the function that reads it. The by-name functions resolve an index and hand it to
 * their by-index partner, so each conversion rule sits in one place. Small adapters give the
 * conversions one signature and fill a table keyed by selector name. getterForProperty turns a
 * property's type code, and for objects its class, into such a name and looks it up. The table is
 * shared under a mutex, and a reader added from outside must be registered before a getter for it
 * is requested.
 */
#include "db/ResultSet+ZKPExtensions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "base/Class.h"
#include "base/SequenceChecker.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "runtime/ZKPRtmProperty.h"

base::Value numberForColumnIndex(const sql::ResultSet& rs, int index) {
    const double d = rs.doubleForColumnIndex(index);
    // The bounds sit just inside the signed 64-bit limit of about 9.22e18, because casting a
    // double outside that range is undefined. 3.0 becomes the integer 3, while 2.5 and 1e19 stay
    // doubles. NaN fails the first comparison and infinity fails the range test, so neither
    // reaches the cast.
    if (std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18) return base::Value(static_cast<std::int64_t>(d));
    return base::Value(d);
}

base::Value numberForColumn(const sql::ResultSet& rs, std::string_view name) {
    return numberForColumnIndex(rs, rs.columnIndexForName(name));
}

std::optional<base::Decimal> decimalNumberForColumnIndex(const sql::ResultSet& rs, int index) {
    switch (rs.columnType(index)) {
        case sql::ResultSet::ColumnType::Null: return std::nullopt;
        // Integers skip the text route and keep their full 64 bits.
        case sql::ResultSet::ColumnType::Integer: return base::Decimal::fromInt64(rs.longLongIntForColumnIndex(index));
        // Absent text becomes an empty view, which the parser answers with no value.
        default: return decimalNumberFromCString(rs.textForColumnIndex(index).value_or(std::string_view()));
    }
}

std::optional<base::Decimal> decimalNumberForColumn(const sql::ResultSet& rs, std::string_view name) {
    return decimalNumberForColumnIndex(rs, rs.columnIndexForName(name));
}

std::optional<base::Date> timeStampForColumnIndex(const sql::ResultSet& rs, int index) {
    // The by-name form can pass a negative index for an unknown name, so the test comes before the
    // result set is asked.
    if (index < 0) return std::nullopt;
    return rs.dateForColumnIndex(index);
}

std::optional<base::Date> timeStampForColumn(const sql::ResultSet& rs, std::string_view name) {
    return timeStampForColumnIndex(rs, rs.columnIndexForName(name));
}

float floatForColumnIndex(const sql::ResultSet& rs, int index) {
    return static_cast<float>(rs.doubleForColumnIndex(index));
}

float floatForColumn(const sql::ResultSet& rs, std::string_view name) {
    return floatForColumnIndex(rs, rs.columnIndexForName(name));
}

std::optional<base::Decimal> decimalNumberFromCString(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // A text of at most 18 digits stays below 10^18, so the mantissa cannot overflow 64 bits.
    // Raising this limit needs a new overflow check.
    if (s.size() < 19) {
        std::size_t i = 0;
        bool negative = false;
        if (s[0] == '+' || s[0] == '-') {
            negative = s[0] == '-';
            ++i;
        }
        std::uint64_t mantissa = 0;
        std::int64_t exponent = 0;
        bool point = false, fast = true;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            if (c >= '0' && c <= '9') {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');  // at most 18 digits
                // Digits after the point still extend the mantissa and are paid for in the
                // exponent: "-12.50" gives mantissa 1250, exponent -2 and the negative flag.
                if (point) --exponent;
            } else if (c == '.') {
                point = true;
            } else {
                // Any other character, such as the e in "1e5" or a space, abandons the direct
                // route, and the partial mantissa is dropped.
                fast = false;
                break;
            }
        }
        if (fast) return base::Decimal::fromParts(mantissa, exponent, negative);
    }
    // The parser gets the whole text again, sign included, not the rest after the loop stopped.
    return sqdb_decimalNumberFromPOSIXDescription(s);
}

std::optional<base::Decimal> decimalNumberFromCString(const char* text) {
    // Building a string_view from a null pointer is undefined, so null must be caught first.
    if (!text) return std::nullopt;
    return decimalNumberFromCString(std::string_view(text));
}

namespace {

// These adapters share the ZKPColumnReader signature, so that plain function pointers can sit in
// the table.
base::Value readInt(const sql::ResultSet& rs, int i) { return base::Value(rs.intForColumnIndex(i)); }
base::Value readLong(const sql::ResultSet& rs, int i) { return base::Value(static_cast<std::int64_t>(rs.longForColumnIndex(i))); }
base::Value readLongLong(const sql::ResultSet& rs, int i) {
    return base::Value(static_cast<std::int64_t>(rs.longLongIntForColumnIndex(i)));
}
base::Value readBool(const sql::ResultSet& rs, int i) { return base::Value(rs.boolForColumnIndex(i)); }
base::Value readDouble(const sql::ResultSet& rs, int i) { return base::Value(rs.doubleForColumnIndex(i)); }
base::Value readFloat(const sql::ResultSet& rs, int i) { return base::Value(floatForColumnIndex(rs, i)); }
// A column without text gives a null value, which stays distinct from an empty string.
base::Value readString(const sql::ResultSet& rs, int i) {
    auto text = rs.textForColumnIndex(i);
    return text ? base::Value(*text) : base::Value();
}
base::Value readDate(const sql::ResultSet& rs, int i) {
    auto date = rs.dateForColumnIndex(i);
    return date ? base::Value(*date) : base::Value();
}
base::Value readData(const sql::ResultSet& rs, int i) {
    auto data = rs.dataForColumnIndex(i);
    return data ? base::Value(std::move(*data)) : base::Value();
}
base::Value readDecimal(const sql::ResultSet& rs, int i) {
    auto d = decimalNumberForColumnIndex(rs, i);
    return d ? base::Value(std::move(*d)) : base::Value();
}
base::Value readNumber(const sql::ResultSet& rs, int i) { return numberForColumnIndex(rs, i); }

// The map may be read or changed only while the mutex is held. Its keys are full selector names,
// including the trailing colon.
struct Readers {
    base::Mutex mutex;
    std::unordered_map<std::string, ZKPColumnReader> byName{
        {"intForColumnIndex:", readInt},
        {"longForColumnIndex:", readLong},
        {"longLongIntForColumnIndex:", readLongLong},
        {"boolForColumnIndex:", readBool},
        {"doubleForColumnIndex:", readDouble},
        {"floatForColumnIndex:", readFloat},
        {"stringForColumnIndex:", readString},
        {"dateForColumnIndex:", readDate},
        {"dataForColumnIndex:", readData},
        {"decimalNumberForColumnIndex:", readDecimal},
        {"numberForColumnIndex:", readNumber},
    };
};

// The table is built on first use, so a registration made during another file's static
// initialization still finds it ready.
Readers& readers() {
    static Readers r;
    return r;
}

bool isKindOfNamed(const base::Class& cls, std::string_view name) {
    // The class is looked up by name at run time; if no such class exists the answer is false.
    const base::Class* other = base::Class::named(name);
    return other && cls.isSubclassOf(*other);
}

// Tests run from specific to general. A decimal class that is also a number, as in Foundation,
// must be caught before the number test, or its values would pass through a double. A missing or
// unmatched class is read as text.
const char* objectReaderFor(const base::Class* cls) {
    if (!cls) return "stringForColumnIndex:";
    if (cls->isKindOf(base::Class::kString)) return "stringForColumnIndex:";
    if (cls->isKindOf(base::Class::kDecimalNumber)) return "decimalNumberForColumnIndex:";
    if (cls->isKindOf(base::Class::kDate)) return "dateForColumnIndex:";
    if (isKindOfNamed(*cls, "ZKPTerms")) return "termsForColumnIndex:";
    if (isKindOfNamed(*cls, "ZKPCustomer")) return "customerSummaryForColumnIndex:";
    if (cls->isKindOf(base::Class::kNumber)) return "numberForColumnIndex:";
    if (cls->isKindOf(base::Class::kData)) return "dataForColumnIndex:";
    return "stringForColumnIndex:";
}

}  // namespace

void registerResultSetReader(std::string_view selector, ZKPColumnReader reader) {
    auto& r = readers();
    std::lock_guard lock(r.mutex);
    // Registering a name again replaces the earlier reader.
    r.byName[std::string(selector)] = reader;
}

ZKPColumnReader resultSetReaderNamed(std::string_view selector) {
    auto& r = readers();
    std::lock_guard lock(r.mutex);
    auto found = r.byName.find(std::string(selector));
    // The pointer is copied out under the lock, so the reader itself later runs without holding
    // it.
    return found == r.byName.end() ? nullptr : found->second;
}

std::optional<ZKPResultSetGetter> getterForProperty(const ZKPRtmProperty& property) {
    const char* selector = nullptr;
    switch (property.type()) {
        case ZKPRtmProperty::kChar:
        case ZKPRtmProperty::kInt:
        case ZKPRtmProperty::kShort:
        case ZKPRtmProperty::kUnsignedInt:
        case ZKPRtmProperty::kUnsignedShort:
        case ZKPRtmProperty::kBool: selector = "intForColumnIndex:"; break;
        case ZKPRtmProperty::kLong:
        case ZKPRtmProperty::kUnsignedLong: selector = "longForColumnIndex:"; break;
        case ZKPRtmProperty::kLongLong:
        case ZKPRtmProperty::kUnsignedLongLong: selector = "longLongIntForColumnIndex:"; break;
        case ZKPRtmProperty::kFloat: selector = "floatForColumnIndex:"; break;
        case ZKPRtmProperty::kDouble: selector = "doubleForColumnIndex:"; break;
        case ZKPRtmProperty::kObject: selector = objectReaderFor(property.klass()); break;
        default: return std::nullopt;
    }
    ZKPColumnReader imp = resultSetReaderNamed(selector);
    // The terms and customer names are not among the table's initial entries, so this lookup can
    // come back empty.
    if (!imp) return std::nullopt;
    return ZKPResultSetGetter{selector, imp};
}
