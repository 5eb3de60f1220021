// The fancy and coloured button cells and the link button.
#include <gtest/gtest.h>

#include "reusable/ZKNColoredButtonCell.h"
#include "reusable/ZKNFancyButtonCell.h"
#include "reusable/ZKNLinkButton.h"
#include "ui/TextMeasurer.h"

namespace {

// Each call draws into a new context, so the result holds the lines of that one drawing, in
// drawing order. The tests index into it on that basis: image parts come first and the title after
// them. The cell is drawn without a control view.
std::vector<std::string> draw(ui::ButtonCell& cell, ui::Rect frame = {0, 0, 120, 30}) {
    ui::GraphicsContext context;
    cell.drawWithFrame(context, frame, nullptr);
    return context.lines();
}

// Builds the line expected for a background made of a left, a middle and a right image. The
// default rect is the default frame of draw() written as text, so the two must change together.
std::string threePart(const std::string& l, const std::string& m, const std::string& r,
                      const std::string& rect = "{0, 0, 120, 30}") {
    return "three-part \"" + l + "\" \"" + m + "\" \"" + r + "\" " + rect + " opacity 1 flipped";
}

// Drawing without a colour also stores the fallback name in the cell, so buttonColor() reads
// differently before and after the first draw.
TEST(ZKNColoredButtonCellTest, WithoutAColourDrawsMetalButtonAndKeepsIt) {
    ZKNColoredButtonCell cell;
    EXPECT_FALSE(cell.buttonColor());
    auto lines = draw(cell);
    ASSERT_EQ(lines.size(), 1u);  // no title
    EXPECT_EQ(lines[0], threePart("metal-button-left-normal", "metal-button-middle-normal", "metal-button-right-normal"));
    EXPECT_EQ(cell.buttonColor(), "metal-button");
    // An empty string counts as no colour too: the next draw replaces it with the fallback name.
    cell.setButtonColor("");
    (void)draw(cell);
    EXPECT_EQ(cell.buttonColor(), "metal-button");
}

TEST(ZKNColoredButtonCellTest, LookFollowsEnabledAndHighlighted) {
    // Disabled wins over highlighted, which is why {false, true} expects "disabled" and not
    // "pressed".
    struct Case {
        bool enabled, highlighted;
        const char* look;
    } cases[] = {{true, false, "normal"}, {true, true, "pressed"}, {false, true, "disabled"}, {false, false, "disabled"}};
    for (const auto& c : cases) {
        ZKNColoredButtonCell cell;
        cell.setButtonColor("green");
        cell.setEnabled(c.enabled);
        cell.setHighlighted(c.highlighted);
        std::string look = c.look;
        EXPECT_EQ(draw(cell).at(0), threePart("green-left-" + look, "green-middle-" + look, "green-right-" + look))
            << c.look;
    }
    EXPECT_FALSE(ZKNColoredButtonCell().allowsMixedState());
}

TEST(ZKNColoredButtonCellTest, TitleIsCentredAcrossOnly) {
    ZKNColoredButtonCell cell;
    cell.setTitle("Save");
    ui::TextAttributes big;
    big.font = ui::Font::system(20);
    cell.setTitleTextAttributes(big);
    auto lines = draw(cell, {10, 5, 200, 40});
    // With a 40 point wide title, x is 10 + (200 - 40) / 2 = 90, while y stays at the frame's own
    // 5 because nothing is centred vertically.
    double width = ui::TextMeasurer::boundingRect("Save", big.font, {}).width;  // 4 × 10
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "text \"Save\" {" + ui::formatNumber(10 + (200 - width) / 2) + ", 5, " +
                            ui::formatNumber(width) + ", 24} System 20 #000000FF");
    ui::TextAttributes red;
    red.foreground = ui::Color{1, 0, 0, 1};
    cell.setAttributedTitle(ui::AttributedString("Go", red));
    // With this switch on, the title comes from the attributed string set above, so its red is
    // drawn instead of the black seen before.
    cell.setUsesAttributedText(true);
    EXPECT_NE(draw(cell).at(1).find("#FF0000FF"), std::string::npos);
}

// A toggle button takes its look from the state and ignores the highlight; a plain button does the
// reverse. On without a highlight is therefore alternate for a toggle and normal for a plain
// button.
TEST(ZKNFancyButtonCellTest, PressedLookOfToggleAndPlainButtons) {
    struct Case {
        bool toggle;
        ui::ControlState state;
        bool highlighted;
        bool alt;
    } cases[] = {
        {true, ui::ControlState::On, false, true},   {true, ui::ControlState::Off, true, false},
        {false, ui::ControlState::On, false, false}, {false, ui::ControlState::Off, true, true},
        {false, ui::ControlState::Off, false, false},
    };
    for (const auto& c : cases) {
        ZKNFancyButtonCell cell;
        // The represented object is the prefix of the image names: "tab" leads to "tab-left", and
        // in the alternate look to "tab-alt-left".
        cell.setRepresentedObject(base::Value("tab"));
        cell.setIsToggleButton(c.toggle);
        cell.setState(c.state);
        cell.setHighlighted(c.highlighted);
        std::string p = c.alt ? "tab-alt" : "tab";
        EXPECT_EQ(draw(cell).at(0), threePart(p + "-left", p + "-mid", p + "-right"))
            << c.toggle << " " << int(c.state) << " " << c.highlighted;
    }
    // Without a represented object there are no images to draw, so the title is the first and only
    // line.
    ZKNFancyButtonCell bare;
    bare.setTitle("Plain");
    auto lines = draw(bare);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("text \"Plain\"", 0), 0u);
}

