#pragma once

#include <optional>
#include <string>

#include "RequestAccessTokenTransaction.h"

// The token request of the authorization-code grant; its reply is handled like any token reply.
class RequestAccessTokenFromAuthCodeTransaction : public RequestAccessTokenTransaction {
public:
    using RequestAccessTokenTransaction::RequestAccessTokenTransaction;
    std::string className() const override { return "RequestAccessTokenFromAuthCodeTransaction"; }

    base::Data generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                               net::HTTPHeaders& headers, std::string& verb) override;

    const std::optional<std::string>& authorizationCode() const { return authorizationCode_; }
    void setAuthorizationCode(std::optional<std::string> v) { authorizationCode_ = std::move(v); }
    const std::optional<net::URL>& redirectUrl() const { return redirectUrl_; }
    void setRedirectUrl(std::optional<net::URL> v) { redirectUrl_ = std::move(v); }

private:
    std::optional<std::string> authorizationCode_;
    std::optional<net::URL> redirectUrl_;
};
