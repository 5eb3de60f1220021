/*
 * Hands out number and date formatters that are cached per thread under a key and built on first
 * use. Each public getter picks a key and settings, and the shared template either finds a valid
 * formatter or builds one and ties it to the current validity delegate. Resetting marks that
 * delegate invalid and installs a new one, which retires the formatters of all threads at once.
 * Currency getters pass through up to three stages, adding the company's currency code, then the
 * configured country. A returned formatter is shared by later callers on the same thread, so
 * changing its settings affects them too.
 */
#include "utilities/ZKPFormatterFactory.h"

#include <algorithm>
#include <mutex>

#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/TimeZone.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "utilities/ZKPThreadLocalCache.h"

namespace {

using NumberFormatterPtr = ZKPFormatterFactory::NumberFormatterPtr;
using DateFormatterPtr = ZKPFormatterFactory::DateFormatterPtr;
using OptionalString = ZKPFormatterFactory::OptionalString;

constexpr std::string_view kNegativeCurrencyFormatKey = "NEGATIVE_CURRENCY_FORMAT_SECONDARY";
// In a number pattern U+00A4 is the placeholder for the currency symbol: with "$", -1234.5 reads
// "-$1,234.50".
constexpr std::string_view kNegativeCurrencyFormat = "-\u00A4#,##0.00";
constexpr std::string_view kNegativeCurrencyOneFractionDigitFormatKey =
    "NEGATIVE_CURRENCY_FORMAT_SECONDARY_ONE_FRACTION_DIGIT";
constexpr std::string_view kNegativeCurrencyOneFractionDigitFormat = "-\u00A4#,##0.0";

// The validity delegate shared by every formatter built since the last reset, and the process's observers
// of the events that make them stale. Made on the class's first use; lives for the process.
struct State {
    // Guards the delegate pointer, which any thread may read while a reset replaces it.
    base::Mutex lock;
    std::shared_ptr<ZKPBasicCacheItemValidityDelegate> delegate;
    base::ObserverToken dbOpened;
    base::ObserverToken localeChanged;
};

// The static initializer runs once even if several threads arrive together, so the observers are
// registered once. The state is never deleted, so a notification late in the process cannot meet a
// destroyed object.
State& state() {
    static State* shared = [] {
        auto* made = new State();
        made->delegate = std::make_shared<ZKPBasicCacheItemValidityDelegate>();
        auto& center = base::NotificationCenter::defaultCenter();
        made->dbOpened = center.addObserver(ZKPN_DB_OPENED, nullptr,
                                            [](const base::Notification&) { ZKPFormatterFactory::realmDBOpened(); });
        made->localeChanged = center.addObserver(base::kCurrentLocaleDidChangeNotification, nullptr,
                                                 [](const base::Notification&) { ZKPFormatterFactory::localeChanged(); });
        return made;
    }();
    return *shared;
}

// Returns its own reference taken under the lock, so the delegate stays alive for the caller even
// if a reset replaces it right after.
std::shared_ptr<ZKPBasicCacheItemValidityDelegate> currentValidityDelegate() {
    auto& shared = state();
    std::lock_guard guard(shared.lock);
    return shared.delegate;
}

// The formatter under the key on this thread; built by `make` (outside the lock) when none is valid.
template <class T, class Make>
std::shared_ptr<T> shared(std::string_view key, const Make& make) {
    return ZKPThreadLocalCache::getOrCreateCachedObjectForKey<T>(
        key, [&](std::shared_ptr<ZKPCacheItemValidityDelegate>& delegate) -> std::shared_ptr<T> {
            // Taken before building on purpose. If a reset comes while make runs, the new
            // formatter carries the delegate just marked invalid and is not reused; taken
            // afterwards, a formatter with outdated settings would count as valid.
            delegate = currentValidityDelegate();
            return make();
        });
}

// The default also replaces a missing lookup result, so the caller always gets a string.
std::string localized(std::string_view key, std::string_view value) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::nullopt)
        .value_or(std::string(value));
}

// Gives each currency its own cache entry: base "K" with code "EUR" makes "K-EUR", and without a
// code it stays "K".
std::string currencyKey(std::string_view base, const OptionalString& code) {
    return code ? base::format("%@-%@", base, *code) : std::string(base);
}

