/*
 * Adds SQL functions, a collation and a full-text tokenizer to an SQLite connection.
 * ZKPCreateCustomSQLiteFunctions registers a table of callbacks one by one, then the collation;
 * the tokenizer is registered apart, by passing its module's address through SQL. Amounts are read
 * by readAmount into an exact magnitude and power of ten, which the sum, the negation and
 * ZKPAmountFromSQLiteValue share, while the collation parses its texts directly. The running sum
 * lives in SQLite's memory for the group. Functions that take a handle find their hierarchy or id
 * set in the object registry and keep it as auxiliary data of the statement.
 */
#include "db/ZKPCustomSQLiteFunctions.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/Decimal.h"
#include "base/Format.h"
#include "base/Operation.h"
#include "db/ZKPSQLObjectRegistry.h"
#include "db/ZKPUnicodeFold.h"
#include "sql/Database.h"
#include "utilities/ZKPLogger.h"

namespace {

// ---- ZKP_financial_sum

using u128 = unsigned __int128;
using i128 = __int128;

constexpr int kMaxDigits = base::Decimal::kMaxDigits;

// Entries 0 to kMaxDigits, built on first use. A larger index would read past the table, so
// callers test their exponents first. Being a function, it is ready for the initialiser of kLimit
// below.
const u128* powersOf10() {
    static const auto table = [] {
        static u128 p[kMaxDigits + 1];
        p[0] = 1;
        for (int i = 1; i <= kMaxDigits; ++i) p[i] = p[i - 1] * 10;
        return p;
    }();
    return table;
}

const u128 kLimit = powersOf10()[kMaxDigits];  // 10^38: totals stay below it

// The group's running total: total × 10^-scale, exact. SQLite zero-fills it on the group's first step;
// it holds no resources, so a statement reset midway leaks nothing.
struct SumState {
    // 1.25 is held as total 125 with scale 2. All-zero bytes mean 0 with scale 0, a valid start
    // that needs no separate initialisation.
    i128 total;
    std::int32_t scale;
};

// A decimal read from a value: magnitude × 10^exponent.
struct Exact {
    u128 magnitude = 0;
    std::int32_t exponent = 0;
    bool negative = false;
};

// POSIX decimal text: optional blanks, sign, digits with at most one point (at least one digit),
// optional exponent, optional blanks. Trailing fraction zeros do not count against the 38 digits.
bool parseDecimalText(const unsigned char* p, const unsigned char* end, Exact& out) {
    while (p < end && base::isAsciiSpace(static_cast<char>(*p))) ++p;
    while (end > p && base::isAsciiSpace(static_cast<char>(end[-1]))) --end;
    // The sign is stored before the rest has been checked, and a missing sign stores nothing, so
    // out has to come in default-initialised and means something only after true.
    if (p < end && (*p == '+' || *p == '-')) out.negative = *p++ == '-';
    u128 m = 0;
    int digits = 0;        // significant digits in m
    int pendingZeros = 0;  // fraction zeros not yet taken into m
    std::int64_t exponent = 0;
    bool any = false, point = false;
    for (; p < end; ++p) {
        const unsigned char c = *p;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        any = true;
        const unsigned d = c - '0';
        if (!point) {
            // Leading zeros take no digit, but whole-number zeros after a first digit do: 1
            // followed by 38 zeros is refused below, though "1e38" is read as magnitude 1,
            // exponent 38.
            if (m == 0 && d == 0) continue;  // a leading zero
            if (++digits > kMaxDigits) return false;
            m = m * 10 + d;
        } else if (d == 0) {
            // Held back until a non-zero digit follows, so "1.500" ends as magnitude 15, exponent
            // -1.
            ++pendingZeros;
        } else {
            // Brings in the held-back zeros with this digit. "1.05" goes from 1 to 1 × 100 + 5 =
            // 105 with exponent -2 and 3 digits; for "0.05" m is still 0, so it becomes 5 with
            // exponent -2 and 1 digit. The limit is tested before the power is looked up, which
            // keeps the index inside the table.
            const int added = m == 0 ? 1 : pendingZeros + 1;
            if (digits + added > kMaxDigits) return false;
            m = m == 0 ? d : m * powersOf10()[pendingZeros + 1] + d;
            digits += added;
            exponent -= pendingZeros + 1;
            pendingZeros = 0;
        }
    }
    // Refuses texts without a single digit, such as "." or "-".
    if (!any) return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
        // "1e" and "1e+" fail here; "1ex" fails at the end-of-text test below.
        if (p == end) return false;
        std::int64_t e = 0;
        // Once e has reached 100000, further digits are consumed but no longer added, so a long
        // exponent cannot overflow.
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            if (e < 100000) e = e * 10 + (*p - '0');
        exponent += negativeExponent ? -e : e;
    }
    // Anything left over, such as the second point of "1.2.3", makes the text no decimal.
    if (p != end) return false;
    // Drops sign and exponent, so "-0" and "0e99999" both become plain zero. It comes before the
    // range test, which therefore never refuses a zero.
    if (m == 0) {
        out = Exact{};
        return true;
    }
    if (exponent < -1000 || exponent > 1000) return false;
    out.magnitude = m;
    out.exponent = static_cast<std::int32_t>(exponent);
    return true;
}

