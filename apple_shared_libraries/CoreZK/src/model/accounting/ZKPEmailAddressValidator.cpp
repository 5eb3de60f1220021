/*
 * Checks a comma-separated address text part by part against a pattern read from a resource file.
 * The pattern is loaded on the first part that needs it and then kept by the instance, and the
 * first failing part decides the result. A subclass can refuse a part with its own code before the
 * pattern is tried.
 */
#include "model/accounting/ZKPEmailAddressValidator.h"

#include <algorithm>

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Data.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

const base::Class& ZKPEmailAddressValidator::runtimeClass =
    base::ClassBuilder<ZKPEmailAddressValidator, ZKPConfiguredClass>::lazy("ZKPEmailAddressValidator",
                                                                           [](auto&) {});

namespace {

constexpr std::string_view kPatternResource = "EmailValidationREGEX.txt";

// The resource's pattern as a whole-text match; none when the file is missing, is not ASCII or does not
// compile.
std::optional<base::RegularExpression> loadPattern() {
    auto path = ZKPUtilities::getResourceFullPath(kPatternResource);
    if (!path) {
        ZKP_LOG_ERROR(base::format("The resource %@ is missing", kPatternResource));
        return std::nullopt;
    }
    auto data = base::Files::readFile(*path);
    if (!data) {
        ZKP_LOG_ERROR(base::format("The resource %@ cannot be read", kPatternResource));
        return std::nullopt;
    }
    const std::string text(data->view());
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative and
    // pass as ASCII.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        ZKP_LOG_ERROR(base::format("The resource %@ is not ASCII text", kPatternResource));
        return std::nullopt;
    }
    // A line break at the end of the file would otherwise become part of the pattern.
    const std::string_view pattern = base::trimWhiteSpaceAndNewlines(text);
    // The group keeps alternatives inside both anchors: without it "a|b" would read as "a at the
    // start, or b at the end".
    auto expression = base::RegularExpression::make("\\A(?:" + std::string(pattern) + ")\\z");
    if (!expression) {
        ZKP_LOG_ERROR(base::format("The pattern of %@ does not compile", kPatternResource));
        return std::nullopt;
    }
    return std::move(*expression);
}

}  // namespace

std::optional<std::int64_t> ZKPEmailAddressValidator::partFailureBeforePattern(std::string_view) const {
    return std::nullopt;
}

bool ZKPEmailAddressValidator::matchesPattern(std::string_view lowerCased) const {
    // A failed load also counts as done, so this instance does not look for the file again.
    std::call_once(loadOnce_, [this] { pattern_ = loadPattern(); });
    return pattern_ && pattern_->matches(lowerCased);
}

ZKPValidationResult ZKPEmailAddressValidator::validateEmailFormat(std::string_view text) const {
    for (std::string_view piece : base::split(text, ',')) {
        const std::string_view part = base::trimWhiteSpaceAndNewlines(piece);
        if (part.empty()) continue;
        if (isStandIn()) return refuseAsStandIn(507);
        // The hook sees the part in its original case; only the pattern gets the lower-cased text.
        if (auto code = partFailureBeforePattern(part)) return zkpValidationFailure(*code);
        // ASCII lower case: the pattern is ASCII, and no other letter may turn into an ASCII one.
        if (!matchesPattern(base::asciiLowercased(part))) return zkpValidationFailure(507);
    }
    return {};
}
