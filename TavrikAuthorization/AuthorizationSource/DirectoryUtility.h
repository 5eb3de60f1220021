#pragma once

#include <optional>
#include <string>

#include "base/Error.h"

// The library's folders.
class DirectoryUtility {
public:
    // The user's Application Support folder with the main bundle's executable name appended
    // ("UnitTestApp" without one); with `create`, made with any missing parents. A failure is reported
    // through `error`; the path is returned in any case.
    static std::string applicationSupportDirectory(bool create, std::optional<base::Error>* error);
};
