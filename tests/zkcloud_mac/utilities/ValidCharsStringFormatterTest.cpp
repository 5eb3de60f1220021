#include "utilities/ValidCharsStringFormatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ValidCharsStringFormatterTest, LettersDigitsAndSevenMarks) {
    ValidCharsStringFormatter formatter;
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"Hello, World! A&B? 1.2:3", true},
        {"Crème brûlée 東京 ١٢٣", true},
        {"a-b", false},
        {"a@b", false},
        {"tab\there", false},
        {"two\nlines", false},
        {"a;b", false},
    };
    for (const auto& [text, valid] : cases) {
        std::string partial = text;
        base::TextRange selection{0, 0};
        EXPECT_EQ(formatter.isPartialStringValid(partial, selection, "", {0, 0}, nullptr), valid) << text;
        EXPECT_EQ(partial, text);
    }
}

}  // namespace
