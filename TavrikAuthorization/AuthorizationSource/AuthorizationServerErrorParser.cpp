#include "AuthorizationServerErrorParser.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 12> kErrors = {
    "access_denied",  "insufficient_scope", "invalid_client",          "invalid_grant",
    "invalid_request", "invalid_scope",     "invalid_token",           "server_error",
    "temporarily_unavailable", "unauthorized_client", "unsupported_grant_type", "unauthorized_response_type",
};

}  // namespace

std::int64_t AuthorizationServerErrorParser::parse(std::optional<std::string_view> errorText) {
    if (!errorText) return kUnknownServerError;
    for (std::size_t i = 0; i < kErrors.size(); ++i) {
        if (kErrors[i] == *errorText) return static_cast<std::int64_t>(i + 1);
    }
    return kUnknownServerError;
}
