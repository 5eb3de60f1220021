/*
 * Draws the view into a recording graphics context and compares the recorded lines, so colour,
 * frame and stroke order are checked without a screen. The fixture builds a white 100 x 100 view
 * with a black border colour and a top shift of 4. Each test then sets the width, and adds a
 * subview where it wants rings, because the rings are laid around content.
 */
#include "reusable/ZKNBoxShadowView.h"

#include <gtest/gtest.h>

#include "ui/GraphicsContext.h"

namespace {

std::vector<std::string> drawn(ZKNBoxShadowView& view) {
    ui::GraphicsContext context;
    view.drawRect(context, view.bounds());
    return context.lines();
}

class ZKNBoxShadowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_shared<ZKNBoxShadowView>(ui::Rect{0, 0, 100, 100});
        view->setBackgroundColor(ui::Color{1, 1, 1, 1});
        view->setBorderColor(ui::Color{0, 0, 0, 1});
        view->setRadius(2);
        view->setTopShift(4);
    }
    std::shared_ptr<ZKNBoxShadowView> view;
};

TEST_F(ZKNBoxShadowViewTest, WithoutContentOnlyTheBackground) {
    view->setWidth(3);
    EXPECT_EQ(drawn(*view), (std::vector<std::string>{"fill {0, 0, 100, 100} #FFFFFFFF"}));
}

// Rings from the outside in: the background colour, a mix half-way, the border colour next to the content.
TEST_F(ZKNBoxShadowViewTest, RingsFadeFromBackgroundToBorder) {
    view->addSubview(ui::View::make({20, 20, 60, 60}));
    // The outermost ring starts the full width outside the content, 20 - 2.5 = 17.5, and each next
    // one lies 1 further in. It is 60 + 2 x 2.5 = 65 wide, and its height is less by the top
    // shift: 65 - 4 = 61.
    view->setWidth(2.5);  // three rings
    EXPECT_EQ(drawn(*view), (std::vector<std::string>{
                                "fill {0, 0, 100, 100} #FFFFFFFF",
                                "stroke path {17.5, 17.5, 65, 61} #FFFFFFFF width 1",
                                "stroke path {18.5, 18.5, 63, 59} #808080FF width 1",
                                "stroke path {19.5, 19.5, 61, 57} #000000FF width 1",
                            }));
    // A single ring has nothing to fade between and takes the border colour.
    view->setWidth(1);
    EXPECT_EQ(drawn(*view), (std::vector<std::string>{"fill {0, 0, 100, 100} #FFFFFFFF",
                                                      "stroke path {19.5, 19.5, 61, 57} #000000FF width 1"}));
}

// The ring grows from the content's whole frame and fades outwards.
TEST_F(ZKNBoxShadowViewTest, FocusRing) {
    view->addSubview(ui::View::make({20, 20, 60, 60}));
    view->setWidth(2);
    // Cleared first, so the flag checked below can only come from showFocusRing.
    view->setNeedsDisplay(false);
    view->showFocusRing(true);
    EXPECT_TRUE(view->needsDisplay());
    const auto lines = drawn(*view);
    // One fill, two shadow rings, then two focus rings on top. The focus rings leave out the top
    // shift: 60 + 2 x 1.5 = 63 both ways.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "stroke path {18.5, 18.5, 63, 63} #548BCA00 width 1");
    EXPECT_EQ(lines[4], "stroke path {19.5, 19.5, 61, 61} #548BCA80 width 1");
    view->setNeedsDisplay(false);
    view->showFocusRing(true);
    EXPECT_FALSE(view->needsDisplay()) << "no change, no redraw";
}

}  // namespace
