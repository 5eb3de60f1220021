#pragma once

#include <memory>

#include "HttpTransaction.h"

// Recognises the authorization failure of an application's own bearer-token request (RFC 6750) and
// turns it into the library's error, forgetting an access token that the resource server rejected. It
// builds no requests.
class ApplicationHttpTransaction : public HttpTransaction {
public:
    using HttpTransaction::HttpTransaction;
    std::string className() const override { return "ApplicationHttpTransaction"; }

    // 400, 401 and 403.
    static bool isAuthorizationFailureStatusCode(std::int64_t statusCode);
    // A non-empty "WWW-Authenticate" field that looks like a Bearer challenge.
    static bool hasBearerTokenWwwAuthenticateHeader(const net::HTTPHeaders& headers);
    static bool hasAuthorizationFailureResponse(const std::shared_ptr<const net::HTTPURLResponse>& response);

    // The server domain's error of the challenge's "error" (client code 1 when the reply carries no
    // Bearer challenge). A 401 "invalid_token" or a 403 "insufficient_scope" clears the access token and
    // its dates; the refresh token stays.
    TavrikAuthorizationError handleAuthorizationFailureResponse(const std::shared_ptr<const net::HTTPURLResponse>& response);
};
