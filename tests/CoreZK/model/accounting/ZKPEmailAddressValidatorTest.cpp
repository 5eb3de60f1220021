/*
 * Runs the same texts through two e-mail validators and compares their error codes. A text may
 * hold several addresses separated by commas, each judged on its own after trimming. A
 * configuration must exist before the validators are used, as it decides whether the e-mail
 * pattern is available.
 */
#include "model/accounting/ZKPEmailAddressValidator.h"

#include <gtest/gtest.h>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "model/accounting/ZKWEmailAddressValidator.h"

using accountingtest::TestPlatformConfiguration;

namespace {

// 0 for a valid text, else the error code.
std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

}  // namespace

TEST(ZKPEmailAddressValidatorTest, FormatOfEachPart) {
    TestPlatformConfiguration configuration(base::Dictionary{});
    const auto base = ZKPEmailAddressValidator::sharedInstance();
    const auto online = ZKWEmailAddressValidator::sharedInstance();
    struct Case {
        const char* text;
        std::int64_t baseCode, onlineCode;
    };
    // One failing part fails the whole text, while empty parts pass, as in the row with two
    // commas. An inner space is the one case here where the validators differ: 507 against 46.
    const Case cases[] = {
        {"ann@example.com", 0, 0},
        {"Ann.Lee@Example.CO.uk", 0, 0},     // the lower-cased form is tested
        {"ann smith@example.com", 507, 46},  // an inner space
        {" ann@example.com\t", 0, 0},        // the ends are trimmed
        {"ann@example.com,,bo@example.org", 0, 0},
        {"ann@example.com, bo@", 507, 507},
        {"", 0, 0},
        {"ann@@example.com", 507, 507},
        {"ann@example", 507, 507},
        {"\u212Aim@example.com", 507, 507},  // a Kelvin sign stays what it is
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codeOf(base->validateEmailFormat(c.text)), c.baseCode) << c.text;
        EXPECT_EQ(codeOf(online->validateEmailFormat(c.text)), c.onlineCode) << c.text;
    }
    EXPECT_EQ(base->maxEmailLength(), 256);
    EXPECT_EQ(online->maxEmailLength(), 100);
}

// Without a pattern even a good address gets 507. Blank text still passes and the inner space
// still gives 46, so both are decided before the pattern is needed.
TEST(ZKPEmailAddressValidatorTest, WithoutThePatternFileEveryAddressFails) {
    TestPlatformConfiguration configuration(base::Dictionary{}, /*withEmailPattern=*/false);
    const auto base = ZKPEmailAddressValidator::sharedInstance();
    EXPECT_EQ(codeOf(base->validateEmailFormat("ann@example.com")), 507);
    EXPECT_EQ(codeOf(base->validateEmailFormat("  ")), 0);
    EXPECT_EQ(codeOf(ZKWEmailAddressValidator::sharedInstance()->validateEmailFormat("ann smith@x.com")), 46);
}

TEST(ZKPEmailAddressValidatorTest, LongHostileTextsAreAnsweredQuickly) {
    TestPlatformConfiguration configuration(base::Dictionary{});
    // The text has 40004 characters, far above the maximum of 256, yet the answer is the format
    // code 507.
    const std::string labels = "a@" + std::string(20000, 'a') + "." + std::string(20000, '-') + "!";
    EXPECT_EQ(codeOf(ZKPEmailAddressValidator::sharedInstance()->validateEmailFormat(labels)), 507);
    const std::string dots = std::string(5000, 'a') + std::string(5000, '.') + "@example.com";
    EXPECT_EQ(codeOf(ZKPEmailAddressValidator::sharedInstance()->validateEmailFormat(dots)), 507);
}
