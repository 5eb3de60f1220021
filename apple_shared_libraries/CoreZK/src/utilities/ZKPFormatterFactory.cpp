#include "utilities/ZKPFormatterFactory.h"

#include <algorithm>
#include <mutex>

#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "config/ZKPAppConfig.h"
#include "utilities/ZKPThreadLocalCache.h"

namespace {

constexpr std::string_view kNegativeCurrencyFormatKey = "NEGATIVE_CURRENCY_FORMAT_SECONDARY";
constexpr std::string_view kNegativeCurrencyFormat = "-\u00A4#,##0.00";

struct Validity {
    base::Mutex lock;
    std::shared_ptr<ZKPBasicCacheItemValidityDelegate> delegate = std::make_shared<ZKPBasicCacheItemValidityDelegate>();
};

Validity& validity() {
    static Validity shared;
    return shared;
}

std::shared_ptr<ZKPBasicCacheItemValidityDelegate> currentValidityDelegate() {
    auto& state = validity();
    std::lock_guard guard(state.lock);
    return state.delegate;
}

std::string localized(std::string_view key, std::string_view value) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::nullopt)
        .value_or(std::string(value));
}

std::string currencyKey(std::string_view base, const ZKPFormatterFactory::OptionalString& code) {
    return code ? base::format("%@-%@", base, *code) : std::string(base);
}

std::shared_ptr<base::NumberFormatter> sharedDecimalFormatter(std::string_view key,
                                                              std::int64_t maximumFractionDigits) {
    return ZKPThreadLocalCache::getOrCreateCachedObjectForKey<base::NumberFormatter>(
        std::string(key), [&](std::shared_ptr<ZKPCacheItemValidityDelegate>& delegate) {
            delegate = currentValidityDelegate();
            auto formatter = std::make_shared<base::NumberFormatter>(base::NumberFormatter::Style::Decimal);
            formatter->setRoundingMode(base::NumberFormatter::RoundingMode::HalfUp);
            formatter->setMinimumFractionDigits(2);
            formatter->setMaximumFractionDigits(maximumFractionDigits);
            return formatter;
        });
}

}  // namespace

std::shared_ptr<base::NumberFormatter> ZKPFormatterFactory::sharedDecimalFormatterDefault() {
    return sharedDecimalFormatter(kDecimalFormatterKey, 2);
}

std::shared_ptr<base::NumberFormatter> ZKPFormatterFactory::sharedDecimalFormatterWithFiveFractionDigits() {
    return sharedDecimalFormatter(kFiveFractionDigitsDecimalFormatterKey, 5);
}

std::shared_ptr<base::NumberFormatter> ZKPFormatterFactory::sharedCurrencyDecimalFormatterForCurrencyCode(
    const OptionalString& currencyCode, const OptionalString& defaultCountry) {
    const std::string key = currencyKey(kCurrencyDecimalFormatterKey, currencyCode);
    return ZKPThreadLocalCache::getOrCreateCachedObjectForKey<base::NumberFormatter>(
        key, [&](std::shared_ptr<ZKPCacheItemValidityDelegate>& delegate) {
            delegate = currentValidityDelegate();
            auto formatter = internalCurrencyFormatterForCurrencyCode(currencyCode, defaultCountry);
            formatter->setNegativeFormat(localized(kNegativeCurrencyFormatKey, kNegativeCurrencyFormat));
            formatter->setMaximumFractionDigits(2);
            formatter->setRoundingMode(base::NumberFormatter::RoundingMode::HalfUp);
            return formatter;
        });
}

std::shared_ptr<base::NumberFormatter> ZKPFormatterFactory::newCurrencyFormatter() {
    auto formatter = std::make_shared<base::NumberFormatter>();
    formatter->setNumberStyle(base::NumberFormatter::Style::Currency);
    formatter->setRoundingMode(base::NumberFormatter::RoundingMode::HalfUp);
    formatter->setNegativeFormat(formatter->minusSign() + formatter->positiveFormat());
    return formatter;
}

std::shared_ptr<base::NumberFormatter> ZKPFormatterFactory::internalCurrencyFormatterForCurrencyCode(
    const OptionalString& currencyCode, const OptionalString& defaultCountry) {
    const auto locale = currentLocaleForCurrencyCode(currencyCode, defaultCountry);
    auto formatter = newCurrencyFormatter();
    if (currencyCode && locale) {
        const std::string symbol = locale->currencySymbolForCode(*currencyCode);
        formatter->setCurrencyCode(*currencyCode);
        formatter->setCurrencySymbol(symbol);
        formatter->setInternationalCurrencySymbol(symbol);
        return formatter;
    }
    base::NumberFormatter home;
    if (defaultCountry && !ZKPAppConfig::sharedInstance()->preferredLanguages().empty()) {
        if (const auto countryLocale = currentLocaleForCurrencyCode(std::nullopt, defaultCountry))
            home.setLocale(*countryLocale);
    }
    home.setNumberStyle(base::NumberFormatter::Style::Currency);
    formatter->setCurrencyCode(home.currencyCode());
    formatter->setCurrencySymbol(home.currencySymbol());
    formatter->setInternationalCurrencySymbol(home.currencySymbol());
    return formatter;
}

std::optional<base::Locale> ZKPFormatterFactory::currentLocaleForCurrencyCode(const OptionalString& currencyCode,
                                                                             const OptionalString& defaultCountry) {
    if (currencyCode) return base::Locale::currentLocale();
    if (!defaultCountry) return std::nullopt;
    const auto languages = ZKPAppConfig::sharedInstance()->preferredLanguages();
    if (languages.empty()) return std::nullopt;
    std::string tag = languages.back();
    std::replace(tag.begin(), tag.end(), '_', '-');
    const std::string language = tag.substr(0, tag.find('-'));
    return base::Locale(base::format("%@_%@", language, *defaultCountry));
}

void ZKPFormatterFactory::resetFormatters() {
    auto& state = validity();
    std::lock_guard guard(state.lock);
    state.delegate->setValid(false);
    state.delegate = std::make_shared<ZKPBasicCacheItemValidityDelegate>();
}
