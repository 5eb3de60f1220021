#include "utilities/AttributedString+Helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(AttributedStringHelpersTest, LinksAndLookAlikes) {
    const auto font = ui::Font::boldSystem(11);
    const auto link = hyperlinkFromString("Help", *net::URL::parse("https://help.test/a"), font);
    ASSERT_EQ(link.runs().size(), 1u);
    EXPECT_EQ(link.string(), "Help");
    EXPECT_EQ(link.runs()[0].attributes.link, "https://help.test/a");
    EXPECT_EQ(link.runs()[0].attributes.foreground, (ui::Color{0, 0, 1, 1}));
    EXPECT_TRUE(link.runs()[0].attributes.underline);
    EXPECT_EQ(link.runs()[0].attributes.font, font);

    const auto plain = hyperlinkFromString("Help", *net::URL::parse("https://help.test/"), font, ui::Color::black(), false);
    EXPECT_FALSE(plain.runs()[0].attributes.underline);
    EXPECT_EQ(plain.runs()[0].attributes.foreground, ui::Color::black());

    const auto lookalike = lookLikeLinkFromString("More", std::nullopt);
    EXPECT_EQ(lookalike.runs()[0].attributes.link, std::nullopt);
    EXPECT_TRUE(lookalike.runs()[0].attributes.underline);
    EXPECT_EQ(lookalike.runs()[0].attributes.font, ui::Font());
}

}  // namespace
