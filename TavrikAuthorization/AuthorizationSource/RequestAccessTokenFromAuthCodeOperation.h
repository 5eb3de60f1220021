#pragma once

#include <optional>
#include <string>

#include "RequestAccessTokenOperation.h"

// Sign-in with an authorization code. Of the inherited fields it uses the user name (stored on success),
// the two expiration overrides and the sign-in completion.
class RequestAccessTokenFromAuthCodeOperation : public RequestAccessTokenOperation {
public:
    const std::optional<std::string>& authorizationCode() const { return authorizationCode_; }
    void setAuthorizationCode(std::optional<std::string> v) { authorizationCode_ = std::move(v); }
    const std::optional<net::URL>& redirectUrl() const { return redirectUrl_; }
    void setRedirectUrl(std::optional<net::URL> v) { redirectUrl_ = std::move(v); }

    void main() override;

private:
    std::optional<std::string> authorizationCode_;
    std::optional<net::URL> redirectUrl_;
};
