#pragma once

#include <memory>
#include <string>

#include "oauth/OAuthAuthorizationResponse.h"
#include "oauth/OAuthToken.h"

// A request-token reply (element "requestTokenResponse", the token in "requestToken").
class OAuthRequestTokenResponse : public OAuthAuthorizationResponse {
public:
    std::string className() const override { return "OAuthRequestTokenResponse"; }
    std::string description() const override;

    const std::shared_ptr<OAuthToken>& token() const { return token_; }
    void setToken(std::shared_ptr<OAuthToken> value) { token_ = std::move(value); }

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<OAuthToken> token_;
};
