#include "zkw/ZKWWebCommandFactory.h"

#include <array>

#include "base/Format.h"
#include "reports/ZKNWebErrorCommand.h"
#include "reports/ZKNWebLogCommand.h"
#include "utilities/ZKPLogger.h"
#include "web/commands/ZKNWebCommandType.h"
#include "zkw/ZKWWebNavigationCommand.h"
#include "zkw/ZKWWebOpenUrlCommand.h"
#include "zkw/ZKWWebStatusCommand.h"

namespace {

constexpr std::array commandTypes{
    makeWebCommandType<ZKNWebLogRequest, ZKNWebLogCommand>(ZKWWebCommandFactory::logType),
    makeWebCommandType<ZKNWebErrorRequest, ZKNWebErrorCommand>(ZKWWebCommandFactory::errorType),
    makeWebCommandType<ZKWWebOpenUrlRequest, ZKWWebOpenUrlCommand>(ZKWWebCommandFactory::openUrlType),
    makeWebCommandType<ZKWWebStatusRequest, ZKWWebStatusCommand>(ZKWWebCommandFactory::statusType),
    makeWebCommandType<ZKWWebNavigationRequest, ZKWWebNavigationCommand>(ZKWWebCommandFactory::navigateType),
};

// The row of the request's name (matched exactly); a warning and null for any other name.
const ZKNWebCommandType* commandTypeOf(const ZKNWebRequest& request) {
    const std::string& name = request.command();
    if (const ZKNWebCommandType* type = findWebCommandType(commandTypes, name)) return type;
    ZKP_LOG_WARNING(base::format("Invalid VAVWebCommandFactory request type: %@", name));
    return nullptr;
}

}  // namespace

std::shared_ptr<ZKNWebRequest> ZKWWebCommandFactory::createRequestWithBaseRequest(
    const std::shared_ptr<ZKNWebRequest>& request) {
    if (!request) return nullptr;
    const ZKNWebCommandType* type = commandTypeOf(*request);
    return type ? type->makeRequest(*request) : nullptr;
}

std::shared_ptr<ZKNWebCommand> ZKWWebCommandFactory::createCommandWithRequest(const std::shared_ptr<ZKNWebRequest>& base) {
    if (!base) return nullptr;
    const ZKNWebCommandType* type = commandTypeOf(*base);
    return type ? type->makeCommand(*base) : nullptr;
}
