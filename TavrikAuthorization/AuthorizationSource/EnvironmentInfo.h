#pragma once

#include <string>

#include "base/Object.h"
#include "TavrikAuthorizationExport.h"

// An exported class of the library with nothing of its own.
class TAVRIK_EXPORT EnvironmentInfo : public base::Object {
public:
    std::string className() const override;
};
