#pragma once

#include <memory>
#include <string_view>

#include "web/commands/ZKNWebCommandFactory.h"

// The bridge vocabulary of the service's web application: "log", "error", "openUrl", "status" and
// "navigate", matched exactly (case matters). Any other name logs a warning and yields nothing, so no
// reply reaches the page. Stateless; one per web container.
class ZKWWebCommandFactory : public ZKNWebCommandFactory {
public:
    static constexpr std::string_view openUrlType = "openUrl";
    static constexpr std::string_view statusType = "status";
    static constexpr std::string_view navigateType = "navigate";

    std::string className() const override { return "ZKWWebCommandFactory"; }

    std::shared_ptr<ZKNWebCommand> createCommandWithRequest(const std::shared_ptr<ZKNWebRequest>& request) override;
    std::shared_ptr<ZKNWebRequest> createRequestWithBaseRequest(const std::shared_ptr<ZKNWebRequest>& request) override;
};
