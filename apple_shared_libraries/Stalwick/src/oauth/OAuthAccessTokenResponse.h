#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "oauth/OAuthToken.h"

// An access-token reply (element "accessTokenResponse").
class OAuthAccessTokenResponse : public base::Object {
public:
    std::string className() const override { return "OAuthAccessTokenResponse"; }
    std::string description() const override;

    const std::shared_ptr<OAuthToken>& token() const { return token_; }
    void setToken(std::shared_ptr<OAuthToken> value) { token_ = std::move(value); }

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<OAuthToken> token_;
};
