/*
 * Checks how status items are placed in the system status bar, how a custom view in one is clicked
 * and drawn, and how items leave the bar. Items line up from the right edge of the screen, each
 * new one to the left of those before it, so a change in width or a removal shifts the others.
 * Drawing goes to a GraphicsContext that keeps it as lines of text, which the test compares. The
 * bar is shared, so the fixture resets the application around each test.
 */
#include "ui/StatusBar.h"

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/User.h"
#include "ui/View.h"

namespace {

using namespace ui;

// A custom status item view: the bar's background, then an icon; each press
// toggles the highlight.
class IconView : public View {
public:
    using View::View;
    // Weak, so the view does not keep its status item alive; once the item is gone, drawRect
    // leaves out the background and still draws the icon.
    std::weak_ptr<StatusItem> item;
    bool highlighted = false;
    int presses = 0;

    void mouseDown(const Event&) override {
        ++presses;
        highlighted = !highlighted;
        setNeedsDisplay();
    }
    void drawRect(GraphicsContext& context, const Rect&) override {
        // Passes false even when the view is highlighted, so a press changes the icon and not the
        // background behind it.
        if (auto shown = item.lock()) shown->drawStatusBarBackgroundInRect(context, bounds(), false);
        context.drawImage(highlighted ? "icon-highlighted" : "icon", {5, 3, 16, 16});
    }
    std::string describe() const override { return "Icon" + std::string(highlighted ? " (highlighted)" : ""); }
};

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        User::shared().reset();
    }
    void TearDown() override {
        User::shared().reset();
        Application::reset();
    }
};

TEST_F(StatusBarTest, AVariableItemShowsItsViewAtTheRightOfTheBar) {
    StatusBar& bar = StatusBar::system();
    EXPECT_EQ(bar.thickness(), 22);
    auto item = bar.statusItemWithLength(kVariableStatusItemLength);
    auto view = std::make_shared<IconView>(Rect{0, 0, 26, bar.thickness()});
    view->item = item;
    item->setView(view);
    item->setHighlightMode(true);
    EXPECT_EQ(item->view(), view);
    // The frames here fit a screen of 1440 by 900: a variable item takes the width of its view, so
    // x = 1440 - 26 = 1414 and y = 900 - 22 = 878.
    EXPECT_EQ(formatRect(item->frame()), "{1414, 878, 26, 22}");

    User::shared().click(view);
    EXPECT_EQ(view->presses, 1);
    EXPECT_TRUE(view->highlighted);
    GraphicsContext context;
    view->display(context);
    EXPECT_EQ(context.lines(), (std::vector<std::string>{"status bar background {0, 0, 26, 22}",
                                                         "image \"icon-highlighted\" {5, 3, 16, 16} opacity 1"}));
    GraphicsContext highlighted;
    // Asks the item directly for a highlighted background, which the view itself does not request.
    item->drawStatusBarBackgroundInRect(highlighted, {0, 0, 26, 22}, true);
    EXPECT_EQ(highlighted.lines().front(), "status bar background {0, 0, 26, 22} highlighted");

    // A second item stands to the left; a square one is as wide as the bar is thick. The items stay on
    // screen while the application is hidden.
    auto square = bar.statusItemWithLength(kSquareStatusItemLength);
    // Its right edge touches the first item: 1414 - 22 = 1392.
    EXPECT_EQ(formatRect(square->frame()), "{1392, 878, 22, 22}");
    Application::shared().hide();
    EXPECT_EQ(Screen::describe(),
              "(application hidden)\n"
              "Status item {1392, 878, 22, 22} square\n"
              "Status item {1414, 878, 26, 22} variable highlight mode\n"
              "  Icon (highlighted)\n");
    Application::shared().unhide();

    view->setFrameSize({40, 22});
    // Places the items again after the view has grown to 40: the first moves to 1440 - 40 = 1400
    // and the square one to 1400 - 22 = 1378.
    bar.layout();
    EXPECT_EQ(formatRect(item->frame()), "{1400, 878, 40, 22}");
    EXPECT_EQ(formatRect(square->frame()), "{1378, 878, 22, 22}");
    bar.removeStatusItem(item);
    EXPECT_EQ(bar.items().size(), 1u);
    EXPECT_FALSE(item->isVisible());
    // With the first item gone, the square one closes the gap to the screen edge: 1440 - 22 =
    // 1418.
    EXPECT_EQ(formatRect(square->frame()), "{1418, 878, 22, 22}");
    Application::reset();
    // A reset of the application empties the system bar as well, so no item carries over into
    // another test.
    EXPECT_TRUE(StatusBar::system().items().empty());
}

}  // namespace
