/*
 * Reads and writes the reserved keys of an error's user info and renders the error as text.
 */
#include "base/Error.h"

#include <memory>

namespace base {

std::string Error::localizedDescription() const {
    if (const auto* s = userInfo_[kLocalizedDescriptionKey].asString()) return *s;
    // Domain "Disk" with code 5 ends in "(Disk error 5.)".
    return "The operation couldn\u2019t be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

std::optional<std::string> Error::localizedFailureReason() const {
    if (const auto* s = userInfo_[kLocalizedFailureReasonKey].asString()) return *s;
    return std::nullopt;
}

std::optional<Error> Error::underlyingError() const {
    if (auto o = userInfo_[kUnderlyingErrorKey].asObjectOf<ErrorObject>()) return o->error;
    return std::nullopt;
}

void Error::setUnderlyingError(const Error& error) {
    userInfo_.set(std::string(kUnderlyingErrorKey), Value(std::make_shared<ErrorObject>(error)));
}

// Quotes localizedDescription, so an error without a description text still shows the fallback
// sentence; empty user info drops the UserInfo part.
std::string Error::description() const {
    std::string out = "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" + localizedDescription() + "\"";
    if (!userInfo_.empty()) out += " UserInfo=" + Value(userInfo_).description();
    return out;
}

}  // namespace base
