#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "oauth/OAuthAuthorization.h"
#include "oauth/OAuthToken.h"

// The token reply (element "tokenResponse"): the access token and the authorization.
class OAuthTokenResponse : public base::Object {
public:
    std::string className() const override { return "OAuthTokenResponse"; }
    std::string description() const override;

    const std::shared_ptr<OAuthToken>& token() const { return token_; }
    void setToken(std::shared_ptr<OAuthToken> value) { token_ = std::move(value); }
    const std::shared_ptr<OAuthAuthorization>& authorization() const { return authorization_; }
    void setAuthorization(std::shared_ptr<OAuthAuthorization> value) { authorization_ = std::move(value); }

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<OAuthToken> token_;
    std::shared_ptr<OAuthAuthorization> authorization_;
};
