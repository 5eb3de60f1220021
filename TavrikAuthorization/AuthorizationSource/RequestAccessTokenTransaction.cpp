#include "RequestAccessTokenTransaction.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "HttpUtility.h"
#include "Redaction.h"

namespace {

bool presentAndNotEmpty(const std::optional<std::string>& s) { return s && !s->empty(); }

// An override beyond the range of a lifetime in seconds is the longest lifetime.
std::int64_t seconds(std::uint64_t value) {
    return value > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(value);
}

}  // namespace

base::Data RequestAccessTokenTransaction::generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                                                          net::HTTPHeaders& headers, std::string& verb) {
    completeUrl = resolve(baseUrl, kPath);
    verb = "POST";
    headers.set("Authorization", clientBasicAuthorizationHeader());
    headers.set("Content-Type", std::string(kFormContentType));
    std::string body;
    if (username_)
        body = base::format("grant_type=password&username=%@&password=%@", HttpUtility::escapeDataString(*username_),
                            HttpUtility::escapeDataString(password_.value_or("")));
    else
        body = "grant_type=client_credentials";
    body += scopeParameter();
    if (presentAndNotEmpty(realmId_)) body += "&x_realm_id=" + HttpUtility::escapeDataString(*realmId_);
    if (presentAndNotEmpty(namespaceId_)) body += "&x_namespace_id=" + HttpUtility::escapeDataString(*namespaceId_);
    return base::Data::fromString(body);
}

std::string RequestAccessTokenTransaction::scopeParameter() const {
    if (!scopes_) return {};
    std::string joined;
    for (const auto& scope : *scopes_) joined += scope + " ";
    return "&scope=" + HttpUtility::escapeDataString(base::trimWhiteSpaceAndNewlines(joined));
}

std::optional<TavrikAuthorizationError> RequestAccessTokenTransaction::handleResponse(
    const std::shared_ptr<const net::HTTPURLResponse>& response, const base::Data& content) {
    if (!response) return handleAuthenticateResponseError(content);
    if (response->statusCode() != 200) return handleResponseError(response, content);
    const net::HTTPHeaders& headers = response->allHeaderFields();
    if (auto error = validateResponseContentTypeIsJsonUtf8(headers)) return error;
    if (auto error = validateResponseContent(headers, content)) return error;
    auto parsed = parseJsonData(content);
    if (!parsed) return parsed.error();
    auto reply = RequestAccessTokenResponse::make(std::move(*parsed));
    if (!reply) return unexpectedContentError(headers);
    if (auto error = validateRequestAccessTokenResponse(*reply)) return error;

    SecureData& record = *secureData();
    record.setAccessToken(reply->accessToken());
    if (accessTokenExpirationOverride_ != 0) reply->setExpiresIn(seconds(accessTokenExpirationOverride_));
    const base::Date start = base::Clock::now();
    record.setAccessTokenValidStartDateTime(start);
    record.setAccessTokenValidEndDateTime(start.addingTimeInterval(static_cast<double>(reply->expiresIn())));
    if (presentAndNotEmpty(reply->refreshToken())) {
        record.setRefreshToken(reply->refreshToken());
        if (refreshTokenExpirationOverride_ != 0)
            reply->setRefreshTokenExpiresIn(seconds(refreshTokenExpirationOverride_));
        record.setRefreshTokenValidStartDateTime(start);
        record.setRefreshTokenValidEndDateTime(
            start.addingTimeInterval(static_cast<double>(reply->refreshTokenExpiresIn())));
    }
    std::vector<std::string> granted;
    if (presentAndNotEmpty(reply->scope()))
        for (auto piece : base::split(*reply->scope(), ' ')) granted.emplace_back(piece);
    scopes_ = std::move(granted);
    return std::nullopt;
}

std::optional<TavrikAuthorizationError> RequestAccessTokenTransaction::validateRequestAccessTokenResponse(
    const RequestAccessTokenResponse& response) const {
    if (response.tokenType() && !base::equalsCaseInsensitive(*response.tokenType(), "bearer"))
        return createMissingResponseValueError("bearer", response);
    if (!presentAndNotEmpty(response.accessToken())) return createMissingResponseValueError("access_token", response);
    if (response.expiresIn() < 1) return createMissingResponseValueError("expires_in", response);
    if (!response.refreshToken()) return std::nullopt;
    if (response.refreshToken()->empty()) return createMissingResponseValueError("refresh_token", response);
    if (response.refreshTokenExpiresIn() < 1)
        return createMissingResponseValueError("x_refresh_token_expires_in", response);
    return std::nullopt;
}

TavrikAuthorizationError RequestAccessTokenTransaction::createMissingResponseValueError(
    std::string_view name, const RequestAccessTokenResponse& response) {
    base::Dictionary userInfo;
    userInfo.set("MissingResponseValue", base::Value(name));
    userInfo.set("ResponseData", base::Value(Redaction::maskedResponseDictionary(response.responseDictionary())));
    return TavrikAuthorizationError(std::string(AuthorizationClientErrorDomain),
                                    kAuthorizationClientMissingResponseValueError, std::move(userInfo));
}
