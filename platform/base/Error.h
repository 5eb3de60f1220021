#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

// User-info keys, spelled as peers and stored records expect them.
inline constexpr std::string_view kLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr std::string_view kLocalizedFailureReasonKey = "NSLocalizedFailureReason";
inline constexpr std::string_view kLocalizedRecoverySuggestionKey = "NSLocalizedRecoverySuggestion";
inline constexpr std::string_view kUnderlyingErrorKey = "NSUnderlyingError";
inline constexpr std::string_view kFailingURLKey = "NSErrorFailingURLKey";
inline constexpr std::string_view kFailingURLStringKey = "NSErrorFailingURLStringKey";

// An error: domain, integer code and user info. An underlying error is kept in the user info as an
// object (ErrorObject) so that it survives copies of the dictionary.
class Error {
public:
    Error() = default;
    Error(std::string domain, std::int64_t code, Dictionary userInfo = {})
        : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const Dictionary& userInfo() const { return userInfo_; }
    Dictionary& userInfo() { return userInfo_; }

    // The description key's text, else "The operation couldn't be completed. (<domain> error <code>.)".
    std::string localizedDescription() const;
    std::optional<std::string> localizedFailureReason() const;
    [[nodiscard]] std::optional<Error> underlyingError() const;
    void setUnderlyingError(const Error& error);
    // "Error Domain=<domain> Code=<code> "<description>" UserInfo={...}"
    std::string description() const;

    bool operator==(const Error& other) const {
        return domain_ == other.domain_ && code_ == other.code_ && userInfo_ == other.userInfo_;
    }

private:
    std::string domain_;
    std::int64_t code_ = 0;
    Dictionary userInfo_;
};

// An Error held as an object reference inside a Value.
class ErrorObject : public Object {
public:
    explicit ErrorObject(Error error) : error(std::move(error)) {}
    std::string className() const override { return "Error"; }
    std::string description() const override { return error.description(); }
    bool isEqual(const Object& other) const override {
        auto* o = dynamic_cast<const ErrorObject*>(&other);
        return o && o->error == error;
    }
    Error error;
};

// A programming error with a fixed message ("Index out of bounds!").
class InternalInconsistency : public std::logic_error {
public:
    explicit InternalInconsistency(const std::string& message) : std::logic_error(message) {}
};

}  // namespace base
