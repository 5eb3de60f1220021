#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/Value.h"
#include "TAException.h"

// Checks of the arguments of the client's public operations. Each raises a TAException named
// NSInvalidArgumentException (or NSRangeException) with the variable name in its reason, and returns
// nothing. The whitespace of these checks is the platform's set without line breaks.
class ParamValidator {
public:
    template <class T>
    static void checkIsNotNil(const std::optional<T>& value, std::string_view variableName) {
        if (!value) raiseNil(variableName);
    }
    template <class T>
    static void checkIsNotNil(const std::shared_ptr<T>& value, std::string_view variableName) {
        if (!value) raiseNil(variableName);
    }
    static void checkIsNotNil(const base::Value& value, std::string_view variableName) {
        if (value.isNull()) raiseNil(variableName);
    }
    // An out-parameter location.
    static void checkIsNotNilPointer(const void* location, std::string_view variableName) {
        if (!location) raiseNil(variableName);
    }
    // Absent, or nothing but whitespace (the empty text included).
    static void checkIsNotNilOrWhitespaceOnlyString(std::optional<std::string_view> text,
                                                    std::string_view variableName);
    // Absent, or any whitespace character.
    static void checkIsNotNilOrContainWhitespace(std::optional<std::string_view> text, std::string_view variableName);
    // value <= comparisonValue.
    static void checkIsGreaterThan(std::int64_t value, std::int64_t comparisonValue, std::string_view variableName);

private:
    [[noreturn]] static void raiseNil(std::string_view variableName);
};
