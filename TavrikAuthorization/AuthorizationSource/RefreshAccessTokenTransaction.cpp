#include "RefreshAccessTokenTransaction.h"

#include "HttpUtility.h"

base::Data RefreshAccessTokenTransaction::generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                                                          net::HTTPHeaders& headers, std::string& verb) {
    completeUrl = resolve(baseUrl, kPath);
    verb = "POST";
    headers.set("Authorization", clientBasicAuthorizationHeader());
    headers.set("Content-Type", std::string(kFormContentType));
    std::string body =
        "grant_type=refresh_token&refresh_token=" + HttpUtility::escapeDataString(secureData()->refreshToken().value_or(""));
    body += scopeParameter();
    return base::Data::fromString(body);
}
