#include "TAErrorHandler.h"

#include <syslog.h>

#include <string>

#include "base/Format.h"
#include "DebugUtility.h"
#include "security/Keychain.h"
#include "TAException.h"
#include "TavrikAuthorizationLogger.h"

void TAErrorHandler::handleError(const TavrikAuthorizationError& error) { signalError(base::format("%@", error.description())); }

void TAErrorHandler::handleException(std::string_view name, std::string_view reason) {
    signalError(base::format("Exception name: '%@' reason: '%@'", name, reason));
}

void TAErrorHandler::handleException(const std::exception& exception) {
    if (auto* named = dynamic_cast<const TAException*>(&exception)) {
        handleException(named->name(), named->what());
    } else {
        handleException(kGenericException, exception.what());
    }
}

void TAErrorHandler::handleOSError(std::int64_t status) { signalError(base::format("Error: '%ld'", status)); }

void TAErrorHandler::handleKeychainServiceError(std::string_view place, std::int32_t status) {
    const std::string message = security::Keychain::messageForStatus(status);
    signalError(base::format("Error: %ld, '%@' in %@", static_cast<std::int64_t>(status), message, place));
}

void TAErrorHandler::signalError(std::string_view text) {
    auto logger = TavrikAuthorizationLogger::sharedLogger();
    // A developer with a debugger attached should see the error even when the host shows no log. There is
    // no desktop alert here: the text goes to the system log.
    if (DebugUtility::isDebuggerAttached() && logger->delegate().expired()) {
        const std::string line(text);
        ::syslog(LOG_ERR, "%s", line.c_str());
        return;
    }
    logger->log(text, TavrikAuthorizationLogger::kLevelError);
}
