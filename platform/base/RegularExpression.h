#pragma once

#include <cstdint>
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
        // How long one match may run, in steps of the match engine (each on the order of a millisecond);
        // a match past it gives up. 0: no limit.
        std::int32_t timeLimit = 0;
    };

    inline static constexpr std::string_view kErrorDomain = "RegularExpressionErrorDomain";
    // The error of a pattern that does not compile.
    static constexpr std::int64_t kInvalidPatternError = 2048;
    // The error of a match that gave up at the time limit.
    static constexpr std::int64_t kTimeLimitExceededError = 2049;

    [[nodiscard]] static std::expected<RegularExpression, Error> make(std::string_view pattern, Options options);
    [[nodiscard]] static std::expected<RegularExpression, Error> make(std::string_view pattern) {
        return make(pattern, Options{});
    }

    // True when the expression matches somewhere in the text; kTimeLimitExceededError when the match gave
    // up at the time limit first.
    [[nodiscard]] std::expected<bool, Error> search(std::string_view text) const;
    // True when the expression matches somewhere in the text; a match that gave up is none.
    bool matches(std::string_view text) const;
    // Every match replaced by the template ("$1" names a group, "\$" is a dollar sign). A replacement that
    // gives up at the time limit leaves the text as it was.
    std::string stringByReplacingMatches(std::string_view text, std::string_view replacementTemplate) const;

private:
    struct Impl;
    explicit RegularExpression(std::shared_ptr<const Impl> impl);
    std::shared_ptr<const Impl> impl_;
};

}  // namespace base
