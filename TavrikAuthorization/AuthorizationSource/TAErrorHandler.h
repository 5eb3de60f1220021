#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

#include "TavrikAuthorizationError.h"

// Reports errors that an operation cannot return to its caller: through the library's logger at level
// ERROR (with a debugger attached and no logger delegate, to the system log). Any thread.
class TAErrorHandler {
public:
    // The error's description ("(null)" when it has none).
    static void handleError(const TavrikAuthorizationError& error);
    // "Exception name: '%@' reason: '%@'".
    static void handleException(std::string_view name, std::string_view reason);
    // A TAException by its name, another exception as a generic one.
    static void handleException(const std::exception& exception);
    // "Error: '%ld'".
    static void handleOSError(std::int64_t status);
    // "Error: %ld, '%@' in %@" with the status, its keychain message and the place.
    static void handleKeychainServiceError(std::string_view place, std::int32_t status);
    static void signalError(std::string_view text);
};