// Adds the value to the total; false when the exact total would need more than 38 digits.
bool accumulate(SumState& s, Exact v) {
    // A zero needs no rescaling and leaves the scale as it is.
    if (v.magnitude == 0) return true;
    // The scale counts fraction digits only, so 5e3 is first written out as 5000. Dividing the
    // limit tests the product before it is computed, as the multiplication itself could wrap.
    if (v.exponent > 0) {
        if (v.exponent > kMaxDigits || v.magnitude >= kLimit / powersOf10()[v.exponent]) return false;
        v.magnitude *= powersOf10()[v.exponent];
        v.exponent = 0;
    }
    const std::int32_t fraction = -v.exponent;
    // Total and value are brought to the finer of their two scales. With total 125 at scale 2
    // (1.25), adding 0.5 raises the value's 5 to 50 and gives 175; adding 0.001 to that raises the
    // total to 1750 at scale 3 and gives 1751.
    if (fraction > s.scale) {
        const std::int32_t up = fraction - s.scale;
        const u128 absTotal = s.total < 0 ? static_cast<u128>(-s.total) : static_cast<u128>(s.total);
        if (up > kMaxDigits || (absTotal != 0 && absTotal >= kLimit / powersOf10()[up])) return false;
        s.total *= static_cast<i128>(powersOf10()[up]);
        s.scale = fraction;
    } else if (fraction < s.scale) {
        const std::int32_t up = s.scale - fraction;
        if (up > kMaxDigits || v.magnitude >= kLimit / powersOf10()[up]) return false;
        v.magnitude *= powersOf10()[up];
    }
    if (v.magnitude >= kLimit) return false;
    s.total += v.negative ? -static_cast<i128>(v.magnitude) : static_cast<i128>(v.magnitude);
    const u128 absTotal = s.total < 0 ? static_cast<u128>(-s.total) : static_cast<u128>(s.total);
    return absTotal < kLimit;
}

// Compared by address in financialSumStep, so readAmount has to hand out this very pointer for a
// failed allocation.
constexpr const char* kOutOfMemory = "out of memory";

