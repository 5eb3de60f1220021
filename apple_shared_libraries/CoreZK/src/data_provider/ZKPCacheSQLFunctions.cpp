#include "data_provider/ZKPCacheSQLFunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "base/DecimalHandler.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "data_provider/SQLiteFunctionParms.h"
#include "db/ZKPUnicodeFold.h"
#include "utilities/ZKPLogger.h"

namespace {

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
    bool started;
    bool wide;
    unsigned char microBytes[sizeof(i128)];
    alignas(base::Decimal) unsigned char storage[sizeof(base::Decimal)];

    i128 micro() const {
        i128 v;
        std::memcpy(&v, microBytes, sizeof v);
        return v;
    }
    void setMicro(i128 v) { std::memcpy(microBytes, &v, sizeof v); }
    base::Decimal& decimal() { return *std::launder(reinterpret_cast<base::Decimal*>(storage)); }
};
static_assert(alignof(DecimalSumState) <= 8);

u128 magnitude(i128 v) { return v < 0 ? static_cast<u128>(-(v + 1)) + 1 : static_cast<u128>(v); }

base::Decimal microDecimal(i128 micro) { return base::Decimal::fromParts(magnitude(micro), -6, micro < 0); }

const base::DecimalHandler& bankers() {
    static const base::DecimalHandler handler(base::RoundingMode::Bankers, std::nullopt, false, false, false, false);
    return handler;
}

}  // namespace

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

void bitwise_or_step(sqlite3_context* context, int, sqlite3_value** argv) {
    auto* state = static_cast<std::int32_t*>(sqlite3_aggregate_context(context, sizeof(std::int32_t)));
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    *state |= sqlite3_value_int(argv[0]);
}

void bitwise_or_final(sqlite3_context* context) {
    auto* state = static_cast<std::int32_t*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int(context, state ? *state : 0);
}

void decimal_sum_step(sqlite3_context* context, int, sqlite3_value** argv) {
    const double value = sqlite3_value_double(argv[0]);
    if (value == 0) return;
    auto* state = static_cast<DecimalSumState*>(sqlite3_aggregate_context(context, sizeof(DecimalSumState)));
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    state->started = true;
    // Millionths, halves away from zero.
    const double scaled = std::round(value * 1e6);
    if (!state->wide) {
        if (std::fabs(scaled) < 1e37) {
            const i128 micro = static_cast<i128>(scaled);
            const i128 total = state->micro() + micro;
            if (magnitude(total) < kDecimalLimit) {
                state->setMicro(total);
                return;
            }
        }
        new (state->storage) base::Decimal(microDecimal(state->micro()));
        state->wide = true;
    }
    const base::Decimal addend = std::fabs(scaled) < 1e37
                                     ? microDecimal(static_cast<i128>(scaled))
                                     : base::Decimal::fromDouble(scaled).multiplyingByPowerOf10(-6, &bankers());
    state->decimal() = state->decimal().adding(addend, &bankers());
}

void decimal_sum_final(sqlite3_context* context) {
    auto* state = static_cast<DecimalSumState*>(sqlite3_aggregate_context(context, 0));
    if (!state || !state->started) {
        sqlite3_result_double(context, 0.0);
        return;
    }
    base::Decimal total = state->wide ? state->decimal() : microDecimal(state->micro());
    if (state->wide) {
        state->decimal().~Decimal();
        state->wide = false;
    }
    sqlite3_result_double(context, total.rounding(2, base::RoundingMode::Bankers).toDouble());
}

bool ZKPRegisterScalarSQLFunction(sqlite3* db, const char* name, int argCount, void* userData,
                                  void (*function)(sqlite3_context*, int, sqlite3_value**)) {
    return sqlite3_create_function_v2(db, name, argCount, SQLITE_ANY, userData, function, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

void ZKPRegisterCacheSQLFunctions(sqlite3* db) {
    struct Function {
        const char* name;
        int arguments;
        const void* userData;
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
