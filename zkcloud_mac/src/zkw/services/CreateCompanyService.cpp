/*
 * Picks the company creation endpoint, preferring one already set over the configured one.
 */
#include "zkw/services/CreateCompanyService.h"

#include "zkw/ZKWConfigurationManager.h"

std::optional<std::string> CreateCompanyService::getEndpoint() {
    if (endpoint_) return endpoint_;
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kClassName, false);
    const auto* configured = section.get(kEndpointKey).asString();
    // An empty configured text counts as no endpoint.
    if (!configured || configured->empty()) return std::nullopt;
    return *configured;
}
