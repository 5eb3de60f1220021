#include "reports/ZKNWebFetchProfitAndLossDataCommand.h"

#include "app/ZKPAppContext.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/LogText.h"
#include "base/PercentEncoding.h"
#include "base/RunLoop.h"
#include "config/ZKPAppConfig.h"
#include "net/HTTPURLResponse.h"
#include "net/URLConnection.h"
#include "net/ZKPHTTPConnection.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthRealmInfo.h"
#include "reports/ZKNWebReportsConstants.h"
#include "utilities/ZKPLogger.h"
#include "web/server/ZKNWebServerConstants.h"

namespace {

// How much of a reply body an error line carries, in UTF-16 units.
constexpr std::size_t kLoggedBodyLength = 1000;

std::string queryValue(std::string_view text) {
    return base::percentEncode(text, base::AllowedCharacters::unreserved());
}

// The report's body of a 2xx reply; none, logged, for a transport failure or any other status.
std::optional<std::string> sendReportRequest(const std::string& realmId, const std::string& endpoint) {
    // The sign-in manager's legacy steps live on the main thread.
    std::shared_ptr<ZKPHTTPConnection> connection;
    base::RunLoop::performOnMainThread(
        [&] {
            connection = OAuthManager::sharedInstance()->fetchZkwOauthConnection(
                ZKPAppConfig::sharedInstance()->kexPassThroughURL(), endpoint);
        },
        true);
    if (!connection) {
        ZKP_LOG_ERROR("ERROR: Profit & Loss Report request could not be made: no authorized connection");
        return std::nullopt;
    }
    connection->setHeaderParameter(ZKNWebFetchProfitAndLossDataCommand::kRealmIdHeader, realmId);
    const net::URLRequest request =
        connection->prepareRequestTo(connection->connectionUrl(), ZKNWebFetchProfitAndLossDataCommand::kRequestTimeout);
    if (!request.url()) {
        ZKP_LOG_ERROR("ERROR: Profit & Loss Report request could not be made: the address does not parse");
        return std::nullopt;
    }
    net::URLConnection::SynchronousResult result = net::URLConnection::sendSynchronousRequest(request);
    auto http = net::asHTTP(result.response);
    if (!http) {
        ZKP_LOG_ERROR(base::format("ERROR: Profit & Loss Report request failed: %@",
                                   result.error ? result.error->localizedDescription() : std::string("no reply")));
        return std::nullopt;
    }
    if (http->statusCode() < 200 || http->statusCode() > 299) {
        ZKP_LOG_ERROR(base::format("ERROR: Profit & Loss Report request failed with HTTP status %d", http->statusCode()));
        return std::nullopt;
    }
    return result.data.toString();
}

}  // namespace

ZKNWebFetchProfitAndLossDataCommand::ZKNWebFetchProfitAndLossDataCommand(
    std::shared_ptr<ZKNWebFetchProfitAndLossDataRequest> request)
    : ZKNWebCommand(request), reportRequest_(std::move(request)) {}

std::shared_ptr<ZKNWebResponse> ZKNWebFetchProfitAndLossDataCommand::execute() { return getReportsData(); }

std::string ZKNWebFetchProfitAndLossDataCommand::getZkwRangeTypeString(std::int64_t rangeType) {
    switch (rangeType) {
        case ZKNWebReportsRangeTypeThisMonth: return "thismonth";
        case ZKNWebReportsRangeTypeLastMonth: return "lastmonth";
        case ZKNWebReportsRangeTypeThisYear: return "thisyear";
        case ZKNWebReportsRangeTypeAllTime: return "all";
        default: return "custom";
    }
}

std::string ZKNWebFetchProfitAndLossDataCommand::endpointFor(std::string_view realmId,
                                                             ZKNWebFetchProfitAndLossDataRequest& request) {
    const ZKNWebReportsRangeType rangeType = request.getRangeType();
    std::string endpoint = base::format("/uiOAuthService/reports/profitAndLoss/%@?rangeType=%@", queryValue(realmId),
                                        queryValue(getZkwRangeTypeString(rangeType)));
    if (rangeType != ZKNWebReportsRangeTypeAllTime) {
        endpoint += base::format("&fromDate=%@&toDate=%@", queryValue(request.getStartDate().value_or("")),
                                 queryValue(request.getEndDate().value_or("")));
    }
    return endpoint;
}

std::string ZKNWebFetchProfitAndLossDataCommand::processZkwResponse(const std::string& text) {
    auto parsed = base::JSON::read(text);
    if (parsed) return text;
    ZKP_LOG_ERROR(base::format("ERROR: Error parsing Profit & Loss Report response: %@\n%@",
                               parsed.error().localizedDescription(), base::escapedForLog(text, kLoggedBodyLength)));
    return std::string(ZKNWebReportsConstants::jsonErrorResponse);
}

std::shared_ptr<ZKNWebResponse> ZKNWebFetchProfitAndLossDataCommand::getReportsData() {
    auto response = ZKNWebCommand::execute();
    response->setStatus(std::string(ZKNWebServerConstants::ajaxSuccessCallback));
    std::string answer(ZKNWebReportsConstants::jsonErrorResponse);

    auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    const std::optional<std::string> realmId = realm ? realm->id() : std::nullopt;
    if (!realmId || realmId->empty()) {
        ZKP_LOG_ERROR("ERROR: Profit & Loss Report request could not be made: no company is chosen");
    } else if (reportRequest_) {
        if (auto body = sendReportRequest(*realmId, endpointFor(*realmId, *reportRequest_))) answer = processZkwResponse(*body);
    }
    response->setData(std::move(answer));
    return response;
}
