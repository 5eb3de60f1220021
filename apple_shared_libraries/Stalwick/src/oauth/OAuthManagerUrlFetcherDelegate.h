#pragma once

#include <optional>
#include <string>

// The endpoint supplier of the sign-in manager.
class OAuthManagerUrlFetcherDelegate {
public:
    virtual ~OAuthManagerUrlFetcherDelegate() = default;

    // Base URL of the OAuth2 authorization server.
    virtual std::optional<std::string> getAuthServerBaseUrl() = 0;
    // The sign-in page URL: a format whose one "%@" takes the offering id.
    virtual std::optional<std::string> getSignInBaseUrl() = 0;
    virtual std::optional<std::string> getRealmsListBaseUrl() = 0;
    virtual std::optional<std::string> getRealmsListPath() = 0;
    // The companies call carries the session headers (true) or the identity-ticket header (false).
    virtual bool useOauthHeader() = 0;
    // Name and value of the edge routing header.
    virtual std::optional<std::string> getEdgeTypeKey() = 0;
    virtual std::optional<std::string> getEdgeType() = 0;
    virtual std::optional<std::string> getAuthXBaseUrl() = 0;
    virtual std::optional<std::string> getZKWBaseUrl() = 0;
    virtual std::optional<std::string> getAPIGatewayURL() = 0;
};
