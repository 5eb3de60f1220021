#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpTransaction.h"
#include "RequestAccessTokenResponse.h"

// The token request: POST "oauth2/v1/tokens/bearer" with the password grant (when a user name is set)
// or the client-credentials grant; its reply handling stores the tokens and their validity in the token
// record and serves the refresh and the authorization-code exchange too.
class RequestAccessTokenTransaction : public HttpTransaction {
public:
    static constexpr std::string_view kPath = "oauth2/v1/tokens/bearer";

    using HttpTransaction::HttpTransaction;
    std::string className() const override { return "RequestAccessTokenTransaction"; }

    base::Data generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                               net::HTTPHeaders& headers, std::string& verb) override;
    std::optional<TavrikAuthorizationError> handleResponse(const std::shared_ptr<const net::HTTPURLResponse>& response,
                                                           const base::Data& content) override;

    // The first rule the reply breaks, as a missing-value error.
    std::optional<TavrikAuthorizationError> validateRequestAccessTokenResponse(const RequestAccessTokenResponse& response) const;
    // Client domain code 3 with "MissingResponseValue" and the (masked) reply under "ResponseData".
    static TavrikAuthorizationError createMissingResponseValueError(std::string_view name,
                                                                    const RequestAccessTokenResponse& response);

    const std::optional<std::string>& username() const { return username_; }
    void setUsername(std::optional<std::string> v) { username_ = std::move(v); }
    const std::optional<std::string>& password() const { return password_; }
    void setPassword(std::optional<std::string> v) { password_ = std::move(v); }
    // The scopes to ask for; after a good reply, those the server granted.
    const std::optional<std::vector<std::string>>& scopes() const { return scopes_; }
    void setScopes(std::optional<std::vector<std::string>> v) { scopes_ = std::move(v); }
    const std::optional<std::string>& realmId() const { return realmId_; }
    void setRealmId(std::optional<std::string> v) { realmId_ = std::move(v); }
    const std::optional<std::string>& namespaceId() const { return namespaceId_; }
    void setNamespaceId(std::optional<std::string> v) { namespaceId_ = std::move(v); }
    // Seconds; 0 keeps the server's lifetime.
    std::uint64_t accessTokenExpirationOverride() const { return accessTokenExpirationOverride_; }
    void setAccessTokenExpirationOverride(std::uint64_t v) { accessTokenExpirationOverride_ = v; }
    std::uint64_t refreshTokenExpirationOverride() const { return refreshTokenExpirationOverride_; }
    void setRefreshTokenExpirationOverride(std::uint64_t v) { refreshTokenExpirationOverride_ = v; }

protected:
    // "&scope=<joined scopes>" when scopes are set.
    std::string scopeParameter() const;

private:
    std::optional<std::string> username_;
    std::optional<std::string> password_;
    std::optional<std::vector<std::string>> scopes_;
    std::optional<std::string> realmId_;
    std::optional<std::string> namespaceId_;
    std::uint64_t accessTokenExpirationOverride_ = 0;
    std::uint64_t refreshTokenExpirationOverride_ = 0;
};
