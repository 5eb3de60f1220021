#include "RevokeOperation.h"

#include "net/URLError.h"
#include "RevokeTransaction.h"

void RevokeOperation::main() {
    SecureData& record = *secureData();
    // Without a token there is nothing to give back.
    const bool holdsToken = record.hasRefreshToken() || record.hasAccessToken();
    RevokeTransaction transaction(secureData());
    std::optional<net::URL> url;
    net::HTTPHeaders headers;
    std::string verb;
    base::Data body;
    // The request carries the token held now; the local tokens go before it is sent.
    if (holdsToken && authorizationServerBaseUrl())
        body = transaction.generateRequest(*authorizationServerBaseUrl(), url, headers, verb);
    record.deleteAccessToken();
    record.deleteAccessTokenValidStartDateTime();
    record.deleteAccessTokenValidEndDateTime();
    record.deleteRefreshToken();
    record.deleteRefreshTokenValidStartDateTime();
    record.deleteRefreshTokenValidEndDateTime();
    if (!holdsToken) {
        if (!isCancelled() && signOutCompletionBlock_) signOutCompletionBlock_(std::nullopt);
        return;
    }

    std::optional<TavrikAuthorizationError> outcome;
    if (!url) {
        outcome = transportError(net::URLError::make(net::URLErrorBadURL, authorizationServerBaseUrl()));
    } else {
        Exchange reply = perform("RevokeTokensByClientAndUser", *url, verb, headers, body);
        outcome = reply.error ? std::optional(transportError(*reply.error))
                              : transaction.handleResponse(reply.response, reply.content);
    }
    if (isCancelled()) return;
    if (signOutCompletionBlock_) signOutCompletionBlock_(std::move(outcome));
}
