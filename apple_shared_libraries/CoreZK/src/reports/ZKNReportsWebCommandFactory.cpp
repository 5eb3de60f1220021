#include "reports/ZKNReportsWebCommandFactory.h"

#include <array>

#include "base/Format.h"
#include "base/LogText.h"
#include "reports/ZKNWebAnalyticsCommand.h"
#include "reports/ZKNWebErrorCommand.h"
#include "reports/ZKNWebFetchProfitAndLossDataCommand.h"
#include "reports/ZKNWebLogCommand.h"
#include "utilities/ZKPLogger.h"

namespace {

// One row per command name: the request subclass it reads and the command that serves it, both made from
// the base request.
struct CommandType {
    std::string_view name;
    std::shared_ptr<ZKNWebRequest> (*makeRequest)(const ZKNWebRequest& base);
    std::shared_ptr<ZKNWebCommand> (*makeCommand)(const ZKNWebRequest& base);
};

template <class Request, class Command>
constexpr CommandType commandType(std::string_view name) {
    return {name,
            [](const ZKNWebRequest& base) -> std::shared_ptr<ZKNWebRequest> { return std::make_shared<Request>(base); },
            [](const ZKNWebRequest& base) -> std::shared_ptr<ZKNWebCommand> {
                return std::make_shared<Command>(std::make_shared<Request>(base));
            }};
}

constexpr std::array commandTypes{
    commandType<ZKNWebAnalyticsRequest, ZKNWebAnalyticsCommand>(ZKNWebCommandFactory::analyticsType),
    commandType<ZKNWebLogRequest, ZKNWebLogCommand>(ZKNWebCommandFactory::logType),
    commandType<ZKNWebFetchProfitAndLossDataRequest, ZKNWebFetchProfitAndLossDataCommand>(
        ZKNReportsWebCommandFactory::fetchProfitAndLossType),
    commandType<ZKNWebErrorRequest, ZKNWebErrorCommand>(ZKNWebCommandFactory::errorType),
};

// The row of the request's name; logged and null for any other name.
const CommandType* commandTypeOf(const ZKNWebRequest& request) {
    const std::string& name = request.command();
    for (const CommandType& type : commandTypes) {
        if (type.name == name) return &type;
    }
    ZKP_LOG_ERROR(base::format("Invalid ZKNWebCommandFactory request type: %@", base::escapedForLog(name, 100)));
    return nullptr;
}

}  // namespace

std::shared_ptr<ZKNWebRequest> ZKNReportsWebCommandFactory::createRequestWithBaseRequest(
    const std::shared_ptr<ZKNWebRequest>& request) {
    if (!request) return nullptr;
    const CommandType* type = commandTypeOf(*request);
    return type ? type->makeRequest(*request) : nullptr;
}

std::shared_ptr<ZKNWebCommand> ZKNReportsWebCommandFactory::createCommandWithRequest(
    const std::shared_ptr<ZKNWebRequest>& base) {
    if (!base) return nullptr;
    const CommandType* type = commandTypeOf(*base);
    return type ? type->makeCommand(*base) : nullptr;
}
