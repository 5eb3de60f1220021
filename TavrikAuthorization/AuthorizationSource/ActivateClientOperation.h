#pragma once

#include <functional>
#include <optional>

#include "ServiceOperation.h"

// Registration of the client with the authorization server.
class ActivateClientOperation : public ServiceOperation {
public:
    using CompletionBlock = std::function<void(std::optional<TavrikAuthorizationError> error)>;

    const CompletionBlock& activateCompletionBlock() const { return activateCompletionBlock_; }
    void setActivateCompletionBlock(CompletionBlock block) { activateCompletionBlock_ = std::move(block); }

    void main() override;

private:
    CompletionBlock activateCompletionBlock_;
};
