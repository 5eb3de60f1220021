#include "ApplicationHttpTransaction.h"

#include "AuthorizationServerErrorParser.h"
#include "BearerChallenge.h"
#include "WwwAuthenticateHeaderParser.h"

namespace {

constexpr std::int64_t kInsufficientScope = 2;
constexpr std::int64_t kInvalidToken = 7;

TavrikAuthorizationError invalidOperation() {
    return TavrikAuthorizationError(std::string(AuthorizationClientErrorDomain),
                                    kAuthorizationClientInvalidOperationError);
}

}  // namespace

bool ApplicationHttpTransaction::isAuthorizationFailureStatusCode(std::int64_t statusCode) {
    return statusCode == 400 || statusCode == 401 || statusCode == 403;
}

bool ApplicationHttpTransaction::hasBearerTokenWwwAuthenticateHeader(const net::HTTPHeaders& headers) {
    auto field = headers.value("WWW-Authenticate");
    return field && !field->empty() && WwwAuthenticateHeaderParser::isHeaderLikelyToBeBearerTokenWwwAuthenticateFormatted(*field);
}

bool ApplicationHttpTransaction::hasAuthorizationFailureResponse(const std::shared_ptr<const net::HTTPURLResponse>& response) {
    return response && isAuthorizationFailureStatusCode(response->statusCode()) &&
           hasBearerTokenWwwAuthenticateHeader(response->allHeaderFields());
}

TavrikAuthorizationError ApplicationHttpTransaction::handleAuthorizationFailureResponse(
    const std::shared_ptr<const net::HTTPURLResponse>& response) {
    auto field = response ? response->valueForHTTPHeaderField("WWW-Authenticate") : std::nullopt;
    if (!field || field->empty()) return invalidOperation();
    auto parsed = WwwAuthenticateHeaderParser::parse(*field);
    if (!parsed) return parsed.error();
    const auto& challenges = (*parsed)->challenges();
    auto bearer = challenges.empty() ? nullptr : std::dynamic_pointer_cast<BearerChallenge>(challenges.front());
    if (!bearer) return invalidOperation();

    const std::int64_t number = AuthorizationServerErrorParser::parse(bearer->error());
    const int status = response->statusCode();
    if ((status == 401 && number == kInvalidToken) || (status == 403 && number == kInsufficientScope)) {
        // Named: GCC 12 at -O2 takes the string of a std::nullopt temporary for read (maybe-uninitialized).
        const std::optional<std::string> noToken;
        secureData()->setAccessToken(noToken);
        secureData()->setAccessTokenValidStartDateTime(std::nullopt);
        secureData()->setAccessTokenValidEndDateTime(std::nullopt);
    }
    auto body = std::make_shared<ServerErrorResponse>(bearer->attributeNameValuePairs());
    return TavrikAuthorizationError::makeWithHttpUrlResponse(response, std::move(body), number);
}
