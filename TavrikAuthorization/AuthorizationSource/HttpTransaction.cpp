#include "HttpTransaction.h"

#include "AuthorizationServerErrorParser.h"
#include "Base64.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/Strings.h"
#include "Redaction.h"

namespace {

constexpr std::string_view kParseErrorDetailKey = "Parse error detail";

TavrikAuthorizationError networkError(std::int64_t code, base::Dictionary userInfo) {
    return TavrikAuthorizationError(std::string(NetworkCommunicationErrorDomain), code, std::move(userInfo));
}

[[noreturn]] void mustOverride(std::string_view operation) {
    throw base::InternalInconsistency(base::format("This method, %@, must be overridden in a subclass", operation));
}

}  // namespace

base::Data HttpTransaction::generateRequest(const net::URL&, std::optional<net::URL>&, net::HTTPHeaders&,
                                            std::string&) {
    mustOverride("generateRequest:completeUrl:headers:verb:");
}

std::optional<TavrikAuthorizationError> HttpTransaction::handleResponse(const std::shared_ptr<const net::HTTPURLResponse>&,
                                                                        const base::Data&) {
    mustOverride("handleResponse:content:");
}

std::optional<TavrikAuthorizationError> HttpTransaction::handleResponseError(
    const std::shared_ptr<const net::HTTPURLResponse>& response, const base::Data& content) {
    const net::HTTPHeaders headers = response ? response->allHeaderFields() : net::HTTPHeaders{};
    if (isContentTypeJsonUtf8(headers.value("Content-Type"))) {
        if (auto error = validateResponseContent(headers, content)) return error;
        return parseAndHandleResponseContent(content);
    }
    return TavrikAuthorizationError::makeWithHttpUrlResponse(response);
}

std::optional<TavrikAuthorizationError> HttpTransaction::handleAuthenticateResponseError(const base::Data& content) {
    return parseAndHandleResponseContent(content);
}

std::expected<base::Dictionary, TavrikAuthorizationError> HttpTransaction::parseJsonData(const base::Data& content) {
    auto parsed = base::JSON::read(content.view());
    if (!parsed) {
        const base::Value& message = parsed.error().userInfo().get(base::kJSONErrorMessageKey);
        std::string detail = message.isString() ? *message.asString() : parsed.error().localizedDescription();
        return std::unexpected(networkError(kNetworkCommunicationUnexpectedContentError,
                                            base::Dictionary{{std::string(kParseErrorDetailKey), base::Value(detail)}}));
    }
    if (!parsed->isDictionary())
        return std::unexpected(networkError(
            kNetworkCommunicationUnexpectedContentError,
            base::Dictionary{{std::string(kParseErrorDetailKey), base::Value("The top level is not an object")}}));
    return std::move(*parsed->asDictionary());
}

TavrikAuthorizationError HttpTransaction::parseAndHandleResponseContent(const base::Data& content) {
    auto parsed = parseJsonData(content);
    if (!parsed) return parsed.error();
    auto body = std::make_shared<ServerErrorResponse>(*parsed);
    const std::int64_t number = AuthorizationServerErrorParser::parse(body->error());
    switch (number) {
        case 3:   // invalid_client
        case 10:  // unauthorized_client
            secureData_->deleteAll();
            break;
        case kAuthorizationServerInvalidGrant:
            secureData_->deleteAccessToken();
            secureData_->deleteAccessTokenValidStartDateTime();
            secureData_->deleteAccessTokenValidEndDateTime();
            secureData_->deleteRefreshToken();
            secureData_->deleteRefreshTokenValidStartDateTime();
            secureData_->deleteRefreshTokenValidEndDateTime();
            break;
        default: break;
    }
    return TavrikAuthorizationError::makeWithServerErrorResponse(std::move(body), number,
                                                                 Redaction::maskedResponseDictionary(*parsed));
}

bool HttpTransaction::isContentTypeJsonUtf8(std::optional<std::string_view> contentType) {
    if (!contentType) return false;
    if (!base::hasPrefixCaseInsensitive(*contentType, "application/json")) return false;
    if (!base::findCaseInsensitive(*contentType, "charset")) return true;
    return base::findCaseInsensitive(*contentType, "utf-8").has_value();
}

std::optional<TavrikAuthorizationError> HttpTransaction::validateResponseContentTypeIsJsonUtf8(
    const net::HTTPHeaders& headers) {
    auto type = headers.value("Content-Type");
    if (!type)
        return networkError(kNetworkCommunicationMissingContentTypeError, Redaction::maskedHeaderFields(headers));
    if (!isContentTypeJsonUtf8(*type))
        return networkError(kNetworkCommunicationUnexpectedContentTypeError, Redaction::maskedHeaderFields(headers));
    return std::nullopt;
}

std::optional<TavrikAuthorizationError> HttpTransaction::validateResponseContent(const net::HTTPHeaders& headers,
                                                                                const base::Data& content) {
    std::optional<std::int64_t> advertised;
    if (auto length = headers.value("Content-Length"); length && !length->empty()) {
        advertised = base::Value(*length).integerValue();
        if (*advertised == 0)
            return networkError(kNetworkCommunicationUnexpectedContentLengthError,
                                Redaction::maskedHeaderFields(headers));
    }
    if (content.empty())
        return networkError(kNetworkCommunicationUnexpectedContentError, Redaction::maskedHeaderFields(headers));
    if (advertised && *advertised != static_cast<std::int64_t>(content.length()))
        return networkError(kNetworkCommunicationContentLengthMismatchError, Redaction::maskedHeaderFields(headers));
    return std::nullopt;
}

std::string HttpTransaction::clientBasicAuthorizationHeader() const {
    const std::string credentials =
        base::format("%@:%@", secureData_->clientId().value_or(""), secureData_->clientSecret().value_or(""));
    return base::format("Basic %@", Base64::encodeBase64WithString(credentials).value_or(""));
}

std::optional<net::URL> HttpTransaction::resolve(const net::URL& baseUrl, std::string_view path) {
    return baseUrl.resolve(path);
}

TavrikAuthorizationError HttpTransaction::unexpectedContentError(const net::HTTPHeaders& headers) {
    return networkError(kNetworkCommunicationUnexpectedContentError, Redaction::maskedHeaderFields(headers));
}
