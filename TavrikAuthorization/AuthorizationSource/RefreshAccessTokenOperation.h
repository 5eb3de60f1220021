#pragma once

#include <functional>
#include <optional>

#include "RequestAccessTokenOperation.h"

// Token refresh with the record's refresh token, preceded by the client context update when the context
// changed (or always, with alwaysSendClientContext). Of the inherited fields it uses the scopes and the
// two expiration overrides.
class RefreshAccessTokenOperation : public RequestAccessTokenOperation {
public:
    using RefreshCompletionBlock = std::function<void(Scopes scopes, std::optional<TavrikAuthorizationError> error)>;

    const RefreshCompletionBlock& refreshAccessTokenCompletionBlock() const { return refreshCompletionBlock_; }
    void setRefreshAccessTokenCompletionBlock(RefreshCompletionBlock block) { refreshCompletionBlock_ = std::move(block); }
    bool alwaysSendClientContext() const { return alwaysSendClientContext_; }
    void setAlwaysSendClientContext(bool v) { alwaysSendClientContext_ = v; }

    void main() override;
    // Sends the client context when it changed; the outcome is only logged.
    void updateClientContextIfNeeded();

private:
    RefreshCompletionBlock refreshCompletionBlock_;
    bool alwaysSendClientContext_ = false;
};
