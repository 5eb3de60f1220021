#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "base/Error.h"

namespace base {

// An ICU regular expression over UTF-8 text ("\s" is ICU's white space, "\p{L}" a Unicode property).
// The compiled pattern is immutable; one expression may be used from several threads.
class RegularExpression {
public:
    struct Options {
        bool caseInsensitive = false;
        bool allowCommentsAndWhitespace = false;
        bool ignoreMetacharacters = false;  // the pattern is literal text
        bool dotMatchesLineSeparators = false;
        bool anchorsMatchLines = false;
    };

    inline static constexpr std::string_view kErrorDomain = "RegularExpressionErrorDomain";
    // The error of a pattern that does not compile.
    static constexpr std::int64_t kInvalidPatternError = 2048;

    [[nodiscard]] static std::expected<RegularExpression, Error> make(std::string_view pattern, Options options);
    [[nodiscard]] static std::expected<RegularExpression, Error> make(std::string_view pattern) {
        return make(pattern, Options{});
    }

    // True when the expression matches somewhere in the text.
    bool matches(std::string_view text) const;
    // Every match replaced by the template ("$1" names a group, "\$" is a dollar sign).
    std::string stringByReplacingMatches(std::string_view text, std::string_view replacementTemplate) const;

private:
    struct Impl;
    explicit RegularExpression(std::shared_ptr<const Impl> impl);
    std::shared_ptr<const Impl> impl_;
};

}  // namespace base
