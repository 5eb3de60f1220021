/*
 * Stateless text helpers that count positions in UTF-16 units, not bytes. Localized texts come
 * through a lookup taken from the shared context, and the key's default serves when no lookup is
 * set.
 */
#include "utilities/ZKPTextUtils.h"

#include "base/Error.h"
#include "base/Format.h"
#include "base/PercentEncoding.h"
#include "utilities/ZKPUtilitiesContext.h"

namespace {

constexpr std::uint64_t kMaxSmallNumber = 10;

std::string localized(const std::string& key, const std::string& defaultValue) {
    const auto& lookup = ZKPUtilitiesContext::shared().localizedString;
    return lookup ? lookup(key, defaultValue) : defaultValue;
}

}  // namespace

std::string ZKPTextUtils::getUSAFormattedPhoneNumber(std::string_view text) {
    if (base::utf16Length(text) < 6) return std::string(text);
    // "5551234567" becomes "(555) 123-4567". Digits are not checked, and with exactly six units
    // nothing follows the hyphen.
    return base::format("(%@) %@-%@", base::substringUtf16(text, 0, 3), base::substringUtf16(text, 3, 3),
                        base::substringUtf16(text, 6, base::utf16Length(text) - 6));
}

bool ZKPTextUtils::isTextEmpty(const std::optional<std::string_view>& text) {
    return !text || text->empty() || *text == "null";
}

std::string ZKPTextUtils::localizedStringForSmallNumber(std::uint64_t number) {
    if (number > kMaxSmallNumber)
        throw base::InternalInconsistency("Attempt to localize number greater than max supported value.");
    // The digits serve as both key ending and default: 7 looks up "UINTEGER.NUMBER.7" and falls
    // back to "7".
    const std::string digits = std::to_string(number);
    return localized("UINTEGER.NUMBER." + digits, digits);
}

std::string ZKPTextUtils::localizedSingleLetter(std::string_view letter) {
    return localized(base::format("SINGLE.LETTER.%@", letter), std::string(letter));
}

std::string ZKPTextUtils::encodeOAuthParam(std::string_view text) {
    return base::percentEncode(text, base::AllowedCharacters::unreserved());
}

std::optional<std::string> ZKPTextUtils::decodeOAuthParam(std::string_view text) {
    return base::percentDecode(text);
}

base::TextRange ZKPTextUtils::getStringFullRange(std::string_view text) {
    // The length differs from text.size() outside ASCII: "é" in its single-character form is two
    // UTF-8 bytes but one unit.
    return {0, base::utf16Length(text)};
}
