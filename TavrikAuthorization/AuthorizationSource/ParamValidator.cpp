#include "ParamValidator.h"

#include "base/Format.h"
#include "base/Strings.h"

void ParamValidator::raiseNil(std::string_view variableName) {
    throw TAException(kInvalidArgumentException, base::format("%@ must not be nil", variableName));
}

void ParamValidator::checkIsNotNilOrWhitespaceOnlyString(std::optional<std::string_view> text,
                                                         std::string_view variableName) {
    if (!text) raiseNil(variableName);
    for (std::size_t i = 0; i < text->size();) {
        const base::CodePoint cp = base::decodeUtf8(*text, i);
        if (!base::isWhiteSpace(cp.value)) return;
        i += cp.size;
    }
    throw TAException(kInvalidArgumentException,
                      base::format("%@ must contain at least one non-whitespace character", variableName));
}

void ParamValidator::checkIsNotNilOrContainWhitespace(std::optional<std::string_view> text,
                                                      std::string_view variableName) {
    if (!text) raiseNil(variableName);
    for (std::size_t i = 0; i < text->size();) {
        const base::CodePoint cp = base::decodeUtf8(*text, i);
        if (base::isWhiteSpace(cp.value)) {
            throw TAException(kInvalidArgumentException,
                              base::format("%@ must not contain any whitespace characters", variableName));
        }
        i += cp.size;
    }
}

void ParamValidator::checkIsGreaterThan(std::int64_t value, std::int64_t comparisonValue,
                                        std::string_view variableName) {
    if (value > comparisonValue) return;
    throw TAException(kRangeException,
                      base::format("Value of %@, %ld, is not greater than %ld", variableName, value, comparisonValue));
}
