#include "RefreshAccessTokenOperation.h"

#include "AuthorizationClientContext.h"
#include "base/Format.h"
#include "RefreshAccessTokenTransaction.h"
#include "TavrikAuthorizationLogger.h"
#include "UpdateClientContextTransaction.h"

namespace {

void logError(std::string_view format, const std::optional<std::string>& description) {
    TavrikAuthorizationLogger::sharedLogger()->log(base::format(format, description),
                                                   TavrikAuthorizationLogger::kLevelError);
}

}  // namespace

void RefreshAccessTokenOperation::updateClientContextIfNeeded() {
    bool written = false;
    std::optional<base::Error> error;
    const std::string context = AuthorizationClientContext::generateAndSaveIfNeeded(&written, &error);
    if (!written && !alwaysSendClientContext_) return;
    if (error) {
        logError("Error retrieving client context. Detail: '%@'", error->localizedDescription());
        return;
    }
    UpdateClientContextTransaction transaction(secureData());
    transaction.setAuthorizationClientContext(context);
    Exchange reply = exchange(transaction, "UpdateClientContext");
    std::optional<TavrikAuthorizationError> outcome =
        reply.error ? std::optional(transportError(*reply.error)) : transaction.handleResponse(reply.response, reply.content);
    if (outcome) logError("Error updating client context. Details: '%@'", outcome->description());
}

void RefreshAccessTokenOperation::main() {
    updateClientContextIfNeeded();
    if (isCancelled()) return;
    // Nothing to refresh with: reported without asking the server.
    if (!secureData()->hasRefreshToken()) {
        if (refreshCompletionBlock_)
            refreshCompletionBlock_(std::nullopt, TavrikAuthorizationError(std::string(AuthorizationClientErrorDomain),
                                                                          kAuthorizationClientInvalidOperationError));
        return;
    }
    RefreshAccessTokenTransaction transaction(secureData());
    transaction.setScopes(scopes());
    Exchange reply = exchange(transaction, "CreateBearerTokenFromRefreshToken");
    if (isCancelled()) return;
    if (reply.error) {
        if (refreshCompletionBlock_) refreshCompletionBlock_(std::nullopt, transportError(*reply.error));
        return;
    }
    transaction.setAccessTokenExpirationOverride(accessTokenExpirationOverride());
    transaction.setRefreshTokenExpirationOverride(refreshTokenExpirationOverride());
    std::optional<TavrikAuthorizationError> outcome = transaction.handleResponse(reply.response, reply.content);
    if (refreshCompletionBlock_) refreshCompletionBlock_(transaction.scopes(), std::move(outcome));
}