TEST(ZKNFancyButtonCellTest, TextStylesAndTheirDefaults) {
    ZKNFancyButtonCell cell;
    cell.setTitle("Title");
    cell.setAlternateTitle("Alt");
    auto normal = cell.makeAttributedStringAlt(false).runs().at(0);
    EXPECT_EQ(normal.text, "Title");
    EXPECT_EQ(normal.attributes.font, (ui::Font{"Lucida Grande Bold", 12, true}));
    EXPECT_EQ(normal.attributes.foreground.describe(), "#999999FF");
    EXPECT_EQ(normal.attributes.alignment, ui::TextAlignment::Natural);  // left: no paragraph style
    EXPECT_FALSE(normal.attributes.shadow);

    // Font, colour and alignment are set for the normal style and just the shadow for the
    // alternate one, so the checks below show what the alternate style takes over from the normal.
    cell.setTextFont(ui::Font::system(15));
    cell.setTextColor(ui::Color{1, 0, 0, 1});
    cell.setAltTextShadow(ui::Shadow{{1, -1}, 2});
    cell.setTextAlignment(ui::TextAlignment::Center);
    auto alt = cell.makeAttributedStringAlt(true).runs().at(0);
    EXPECT_EQ(alt.text, "Alt");
    EXPECT_EQ(alt.attributes.font, ui::Font::system(15));  // falls back to the normal font
    EXPECT_EQ(alt.attributes.foreground, (ui::Color{1, 0, 0, 1}));
    EXPECT_TRUE(alt.attributes.shadow);
    EXPECT_EQ(alt.attributes.alignment, ui::TextAlignment::Center);
    // A colour of its own ends the fallback for the alternate title and leaves the normal title
    // red.
    cell.setAltTextColor(ui::Color{0, 1, 0, 1});
    EXPECT_EQ(cell.attributedAlternateTitle().runs().at(0).attributes.foreground, (ui::Color{0, 1, 0, 1}));
    EXPECT_EQ(cell.attributedTitle().runs().at(0).attributes.foreground, (ui::Color{1, 0, 0, 1}));

    // Setting the value already held rebuilds nothing.
    cell.setTitle("Plain");
    // setTitle() has just put a string in the system font in place of the styled one. Setting the
    // same red again must leave it there; a rebuild would bring back the 15 point font.
    cell.setTextColor(ui::Color{1, 0, 0, 1});
    EXPECT_EQ(cell.attributedTitle().runs().at(0).attributes.font, ui::Font::system());

    // With no alternate title set, the alternate string takes the normal title's text.
    ZKNFancyButtonCell noAlt;
    noAlt.setTitle("Only");
    EXPECT_EQ(noAlt.makeAttributedStringAlt(true).string(), "Only");
}

TEST(ZKNFancyButtonCellTest, DisabledCellDrawsTheAlternateStyle) {
    ZKNFancyButtonCell cell;
    cell.setTitle("Send");
    cell.setTextColor(ui::Color{0, 0, 1, 1});
    cell.setAltTextColor(ui::Color{0.5, 0.5, 0.5, 1});
    EXPECT_NE(draw(cell).at(0).find("#0000FFFF"), std::string::npos);
    cell.setEnabled(false);
    auto lines = draw(cell);
    // The cell has no alternate title, so the text stays "Send" and the style alone changes. The
    // grey reads #80 because 0.5 × 255 = 127.5 is rounded up.
    EXPECT_EQ(lines.at(0).rfind("text \"Send\"", 0), 0u);
    EXPECT_NE(lines.at(0).find("#808080FF"), std::string::npos) << lines.at(0);
}

TEST(ZKNLinkButtonTest, LinkColoursAndCursorRectangle) {
    auto button = ZKNLinkButton::make({0, 0, 80, 20});
    button->setLinkTitle("Learn more");
    button->setLinkAltTitle("Learn more");
    EXPECT_EQ(button->title(), "Learn more");
    EXPECT_EQ(button->cell()->attributedTitle().runs().at(0).attributes.foreground.describe(), "#365EBFFF");
    EXPECT_EQ(button->cell()->attributedAlternateTitle().runs().at(0).attributes.foreground.describe(), "#2C4D9CFF");

    button->resetCursorRects();
    EXPECT_EQ(button->cursorRects(), (std::vector<ui::CursorRect>{{{0, 0, 80, 20}, ui::Cursor::arrow()}}));
    // setCursor() renews the rectangles itself: no resetCursorRects() call stands between it and
    // the check.
    button->setCursor(ui::Cursor::pointingHand());
    EXPECT_EQ(button->cursorRects(), (std::vector<ui::CursorRect>{{{0, 0, 80, 20}, ui::Cursor::pointingHand()}}));
    // Setting the cursor again must replace the rectangle, not add a second one over the same
    // area.
    button->setCursor(ui::Cursor::pointingHand());
    EXPECT_EQ(button->cursorRects().size(), 1u);
}

}  // namespace
