/*
 * Checks which vendor tax identifiers, names and account numbers the validator accepts and which
 * error code each refusal carries.
 */
#include "model/accounting/ZKWVendorValidator.h"

#include <gtest/gtest.h>

TEST(ZKWVendorValidatorTest, TaxIdentifiers) {
    const auto validator = ZKWVendorValidator::sharedInstance();
    // Code 0 means accepted. Nine digits pass as 2-7 or 3-2-4, and so does an empty text. Nine
    // digits grouped otherwise or not at all give 4008, eight give 4007, ten give 4005 and a
    // letter gives 4006.
    const struct {
        const char* taxId;
        std::int64_t code;
    } cases[] = {
        {"", 0},           {"12-3456789", 0},   {"123-45-6789", 0},  {"12345-6789", 4008},
        {"123456789", 4008}, {"12345678", 4007}, {"12-34567a9", 4006}, {"123-456-7890", 4005},
        {"\u0661\u0662-\u0663\u0664\u0665\u0666\u0667\u0668\u0669", 4008},  // other digits are no ASCII form
    };
    for (const auto& c : cases) {
        auto result = validator->validateVendorTaxId(c.taxId);
        EXPECT_EQ(result ? 0 : result.error().code(), c.code) << c.taxId;
    }
}

// A colon or a double quote is refused while angle brackets pass. For account numbers, 100
// characters is the last accepted length.
TEST(ZKWVendorValidatorTest, NamesAndAccountNumbers) {
    const auto validator = ZKWVendorValidator::sharedInstance();
    EXPECT_TRUE(validator->validateVendorName("Acme <Supply>").has_value());
    EXPECT_EQ(validator->validateVendorName("Acme: East").error().code(), 4000);
    EXPECT_EQ(validator->validateVendorName("\"Acme\"").error().code(), 4000);
    EXPECT_TRUE(validator->validateVendorAccountNum(std::string(100, '7')).has_value());
    EXPECT_EQ(validator->validateVendorAccountNum(std::string(101, '7')).error().code(), 4009);
    EXPECT_EQ(validator->maxVendorCompanyNameLength(), 50);
}
