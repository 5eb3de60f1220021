#include "utilities/CustomerNameFormatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utilities/EntityValidatorLimits.h"

namespace {

bool accepts(const ui::Formatter& formatter, std::string text) {
    base::TextRange selection{0, 0};
    return formatter.isPartialStringValid(text, selection, "", {0, 0}, nullptr);
}

TEST(CustomerNameFormatterTest, LengthAndRefusedCharacters) {
    CustomerNameFormatter formatter;
    EXPECT_EQ(formatter.maxChars(), 100u);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"Acme & Sons, Ltd.", true},
        {std::string(100, 'a'), true},
        {std::string(101, 'a'), false},
        {"Say \"hi\"", false},
        {"Parent:Child", false},
        {"<Acme", false},
        {"Acme>", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(accepts(formatter, text), valid) << text;
}

// The rules come from the installed validator limits.
TEST(CustomerNameFormatterTest, ReadsTheValidatorLimits) {
    struct Limits : EntityValidatorLimits {
        std::string invalidCustomerNameCharacters() const override { return "#"; }
        std::uint64_t maxNameLength() const override { return 5; }
    };
    EntityValidatorLimits::setShared(std::make_shared<Limits>());
    CustomerNameFormatter formatter;
    EXPECT_TRUE(accepts(formatter, "a:b"));
    EXPECT_FALSE(accepts(formatter, "a#b"));
    EXPECT_FALSE(accepts(formatter, "abcdef"));
    EntityValidatorLimits::setShared(nullptr);
    EXPECT_EQ(EntityValidatorLimits::shared()->maxPhoneNumberLength(), 20u);
}

}  // namespace
