#include "ActivateClientTransaction.h"

#include "ActivateClientResponse.h"
#include "AuthorizationClientContext.h"
#include "base/Format.h"
#include "HttpUtility.h"
#include "Redaction.h"

namespace {

TavrikAuthorizationError missingValue(std::string_view name, const base::Data& content) {
    base::Dictionary userInfo;
    userInfo.set("MissingResponseValue", base::Value(name));
    // The reply's text with its secret masked.
    userInfo.set("response_text", base::Value(Redaction::maskedResponseText(content.view())));
    return TavrikAuthorizationError(std::string(AuthorizationClientErrorDomain),
                                    kAuthorizationClientMissingResponseValueError, std::move(userInfo));
}

}  // namespace

base::Data ActivateClientTransaction::generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                                                      net::HTTPHeaders& headers, std::string& verb) {
    completeUrl = resolve(baseUrl, kPath);
    headers.set("Content-Type", std::string(kFormContentType));
    verb = "POST";
    const std::string context = AuthorizationClientContext::generateAndSaveIfNeeded(nullptr, nullptr);
    return base::Data::fromString(base::format("x_app_token=%@&x_client_context=%@",
                                               HttpUtility::escapeDataString(secureData()->appToken()),
                                               HttpUtility::escapeDataString(context)));
}

std::optional<TavrikAuthorizationError> ActivateClientTransaction::handleResponse(
    const std::shared_ptr<const net::HTTPURLResponse>& response, const base::Data& content) {
    if (!response || response->statusCode() != 200) return handleResponseError(response, content);
    const net::HTTPHeaders& headers = response->allHeaderFields();
    if (auto error = validateResponseContentTypeIsJsonUtf8(headers)) return error;
    if (auto error = validateResponseContent(headers, content)) return error;
    auto parsed = parseJsonData(content);
    if (!parsed) return parsed.error();
    const ActivateClientResponse reply(std::move(*parsed));
    if (reply.hasUnexpectedValues()) return unexpectedContentError(headers);
    if (!reply.clientId() || reply.clientId()->empty()) return missingValue("client_id", content);
    if (!reply.clientSecret() || reply.clientSecret()->empty()) return missingValue("client_secret", content);
    secureData()->setClientId(reply.clientId());
    secureData()->setClientSecret(reply.clientSecret());
    return std::nullopt;
}
