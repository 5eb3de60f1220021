#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Maps the "error" text of the authorization server to its server error number.
class AuthorizationServerErrorParser {
public:
    static constexpr std::int64_t kUnknownServerError = -1;

    // 1 "access_denied" ... 12 "unauthorized_response_type" (exact, case-sensitive); anything else, or no
    // text, gives kUnknownServerError.
    static std::int64_t parse(std::optional<std::string_view> errorText);
};
