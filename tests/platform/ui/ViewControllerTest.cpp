/*
 * Checks that a view controller makes its view on first use and keeps it, with a subclass that
 * counts the loading calls.
 */
#include "ui/ViewController.h"

#include <gtest/gtest.h>

#include "ui/View.h"

namespace {

class Counting : public ui::ViewController {
public:
    using ui::ViewController::ViewController;
    int loads = 0;
    int didLoads = 0;

protected:
    void loadView() override {
        ++loads;
        setView(ui::View::make({0, 0, 10, 10}));
    }
    void viewDidLoad() override { ++didLoads; }
};

TEST(ViewControllerTest, LoadsItsViewOnFirstUse) {
    Counting controller(std::string("Pane"), nullptr);
    EXPECT_EQ(controller.nibName(), "Pane");
    EXPECT_FALSE(controller.isViewLoaded());
    // This call loads the view. The second call below returns the same object, so both counters
    // stay at 1.
    auto view = controller.view();
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 10, 10}));
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(controller.loads, 1);
    EXPECT_EQ(controller.didLoads, 1);

    ui::ViewController plain;
    EXPECT_TRUE(plain.view()) << "an empty view by default";
    EXPECT_FALSE(plain.nibName());
}

}  // namespace
