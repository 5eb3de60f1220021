#include "RequestAccessTokenFromAuthCodeTransaction.h"

#include "base/Format.h"
#include "HttpUtility.h"

base::Data RequestAccessTokenFromAuthCodeTransaction::generateRequest(const net::URL& baseUrl,
                                                                      std::optional<net::URL>& completeUrl,
                                                                      net::HTTPHeaders& headers, std::string& verb) {
    completeUrl = resolve(baseUrl, kPath);
    verb = "POST";
    headers.set("Authorization", clientBasicAuthorizationHeader());
    headers.set("Content-Type", std::string(kFormContentType));
    return base::Data::fromString(
        base::format("grant_type=authorization_code&code=%@&redirect_uri=%@",
                     HttpUtility::escapeDataString(authorizationCode_.value_or("")),
                     HttpUtility::escapeDataString(redirectUrl_ ? redirectUrl_->absoluteString() : std::string())));
}
