#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Strings.h"

// Small text operations: a US phone number layout, the empty-text test, localized small numbers and
// letters, and the percent-encoding of OAuth 1.0a parameters. Any thread.
class ZKPTextUtils : public base::Object {
public:
    std::string className() const override { return "ZKPTextUtils"; }

    // "(%@) %@-%@" of characters 1 to 3, 4 to 6 and the rest; a text shorter than six characters is answered
    // as it is.
    static std::string getUSAFormattedPhoneNumber(std::string_view text);
    // True for none, the empty text and "null".
    static bool isTextEmpty(const std::optional<std::string_view>& text);
    // The localized text of "UINTEGER.NUMBER.<number>" (the digits by default). A number above 10 throws
    // base::InternalInconsistency "Attempt to localize number greater than max supported value.".
    static std::string localizedStringForSmallNumber(std::uint64_t number);
    // The localized text of "SINGLE.LETTER.<letter>" (the letter by default).
    static std::string localizedSingleLetter(std::string_view letter);
    // UTF-8 bytes as "%XX" except the RFC 3986 unreserved characters (letters, digits, "-", ".", "_", "~").
    static std::string encodeOAuthParam(std::string_view text);
    // Escapes replaced by their bytes; none for a malformed escape or bytes that are not UTF-8.
    [[nodiscard]] static std::optional<std::string> decodeOAuthParam(std::string_view text);
    // From 0 over the text's length in UTF-16 units.
    static base::TextRange getStringFullRange(std::string_view text);
};
