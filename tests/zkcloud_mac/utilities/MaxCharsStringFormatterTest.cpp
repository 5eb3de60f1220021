#include "utilities/MaxCharsStringFormatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool accepts(const ui::Formatter& formatter, std::string text) {
    base::TextRange selection{0, 0};
    return formatter.isPartialStringValid(text, selection, "", {0, 0}, nullptr);
}

// Lengths count UTF-16 units, as the field does.
TEST(MaxCharsStringFormatterTest, LimitsTheLength) {
    struct Case {
        std::uint64_t maxChars;
        std::string text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {0, "", true},       {0, "a", false},     {3, "abc", true},  {3, "abcd", false},
        {3, "été", true},    {3, "😀😀", false},  {4, "😀😀", true},
    };
    for (const auto& c : cases) EXPECT_EQ(accepts(MaxCharsStringFormatter(c.maxChars), c.text), c.valid) << c.text;
    EXPECT_EQ(MaxCharsStringFormatter().maxChars(), 0u);
}

TEST(MaxCharsStringFormatterTest, TextStandsForItself) {
    MaxCharsStringFormatter formatter(10);
    EXPECT_EQ(formatter.stringForObjectValue(base::Value("abc")), "abc");
    EXPECT_EQ(formatter.stringForObjectValue(base::Value(std::int64_t{12})), "");
    EXPECT_EQ(formatter.objectValueForString("abc", nullptr), base::Value("abc"));
}

}  // namespace
