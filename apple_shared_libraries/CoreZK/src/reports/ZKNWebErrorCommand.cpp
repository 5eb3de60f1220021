#include "reports/ZKNWebErrorCommand.h"

ZKNWebErrorCommand::ZKNWebErrorCommand(std::shared_ptr<ZKNWebErrorRequest> request)
    : ZKNWebCommand(request), errorRequest_(std::move(request)) {}

std::shared_ptr<ZKNWebResponse> ZKNWebErrorCommand::execute() {
    (void)ZKNWebCommand::execute();  // no response ever leaves this command
    handleError(errorRequest_ ? errorRequest_->message() : std::string());
}

void ZKNWebErrorCommand::handleError(const std::string& message) { throw ZKNWebJavaScriptError(message); }
