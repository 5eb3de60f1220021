#include "RequestAccessTokenFromAuthCodeOperation.h"

#include "RequestAccessTokenFromAuthCodeTransaction.h"

void RequestAccessTokenFromAuthCodeOperation::main() {
    RequestAccessTokenFromAuthCodeTransaction transaction(secureData());
    transaction.setAuthorizationCode(authorizationCode_);
    transaction.setRedirectUrl(redirectUrl_);
    Exchange reply = exchange(transaction, "RequestAccessTokenFromAuthToken");
    if (isCancelled()) return;
    const auto& completion = signInCompletionBlock();
    if (reply.error) {
        if (completion) completion(std::nullopt, std::nullopt, transportError(*reply.error));
        return;
    }
    transaction.setAccessTokenExpirationOverride(accessTokenExpirationOverride());
    transaction.setRefreshTokenExpirationOverride(refreshTokenExpirationOverride());
    std::optional<TavrikAuthorizationError> outcome = transaction.handleResponse(reply.response, reply.content);
    if (!outcome) secureData()->setUsername(username());
    if (completion) completion(username(), transaction.scopes(), std::move(outcome));
}