// The two variants differ in a setting of the formatter itself, so they need separate keys; with
// one key, the first built would serve both.
NumberFormatterPtr sharedDecimal(std::string_view plainKey, std::string_view withZeroKey, std::int64_t minDigits,
                                 std::int64_t maxDigits, bool withZero) {
    return shared<base::NumberFormatter>(withZero ? withZeroKey : plainKey, [&] {
        return ZKPFormatterFactory::newDecimalFormatterWithMinFractionDigits(minDigits, maxDigits, withZero);
    });
}

// The settings in which the shared currency formatters differ; everything else comes from
// internalCurrencyFormatterForCurrencyCode.
struct CurrencyKind {
    std::string_view key;
    // The localized key and default of the negative format; none keeps the builder's.
    std::optional<std::pair<std::string_view, std::string_view>> negativeFormat;
    // None keeps the minimum that the formatter already has, here the one brought by the negative
    // format.
    std::optional<std::int64_t> minimumFractionDigits;
    std::int64_t maximumFractionDigits;
};

constexpr CurrencyKind kCurrencyDecimal{ZKPFormatterFactory::kCurrencyDecimalFormatterKey,
                                        std::pair{kNegativeCurrencyFormatKey, kNegativeCurrencyFormat}, std::nullopt, 2};
// The minimum of 0 overrides the one digit of the pattern, so a whole amount shows no fraction: 5
// gives "$5" and 5.25 gives "$5.3".
constexpr CurrencyKind kCurrencyOneFractionDigit{
    ZKPFormatterFactory::kCurrencyOneFractionDigitFormatterKey,
    std::pair{kNegativeCurrencyOneFractionDigitFormatKey, kNegativeCurrencyOneFractionDigitFormat}, 0, 1};
constexpr CurrencyKind kCurrencySevenFractionDigits{ZKPFormatterFactory::kCurrencySevenFractionDigitsFormatterKey,
                                                    std::pair{kNegativeCurrencyFormatKey, kNegativeCurrencyFormat},
                                                    std::nullopt, 7};
// Whole units only: 2.5 shows as 3. Without a negative format of its own, it keeps the minus sign
// that newCurrencyFormatter puts in front.
constexpr CurrencyKind kCurrencyRounded{ZKPFormatterFactory::kCurrencyRoundedFormatterKey, std::nullopt, 0, 0};

// The building step runs only when this thread has no valid formatter under the key; otherwise the
// cached one is returned with its settings untouched.
NumberFormatterPtr sharedCurrency(const CurrencyKind& kind, const OptionalString& code, const OptionalString& country) {
    return shared<base::NumberFormatter>(currencyKey(kind.key, code), [&] {
        auto formatter = ZKPFormatterFactory::internalCurrencyFormatterForCurrencyCode(code, country);
        // A new negative format brings its own digits: it goes first.
        if (kind.negativeFormat)
            formatter->setNegativeFormat(localized(kind.negativeFormat->first, kind.negativeFormat->second));
        if (kind.minimumFractionDigits) formatter->setMinimumFractionDigits(*kind.minimumFractionDigits);
        // Also has to follow the negative format, whose two decimals would otherwise limit the
        // kind with seven.
        formatter->setMaximumFractionDigits(kind.maximumFractionDigits);
        formatter->setRoundingMode(base::NumberFormatter::RoundingMode::HalfUp);
        return formatter;
    });
}

// None when the configuration has no path or the path no country; the currency is then taken from
// the default locale.
OptionalString configuredCountry() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path ? path->country() : std::nullopt;
}

// None without a provider, preferences or home currency. The formatter is then cached under the
// plain key and takes its currency from the configured country.
OptionalString companyCurrencyCode() {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    const auto preferences = provider ? provider->getCompanyPreferences() : nullptr;
    return ZKPFormatterFactory::currentCurrencyCode(preferences.get());
}

