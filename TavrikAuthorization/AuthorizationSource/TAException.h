#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Names of the exceptions the library raises.
inline constexpr std::string_view kInvalidArgumentException = "NSInvalidArgumentException";
inline constexpr std::string_view kRangeException = "NSRangeException";
inline constexpr std::string_view kGenericException = "NSGenericException";

// An exception with a name and a reason (what()); raised for misuse of an operation's arguments and for
// failures of key derivation.
class TAException : public std::runtime_error {
public:
    TAException(std::string_view name, const std::string& reason) : std::runtime_error(reason), name_(name) {}

    const std::string& name() const { return name_; }
    std::string reason() const { return what(); }

private:
    std::string name_;
};
