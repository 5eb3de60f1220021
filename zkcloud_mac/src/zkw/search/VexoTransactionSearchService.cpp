/*
 * Builds the transaction search path from a lock-guarded query string.
 */
#include "zkw/search/VexoTransactionSearchService.h"

#include "base/Format.h"

std::optional<std::string> VexoTransactionSearchService::getEndpoint() {
    // queryString() takes mutex_ itself, so this method must not hold it when calling.
    const std::string query = queryString();
    if (query.empty()) return getEndpointBase();
    return base::format("%@?%@", getEndpointBase(), query);
}

std::string VexoTransactionSearchService::queryString() const {
    std::lock_guard lock(mutex_);
    return queryString_;
}

void VexoTransactionSearchService::setQueryString(std::string query) {
    std::lock_guard lock(mutex_);
    queryString_ = std::move(query);
}
