/*
 * Gives a SQLite connection text matching, a bitwise OR and an exact decimal sum, all registered
 * from one table at the end. The text functions work on their arguments alone, with the
 * word-prefix pair told apart by its user data. The two aggregates keep their group's state in
 * memory that SQLite allocates, zero-fills and frees: the step function adds a row, the final
 * function answers and cleans up. The decimal sum counts in whole millionths as long as it can and
 * moves to a decimal for larger totals.
 */
#include "data_provider/ZKPCacheSQLFunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "base/DecimalHandler.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "data_provider/SQLiteFunctionParms.h"
#include "db/ZKPCustomSQLiteFunctions.h"
#include "db/ZKPUnicodeFold.h"
#include "utilities/ZKPLogger.h"

namespace {

// SQL NULL gives an empty view. The text is asked for before the byte count, because fetching it
// may convert the value and so change its length; the view lives only as long as SQLite keeps that
// text.
std::string_view textArgument(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!text) return {};
    return std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

using i128 = __int128;
using u128 = unsigned __int128;

// 10^38: below it a total of micro-units is what a 38-digit decimal holds exactly.
constexpr u128 kDecimalLimit = static_cast<u128>(10'000'000'000'000'000'000ULL) * 10'000'000'000'000'000'000ULL;

// The group's total. SQLite zero-fills it on the first step; while it stays below 38 digits it is an
// exact count of millionths, beyond that a decimal that SQLite's last call (xFinal, also on a reset)
// destroys.
// SQLite aligns the context to 8 bytes only, so the 128-bit count is kept as bytes.
struct DecimalSumState {
    // Set by the first amount that counts; a group without one answers 0.0.
    bool started;
    // Tells which member holds the total: microBytes while false, storage once true.
    bool wide;
    unsigned char microBytes[sizeof(i128)];
    alignas(base::Decimal) unsigned char storage[sizeof(base::Decimal)];

    i128 micro() const {
        i128 v;
        std::memcpy(&v, microBytes, sizeof v);
        return v;
    }
    void setMicro(i128 v) { std::memcpy(microBytes, &v, sizeof v); }
    // Valid only while wide is set, since no Decimal exists in the storage before that.
    base::Decimal& decimal() { return *std::launder(reinterpret_cast<base::Decimal*>(storage)); }
};
static_assert(alignof(DecimalSumState) <= 8);

// Adding one before negating keeps the smallest 128-bit value from overflowing: for -5 it is -(-4)
// + 1 = 5.
u128 magnitude(i128 v) { return v < 0 ? static_cast<u128>(-(v + 1)) + 1 : static_cast<u128>(v); }

// A count of 1234567 becomes 1.234567.
base::Decimal microDecimal(i128 micro) { return base::Decimal::fromParts(magnitude(micro), -6, micro < 0); }

// Trailing zeros do not count, so 1200 has two digits and zero has none.
int significantDigits(const base::Decimal& value) {
    u128 m = value.mantissa();
    while (m != 0 && m % 10 == 0) m /= 10;
    int digits = 0;
    for (; m != 0; m /= 10) ++digits;
    return digits;
}

const base::DecimalHandler& bankers() {
    static const base::DecimalHandler handler(base::RoundingMode::Bankers, std::nullopt, false, false, false, false);
    return handler;
}

}  // namespace

// Both texts are folded before the search. An empty or NULL needle matches nothing, although find
// would report it at position 0.
void sqlfunc_CocoaContains(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc < 2) {
        sqlite3_result_int(context, 0);
        return;
    }
    std::string needle, haystack;
    ZKPUnicodeFold::fold(textArgument(argv[0]), needle);
    ZKPUnicodeFold::fold(textArgument(argv[1]), haystack);
    sqlite3_result_int(context, !needle.empty() && haystack.find(needle) != std::string::npos ? 1 : 0);
}

// SQL passes the prefix first and the text second, the reverse of the helper's order.
void sqlfunc_WordPrefixLike(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const auto* parms = static_cast<const SQLiteFunctionParms*>(sqlite3_user_data(context));
    if (argc < 2 || !parms) {
        sqlite3_result_int(context, 0);
        return;
    }
    const bool found = base::hasWordWithPrefix(textArgument(argv[1]), textArgument(argv[0]), parms->caseInsensitive,
                                               parms->diacriticInsensitive,
                                               parms->locale ? parms->locale->identifier() : std::string());
    sqlite3_result_int(context, found ? 1 : 0);
}

// The state starts at zero because SQLite clears it; a NULL reads as 0 and adds no bits.
void bitwise_or_step(sqlite3_context* context, int, sqlite3_value** argv) {
    auto* state = static_cast<std::int32_t*>(sqlite3_aggregate_context(context, sizeof(std::int32_t)));
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    *state |= sqlite3_value_int(argv[0]);
}

// Asking for zero bytes allocates nothing, so a group without rows has no state and answers 0.
void bitwise_or_final(sqlite3_context* context) {
    auto* state = static_cast<std::int32_t*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int(context, state ? *state : 0);
}

