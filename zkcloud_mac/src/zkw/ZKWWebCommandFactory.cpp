#include "zkw/ZKWWebCommandFactory.h"

#include <array>

#include "base/Format.h"
#include "reports/ZKNWebErrorCommand.h"
#include "reports/ZKNWebLogCommand.h"
#include "utilities/ZKPLogger.h"
#include "zkw/ZKWWebNavigationCommand.h"
#include "zkw/ZKWWebOpenUrlCommand.h"
#include "zkw/ZKWWebStatusCommand.h"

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
    commandType<ZKNWebLogRequest, ZKNWebLogCommand>(ZKWWebCommandFactory::logType),
    commandType<ZKNWebErrorRequest, ZKNWebErrorCommand>(ZKWWebCommandFactory::errorType),
    commandType<ZKWWebOpenUrlRequest, ZKWWebOpenUrlCommand>(ZKWWebCommandFactory::openUrlType),
    commandType<ZKWWebStatusRequest, ZKWWebStatusCommand>(ZKWWebCommandFactory::statusType),
    commandType<ZKWWebNavigationRequest, ZKWWebNavigationCommand>(ZKWWebCommandFactory::navigateType),
};

// The row of the request's name (matched exactly); a warning and null for any other name.
const CommandType* commandTypeOf(const ZKNWebRequest& request) {
    const std::string& name = request.command();
    for (const CommandType& type : commandTypes) {
        if (type.name == name) return &type;
    }
    ZKP_LOG_WARNING(base::format("Invalid VAVWebCommandFactory request type: %@", name));
    return nullptr;
}

}  // namespace

std::shared_ptr<ZKNWebRequest> ZKWWebCommandFactory::createRequestWithBaseRequest(
    const std::shared_ptr<ZKNWebRequest>& request) {
    if (!request) return nullptr;
    const CommandType* type = commandTypeOf(*request);
    return type ? type->makeRequest(*request) : nullptr;
}

std::shared_ptr<ZKNWebCommand> ZKWWebCommandFactory::createCommandWithRequest(const std::shared_ptr<ZKNWebRequest>& base) {
    if (!base) return nullptr;
    const CommandType* type = commandTypeOf(*base);
    return type ? type->makeCommand(*base) : nullptr;
}
