#include "reports/ZKNReportsWebCommandFactory.h"

#include <array>

#include "base/Format.h"
#include "base/LogText.h"
#include "reports/ZKNWebAnalyticsCommand.h"
#include "reports/ZKNWebErrorCommand.h"
#include "reports/ZKNWebFetchProfitAndLossDataCommand.h"
#include "reports/ZKNWebLogCommand.h"
#include "utilities/ZKPLogger.h"
#include "web/commands/ZKNWebCommandType.h"

namespace {

constexpr std::array commandTypes{
    makeWebCommandType<ZKNWebAnalyticsRequest, ZKNWebAnalyticsCommand>(ZKNWebCommandFactory::analyticsType),
    makeWebCommandType<ZKNWebLogRequest, ZKNWebLogCommand>(ZKNWebCommandFactory::logType),
    makeWebCommandType<ZKNWebFetchProfitAndLossDataRequest, ZKNWebFetchProfitAndLossDataCommand>(
        ZKNReportsWebCommandFactory::fetchProfitAndLossType),
    makeWebCommandType<ZKNWebErrorRequest, ZKNWebErrorCommand>(ZKNWebCommandFactory::errorType),
};

// The row of the request's name; logged and null for any other name.
const ZKNWebCommandType* commandTypeOf(const ZKNWebRequest& request) {
    const std::string& name = request.command();
    if (const ZKNWebCommandType* type = findWebCommandType(commandTypes, name)) return type;
    ZKP_LOG_ERROR(base::format("Invalid ZKNWebCommandFactory request type: %@", base::escapedForLog(name, 100)));
    return nullptr;
}

}  // namespace

std::shared_ptr<ZKNWebRequest> ZKNReportsWebCommandFactory::createRequestWithBaseRequest(
    const std::shared_ptr<ZKNWebRequest>& request) {
    if (!request) return nullptr;
    const ZKNWebCommandType* type = commandTypeOf(*request);
    return type ? type->makeRequest(*request) : nullptr;
}

std::shared_ptr<ZKNWebCommand> ZKNReportsWebCommandFactory::createCommandWithRequest(
    const std::shared_ptr<ZKNWebRequest>& base) {
    if (!base) return nullptr;
    const ZKNWebCommandType* type = commandTypeOf(*base);
    return type ? type->makeCommand(*base) : nullptr;
}
