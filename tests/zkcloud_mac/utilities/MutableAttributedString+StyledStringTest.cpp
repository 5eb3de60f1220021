#include "utilities/MutableAttributedString+StyledString.h"

#include <gtest/gtest.h>

#include "ui/TextMeasurer.h"

namespace {

// Every run gets the attribute and keeps its own; the text is unchanged.
TEST(MutableAttributedStringStyledStringTest, KerningAndUnderlineOverEveryRun) {
    ui::TextAttributes bold;
    bold.font = ui::Font::boldSystem(13);
    ui::AttributedString text("Net ");
    text.append("30", bold);

    kerning(text, 1.5);
    ASSERT_EQ(text.runs().size(), 2u);
    for (const auto& run : text.runs()) {
        EXPECT_EQ(run.attributes.kerning, 1.5);
        EXPECT_FALSE(run.attributes.underline);
    }
    underline(text);
    EXPECT_EQ(text.string(), "Net 30");
    for (const auto& run : text.runs()) {
        EXPECT_TRUE(run.attributes.underline);
        EXPECT_EQ(run.attributes.kerning, 1.5);
    }
    EXPECT_EQ(text.runs()[1].attributes.font, bold.font);

    // Kerning is laid out: six characters of 6.5 (13 / 2) or 7.15 (bold) points, each 1.5 wider.
    EXPECT_DOUBLE_EQ(ui::TextMeasurer::boundingRect(text, {}).width, 4 * 8 + 2 * 8.65);

    ui::AttributedString empty;
    underline(empty);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
