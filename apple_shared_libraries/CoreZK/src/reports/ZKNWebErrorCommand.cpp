#include "reports/ZKNWebErrorCommand.h"

#include "base/Format.h"
#include "base/LogText.h"
#include "utilities/ZKPLogger.h"

ZKNWebErrorCommand::ZKNWebErrorCommand(std::shared_ptr<ZKNWebErrorRequest> request)
    : ZKNWebCommand(request), errorRequest_(std::move(request)) {}

std::shared_ptr<ZKNWebResponse> ZKNWebErrorCommand::execute() {
    handleError(errorRequest_ ? errorRequest_->message() : std::string());
    return nullptr;
}

void ZKNWebErrorCommand::handleError(const std::string& message) {
    ZKP_LOG_ERROR(base::format("Error executing command in the background: %@: %@", kJavaScriptErrorName,
                               base::escapedForLog(message, kLoggedMessageLength)));
}
