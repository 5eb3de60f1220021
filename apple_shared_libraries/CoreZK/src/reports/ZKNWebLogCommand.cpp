#include "reports/ZKNWebLogCommand.h"

#include "web/server/ZKNWebServerConstants.h"

ZKNWebLogCommand::ZKNWebLogCommand(std::shared_ptr<ZKNWebLogRequest> request)
    : ZKNWebCommand(request), logRequest_(std::move(request)) {}

std::shared_ptr<ZKNWebResponse> ZKNWebLogCommand::execute() {
    auto response = ZKNWebCommand::execute();
    if (logRequest_) log(logRequest_->message());
    response->setStatus(std::string(ZKNWebServerConstants::ajaxSuccessCallback));
    // The bridge hands the data over as a string: the page receives "success".
    response->setData(std::string(ZKNWebServerConstants::ajaxSuccessCallback));
    return response;
}
