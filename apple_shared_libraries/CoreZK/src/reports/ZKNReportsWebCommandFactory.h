#pragma once

#include <memory>
#include <string_view>

#include "web/commands/ZKNWebCommandFactory.h"

// The bridge vocabulary of the hosted reports page: "analytics", "log", "fetchProfitAndLossReportsData" and
// "error", matched exactly (case matters) in that order. Any other name is logged at error level and
// yields nothing, so no reply reaches the page. Stateless.
class ZKNReportsWebCommandFactory : public ZKNWebCommandFactory {
public:
    static constexpr std::string_view fetchProfitAndLossType = "fetchProfitAndLossReportsData";

    std::string className() const override { return "ZKNReportsWebCommandFactory"; }

    std::shared_ptr<ZKNWebCommand> createCommandWithRequest(const std::shared_ptr<ZKNWebRequest>& request) override;
    std::shared_ptr<ZKNWebRequest> createRequestWithBaseRequest(const std::shared_ptr<ZKNWebRequest>& request) override;
};
