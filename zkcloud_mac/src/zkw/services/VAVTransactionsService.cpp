#include "zkw/services/VAVTransactionsService.h"

#include "app/ZKPAppContext.h"
#include "base/Format.h"
#include "base/PercentEncoding.h"
#include "oauth/OAuthRealmInfo.h"

std::optional<std::string> VAVTransactionsService::getEndpoint() {
    const auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    if (!realm || !realm->id() || realm->id()->empty()) return std::nullopt;
    // The realm id is a path segment: anything but its plain characters is escaped.
    return base::format("/v1/company/%@/olbtransactions", base::percentEncode(*realm->id(), base::AllowedCharacters::unreserved()));
}