// Without utc the formatter keeps its default time zone. The UTC variants matter for days held as
// midnight UTC: in New York, a local formatter would show such a moment as the previous day.
DateFormatterPtr sharedDate(std::string_view key, base::DateFormatter::Style style, bool utc) {
    return shared<base::DateFormatter>(key, [&] {
        auto formatter = std::make_shared<base::DateFormatter>();
        formatter->setDateStyle(style);
        if (utc) formatter->setTimeZone(base::TimeZone::utc());
        return formatter;
    });
}

}  // namespace

// ---- Decimal and percent

NumberFormatterPtr ZKPFormatterFactory::sharedDecimalFormatterDefaultWithZero(bool withZero) {
    return sharedDecimal(kDecimalDefaultFormatterKey, kDecimalDefaultWithZeroFormatterKey, 2, 2, withZero);
}

// No digit is forced after the point: 3 stays "3", while 2.25 rounds half up to "2.3".
NumberFormatterPtr ZKPFormatterFactory::sharedDecimalFormatterWithOneFractionDigitWithZero(bool withZero) {
    return sharedDecimal(kDecimalOneFractionDigitFormatterKey, kDecimalOneFractionDigitWithZeroFormatterKey, 0, 1,
                         withZero);
}

// At least two and at most five decimals: 1.5 gives "1.50" and 1.234567 gives "1.23457".
NumberFormatterPtr ZKPFormatterFactory::sharedDecimalFormatterWithFiveFractionDigitsWithZero(bool withZero) {
    return sharedDecimal(kDecimalFiveFractionDigitsFormatterKey, kDecimalFiveFractionDigitsWithZeroFormatterKey, 2, 5,
                         withZero);
}

NumberFormatterPtr ZKPFormatterFactory::sharedDecimalFormatterWithSevenFractionDigitsWithZero(bool withZero) {
    return sharedDecimal(kDecimalSevenFractionDigitsFormatterKey, kDecimalSevenFractionDigitsWithZeroFormatterKey, 2, 7,
                         withZero);
}

// Starts from the decimal builder, for its half-up rounding, and then switches the style. The
// percent style scales by 100, so the value is passed as a fraction: 0.25 stands for 25 percent.
NumberFormatterPtr ZKPFormatterFactory::sharedPercentFormatter() {
    return shared<base::NumberFormatter>(kPercentFormatterKey, [] {
        auto formatter = newDecimalFormatterWithMinFractionDigits(2, 2, false);
        formatter->setNumberStyle(base::NumberFormatter::Style::Percent);
        return formatter;
    });
}

// ---- Currency

NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyDecimalFormatter() {
    // First of the three stages: it reads the company's code on each call, so a changed home
    // currency leads to another key without a reset.
    return sharedCurrencyDecimalFormatterForCurrencyCode(companyCurrencyCode());
}

NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyDecimalFormatterWithOneFractionDigit() {
    return sharedCurrencyDecimalFormatterWithOneFractionDigitForCurrencyCode(companyCurrencyCode());
}

NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyDecimalFormatterWithSevenFractionDigits() {
    return sharedCurrencyDecimalFormatterWithSevenFractionDigitsForCurrencyCode(companyCurrencyCode());
}

NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyRoundedFormatter() {
    return sharedCurrencyRoundedFormatterForCurrencyCode(companyCurrencyCode());
}

// Second stage: keeps the given code and adds the configured country, which decides the currency
// only when the code is none.
NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyDecimalFormatterForCurrencyCode(const OptionalString& code) {
    return sharedCurrencyDecimalFormatterForCurrencyCode(code, configuredCountry());
}

NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyDecimalFormatterWithOneFractionDigitForCurrencyCode(
    const OptionalString& code) {
    return sharedCurrencyDecimalFormatterWithOneFractionDigitForCurrencyCode(code, configuredCountry());
}

NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyDecimalFormatterWithSevenFractionDigitsForCurrencyCode(
    const OptionalString& code) {
    return sharedCurrencyDecimalFormatterWithSevenFractionDigitsForCurrencyCode(code, configuredCountry());
}

NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyRoundedFormatterForCurrencyCode(const OptionalString& code) {
    return sharedCurrencyRoundedFormatterForCurrencyCode(code, configuredCountry());
}

// Last stage, where the caller supplies both values and only the kind of formatter is fixed.
NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyDecimalFormatterForCurrencyCode(const OptionalString& code,
                                                                                      const OptionalString& country) {
    return sharedCurrency(kCurrencyDecimal, code, country);
}

NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyDecimalFormatterWithOneFractionDigitForCurrencyCode(
    const OptionalString& code, const OptionalString& country) {
    return sharedCurrency(kCurrencyOneFractionDigit, code, country);
}

NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyDecimalFormatterWithSevenFractionDigitsForCurrencyCode(
    const OptionalString& code, const OptionalString& country) {
    return sharedCurrency(kCurrencySevenFractionDigits, code, country);
}

NumberFormatterPtr ZKPFormatterFactory::sharedCurrencyRoundedFormatterForCurrencyCode(const OptionalString& code,
                                                                                     const OptionalString& country) {
    return sharedCurrency(kCurrencyRounded, code, country);
}

// ---- Dates

DateFormatterPtr ZKPFormatterFactory::sharedDateFormatterShort() {
    return sharedDate(kDateShortFormatterKey, base::DateFormatter::Style::Short, false);
}

DateFormatterPtr ZKPFormatterFactory::sharedDateFormatterMedium() {
    return sharedDate(kDateMediumFormatterKey, base::DateFormatter::Style::Medium, false);
}

DateFormatterPtr ZKPFormatterFactory::sharedDateFormatterLong() {
    return sharedDate(kDateLongFormatterKey, base::DateFormatter::Style::Long, false);
}

DateFormatterPtr ZKPFormatterFactory::sharedDateFormatterShortUTC() {
    return sharedDate(kDateShortUTCFormatterKey, base::DateFormatter::Style::Short, true);
}

DateFormatterPtr ZKPFormatterFactory::sharedDateFormatterMediumUTC() {
    return sharedDate(kDateMediumUTCFormatterKey, base::DateFormatter::Style::Medium, true);
}

DateFormatterPtr ZKPFormatterFactory::sharedDateFormatterLongUTC() {
    return sharedDate(kDateLongUTCFormatterKey, base::DateFormatter::Style::Long, true);
}

// The fixed pattern sets the field order regardless of the locale's date style. HH counts hours
// from 00 to 23, so three in the afternoon ends in "15:00:00". No time zone is set, so the default
// one applies.
DateFormatterPtr ZKPFormatterFactory::sharedDateFormatterCustomDateTime() {
    return shared<base::DateFormatter>(kDateCustomDateTimeFormatterKey, [] {
        auto formatter = std::make_shared<base::DateFormatter>();
        formatter->setDateFormat("yyyy-MM-dd HH:mm:ss");
        return formatter;
    });
}

// ---- Builders

NumberFormatterPtr ZKPFormatterFactory::newDecimalFormatterWithMinFractionDigits(std::int64_t minFractionDigits,
                                                                                 std::int64_t maxFractionDigits,
                                                                                 bool withZero) {
    auto formatter = std::make_shared<base::NumberFormatter>();
    formatter->setNumberStyle(base::NumberFormatter::Style::Decimal);
    formatter->setRoundingMode(base::NumberFormatter::RoundingMode::HalfUp);
    formatter->setMinimumFractionDigits(minFractionDigits);
    // Keeps the maximum from falling below the minimum: a call with 2 and 0 yields exactly 2
    // decimals.
    formatter->setMaximumFractionDigits(std::max(maxFractionDigits, minFractionDigits));
    // Decides the digit before the point for values below one: 0.5 with two decimals shows as
    // "0.50" with withZero and as ".50" without.
    formatter->setMinimumIntegerDigits(withZero ? 1 : 0);
    return formatter;
}

NumberFormatterPtr ZKPFormatterFactory::newCurrencyFormatter() {
    auto formatter = std::make_shared<base::NumberFormatter>();
    formatter->setNumberStyle(base::NumberFormatter::Style::Currency);
    formatter->setRoundingMode(base::NumberFormatter::RoundingMode::HalfUp);
    // Replaces the locale's negative form, which in some locales is parentheses, with a leading
    // minus. The style has to be set before this, since the positive format read here depends on
    // it.
    formatter->setNegativeFormat(formatter->minusSign() + formatter->positiveFormat());
    return formatter;
}

