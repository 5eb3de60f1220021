#include "ActivateClientOperation.h"

#include "ActivateClientTransaction.h"

void ActivateClientOperation::main() {
    ActivateClientTransaction transaction(secureData());
    Exchange reply = exchange(transaction, "ActivateClient");
    if (isCancelled()) return;
    std::optional<TavrikAuthorizationError> outcome =
        reply.error ? std::optional(transportError(*reply.error)) : transaction.handleResponse(reply.response, reply.content);
    if (activateCompletionBlock_) activateCompletionBlock_(std::move(outcome));
}
