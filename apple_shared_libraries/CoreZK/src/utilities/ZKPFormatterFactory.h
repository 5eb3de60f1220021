#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/DateFormatter.h"
#include "base/Locale.h"
#include "base/NumberFormatter.h"

class ZKPCompanyPreferences;

// The shared number, percent, currency and date formatters. Each formatter is built once per thread and
// cache key and kept in the per-thread cache; callers use it on the calling thread only and never hand it
// to another thread. resetFormatters() makes every thread build fresh ones on its next request; it runs
// when a company cache is opened (ZKPN_DB_OPENED) and when the current locale changes.
class ZKPFormatterFactory {
public:
    using OptionalString = std::optional<std::string>;
    using NumberFormatterPtr = std::shared_ptr<base::NumberFormatter>;
    using DateFormatterPtr = std::shared_ptr<base::DateFormatter>;

    // Cache keys. The currency kinds append "-" and the currency code when one is given.
    static constexpr std::string_view kDecimalDefaultFormatterKey = "ZKP_SHARED_DECIMAL_DEFAULT_FORMATTER";
    static constexpr std::string_view kDecimalDefaultWithZeroFormatterKey =
        "ZKP_SHARED_DECIMAL_DEFAULT_WITH_ZERO_FORMATTER";
    static constexpr std::string_view kDecimalOneFractionDigitFormatterKey =
        "ZKP_SHARED_DECIMAL_WITH_ONE_FRACTION_DIGIT_FORMATTER";
    static constexpr std::string_view kDecimalOneFractionDigitWithZeroFormatterKey =
        "ZKP_SHARED_DECIMAL_WITH_ONE_FRACTION_DIGIT_WITH_ZERO_FORMATTER";
    static constexpr std::string_view kDecimalFiveFractionDigitsFormatterKey =
        "ZKP_SHARED_DECIMAL_WITH_FIVE_FRACTION_DIGITS_FORMATTER";
    static constexpr std::string_view kDecimalFiveFractionDigitsWithZeroFormatterKey =
        "ZKP_SHARED_DECIMAL_WITH_FIVE_FRACTION_DIGITS_WITH_ZERO_FORMATTER";
    static constexpr std::string_view kDecimalSevenFractionDigitsFormatterKey =
        "ZKP_SHARED_DECIMAL_WITH_SEVEN_FRACTION_DIGITS_FORMATTER";
    static constexpr std::string_view kDecimalSevenFractionDigitsWithZeroFormatterKey =
        "ZKP_SHARED_DECIMAL_WITH_SEVEN_FRACTION_DIGITS_WITH_ZERO_FORMATTER";
    static constexpr std::string_view kPercentFormatterKey = "ZKP_SHARED_PERCENT_FORMATTER";
    static constexpr std::string_view kCurrencyDecimalFormatterKey = "ZKP_SHARED_CURRENCY_DECIMAL_FORMATTER";
    static constexpr std::string_view kCurrencyOneFractionDigitFormatterKey =
        "ZKP_SHARED_CURRENCY_WITH_ONE_FRACTION_DIGIT_FORMATTER";
    static constexpr std::string_view kCurrencySevenFractionDigitsFormatterKey =
        "ZKP_SHARED_CURRENCY_WITH_SEVEN_FRACTION_DIGITS_FORMATTER";
    static constexpr std::string_view kCurrencyRoundedFormatterKey = "ZKP_SHARED_CURRENCY_ROUNDED_FORMATTER";
    static constexpr std::string_view kDateShortFormatterKey = "ZKP_SHARED_DATE_FORMATTER_SHORT";
    static constexpr std::string_view kDateMediumFormatterKey = "ZKP_SHARED_DATE_FORMATTER_MEDIUM";
    static constexpr std::string_view kDateLongFormatterKey = "ZKP_SHARED_DATE_FORMATTER_LONG";
    static constexpr std::string_view kDateShortUTCFormatterKey = "ZKP_SHARED_DATE_FORMATTER_SHORT_UTC";
    static constexpr std::string_view kDateMediumUTCFormatterKey = "ZKP_SHARED_DATE_FORMATTER_MEDIUM_UTC";
    static constexpr std::string_view kDateLongUTCFormatterKey = "ZKP_SHARED_DATE_FORMATTER_LONG_UTC";
    static constexpr std::string_view kDateCustomDateTimeFormatterKey = "ZKP_SHARED_DATE_FORMATTER_CUSTOM_DATE_TIME";

    // Decimal style of the current locale, rounding half up. The with-zero forms write at least one integer
    // digit ("0.50"); the plain forms write none before the separator (".50").
    // 2 fraction digits.
    static NumberFormatterPtr sharedDecimalFormatterDefaultWithZero(bool withZero);
    static NumberFormatterPtr sharedDecimalFormatterDefault() { return sharedDecimalFormatterDefaultWithZero(false); }
    // 0 to 1 fraction digit.
    static NumberFormatterPtr sharedDecimalFormatterWithOneFractionDigitWithZero(bool withZero);
    static NumberFormatterPtr sharedDecimalFormatterWithOneFractionDigit() {
        return sharedDecimalFormatterWithOneFractionDigitWithZero(false);
    }
    // 2 to 5 fraction digits.
    static NumberFormatterPtr sharedDecimalFormatterWithFiveFractionDigitsWithZero(bool withZero);
    static NumberFormatterPtr sharedDecimalFormatterWithFiveFractionDigits() {
        return sharedDecimalFormatterWithFiveFractionDigitsWithZero(false);
    }
    // 2 to 7 fraction digits.
    static NumberFormatterPtr sharedDecimalFormatterWithSevenFractionDigitsWithZero(bool withZero);
    static NumberFormatterPtr sharedDecimalFormatterWithSevenFractionDigits() {
        return sharedDecimalFormatterWithSevenFractionDigitsWithZero(false);
    }
    // The plain 2-digit decimal formatter switched to the percent style (which brings its own digits).
    static NumberFormatterPtr sharedPercentFormatter();

