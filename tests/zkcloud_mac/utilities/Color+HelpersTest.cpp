#include "utilities/Color+Helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ColorHelpersTest, Components) {
    EXPECT_EQ(rgbColorWithRed(255, 0, 51), (ui::Color{1, 0, 0.2, 1}));
    EXPECT_EQ(rgbColorWithRed(256, 1000, 0, 0.5), (ui::Color{1, 1, 0, 0.5}));  // above 255 is full
}

TEST(ColorHelpersTest, HexString) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"#FF8000", "#FF8000FF"},
        {"FF8000", "#FF8000FF"},
        {"ff8000", "#FF8000FF"},
        {"#F80", "#000000FF"},    // short: the "#" stays and nothing is read
        {"12", "#000012FF"},
        {"zz", "#000000FF"},
        {"#1234567", "#234567FF"},  // longer: the first character goes; each channel keeps its low byte
        {"", "#000000FF"},
    };
    for (const auto& [text, colour] : cases) EXPECT_EQ(rgbColorWithHexString(text)->describe(), colour) << text;
    EXPECT_EQ(rgbColorWithHexString(std::nullopt), std::nullopt);
}

}  // namespace
