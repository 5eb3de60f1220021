/*
 * Turns amounts into decimals and into searchable text. Typed text is first stripped to digits,
 * separator and minus sign of the current locale, then rebuilt in a plain form that Decimal can
 * parse. The search texts go the other way, through the shared formatters, with and without
 * grouping separators.
 */
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"

#include "base/CharacterSet.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "base/NumberFormatter.h"
#include "framework_extensions/String+YVExtensions.h"
#include "utilities/ZKPFormatterFactory.h"
#include "utilities/ZKPUtilities.h"

namespace {

// Leading sign, digits, separator and digits of the text (digits of any script); the rest is ignored.
// Not-a-number without a digit.
base::Decimal leadingNumber(std::string_view text, std::string_view decimalSeparator, std::string_view minusSign) {
    std::string posix;
    // A minus sign counts at the front only: "5-3" stops at the sign and gives 5.
    if (!minusSign.empty() && text.starts_with(minusSign)) {
        posix = "-";
        text.remove_prefix(minusSign.size());
    }
    bool digits = false;
    bool separator = false;
    while (!text.empty()) {
        // One separator is taken. With "." as the separator, "1.234.5" stops at the second one and
        // gives 1.234.
        if (!separator && !decimalSeparator.empty() && text.starts_with(decimalSeparator)) {
            separator = true;
            posix += '.';
            text.remove_prefix(decimalSeparator.size());
            continue;
        }
        const auto [c, size] = base::decodeUtf8(text, 0);
        const auto digit = base::decimalDigitValue(c);
        if (!digit) break;
        digits = true;
        // Rewrites a digit of any script as ASCII, so that an Arabic-Indic three becomes '3'.
        posix += static_cast<char>('0' + *digit);
        text.remove_prefix(size);
    }
    // A lone sign or separator has no digit and gives not-a-number instead of zero.
    return digits ? base::Decimal::fromString(posix) : base::Decimal::notANumber();
}

using FormatterFor = std::shared_ptr<base::NumberFormatter> (*)(bool withZero);

std::string searchable(const std::optional<base::Decimal>& amount, FormatterFor formatterFor) {
    if (!amount) return {};
    const auto plain = formatterFor(false);
    const std::string grouping = plain->groupingSeparator();
    const std::string formatted = plain->stringFromDecimal(*amount);
    std::string text = base::format("  %@  %@", formatted, stringByStrippingGroupingSeparators(formatted, grouping));
    // With US separators 0.5 gives "  .50  .50  0.50  0.50", while 1234.5 skips this step and
    // gives "  1,234.50  1234.50".
    if (*amount < base::Decimal::fromInt64(1)) {
        const std::string withZero = formatterFor(true)->stringFromDecimal(*amount);
        text = base::format("%@  %@  %@", text, withZero, stringByStrippingGroupingSeparators(withZero, grouping));
    }
    return text;
}

}  // namespace

base::Decimal decimalNumberFromAmountString(std::string_view text) {
    // The shared formatter is of the current locale (it is renewed when the locale changes): its decimal
    // separator is the locale's, without building a formatter per text.
    const auto formatter = ZKPFormatterFactory::sharedDecimalFormatterDefault();
    const std::string decimalSeparator = formatter->decimalSeparator();
    const std::string minusSign = formatter->minusSign();
    const auto allowed = base::CharacterSet::decimalDigitCharacterSet().unionWithSet(
        base::CharacterSet::characterSetWithCharactersInString(decimalSeparator + minusSign));
    // Stripping comes first, so a currency sign before the minus does not hide it: "$-5" becomes
    // "-5".
    return leadingNumber(stringByStrippingCharactersNotInSet(text, allowed), decimalSeparator, minusSign);
}

std::optional<base::Decimal> decimalNumberFromZKWAmountOrQty(const base::Value& value) {
    // Gives none instead of zero, so that a missing amount stays distinct from a real 0.
    if (!value.isNumber()) return std::nullopt;
    return value.decimalValue().rounding(ZKPUtilities::decimalNumberHandlerForZKWAmountOrQty());
}

std::string searchableTwoDecimals(const std::optional<base::Decimal>& amount) {
    return searchable(amount, &ZKPFormatterFactory::sharedDecimalFormatterDefaultWithZero);
}

std::string searchableSevenDecimals(const std::optional<base::Decimal>& amount) {
    return searchable(amount, &ZKPFormatterFactory::sharedDecimalFormatterWithSevenFractionDigitsWithZero);
}
