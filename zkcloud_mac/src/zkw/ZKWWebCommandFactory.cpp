#include "zkw/ZKWWebCommandFactory.h"

#include "base/Format.h"
#include "reports/ZKNWebErrorCommand.h"
#include "reports/ZKNWebLogCommand.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWWebNavigationCommand.h"
#include "zkw/ZKWWebOpenUrlCommand.h"
#include "zkw/ZKWWebStatusCommand.h"

std::shared_ptr<ZKNWebRequest> ZKWWebCommandFactory::createRequestWithBaseRequest(
    const std::shared_ptr<ZKNWebRequest>& request) {
    if (!request) return nullptr;
    const std::string& type = request->command();
    if (type == logType) return std::make_shared<ZKNWebLogRequest>(*request);
    if (type == errorType) return std::make_shared<ZKNWebErrorRequest>(*request);
    if (type == openUrlType) return std::make_shared<ZKWWebOpenUrlRequest>(*request);
    if (type == statusType) return std::make_shared<ZKWWebStatusRequest>(*request);
    if (type == navigateType) return std::make_shared<ZKWWebNavigationRequest>(*request);
    ZKP_LOG_WARNING(base::format("Invalid VAVWebCommandFactory request type: %@", type));
    return nullptr;
}

std::shared_ptr<ZKNWebCommand> ZKWWebCommandFactory::createCommandWithRequest(const std::shared_ptr<ZKNWebRequest>& base) {
    std::shared_ptr<ZKNWebRequest> request = createRequestWithBaseRequest(base);
    if (auto log = std::dynamic_pointer_cast<ZKNWebLogRequest>(request)) return std::make_shared<ZKNWebLogCommand>(log);
    if (auto error = std::dynamic_pointer_cast<ZKNWebErrorRequest>(request))
        return std::make_shared<ZKNWebErrorCommand>(error);
    if (auto open = std::dynamic_pointer_cast<ZKWWebOpenUrlRequest>(request))
        return std::make_shared<ZKWWebOpenUrlCommand>(open);
    if (auto status = std::dynamic_pointer_cast<ZKWWebStatusRequest>(request))
        return std::make_shared<ZKWWebStatusCommand>(status);
    if (auto navigation = std::dynamic_pointer_cast<ZKWWebNavigationRequest>(request))
        return std::make_shared<ZKWWebNavigationCommand>(navigation);
    return nullptr;
}
