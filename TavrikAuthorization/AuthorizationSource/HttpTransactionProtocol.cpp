#include "HttpTransactionProtocol.h"

#include "base/Error.h"

std::optional<TavrikAuthorizationError> HttpTransactionProtocol::handleResponseError(
    const std::shared_ptr<const net::HTTPURLResponse>&, const base::Data&) {
    throw base::InternalInconsistency("This transaction does not read error replies");
}

std::optional<TavrikAuthorizationError> HttpTransactionProtocol::handleAuthenticateResponseError(const base::Data&) {
    throw base::InternalInconsistency("This transaction does not read replies without an HTTP response");
}
