#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Locale.h"
#include "base/NumberFormatter.h"

// Shared formatters for amounts. Each formatter is built once per thread and cache key and kept in the
// per-thread cache; callers use it on the calling thread only. resetFormatters() makes every thread build
// fresh ones on its next request.
class ZKPFormatterFactory {
public:
    using OptionalString = std::optional<std::string>;

    static constexpr std::string_view kCurrencyDecimalFormatterKey = "ZKP_SHARED_CURRENCY_DECIMAL_FORMATTER";
    static constexpr std::string_view kDecimalFormatterKey = "ZKP_SHARED_DECIMAL_FORMATTER";
    static constexpr std::string_view kFiveFractionDigitsDecimalFormatterKey =
        "ZKP_SHARED_DECIMAL_FORMATTER_FIVE_FRACTION_DIGITS";

    // The decimal-style formatter of the current locale, rounding half up, exactly 2 fraction digits.
    static std::shared_ptr<base::NumberFormatter> sharedDecimalFormatterDefault();
    // The same with 2 to 5 fraction digits.
    static std::shared_ptr<base::NumberFormatter> sharedDecimalFormatterWithFiveFractionDigits();

    // The currency formatter for the code (the key is the base key, "-" and the code; the country never
    // enters it): rounding half up, at most 2 fraction digits, the localized secondary negative format.
    static std::shared_ptr<base::NumberFormatter> sharedCurrencyDecimalFormatterForCurrencyCode(
        const OptionalString& currencyCode, const OptionalString& defaultCountry);

    // A new currency-style formatter of the current locale, rounding half up, with its own minus sign
    // before its positive format as the negative format.
    static std::shared_ptr<base::NumberFormatter> newCurrencyFormatter();
    // A new currency formatter whose code and symbols follow the code, else the default country.
    static std::shared_ptr<base::NumberFormatter> internalCurrencyFormatterForCurrencyCode(
        const OptionalString& currencyCode, const OptionalString& defaultCountry);
    // With a code, the current locale; else, with a country and a preferred language, that language in
    // the country; else none.
    static std::optional<base::Locale> currentLocaleForCurrencyCode(const OptionalString& currencyCode,
                                                                    const OptionalString& defaultCountry);

    // Every formatter handed out so far becomes stale.
    static void resetFormatters();
};
