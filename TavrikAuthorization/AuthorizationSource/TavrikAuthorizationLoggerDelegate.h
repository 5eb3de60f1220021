#pragma once

#include <cstdint>
#include <string>

#include "TavrikAuthorizationExport.h"

class TavrikAuthorizationLogger;

// Receives the library's admitted log lines, on whichever thread logs (several at once).
class TAVRIK_EXPORT TavrikAuthorizationLoggerDelegate {
public:
    virtual ~TavrikAuthorizationLoggerDelegate();
    // Optional; the default drops the line. `message` is "<LABEL>\t<text>".
    virtual void tavrikAuthorizationLoggerLog(TavrikAuthorizationLogger& logger, const std::string& message,
                                              std::int64_t logLevel);
};