namespace {

// Adds a count of millionths to the group's total, going over to a decimal total past 38 digits.
void addMicro(DecimalSumState& state, i128 micro) {
    if (!state.wide) {
        const i128 total = state.micro() + micro;
        if (magnitude(total) < kDecimalLimit) {
            state.setMicro(total);
            return;
        }
        // The old total moves into the decimal before the flag changes; the new amount is then
        // added below, and the group stays wide from here on.
        new (state.storage) base::Decimal(microDecimal(state.micro()));
        state.wide = true;
    }
    state.decimal() = state.decimal().adding(microDecimal(micro), &bankers());
}

// The decimal rounded to six places, halves away from zero, as millionths; none past 38 digits.
std::optional<i128> microsOf(const base::Decimal& value) {
    const base::Decimal rounded = value.rounding(6, base::RoundingMode::Plain);
    if (rounded.isNaN()) return std::nullopt;
    u128 units = rounded.mantissa();
    for (int e = rounded.exponent() + 6; e < 0; ++e) units /= 10;  // (only zeros are left past six places)
    // Scales the mantissa to millionths: 12.5 is 125 with exponent -1, so five multiplications by
    // ten give 12500000. The limit is tested before each one, which keeps the product below 10^38.
    for (int e = rounded.exponent() + 6; e > 0; --e) {
        if (units >= kDecimalLimit / 10) return std::nullopt;
        units *= 10;
    }
    return rounded.isNegative() ? -static_cast<i128>(units) : static_cast<i128>(units);
}

}  // namespace

void decimal_sum_step(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_value* argument = argv[0];
    const int type = sqlite3_value_type(argument);
    if (type == SQLITE_NULL) return;
    // A real of the usual size whose millionths lie clear of a half: the double's rounding is the decimal's.
    std::optional<i128> micro;
    if (type == SQLITE_FLOAT) {
        const double value = sqlite3_value_double(argument);
        if (value == 0) return;
        // For 19.99 the scaled value lies next to 19990000, far from a half, and rounds straight
        // to it. For 0.0000005 it is about 0.5, where the binary error could decide the direction,
        // so that amount takes the exact path below.
        const double scaled = value * 1e6;
        const double fraction = std::fabs(scaled - std::trunc(scaled));
        if (std::fabs(value) < 1e6 && std::fabs(fraction - 0.5) > 1e-3) micro = static_cast<i128>(std::round(scaled));
    }
    if (!micro) {
        // Every other amount exactly (a real by its 15 significant digits).
        const auto amount = ZKPAmountFromSQLiteValue(argument);
        // Zeros leave the state untouched; a group of nothing else still answers 0.0.
        if (!amount || amount->isZero()) return;
        if (amount->isNaN()) {
            sqlite3_result_error(context, "DECIMALSUM: a value is not a decimal number", -1);
            return;
        }
        micro = microsOf(*amount);
        if (!micro) {
            sqlite3_result_error(context, "DECIMALSUM: the total exceeds 38 digits", -1);
            return;
        }
    }
    auto* state = static_cast<DecimalSumState*>(sqlite3_aggregate_context(context, sizeof(DecimalSumState)));
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    state->started = true;
    addMicro(*state, *micro);
}

void decimal_sum_final(sqlite3_context* context) {
    auto* state = static_cast<DecimalSumState*>(sqlite3_aggregate_context(context, 0));
    if (!state || !state->started) {
        sqlite3_result_double(context, 0.0);
        return;
    }
    // Copied out first, because the decimal in the storage is destroyed next: SQLite frees the
    // memory without running a destructor.
    base::Decimal total = state->wide ? state->decimal() : microDecimal(state->micro());
    if (state->wide) {
        state->decimal().~Decimal();
        state->wide = false;
    }
    // Only the total is rounded to cents, half to even: 0.125 becomes 0.12 and 0.135 becomes 0.14.
    total = total.rounding(2, base::RoundingMode::Bankers);
    // A real while one holds the total exactly (15 significant digits), else its exact text.
    if (significantDigits(total) <= 15) {
        sqlite3_result_double(context, total.toDouble());
        return;
    }
    const std::string text = total.toString();
    // SQLITE_TRANSIENT makes SQLite take its own copy, as the string ends with this function.
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// No destructor is passed for userData, so it must outlive the registration.
bool ZKPRegisterScalarSQLFunction(sqlite3* db, const char* name, int argCount, void* userData,
                                  void (*function)(sqlite3_context*, int, sqlite3_value**)) {
    return sqlite3_create_function_v2(db, name, argCount, SQLITE_ANY, userData, function, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

void ZKPRegisterCacheSQLFunctions(sqlite3* db) {
    struct Function {
        const char* name;
        int arguments;
        // Null unless the function reads it back through sqlite3_user_data.
        const void* userData;
        // A row fills either scalar or the pair of step and final; SQLite refuses a mixture.
        void (*scalar)(sqlite3_context*, int, sqlite3_value**);
        void (*step)(sqlite3_context*, int, sqlite3_value**);
        void (*final)(sqlite3_context*);
    };
    const Function functions[] = {
        {"COCOACONTAINS", 2, nullptr, sqlfunc_CocoaContains, nullptr, nullptr},
        {"WORDPREFIXLIKE", 2, &SQLiteFunctionParms::wordPrefix(), sqlfunc_WordPrefixLike, nullptr, nullptr},
        {"WORDPREFIXLIKE_CD", 2, &SQLiteFunctionParms::wordPrefixCD(), sqlfunc_WordPrefixLike, nullptr, nullptr},
        {"BITWISE_OR", 1, nullptr, nullptr, bitwise_or_step, bitwise_or_final},
        {"DECIMALSUM", 1, nullptr, nullptr, decimal_sum_step, decimal_sum_final},
    };
    for (const auto& f : functions) {
        const int rc = sqlite3_create_function_v2(db, f.name, f.arguments, SQLITE_ANY, const_cast<void*>(f.userData),
                                                  f.scalar, f.step, f.final, nullptr);
        if (rc != SQLITE_OK)
            ZKP_LOG_FATAL(base::format("Error : failed to add %@ custom sql function : %@", f.name,
                                       db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
}
