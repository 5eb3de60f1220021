#include "utilities/PhoneNumberFormatter.h"

#include <algorithm>

#include "base/Ascii.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "utilities/EntityValidatorLimits.h"

namespace {

// A group of 4 to 7 digits gets "-" after its third digit.
std::string lastSeven(std::string_view digits) {
    if (digits.size() < 4 || digits.size() > 7) return std::string(digits);
    return base::format("%@-%@", digits.substr(0, 3), digits.substr(3));
}

// The digits after a leading 1 (one to three of them), padded with blanks to three.
std::string areaCodeAfterOne(std::string_view digits) {
    std::string area(digits.substr(1, 3));
    area.resize(3, ' ');
    return base::format("1 (%@)", area);
}

std::size_t digitCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), base::isAsciiDigit));
}

}  // namespace

std::string PhoneNumberFormatter::stripNonDigits(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (base::isAsciiDigit(c)) digits.push_back(c);
    return digits;
}

std::optional<std::string> PhoneNumberFormatter::formattedDigits(std::string_view digits) {
    const std::size_t n = digits.size();
    if (n == 0) return std::nullopt;
    if (digits.front() == '1') {
        if (n == 1 || n > 11) return std::string(digits);
        if (n <= 4) return areaCodeAfterOne(digits);
        return base::format("%@ %@", areaCodeAfterOne(digits), lastSeven(digits.substr(4)));
    }
    if (n > 10) return std::string(digits);
    if (n >= 8) return base::format("(%@) %@", digits.substr(0, 3), lastSeven(digits.substr(3)));
    return lastSeven(digits);
}

std::string PhoneNumberFormatter::stringForObjectValue(const base::Value& value) const {
    const auto* text = value.asString();
    if (!text || text->empty()) return {};
    return formattedDigits(stripNonDigits(*text)).value_or(std::string());
}

std::optional<base::Value> PhoneNumberFormatter::objectValueForString(const std::string& text, std::string*) const {
    return base::Value(stripNonDigits(text));
}

std::size_t PhoneNumberFormatter::formattedNewLocationFromOldFormatted(std::string_view oldFormatted,
                                                                       std::string_view newFormatted,
                                                                       std::size_t oldLocation,
                                                                       std::int64_t lengthAdded) {
    const std::size_t oldOffset = base::utf16IndexToOffset(oldFormatted, oldLocation).value_or(oldFormatted.size());
    const std::int64_t n = static_cast<std::int64_t>(digitCount(oldFormatted.substr(0, oldOffset))) + lengthAdded;
    if (n <= 0) return 0;
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < newFormatted.size(); ++i) {
        if (!base::isAsciiDigit(newFormatted[i])) continue;
        if (++seen == n) return base::offsetToUtf16Index(newFormatted, i + 1);
    }
    return base::utf16Length(newFormatted);
}

bool PhoneNumberFormatter::isPartialStringValid(std::string& partial, base::TextRange& proposedSelection,
                                                const std::string& original, base::TextRange originalSelection,
                                                std::string*) const {
    const std::string digits = stripNonDigits(partial);
    if (!partial.empty()) {
        const bool tooLong = base::utf16Length(partial) > EntityValidatorLimits::shared()->maxPhoneNumberLength();
        if (tooLong || (digits.empty() && base::utf16Length(original) != 1)) return false;
    }
    const std::string formatted = formattedDigits(digits).value_or(std::string());
    const std::int64_t added =
        digits.size() != digitCount(original)
            ? static_cast<std::int64_t>(proposedSelection.location) - static_cast<std::int64_t>(originalSelection.location)
            : static_cast<std::int64_t>(originalSelection.length);
    const base::TextRange caret{formattedNewLocationFromOldFormatted(original, formatted, originalSelection.location, added), 0};
    // The field takes a refusal with a different text as the replacement; a replacement equal to the
    // proposal is the proposal taken as typed.
    const bool sameAsTyped = formatted == partial && caret == proposedSelection;
    partial = formatted;
    proposedSelection = caret;
    return sameAsTyped;
}
