/*
 * Runs passwords through the shared validator and compares the code of the first rule that fails,
 * with 0 for acceptance.
 */
#include "model/accounting/ZKWPasswordValidator.h"

#include <gtest/gtest.h>

TEST(ZKWPasswordValidatorTest, FirstFailingRuleDecides) {
    const auto validator = ZKWPasswordValidator::sharedInstance();
    // Seven characters pass and six do not; 32 pass and 33 do not. With a user name, a password
    // that contains it gives 48, and one that is merely a part of it, such as "annlee1" in
    // "annlee12", gives 49.
    const struct {
        std::string password;
        std::string userName;
        std::int64_t code;
    } cases[] = {
        {"abcdef1", "", 0},
        {"abcde1", "", 14},
        {"", "", 14},
        {std::string(31, 'a') + "12", "", 34},  // 33 characters
        {std::string(30, 'a') + "12", "", 0},   // 32
        {"abc def 12", "", 35},
        {"abcdefg\n1", "", 35},
        {"12345678", "", 36},
        {"\u00e9t\u00e9\u00e9t\u00e9 9", "", 35},
        {"\u00e9t\u00e9\u00e9t\u00e99", "", 0},  // Unicode letters count
        {"abcdefgh", "", 37},
        {"annlee12", "annlee12", 48},
        {"xannlee12", "annlee12", 48},
        {"annlee1", "annlee12", 49},
        {"AnnLee12", "annlee12", 0},  // case-sensitive
    };
    for (const auto& c : cases) {
        // An empty user name selects the overload without one.
        auto result = c.userName.empty() ? validator->validatePassword(c.password)
                                         : validator->validatePassword(c.password, c.userName);
        EXPECT_EQ(result ? 0 : result.error().code(), c.code) << c.password << " / " << c.userName;
    }
}