// The exact value of an amount as the cache stores it: an INTEGER; a REAL with its 15 significant digits
// (the digits SQLite keeps of a decimal text and writes back); a TEXT or BLOB of decimal text. False for
// NULL, and for a value that is not a finite decimal number (in `error`, the reason).
bool readAmount(sqlite3_value* x, Exact& v, const char*& error) {
    // The integer case leaves the exponent untouched, so callers pass a default-initialised v.
    // error means something only after false, because the REAL case sets it ahead of its checks.
    switch (sqlite3_value_type(x)) {
        case SQLITE_NULL: error = nullptr; return false;
        case SQLITE_INTEGER: {
            const std::int64_t i = sqlite3_value_int64(x);
            v.negative = i < 0;
            // Widened before the negation, since the lowest 64-bit integer has no positive
            // counterpart in 64 bits.
            v.magnitude = v.negative ? static_cast<u128>(-static_cast<i128>(i)) : static_cast<u128>(i);
            return true;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(x);
            error = "a REAL value is not a finite number";
            if (!std::isfinite(d)) return false;
            char text[32];
            // A sum stored as 0.30000000000000004 is written "0.3" and so read as exactly 3 ×
            // 10^-1. Large values come out like "1e+20", a form parseDecimalText reads too.
            const auto written = std::to_chars(text, text + sizeof text, d, std::chars_format::general, 15);
            return written.ec == std::errc() && parseDecimalText(reinterpret_cast<const unsigned char*>(text),
                                                                 reinterpret_cast<const unsigned char*>(written.ptr), v);
        }
        default: {
            // (a BLOB reads as its bytes)
            const auto* text = sqlite3_value_text(x);
            // Asked only after sqlite3_value_text, which may convert the value and so change its
            // byte count.
            const int bytes = sqlite3_value_bytes(x);
            if (!text) {
                error = kOutOfMemory;
                return false;
            }
            if (!parseDecimalText(text, text + bytes, v)) {
                error = "a text value is not a decimal number";
                return false;
            }
            return true;
        }
    }
}

void financialSumStep(sqlite3_context* context, int, sqlite3_value** argv) {
    Exact v;
    const char* error = nullptr;
    if (!readAmount(argv[0], v, error)) {
        // Leaves before the aggregate memory is requested, so a group of NULLs alone has none, and
        // financialSumFinal answers "0" for it as for a group without rows.
        if (!error) return;  // NULL
        if (error == kOutOfMemory) sqlite3_result_error_nomem(context);
        else sqlite3_result_error(context, (std::string("ZKP_financial_sum: ") + error).c_str(), -1);
        return;
    }
    // SQLite's aggregate memory is 8-byte aligned: the state is copied in and out.
    void* kept = sqlite3_aggregate_context(context, sizeof(SumState));
    if (!kept) {
        sqlite3_result_error_nomem(context);
        return;
    }
    SumState s;
    std::memcpy(&s, kept, sizeof(s));
    if (!accumulate(s, v)) {
        sqlite3_result_error(context, "ZKP_financial_sum: the total exceeds 38 digits", -1);
        return;
    }
    // Written back only after a successful addition, since accumulate may have rescaled its state
    // before it gives up.
    std::memcpy(kept, &s, sizeof(s));
}