    // Currency formatters of the company's home currency (the shared financial data provider's preferences).
    static NumberFormatterPtr sharedCurrencyDecimalFormatter();
    static NumberFormatterPtr sharedCurrencyDecimalFormatterWithOneFractionDigit();
    static NumberFormatterPtr sharedCurrencyDecimalFormatterWithSevenFractionDigits();
    static NumberFormatterPtr sharedCurrencyRoundedFormatter();
    // The same for a code, the default country being the app configuration's current country.
    static NumberFormatterPtr sharedCurrencyDecimalFormatterForCurrencyCode(const OptionalString& currencyCode);
    static NumberFormatterPtr sharedCurrencyDecimalFormatterWithOneFractionDigitForCurrencyCode(
        const OptionalString& currencyCode);
    static NumberFormatterPtr sharedCurrencyDecimalFormatterWithSevenFractionDigitsForCurrencyCode(
        const OptionalString& currencyCode);
    static NumberFormatterPtr sharedCurrencyRoundedFormatterForCurrencyCode(const OptionalString& currencyCode);
    // The cached formatter of the kind for the code; the country only chooses the currency when there is no
    // code, and never enters the key.
    // At most 2 fraction digits, the localized secondary negative format.
    static NumberFormatterPtr sharedCurrencyDecimalFormatterForCurrencyCode(const OptionalString& currencyCode,
                                                                            const OptionalString& defaultCountry);
    // 0 to 1 fraction digit, the localized one-digit secondary negative format.
    static NumberFormatterPtr sharedCurrencyDecimalFormatterWithOneFractionDigitForCurrencyCode(
        const OptionalString& currencyCode, const OptionalString& defaultCountry);
    // At most 7 fraction digits, the localized secondary negative format.
    static NumberFormatterPtr sharedCurrencyDecimalFormatterWithSevenFractionDigitsForCurrencyCode(
        const OptionalString& currencyCode, const OptionalString& defaultCountry);
    // No fraction digits; the builder's negative format.
    static NumberFormatterPtr sharedCurrencyRoundedFormatterForCurrencyCode(const OptionalString& currencyCode,
                                                                           const OptionalString& defaultCountry);

    // Date styles of the current locale without time, in the system time zone: for moments.
    static DateFormatterPtr sharedDateFormatterShort();
    static DateFormatterPtr sharedDateFormatterMedium();
    static DateFormatterPtr sharedDateFormatterLong();
    // The same styles in UTC: for days (a day is held at 12:00 UTC), which read as their own day in every zone.
    static DateFormatterPtr sharedDateFormatterShortUTC();
    static DateFormatterPtr sharedDateFormatterMediumUTC();
    static DateFormatterPtr sharedDateFormatterLongUTC();
    // "yyyy-MM-dd HH:mm:ss" in the current locale and the system time zone.
    static DateFormatterPtr sharedDateFormatterCustomDateTime();

    // New formatters owned by the caller.
    // Decimal style, rounding half up, the fraction digits given (a maximum below the minimum is raised to
    // it); with zero, at least one integer digit, else none.
    static NumberFormatterPtr newDecimalFormatterWithMinFractionDigits(std::int64_t minFractionDigits,
                                                                       std::int64_t maxFractionDigits, bool withZero);
    // Currency style of the current locale, rounding half up, its own minus sign before its own positive
    // format as the negative format.
    static NumberFormatterPtr newCurrencyFormatter();

    // A new currency formatter whose code and symbols follow the code, else the default country, else the
    // current locale; everything else is the current locale's.
    static NumberFormatterPtr internalCurrencyFormatterForCurrencyCode(const OptionalString& currencyCode,
                                                                       const OptionalString& defaultCountry);
    // The preferences' home currency; none without preferences.
    static OptionalString currentCurrencyCode(const ZKPCompanyPreferences* preferences);
    // With a code, the current locale; else, with a country and a preferred language, that language in the
    // country; else none.
    static std::optional<base::Locale> currentLocaleForCurrencyCode(const OptionalString& currencyCode,
                                                                    const OptionalString& defaultCountry);
    // A formatter whose currency's display symbol in the current locale holds "$" among other characters
    // ("US$", "CA$") writes "$" alone.
    static void forceToSingleCharacterDollarSignIfNecessary(base::NumberFormatter& formatter);

    // Every formatter handed out so far becomes stale.
    static void resetFormatters();
    // The observers of ZKPN_DB_OPENED and of the locale change.
    static void realmDBOpened() { resetFormatters(); }
    static void localeChanged() { resetFormatters(); }
};
