#include "RevokeTransaction.h"

#include "HttpUtility.h"

base::Data RevokeTransaction::generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                                              net::HTTPHeaders& headers, std::string& verb) {
    completeUrl = resolve(baseUrl, kPath);
    verb = "POST";
    headers.set("Authorization", clientBasicAuthorizationHeader());
    headers.set("Content-Type", std::string(kFormContentType));
    auto token = secureData()->refreshToken();
    if (!token) token = secureData()->accessToken();
    return base::Data::fromString("token=" + HttpUtility::escapeDataString(token.value_or("")));
}

std::optional<TavrikAuthorizationError> RevokeTransaction::handleResponse(
    const std::shared_ptr<const net::HTTPURLResponse>& response, const base::Data& content) {
    if (!response) return handleAuthenticateResponseError(content);
    if (response->statusCode() == 200 || response->statusCode() == 204) return std::nullopt;
    return handleResponseError(response, content);
}
