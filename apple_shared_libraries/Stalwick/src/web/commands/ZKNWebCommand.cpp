#include "web/commands/ZKNWebCommand.h"

ZKNWebCommand::ZKNWebCommand(std::shared_ptr<ZKNWebRequest> request) : request_(std::move(request)) {}

std::shared_ptr<ZKNWebResponse> ZKNWebCommand::execute() {
    auto response = std::make_shared<ZKNWebResponse>();
    if (request_) response->setCallbackIndex(request_->callbackIndex());
    return response;
}
