#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ServiceOperation.h"

// Sign-in with the password grant (a user name is set) or the client-credentials grant.
class RequestAccessTokenOperation : public ServiceOperation {
public:
    using Scopes = std::optional<std::vector<std::string>>;
    // The user name, the granted scopes (the requested ones after an error) and the error.
    using CompletionBlock = std::function<void(std::optional<std::string> username, Scopes scopes,
                                               std::optional<TavrikAuthorizationError> error)>;

    const std::optional<std::string>& username() const { return username_; }
    void setUsername(std::optional<std::string> v) { username_ = std::move(v); }
    const std::optional<std::string>& password() const { return password_; }
    void setPassword(std::optional<std::string> v) { password_ = std::move(v); }
    const Scopes& scopes() const { return scopes_; }
    void setScopes(Scopes v) { scopes_ = std::move(v); }
    const std::optional<std::string>& realmId() const { return realmId_; }
    void setRealmId(std::optional<std::string> v) { realmId_ = std::move(v); }
    const std::optional<std::string>& namespaceId() const { return namespaceId_; }
    void setNamespaceId(std::optional<std::string> v) { namespaceId_ = std::move(v); }
    std::uint64_t accessTokenExpirationOverride() const { return accessTokenExpirationOverride_; }
    void setAccessTokenExpirationOverride(std::uint64_t v) { accessTokenExpirationOverride_ = v; }
    std::uint64_t refreshTokenExpirationOverride() const { return refreshTokenExpirationOverride_; }
    void setRefreshTokenExpirationOverride(std::uint64_t v) { refreshTokenExpirationOverride_ = v; }

    const CompletionBlock& signInCompletionBlock() const { return signInCompletionBlock_; }
    void setSignInCompletionBlock(CompletionBlock block) { signInCompletionBlock_ = std::move(block); }

    void main() override;

private:
    std::optional<std::string> username_;
    std::optional<std::string> password_;
    Scopes scopes_;
    std::optional<std::string> realmId_;
    std::optional<std::string> namespaceId_;
    std::uint64_t accessTokenExpirationOverride_ = 0;
    std::uint64_t refreshTokenExpirationOverride_ = 0;
    CompletionBlock signInCompletionBlock_;
};
