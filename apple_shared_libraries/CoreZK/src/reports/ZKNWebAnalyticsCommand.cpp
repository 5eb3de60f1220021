#include "reports/ZKNWebAnalyticsCommand.h"

#include "web/server/ZKNWebServerConstants.h"

ZKNWebAnalyticsCommand::ZKNWebAnalyticsCommand(std::shared_ptr<ZKNWebAnalyticsRequest> request)
    : ZKNWebCommand(request), analyticsRequest_(std::move(request)) {}

std::shared_ptr<ZKNWebResponse> ZKNWebAnalyticsCommand::execute() {
    auto response = ZKNWebCommand::execute();
    if (analyticsRequest_) track(*analyticsRequest_);
    response->setStatus(std::string(ZKNWebServerConstants::ajaxSuccessCallback));
    // The bridge hands the data over as a string: the page receives "success".
    response->setData(std::string(ZKNWebServerConstants::ajaxSuccessCallback));
    return response;
}