// With a code, the symbol is the one the user's locale uses for that currency. Without one, code
// and symbol are borrowed from a temporary formatter of the default country. Both paths change
// only the currency, so the number format remains that of newCurrencyFormatter.
NumberFormatterPtr ZKPFormatterFactory::internalCurrencyFormatterForCurrencyCode(const OptionalString& currencyCode,
                                                                                 const OptionalString& defaultCountry) {
    const auto locale = currentLocaleForCurrencyCode(currencyCode, defaultCountry);
    auto formatter = newCurrencyFormatter();
    if (currencyCode && locale) {
        const std::string symbol = locale->currencySymbolForCode(*currencyCode);
        formatter->setCurrencyCode(*currencyCode);
        formatter->setCurrencySymbol(symbol);
        // Patterns with a doubled currency sign print the international symbol; giving it the same
        // value makes them show the symbol instead of a three-letter code.
        formatter->setInternationalCurrencySymbol(symbol);
        return formatter;
    }
    base::NumberFormatter home;
    // Without a country or a preferred language no locale can be composed, and home stays on its
    // default locale.
    if (defaultCountry && !ZKPAppConfig::sharedInstance()->preferredLanguages().empty()) {
        if (const auto countryLocale = currentLocaleForCurrencyCode(std::nullopt, defaultCountry))
            home.setLocale(*countryLocale);
    }
    // The style goes before the reads below, so that the code and symbol come from a currency
    // formatter in the chosen locale.
    home.setNumberStyle(base::NumberFormatter::Style::Currency);
    formatter->setCurrencyCode(home.currencyCode());
    formatter->setCurrencySymbol(home.currencySymbol());
    formatter->setInternationalCurrencySymbol(home.currencySymbol());
    return formatter;
}

OptionalString ZKPFormatterFactory::currentCurrencyCode(const ZKPCompanyPreferences* preferences) {
    return preferences ? preferences->homeCurrency() : std::nullopt;
}

// A given code selects the user's current locale and the country is ignored. Otherwise a locale is
// composed from a language and the country, or none is returned if either is missing.
std::optional<base::Locale> ZKPFormatterFactory::currentLocaleForCurrencyCode(const OptionalString& currencyCode,
                                                                             const OptionalString& defaultCountry) {
    if (currencyCode) return base::Locale(base::Locale::currentLocale().identifier());
    if (!defaultCountry) return std::nullopt;
    const auto languages = ZKPAppConfig::sharedInstance()->preferredLanguages();
    if (languages.empty()) return std::nullopt;
    // The last entry of the list is used; the check above ensures there is one, as back() on an
    // empty vector is undefined.
    std::string tag = languages.back();
    std::replace(tag.begin(), tag.end(), '_', '-');
    // Keeps the language part only: "en_US" has become "en-US" and gives "en", which with country
    // "CA" makes "en_CA". A tag without a hyphen is kept whole, because find then returns npos.
    const std::string language = tag.substr(0, tag.find('-'));
    return base::Locale(base::format("%@_%@", language, *defaultCountry));
}

void ZKPFormatterFactory::forceToSingleCharacterDollarSignIfNecessary(base::NumberFormatter& formatter) {
    const std::string symbol = base::Locale::currentLocale().currencySymbolForCode(formatter.currencyCode());
    // The size is in bytes, so the test for '$' is also needed: "€" alone takes three bytes in
    // UTF-8.
    if (symbol.find('$') == std::string::npos || symbol.size() <= 1) return;
    formatter.setCurrencySymbol("$");
    formatter.setInternationalCurrencySymbol("$");
}

// Retires the formatters without touching the caches of other threads: each holds the old delegate
// and is rebuilt when next requested. One lock covers both steps, so currentValidityDelegate
// cannot hand out the invalid delegate in between.
void ZKPFormatterFactory::resetFormatters() {
    auto& shared = state();
    std::lock_guard guard(shared.lock);
    shared.delegate->setValid(false);
    // A new object is needed, as setting the old one valid again would revive the outdated
    // formatters, and leaving it invalid would make every request build a new one.
    shared.delegate = std::make_shared<ZKPBasicCacheItemValidityDelegate>();
}
