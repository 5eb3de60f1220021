#include "RequestAccessTokenOperation.h"

#include "RequestAccessTokenTransaction.h"

void RequestAccessTokenOperation::main() {
    RequestAccessTokenTransaction transaction(secureData());
    transaction.setUsername(username_);
    transaction.setPassword(password_);
    transaction.setScopes(scopes_);
    transaction.setRealmId(realmId_);
    transaction.setNamespaceId(namespaceId_);
    Exchange reply = exchange(transaction, "RequestAccessToken");
    if (isCancelled()) return;
    if (reply.error) {
        if (signInCompletionBlock_) signInCompletionBlock_(std::nullopt, std::nullopt, transportError(*reply.error));
        return;
    }
    transaction.setAccessTokenExpirationOverride(accessTokenExpirationOverride_);
    transaction.setRefreshTokenExpirationOverride(refreshTokenExpirationOverride_);
    std::optional<TavrikAuthorizationError> outcome = transaction.handleResponse(reply.response, reply.content);
    if (outcome) {
        if (outcome->isAccountLockoutError())
            outcome = TavrikAuthorizationError::accountLockoutError(*outcome);
        else if (outcome->isInvalidGrantError())
            outcome = TavrikAuthorizationError::invalidSignInError(*outcome);
    } else {
        secureData()->setUsername(username_);
    }
    if (signInCompletionBlock_) signInCompletionBlock_(username_, transaction.scopes(), std::move(outcome));
}
