/*
 * Makes one blocking request for the current company and returns the reply's body or an error. The
 * configured host selects the base URL, OAuthManager supplies the connection on the main thread,
 * and the company's id goes into both path and header. The request is then sent on the calling
 * thread, which waits for the reply.
 */
#include "utilities/ZKPV2PassThrough.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/RunLoop.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPEndpointTable.h"
#include "net/HTTPURLResponse.h"
#include "net/URLConnection.h"
#include "net/ZKPHTTPConnection.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/ZKPUtilities.h"

namespace {

const base::Class& kClass = base::ClassBuilder<ZKPV2PassThrough>::lazy("ZKPV2PassThrough", [](auto&) {});

// The hosts that count as pre-production; any other setting, or none, means production.
constexpr std::string_view kPreProductionHostKeys[] = {DEVINT_HOST_URL,    QAINT_HOST_URL,     RTB_HOST_URL,
                                                       DEVLOCAL1_HOST_URL, DEVLOCAL2_HOST_URL, DEVLOCAL3_HOST_URL,
                                                       STAGE_HOST_URL,     MOCK_HOST_URL};

bool hostIsPreProduction() {
    const std::optional<std::string> host = ZKPUtilities::getPersistentStringWithKey(KEY_hostUrl);
    if (!host || host->empty()) return false;
    auto config = ZKPAppConfig::sharedInstance();
    for (std::string_view key : kPreProductionHostKeys) {
        const auto url = config->localizedURLForKey(key);
        // The match is exact, so a stored host that differs by as little as a trailing slash
        // counts as production.
        if (url && !url->empty() && *url == *host) return true;
    }
    return false;
}

std::string setting(std::string_view key) {
    const base::Value value = ZKPUtilities::getValueFromProperties(key);
    const std::string* text = value.asString();
    return text ? *text : std::string();
}

// Failures found here use code -1, while a refused reply carries its HTTP status, so callers can
// tell them apart.
base::Error failure(std::int64_t code, std::string description) {
    return base::Error(std::string(kZKPV2PassThroughErrorDomain), code,
                       base::Dictionary{{"NSLocalizedDescription", base::Value(std::move(description))}});
}

}  // namespace

std::expected<base::Data, base::Error> ZKPV2PassThrough::callZKWV2PassthroughWithEndpoint(std::string_view endpoint) {
    (void)kClass;
    auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    const std::string realmId = realm && realm->id() ? *realm->id() : std::string();
    if (realmId.empty()) return std::unexpected(failure(-1, "No current company"));
    const std::string baseURL = setting(hostIsPreProduction() ? kZKPV2TestPassThroughURLKey : kZKPV2PassThroughURLKey);
    // The id is appended directly: "items/" with id "42" gives "items/42", so the endpoint must
    // bring its own slash.
    const std::string path = base::format("%@%@", endpoint, realmId);

    // The sign-in manager's legacy steps live on the main thread.
    std::shared_ptr<ZKPHTTPConnection> connection;
    // The lambda writes a local by reference and the next line reads it, so this call must not
    // return before the lambda has run.
    base::RunLoop::performOnMainThread(
        [&] { connection = OAuthManager::sharedInstance()->fetchZkwOauthConnection(baseURL, path); }, true);
    if (!connection) return std::unexpected(failure(-1, "No authorized connection"));
    connection->setHeaderParameter(kRealmIdHeader, realmId);
    const net::URLRequest request = connection->prepareRequestTo(connection->connectionUrl(), kTimeout);
    if (!request.url()) return std::unexpected(failure(-1, "The address does not parse"));

    net::URLConnection::SynchronousResult result = net::URLConnection::sendSynchronousRequest(request);
    auto http = net::asHTTP(result.response);
    // A transport error is looked at only when there is no HTTP response; otherwise the status
    // decides.
    if (!http) {
        if (result.error) return std::unexpected(*result.error);
        return std::unexpected(failure(-1, "No reply"));
    }
    // A 204 succeeds, while 304 and 404 fail with their status as the code and their body is
    // dropped.
    if (http->statusCode() < 200 || http->statusCode() > 299) {
        return std::unexpected(failure(http->statusCode(), base::format("HTTP status %d", http->statusCode())));
    }
    return std::move(result.data);
}
