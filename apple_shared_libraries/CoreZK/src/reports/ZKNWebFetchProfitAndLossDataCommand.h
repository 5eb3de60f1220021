#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reports/ZKNWebFetchProfitAndLossDataRequest.h"
#include "web/commands/ZKNWebCommand.h"

// The bridge command "fetchProfitAndLossReportsData": fetches the current company's profit-and-loss report
// from the pass-through gateway for the page's range and answers its JSON text, or the error JSON of
// ZKNWebReportsConstants when no report came. Blocks its thread for up to the request's time-out.
class ZKNWebFetchProfitAndLossDataCommand : public ZKNWebCommand {
public:
    static constexpr std::int64_t kRequestTimeout = 240;
    static constexpr std::string_view kRealmIdHeader = "Tavrik-RealmId";

    explicit ZKNWebFetchProfitAndLossDataCommand(std::shared_ptr<ZKNWebFetchProfitAndLossDataRequest> request);
    std::string className() const override { return "ZKNWebFetchProfitAndLossDataCommand"; }

    // getReportsData.
    std::shared_ptr<ZKNWebResponse> execute() override;
    // Status "success"; data the report's text or the error JSON.
    std::shared_ptr<ZKNWebResponse> getReportsData();

    // The service's range name of a range type: "thismonth", "lastmonth", "thisyear", "all", else "custom".
    static std::string getZkwRangeTypeString(std::int64_t rangeType);
    // "/uiOAuthService/reports/profitAndLoss/<realm>?rangeType=<name>", then, for every range but all time,
    // "&fromDate=<start>&toDate=<end>" (empty when the page sent none); each value percent-encoded.
    static std::string endpointFor(std::string_view realmId, ZKNWebFetchProfitAndLossDataRequest& request);
    // The text when it reads as JSON, else the error JSON (the failure logged).
    static std::string processZkwResponse(const std::string& text);

private:
    std::shared_ptr<ZKNWebFetchProfitAndLossDataRequest> reportRequest_;
};
