/*
 * Checks a password in a fixed order and stops at the first broken rule, so the caller gets one
 * code even when several rules fail. The form with a user name runs the plain form first and
 * compares the two texts only once that passes. Letters and digits are matched by Unicode
 * category, so accented or non-Latin ones count.
 */
#include "model/accounting/ZKWPasswordValidator.h"

#include "base/ClassBuilder.h"
#include "base/RegularExpression.h"
#include "base/Strings.h"

const base::Class& ZKWPasswordValidator::runtimeClass =
    base::ClassBuilder<ZKWPasswordValidator, ZKPConfiguredClass>::lazy("ZKWPasswordValidator", [](auto&) {});

namespace {

// Fixed patterns; they compile.
const base::RegularExpression& letter() {
    // Allocated once and never freed, so the pattern is compiled a single time and stays usable
    // during process shutdown.
    static const auto* e = new base::RegularExpression(*base::RegularExpression::make("\\p{L}"));
    return *e;
}

const base::RegularExpression& decimalDigit() {
    static const auto* e = new base::RegularExpression(*base::RegularExpression::make("\\p{Nd}"));
    return *e;
}

bool containsWhiteSpaceOrNewline(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const base::CodePoint c = base::decodeUtf8(text, i);
        if (base::isWhiteSpaceOrNewline(c.value)) return true;
        i += c.size;
    }
    return false;
}

}  // namespace

ZKPValidationResult ZKWPasswordValidator::validatePassword(std::string_view password) const {
    // A character outside the basic plane counts as two units: four such emoji make 8 and pass the
    // minimum of 7.
    const auto length = static_cast<std::int64_t>(base::utf16Length(password));
    if (length < minPasswordLength()) return zkpValidationFailure(14);
    if (length > maxPasswordLength()) return zkpValidationFailure(34);
    if (containsWhiteSpaceOrNewline(password)) return zkpValidationFailure(35);
    if (!letter().matches(password)) return zkpValidationFailure(36);
    if (!decimalDigit().matches(password)) return zkpValidationFailure(37);
    return {};
}

ZKPValidationResult ZKWPasswordValidator::validatePassword(std::string_view password, std::string_view userName) const {
    if (auto result = validatePassword(password); !result) return result;
    // An empty text is found in every string, so without this exit each password would fail with
    // 48.
    if (userName.empty()) return {};
    // Equal texts contain each other; they report 48 because this test comes first.
    if (password.find(userName) != std::string_view::npos) return zkpValidationFailure(48);
    if (userName.find(password) != std::string_view::npos) return zkpValidationFailure(49);
    return {};
}
