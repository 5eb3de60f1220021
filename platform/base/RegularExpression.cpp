/*
 * Compiles patterns with ICU and runs them over text converted from UTF-8 to ICU's own strings.
 * The compiled pattern and its time limit sit in an Impl that copies of an expression share as
 * const. Each search or replacement makes its own matcher, which holds the state of that one run,
 * so threads have only the immutable part in common.
 */
#include "base/RegularExpression.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "base/Format.h"

namespace base {

struct RegularExpression::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;
    std::int32_t timeLimit = 0;

    // Gives null on failure and leaves the reason in status. The limit is set on each new matcher
    // because ICU keeps it there, not in the pattern.
    std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& input, UErrorCode& status) const {
        std::unique_ptr<icu::RegexMatcher> made(pattern->matcher(input, status));
        if (U_SUCCESS(status) && timeLimit > 0) made->setTimeLimit(timeLimit, status);
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }
};

RegularExpression::RegularExpression(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

std::expected<RegularExpression, Error> RegularExpression::make(std::string_view pattern, Options options) {
    uint32_t flags = 0;
    if (options.caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options.allowCommentsAndWhitespace) flags |= UREGEX_COMMENTS;
    if (options.ignoreMetacharacters) flags |= UREGEX_LITERAL;
    if (options.dotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options.anchorsMatchLines) flags |= UREGEX_MULTILINE;
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    auto impl = std::make_shared<Impl>();
    // A negative limit counts as none: -5 becomes 0, and matcher() then sets no limit.
    impl->timeLimit = std::max<std::int32_t>(options.timeLimit, 0);
    impl->pattern.reset(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
        flags, parseError, status));
    if (U_FAILURE(status) || !impl->pattern) {
        return std::unexpected(Error(std::string(kErrorDomain), kInvalidPatternError,
                                     {{std::string(kLocalizedDescriptionKey),
                                       Value(format("The value “%@” is invalid.", std::string(pattern)))}}));
    }
    return RegularExpression(std::move(impl));
}

std::expected<bool, Error> RegularExpression::search(std::string_view text) const {
    UErrorCode status = U_ZERO_ERROR;
    // The matcher works on this string by reference, so it has to be a named local that outlives
    // the matcher.
    const icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    const auto matcher = impl_->matcher(input, status);
    if (!matcher) return false;
    const bool found = matcher->find(status);
    // Only the time limit is reported as an error; another ICU failure reads as no match.
    if (status == U_REGEX_TIME_OUT)
        return std::unexpected(Error(std::string(kErrorDomain), kTimeLimitExceededError,
                                     {{std::string(kLocalizedDescriptionKey),
                                       Value("The match took longer than the expression's time limit.")}}));
    return U_SUCCESS(status) && found;
}

bool RegularExpression::matches(std::string_view text) const { return search(text).value_or(false); }

std::string RegularExpression::stringByReplacingMatches(std::string_view text,
                                                        std::string_view replacementTemplate) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    const auto matcher = impl_->matcher(input, status);
    if (!matcher) return std::string(text);
    // All or nothing: after a failure, such as a template naming a group the pattern lacks, the
    // partial result is dropped and the caller gets the original text.
    const icu::UnicodeString replaced = matcher->replaceAll(
        icu::UnicodeString::fromUTF8(
            icu::StringPiece(replacementTemplate.data(), static_cast<int32_t>(replacementTemplate.size()))),
        status);
    if (U_FAILURE(status)) return std::string(text);
    std::string out;
    replaced.toUTF8String(out);
    return out;
}

}  // namespace base
