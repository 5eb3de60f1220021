#pragma once

#include <memory>

#include "reports/ZKNWebAnalyticsRequest.h"
#include "web/commands/ZKNWebCommand.h"

// The bridge command "analytics": hands the request to track and answers success.
class ZKNWebAnalyticsCommand : public ZKNWebCommand {
public:
    explicit ZKNWebAnalyticsCommand(std::shared_ptr<ZKNWebAnalyticsRequest> request);
    std::string className() const override { return "ZKNWebAnalyticsCommand"; }

    std::shared_ptr<ZKNWebResponse> execute() override;
    // Sends nothing anywhere.
    void track(const ZKNWebAnalyticsRequest& request) { (void)request; }

private:
    std::shared_ptr<ZKNWebAnalyticsRequest> analyticsRequest_;
};
