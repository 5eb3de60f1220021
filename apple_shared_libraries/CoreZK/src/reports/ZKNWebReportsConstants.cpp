#include "reports/ZKNWebReportsConstants.h"

#include "config/ZKPAppConfig.h"
#include "config/ZKPEndpointTable.h"
#include "utilities/ZKPUtilities.h"

namespace {

std::optional<std::string> setting(std::string_view key) {
    const base::Value value = ZKPUtilities::getValueFromProperties(key);
    const std::string* text = value.asString();
    if (!text || text->empty()) return std::nullopt;
    return *text;
}

// The persisted service base URL is the environment table's URL for one of the keys.
bool hostIsOneOf(std::initializer_list<std::string_view> keys) {
    const std::optional<std::string> host = ZKPUtilities::getPersistentStringWithKey(KEY_hostUrl);
    if (!host) return false;
    auto config = ZKPAppConfig::sharedInstance();
    for (std::string_view key : keys) {
        const auto url = config->localizedURLForKey(key);
        if (url && !url->empty() && *url == *host) return true;
    }
    return false;
}

std::string withSlash(std::string url) {
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

}  // namespace

std::optional<std::string> ZKNWebReportsConstants::getReportUrl(std::string_view client) {
    const std::optional<std::string> host = setting(kReportsPageHostKey);
    if (!host) return std::nullopt;
    const std::string_view folder = hostIsOneOf({QAINT_HOST_URL, STAGE_HOST_URL}) ? kDevelopmentFolder : kProductionFolder;
    return withSlash(*host) + std::string(folder) + "/" + std::string(kReportsPagePath) + std::string(client);
}

std::optional<std::string> ZKNWebReportsConstants::getPassthroughEndpoint() {
    return setting(hostIsOneOf({PROD_HOST_URL}) ? kPassThroughHostKey : kTestPassThroughHostKey);
}