void financialSumFinal(sqlite3_context* context) {
    // Size 0 asks for the existing memory without allocating any; null means that no step got as
    // far as requesting it.
    void* kept = sqlite3_aggregate_context(context, 0);
    SumState s{};
    if (kept) std::memcpy(&s, kept, sizeof(s));
    if (s.total == 0) {
        sqlite3_result_text(context, "0", 1, SQLITE_STATIC);
        return;
    }
    const bool negative = s.total < 0;
    const u128 magnitude = negative ? static_cast<u128>(-s.total) : static_cast<u128>(s.total);
    // Answered as text, because a total of up to 38 digits need not fit a 64-bit INTEGER or a REAL
    // exactly. SQLITE_TRANSIENT makes SQLite copy the string, which ends with this function.
    const std::string text = base::Decimal::fromParts(magnitude, -s.scale, negative).toString();
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// ---- ZKP_is_decimal and the ZKP_decimal collation

// ZKP_is_decimal(amount, label...): 1 for NULL and for an amount that reads as a finite decimal, else 0,
// logged with the label (the texts of the further arguments; "a row" without one), so that a damaged row
// drops out of a result with a line.
void isDecimal(sqlite3_context* context, int argc, sqlite3_value** argv) {
    Exact v;
    const char* error = nullptr;
    // The function is registered for any number of arguments, so a call without one has to be
    // handled: it counts as NULL and answers 1.
    const int type = argc < 1 ? SQLITE_NULL : sqlite3_value_type(argv[0]);
    // (a finite real always reads as one: no need to write out its digits)
    const bool sound = type == SQLITE_NULL || type == SQLITE_INTEGER ||
                       (type == SQLITE_FLOAT ? std::isfinite(sqlite3_value_double(argv[0])) : readAmount(argv[0], v, error));
    if (sound) {
        sqlite3_result_int(context, 1);
        return;
    }
    // readAmount is not called for a REAL, so a reason still absent here means a non-finite one.
    if (!error) error = "a REAL value is not a finite number";
    std::string label;
    for (int i = 1; i < argc; ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        if (!label.empty()) label += ' ';
        label += text ? text : "";
    }
    ZKPLogError(base::format("Leaving out %@: %@", label.empty() ? std::string("a row") : label, std::string(error)),
                "ZKP_is_decimal");
    sqlite3_result_int(context, 0);
}

// ZKP_negated(amount): the amount with the other sign, exactly (a text or blob as text); NULL as NULL, and a
// value that is no decimal number unchanged.
void negated(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_value* x = argv[0];
    switch (sqlite3_value_type(x)) {
        case SQLITE_INTEGER:
            // The lowest 64-bit integer, -9223372036854775808, cannot change its sign as an
            // INTEGER, so it goes on to the exact path below and comes back as text.
            if (const std::int64_t i = sqlite3_value_int64(x); i != std::numeric_limits<std::int64_t>::min()) {
                sqlite3_result_int64(context, -i);
                return;
            }
            break;
        case SQLITE_FLOAT: sqlite3_result_double(context, -sqlite3_value_double(x)); return;
        case SQLITE_NULL: sqlite3_result_null(context); return;
        default: break;
    }
    Exact v;
    const char* error = nullptr;
    if (!readAmount(x, v, error)) {
        sqlite3_result_value(context, x);
        return;
    }
    const std::string text = base::Decimal::fromParts(v.magnitude, v.exponent, !v.negative).toString();
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The order of two exact values: -1, 0 or 1.
int compareExact(const Exact& a, const Exact& b) {
    // A zero counts as unsigned whatever its flag says, so that -0 and 0 compare equal.
    const bool aNegative = a.negative && a.magnitude != 0, bNegative = b.negative && b.magnitude != 0;
    if (aNegative != bNegative) return aNegative ? -1 : 1;
    if (a.magnitude == 0 || b.magnitude == 0) {  // (then neither is negative)
        if (a.magnitude == b.magnitude) return 0;
        return a.magnitude == 0 ? -1 : 1;
    }
    const auto digits = [](u128 m) {
        int n = 0;
        for (; m; m /= 10) ++n;
        return n;
    };
    const int aDigits = digits(a.magnitude), bDigits = digits(b.magnitude);
    int order = 0;
    // Digit count plus exponent gives the place of the leading digit: 250 has 3 + 0 = 3, and
    // 2.5e3, held as 25 × 10^2, has 2 + 2 = 4, so the second is larger without any scaling.
    if (const std::int64_t aTop = std::int64_t{aDigits} + a.exponent, bTop = std::int64_t{bDigits} + b.exponent;
        aTop != bTop) {
        order = aTop < bTop ? -1 : 1;
    } else {
        // Same leading power: the mantissas padded to the same number of digits (at most 38).
        const u128 x = aDigits < bDigits ? a.magnitude * powersOf10()[bDigits - aDigits] : a.magnitude;
        // 1.5 (15 × 10^-1) and 1.25 (125 × 10^-2) both lead at place 1, so 15 is padded to 150 and
        // compared with 125.
        const u128 y = bDigits < aDigits ? b.magnitude * powersOf10()[aDigits - bDigits] : b.magnitude;
        order = x == y ? 0 : (x < y ? -1 : 1);
    }
    // Up to here the magnitudes were compared; of two negatives the one with the larger magnitude
    // comes first.
    return aNegative ? -order : order;
}

// Texts that read as decimals in the order of their values, before every other text (those by their bytes).
int compareDecimalTexts(void*, int aBytes, const void* aText, int bBytes, const void* bText) {
    const auto* a = static_cast<const unsigned char*>(aText);
    const auto* b = static_cast<const unsigned char*>(bText);
    Exact x, y;
    // Equality is by value, so "1.5" and "1.50" are one key wherever this collation applies, in
    // GROUP BY and unique indexes as well. Keeping decimals apart from other texts gives the one
    // consistent order that SQLite requires of a collation.
    const bool xDecimal = parseDecimalText(a, a + aBytes, x), yDecimal = parseDecimalText(b, b + bBytes, y);
    if (xDecimal && yDecimal) return compareExact(x, y);
    if (xDecimal != yDecimal) return xDecimal ? -1 : 1;
    // A common beginning puts the shorter text first: "abc" before "abcd".
    const int common = std::memcmp(a, b, static_cast<std::size_t>(std::min(aBytes, bBytes)));
    if (common != 0) return common;
    return aBytes == bBytes ? 0 : (aBytes < bBytes ? -1 : 1);
}

// ---- ZKP_cdc_insensitive_fold

void insensitiveFold(sqlite3_context* context, int, sqlite3_value** argv) {
    // Numbers, blobs and NULL pass through unchanged.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    std::string folded;
    folded.reserve(static_cast<std::size_t>(bytes));
    ZKPUnicodeFold::fold(std::string_view(text, static_cast<std::size_t>(bytes)), folded);
    sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// ---- ZKP_geo_location_distance

void geoLocationDistance(sqlite3_context* context, int, sqlite3_value** argv) {
    // Uses the spherical law of cosines. The arguments are latitude and longitude of the first
    // point, then of the second, in degrees. One degree of longitude on the equator gives 0.01745
    // × 3958.75, about 69.1 miles. A NULL coordinate reads as 0.
    constexpr double kRadians = 0.017453292519943295;
    constexpr double kEarthRadiusMiles = 3958.754641;
    const double lat1 = sqlite3_value_double(argv[0]) * kRadians;
    const double lon1 = sqlite3_value_double(argv[1]) * kRadians;
    const double lat2 = sqlite3_value_double(argv[2]) * kRadians;
    const double lon2 = sqlite3_value_double(argv[3]) * kRadians;
    const double c = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon2 - lon1);
    sqlite3_result_double(context, std::acos(c) * kEarthRadiusMiles);  // NaN (NULL) when rounding passes 1
}

// ---- handles

// The object a handle argument names, looked up once per statement run and kept with the bound value.
template <class T, std::shared_ptr<const T> (*Find)(std::int64_t)>
const T* handleObject(sqlite3_context* context, int argument, sqlite3_value* value) {
    if (auto* kept = static_cast<std::shared_ptr<const T>*>(sqlite3_get_auxdata(context, argument))) return kept->get();
    // A handle that is no INTEGER, or that names no object, gives null and is not remembered, so
    // the next row tries it again.
    if (sqlite3_value_type(value) != SQLITE_INTEGER) return nullptr;
    auto found = Find(sqlite3_value_int64(value));
    if (!found) return nullptr;
    // Taken first, because the next statement moves the pointer out of found.
    const T* object = found.get();
    // SQLite keeps the reference while the argument stays bound, or releases it at once.
    sqlite3_set_auxdata(context, argument, new std::shared_ptr<const T>(std::move(found)),
                        [](void* p) { delete static_cast<std::shared_ptr<const T>*>(p); });
    return object;
}

void getRootParent(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The 1 is the handle's position in argv, under which SQLite files the auxiliary data, so it
    // has to match the argument passed beside it.
    const ZKPHierarchy* hierarchy = handleObject<ZKPHierarchy, &ZKPSQLObjectRegistry::hierarchy>(context, 1, argv[1]);
    if (!hierarchy) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const std::string root = rootParentFromHierarchy(
        std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(argv[0]))), *hierarchy);
    sqlite3_result_text64(context, root.data(), root.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void isElementInSet(sqlite3_context* context, int, sqlite3_value** argv) {
    // NULL answers 0 and not NULL, so a condition with NOT in front keeps such a row. A handle
    // that names no set answers 0 as well.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const auto* ids = handleObject<ZKPSQLObjectRegistry::IdSet, &ZKPSQLObjectRegistry::idSet>(context, 1, argv[1]);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!ids || !text) {
        sqlite3_result_int(context, 0);
        return;
    }
    // Ids are matched as text: an INTEGER 42 is looked up as "42".
    const std::string id(text, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
    sqlite3_result_int(context, ids->contains(id) ? 1 : 0);
}

// ---- ZKP_partition_value_into_three_buckets

void partitionIntoThreeBuckets(sqlite3_context* context, int, sqlite3_value** argv) {
    const double v = sqlite3_value_double(argv[0]);
    const double a = sqlite3_value_double(argv[1]);
    const double b = sqlite3_value_double(argv[2]);
    const double c = sqlite3_value_double(argv[3]);
    // The first two buckets include their lower bound and leave out their upper one. With bounds
    // 0, 30 and 60, the value 0 falls in 1, 30 in 2, and both 60 and -5 in 3, which takes whatever
    // the other two do not.
    int bucket = 3;
    if (a <= v && v < b) bucket = 1;
    else if (b <= v && v < c) bucket = 2;
    sqlite3_result_int(context, bucket);
}

// ---- the "character" tokenizer

struct CharacterCursor {
    // Has to stay the first member: SQLite is given its address, and the callbacks cast that back
    // to the whole cursor.
    ZKPFtsTokenizerCursor base;
    const unsigned char* input;
    int length;
    int offset;
    int count;
    // Owned by the cursor and freed by the following characterNext call or by characterClose, so a
    // caller may use a token only until then.
    char* token;
};

int characterCreate(int, const char* const*, ZKPFtsTokenizer** tokenizer) {
    // Comes from SQLite's allocator to match the sqlite3_free in characterDestroy. The tokenizer
    // has no settings, so its arguments are ignored.
    auto* t = static_cast<ZKPFtsTokenizer*>(sqlite3_malloc(sizeof(ZKPFtsTokenizer)));
    if (!t) return SQLITE_NOMEM;
    std::memset(t, 0, sizeof(*t));
    *tokenizer = t;
    return SQLITE_OK;
}

int characterDestroy(ZKPFtsTokenizer* tokenizer) {
    sqlite3_free(tokenizer);
    return SQLITE_OK;
}

int characterOpen(ZKPFtsTokenizer*, const char* input, int bytes, ZKPFtsTokenizerCursor** cursor) {
    auto* c = static_cast<CharacterCursor*>(sqlite3_malloc(sizeof(CharacterCursor)));
    if (!c) return SQLITE_NOMEM;
    std::memset(c, 0, sizeof(*c));
    if (!input) {  // no text: an empty one, whatever the length
        input = "";
        bytes = 0;
    }
    // The text is not copied, so it has to outlive the cursor.
    c->input = reinterpret_cast<const unsigned char*>(input);
    // A negative length means that the text is NUL-terminated.
    c->length = bytes < 0 ? static_cast<int>(std::strlen(input)) : bytes;
    *cursor = &c->base;
    return SQLITE_OK;
}

int characterClose(ZKPFtsTokenizerCursor* cursor) {
    auto* c = reinterpret_cast<CharacterCursor*>(cursor);
    sqlite3_free(c->token);
    sqlite3_free(c);
    return SQLITE_OK;
}

int characterNext(ZKPFtsTokenizerCursor* cursor, const char** token, int* bytes, int* startOffset, int* endOffset,
                  int* position) {
    auto* c = reinterpret_cast<CharacterCursor*>(cursor);
    sqlite3_free(c->token);
    c->token = nullptr;
    if (c->offset >= c->length) return SQLITE_DONE;
    const int start = c->offset;
    // Takes one byte and then the continuation bytes (10xxxxxx) after it, so a UTF-8 character is
    // one token, blanks and punctuation included. For "Aé" the first call gives "a" at bytes 0 to
    // 1, position 0, and the second "é" at bytes 1 to 3, position 1. As at least one byte is
    // taken, malformed text cannot stall the walk.
    int end = start + 1;
    while (end < c->length && (c->input[end] & 0xC0) == 0x80) ++end;
    const int length = end - start;
    c->token = static_cast<char*>(sqlite3_malloc(length + 1));
    if (!c->token) return SQLITE_NOMEM;
    // Only ASCII letters are lowered, so "É" and "é" remain different tokens.
    for (int i = 0; i < length; ++i) c->token[i] = base::toAsciiLower(static_cast<char>(c->input[start + i]));
    c->token[length] = '\0';
    *token = c->token;
    *bytes = length;
    *startOffset = start;
    *endOffset = end;
    *position = c->count++;
    c->offset = end;
    return SQLITE_OK;
}

// Has static storage because SQLite keeps the address it is given and not a copy.
const ZKPFtsTokenizerModule kCharacterTokenizer = {
    0, characterCreate, characterDestroy, characterOpen, characterClose, characterNext,
};

// ---- registration

struct FunctionEntry {
    // An entry has either scalar, or both step and final, with the rest null, as
    // sqlite3_create_function_v2 requires. An argument count of -1 accepts any number.
    const char* name;
    int arguments;
    void (*scalar)(sqlite3_context*, int, sqlite3_value**);
    void (*step)(sqlite3_context*, int, sqlite3_value**);
    void (*final)(sqlite3_context*);
};

// SQLite refuses a call with another argument count, so the callbacks with a fixed count read argv
// without checking it.
const FunctionEntry kFunctions[] = {
    {"ZKP_financial_sum", 1, nullptr, financialSumStep, financialSumFinal},
    {"ZKP_cdc_insensitive_fold", 1, insensitiveFold, nullptr, nullptr},
    {"ZKP_geo_location_distance", 4, geoLocationDistance, nullptr, nullptr},
    {"ZKP_get_root_parent", 2, getRootParent, nullptr, nullptr},
    {"ZKP_partition_value_into_three_buckets", 4, partitionIntoThreeBuckets, nullptr, nullptr},
    {"ZKP_is_element_in_set", 2, isElementInSet, nullptr, nullptr},
    {"ZKP_is_decimal", -1, isDecimal, nullptr, nullptr},
    {"ZKP_negated", 1, negated, nullptr, nullptr},
};

bool addCustomSQLiteFunction(sqlite3* db, const FunctionEntry& f) {
    // The fold needs the table learnt from the linked SQLite.
    const bool ready = f.scalar != insensitiveFold || ZKPUnicodeFold::available();
    // A null connection takes the same logged path as a refusal by SQLite.
    if (db && ready &&
        sqlite3_create_function_v2(db, f.name, f.arguments, SQLITE_UTF8, nullptr, f.scalar, f.step, f.final, nullptr) ==
            SQLITE_OK)
        return true;
    ZKPLogError(base::format("Unable to add custom %@ function to DB connection", std::string(f.name)),
                "addCustomSQLiteFunction");
    return false;
}

}  // namespace

// Functions and collations belong to one connection, so this has to run for each connection whose
// SQL uses them. It stops at the first failure and leaves what was already added in place.
bool ZKPCreateCustomSQLiteFunctions(sqlite3* db) {
    for (const auto& f : kFunctions)
        if (!addCustomSQLiteFunction(db, f)) return false;
    if (sqlite3_create_collation_v2(db, "ZKP_decimal", SQLITE_UTF8, nullptr, compareDecimalTexts, nullptr) != SQLITE_OK) {
        ZKPLogError("Unable to add custom ZKP_decimal collation to DB connection", "addCustomSQLiteFunction");
        return false;
    }
    return true;
}

// NULL gives no value, while a value that cannot be read as a decimal gives not-a-number, so
// callers can tell an absent amount from a damaged one.
std::optional<base::Decimal> ZKPAmountFromSQLiteValue(sqlite3_value* value) {
    Exact v;
    const char* error = nullptr;
    if (readAmount(value, v, error)) return base::Decimal::fromParts(v.magnitude, v.exponent, v.negative);
    if (!error) return std::nullopt;
    return base::Decimal::notANumber();
}

// SQLite interrupts the running statement when the answer is non-zero. Without a current
// background operation the statement goes on.
int ZKPBackgroundDBOperationProgressHandler(void*) {
    const auto operation = ZKPAppContext::sharedInstance()->currentBackgroundDBOperation();
    return operation && operation->isCancelled() ? 1 : 0;
}

std::string rootParentFromHierarchy(const std::string& elementId, const ZKPHierarchy& hierarchy) {
    auto found = hierarchy.find(elementId);
    if (found == hierarchy.end() || !found->second) return elementId;
    const auto& element = found->second;
    const auto parent = element->parentId();
    // A top element is its own root. This is settled before the cache is looked at, and nothing is
    // stored for it.
    if (!parent || parent->empty()) return elementId;
    // A stored root is returned without a walk, so it has to be reset when parent links change.
    if (auto cached = element->rootParentId()) return *cached;
    // Stands when the direct parent is not in the hierarchy. Further up, the walk stops at the
    // last element it finds: with c under b, and b under an absent a, the root of c is b.
    std::string candidate = *parent;
    const ZKPAdvancedReportHierarchyElement* current = element.get();
    // Relies on parent links without a cycle; with one, the loop would not end.
    for (;;) {
        const auto up = current->parentId();
        if (!up || up->empty()) break;
        auto next = hierarchy.find(*up);
        if (next == hierarchy.end() || !next->second) break;
        candidate = next->second->elementId();
        current = next->second.get();
    }
    // Only the element asked for gets the root stored, not those passed on the way. The map is
    // const, but the elements it points to are not.
    element->setRootParentId(candidate);
    return candidate;
}

const ZKPFtsTokenizerModule* get_character_tokenizer_module(const ZKPFtsTokenizerModule** module) {
    if (module) *module = &kCharacterTokenizer;
    return &kCharacterTokenizer;
}

std::expected<void, base::Error> ZKPRegisterCharacterTokenizer(sql::Database& db) {
    sqlite3* handle = db.sqliteHandle();
    if (!handle) return std::unexpected(base::Error(std::string(sql::kErrorDomain), SQLITE_MISUSE));
    // SQLite refuses the two-argument fts3_tokenizer with a bound blob unless it is told
    // otherwise, so the setting is on just for this registration.
    if (const int rc = sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 1, nullptr); rc != SQLITE_OK)
        return std::unexpected(base::Error(std::string(sql::kErrorDomain), rc));
    const ZKPFtsTokenizerModule* module = get_character_tokenizer_module(nullptr);
    // Holds the bytes of the pointer itself, not of the module: fts3_tokenizer expects the
    // module's address as a blob of pointer size.
    base::Data address(&module, sizeof(module));
    std::expected<void, base::Error> result;
    if (auto rs = db.executeQuery("SELECT fts3_tokenizer(?, ?)", {base::Value("character"), base::Value(address)})) {
        // The registration happens when the row is stepped, so executing the query alone would not
        // be enough. No row and no error counts as success.
        if (!rs->next() && rs->lastError()) result = std::unexpected(*rs->lastError());
    } else {
        result = std::unexpected(std::move(rs.error()));
    }
    // Switched off again after a failed registration too. An error from the registration is kept
    // in preference to one from this call.
    if (const int rc = sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
        rc != SQLITE_OK && result)
        result = std::unexpected(base::Error(std::string(sql::kErrorDomain), rc));
    return result;
}
