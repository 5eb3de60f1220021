#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "base/Locale.h"
#include "base/SequenceChecker.h"

namespace base {

// Turns numbers into text and back in a locale, over ICU's decimal formatting. Decimals are formatted and
// parsed through their exact decimal text, never through a double.
//
// Settings made explicitly survive a change of locale or currency code; a new style or a new positive or
// negative format replaces the digit settings by those of the style or format. Every operation takes the
// formatter's internal lock, so a formatter shared between threads is safe.
class NumberFormatter {
public:
    // None writes whole numbers without grouping.
    enum class Style { None, Decimal, Currency, Percent };
    enum class RoundingMode { Ceiling, Floor, Down, Up, HalfEven, HalfDown, HalfUp };

    // Style none in the current locale.
    NumberFormatter();
    explicit NumberFormatter(Style style, Locale locale = Locale::currentLocale());
    ~NumberFormatter();
    NumberFormatter(const NumberFormatter&) = delete;
    NumberFormatter& operator=(const NumberFormatter&) = delete;

    Style numberStyle() const;
    void setNumberStyle(Style style);
    Locale locale() const;
    void setLocale(Locale locale);

    std::int64_t minimumFractionDigits() const;
    void setMinimumFractionDigits(std::int64_t digits);
    std::int64_t maximumFractionDigits() const;
    void setMaximumFractionDigits(std::int64_t digits);
    std::int64_t minimumIntegerDigits() const;
    void setMinimumIntegerDigits(std::int64_t digits);
    bool usesGroupingSeparator() const;
    void setUsesGroupingSeparator(bool uses);
    std::string groupingSeparator() const;
    void setGroupingSeparator(std::string separator);
    std::string decimalSeparator() const;
    void setDecimalSeparator(std::string separator);
    RoundingMode roundingMode() const;
    void setRoundingMode(RoundingMode mode);

    // ISO 4217 code ("USD") and the symbols written for it.
    std::string currencyCode() const;
    void setCurrencyCode(std::string code);
    std::string currencySymbol() const;
    void setCurrencySymbol(std::string symbol);
    std::string internationalCurrencySymbol() const;
    void setInternationalCurrencySymbol(std::string symbol);
    std::string minusSign() const;

    // ICU patterns of positive and negative numbers ("#,##0.00", "-#,##0.00"; "¤" is the currency sign).
    std::string positiveFormat() const;
    void setPositiveFormat(std::string pattern);
    std::string negativeFormat() const;
    void setNegativeFormat(std::string pattern);
    std::string positivePrefix() const;
    void setPositivePrefix(std::string prefix);
    std::string negativePrefix() const;
    void setNegativePrefix(std::string prefix);

    std::string stringFromDecimal(const Decimal& value) const;
    std::string stringFromInt64(std::int64_t value) const;
    std::string stringFromDouble(double value) const;
    // The exact value of the whole text; absent when any of it does not read as a number.
    std::optional<Decimal> decimalFromString(std::string_view text) const;

private:
    struct Impl;
    mutable base::Mutex mutex_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace base
