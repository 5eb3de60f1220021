#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>

#include "TavrikAuthorizationError.h"
#include "WwwAuthenticateHeaderData.h"

// Parses a "WWW-Authenticate" header into its challenge: a scheme, then attributes name=value or
// name="value" (no escapes) separated by blanks, line breaks or commas. Stateless; any thread.
class WwwAuthenticateHeaderParser {
public:
    // Server domain code 42 for an absent or empty header; code 1 for a character the grammar does not
    // allow where it stands.
    [[nodiscard]] static std::expected<std::shared_ptr<WwwAuthenticateHeaderData>, TavrikAuthorizationError> parse(
        std::optional<std::string_view> header);
    // Contains "Bearer realm=" and a double quote, without regard to case.
    static bool isHeaderLikelyToBeBearerTokenWwwAuthenticateFormatted(std::optional<std::string_view> header);
    static bool isValidSchemeCharacter(char32_t c);
    static bool isValidAttributeNameCharacter(char32_t c);
    // Code 1 with the state's name, the character, its position counted from 1 and the header.
    static TavrikAuthorizationError generateParsingError(std::int64_t state, char32_t foundCharacter,
                                                         std::size_t characterIndex, std::string_view header);
};
