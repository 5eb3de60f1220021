#include "utilities/TextField+Helpers.h"

#include <gtest/gtest.h>

#include "ui/NumberFormatter.h"

namespace {

TEST(TextFieldHelpersTest, TrimmedText) {
    EXPECT_EQ(stringFromTextField(*ui::TextField::make(" \t Acme Ltd\n ")), "Acme Ltd");
    EXPECT_EQ(stringFromTextField(*ui::TextField::make("")), "");
}

// Only a field with a number formatter has a value; text that is no number counts as zero.
TEST(TextFieldHelpersTest, ValueWithNumberFormatter) {
    auto field = ui::TextField::make(" 12.50 ");
    EXPECT_FALSE(valueFromTextField(*field));
    field->setFormatter(std::make_shared<ui::Formatter>());
    EXPECT_FALSE(valueFromTextField(*field));

    field->setFormatter(std::make_shared<ui::NumberFormatter>());
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {{" 12.50 ", "12.5"}, {"-3", "-3"}, {"", "0"}, {"abc", "0"}, {"1e2", "100"}};
    for (const auto& c : cases) {
        field->setStringValue(c.text);
        auto value = valueFromTextField(*field);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(value->toString(), c.value) << c.text;
    }
}

}  // namespace
