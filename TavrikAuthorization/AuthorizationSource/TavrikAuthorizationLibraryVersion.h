#pragma once

#include <string>

#include "TavrikAuthorizationExport.h"

// The conventional version symbols of the library file.
extern "C" {
TAVRIK_EXPORT extern const double TavrikAuthorizationVersionNumber;
TAVRIK_EXPORT extern const unsigned char TavrikAuthorizationVersionString[];
}

// The library's version, as the User-Agent of its requests carries it.
class TavrikAuthorizationLibraryVersion {
public:
    static constexpr const char* kVersionText = "1.1.4";

    // "1.1.4 (13)".
    static std::string version();
};
