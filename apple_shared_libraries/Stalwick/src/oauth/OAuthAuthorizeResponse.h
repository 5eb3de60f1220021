#pragma once

#include <string>

#include "oauth/OAuthAuthorizationResponse.h"

// The user authorization reply (element "authorizeResponse").
class OAuthAuthorizeResponse : public OAuthAuthorizationResponse {
public:
    std::string className() const override { return "OAuthAuthorizeResponse"; }

    static const base::Class& runtimeClass;
};
