/*
 * Checks name, note and address limits directly on the shared validator instances, without
 * building the objects they serve. Classes and departments run through one table since they follow
 * the same rules under different codes, and the remaining tests compare the ZKP and ZKW variants.
 */
#include "model/accounting/ZKPClassValidator.h"

#include <gtest/gtest.h>

#include "model/accounting/ZKPAccountValidator.h"
#include "model/accounting/ZKPDepartmentValidator.h"
#include "model/accounting/ZKPItemValidator.h"
#include "model/accounting/ZKWAddressValidator.h"
#include "model/accounting/ZKWCustomerValidator.h"

namespace {

std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

}  // namespace

TEST(ZKPClassValidatorTest, ClassAndDepartmentNames) {
    const auto classes = ZKPClassValidator::sharedInstance();
    const auto departments = ZKPDepartmentValidator::sharedInstance();
    // The length limit is 100. The accented letter takes two bytes in UTF-8, so that name has 101
    // bytes but 100 units and still passes, while 101 plain letters fail. Colons and double quotes
    // are refused.
    const struct {
        std::string name;
        std::int64_t classCode, departmentCode;
    } cases[] = {
        {"", 6600, 6650},
        {std::string(100, 'c'), 0, 0},
        {std::string(99, 'c') + "\u00e9", 0, 0},  // UTF-16 units, not bytes
        {std::string(101, 'c'), 6601, 6651},
        {"East: Retail", 6605, 6655},
        {"\"East\"", 6605, 6655},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codeOf(classes->validateClassName(c.name)), c.classCode) << c.name;
        EXPECT_EQ(codeOf(departments->validateDepartmentName(c.name)), c.departmentCode) << c.name;
    }
    EXPECT_EQ(classes->maxSubClassLevels(), 4);
    EXPECT_EQ(departments->maxSubDepartmentLevels(), 4);
}

TEST(ZKPClassValidatorTest, OtherNameRules) {
    EXPECT_EQ(codeOf(ZKPItemValidator::sharedInstance()->validateItemName("Bolt: 5mm")), 810);
    EXPECT_EQ(codeOf(ZKPAccountValidator::sharedInstance()->validateAccountName("Bank \"A\"")), 6002);
    EXPECT_EQ(codeOf(ZKPCustomerValidator::sharedInstance()->validateCustomerName("Ann: Lee")), 503);
    // Angle brackets show the two customer validators apart: the ZKP one accepts them and the ZKW
    // one answers 517. The note of 4001 characters divides them in the same way, with 523 from the
    // ZKW one.
    EXPECT_EQ(codeOf(ZKPCustomerValidator::sharedInstance()->validateCustomerName("Ann <Lee>")), 0);
    EXPECT_EQ(codeOf(ZKWCustomerValidator::sharedInstance()->validateCustomerName("Ann <Lee>")), 517);
    EXPECT_EQ(codeOf(ZKWCustomerValidator::sharedInstance()->validateCustomerNote(std::string(4001, 'n'))), 523);
    EXPECT_EQ(codeOf(ZKPCustomerValidator::sharedInstance()->validateCustomerNote(std::string(4001, 'n'))), 0);
}

TEST(ZKPClassValidatorTest, OnlineAddressLineLimits) {
    const auto online = ZKWAddressValidator::sharedInstance();
    EXPECT_EQ(online->maxLine1Length(), 667);
    EXPECT_EQ(online->maxLine2Length(), 667);
    // The third line has a lower limit than the first two, so one shared constant would not do for
    // all three.
    EXPECT_EQ(online->maxLine3Length(), 662);
    EXPECT_GT(668, online->maxLine1Length());  // a 668-character first line is over the limit
    // Parentheses may occur in a postal code here, but a number sign may not.
    EXPECT_TRUE(online->allowedZipCharset().characterIsMember(U'('));
    EXPECT_FALSE(online->allowedZipCharset().characterIsMember(U'#'));
}
