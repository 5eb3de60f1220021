#pragma once

#include <functional>
#include <optional>

#include "ServiceOperation.h"

// Sign-out: revokes the tokens at the server and forgets them locally, whatever the server answers.
class RevokeOperation : public ServiceOperation {
public:
    using CompletionBlock = std::function<void(std::optional<TavrikAuthorizationError> error)>;

    const CompletionBlock& signOutCompletionBlock() const { return signOutCompletionBlock_; }
    void setSignOutCompletionBlock(CompletionBlock block) { signOutCompletionBlock_ = std::move(block); }

    void main() override;

private:
    CompletionBlock signOutCompletionBlock_;
};
