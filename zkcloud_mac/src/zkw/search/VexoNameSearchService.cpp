/*
 * Builds the name search path from a query string guarded by a lock.
 */
#include "zkw/search/VexoNameSearchService.h"

#include "base/Format.h"

std::optional<std::string> VexoNameSearchService::getEndpoint() {
    // One copy serves both the test and the path, so a concurrent setQueryString cannot change it
    // in between.
    const std::string query = queryString();
    if (query.empty()) return getEndpointBase();
    return base::format("%@?%@", getEndpointBase(), query);
}

std::string VexoNameSearchService::queryString() const {
    std::lock_guard lock(mutex_);
    return queryString_;
}

void VexoNameSearchService::setQueryString(std::string query) {
    std::lock_guard lock(mutex_);
    queryString_ = std::move(query);
}
