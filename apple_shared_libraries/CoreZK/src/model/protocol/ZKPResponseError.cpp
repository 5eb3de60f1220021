#include "model/protocol/ZKPResponseError.h"

#include "base/ClassBuilder.h"
#include "error_handling/ZKPError.h"

const base::Class& ZKPResponseError::runtimeClass =
    base::ClassBuilder<ZKPResponseError, ZKPResponseErrorBase>("ZKPResponseError");

std::optional<std::string> ZKPResponseError::entityType() const { return std::nullopt; }

std::shared_ptr<ZKPError> ZKPResponseError::clientError() const { return ZKPError::errorWithCode(errorCode); }
