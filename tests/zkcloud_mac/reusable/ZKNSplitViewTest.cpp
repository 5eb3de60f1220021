/*
 * Compares two restricted views with the plain ones they stand in for. The split view has a
 * divider that cannot be dragged, and the scroll view does not scroll. Both hand the event on to
 * the view around them, where a counting parent sees it. Each test then repeats the gesture on the
 * plain class to show that it would have had an effect there.
 */
#include "reusable/ZKNSplitView.h"

#include <gtest/gtest.h>

#include "reusable/ZKNNonScrollingScrollView.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace {

// Counts the events that reach it.
class Catcher : public ui::View {
public:
    using ui::View::View;
    // Neither override calls the base class, so an event is counted here and goes no further up.
    void mouseDown(const ui::Event&) override { ++downs; }
    void scrollWheel(const ui::Event&) override { ++wheels; }
    int downs = 0;
    int wheels = 0;
};

TEST(ZKNSplitViewTest, HasAFixedThinDividerThatPassesPressesOn) {
    // 150 + 1 + 150 = 301, so the divider covers x from 150 to 151 and the press at 150.5 lands on
    // it.
    auto split = ZKNSplitView::make({0, 0, 301, 100});
    auto left = ui::View::make({0, 0, 150, 100});
    auto right = ui::View::make({151, 0, 150, 100});
    split->addSubview(left);
    split->addSubview(right);
    auto parent = std::make_shared<Catcher>(ui::Rect{0, 0, 301, 100});
    parent->addSubview(split);
    EXPECT_EQ(split->dividerThickness(), 1.0);
    EXPECT_EQ(split->dividerColor(), ui::Color::rgb(0xE6, 0xE6, 0xE6));
    split->invalidateCursorRects();
    EXPECT_TRUE(split->cursorRects().empty());
    split->mouseDown(ui::Event::mouse(ui::EventType::LeftMouseDown, {150.5, 50}, nullptr));
    split->mouseDragged(ui::Event::mouse(ui::EventType::LeftMouseDragged, {100, 50}, nullptr));
    EXPECT_EQ(parent->downs, 1);
    // Had the divider followed the drag, the left view would now be about 100 wide.
    EXPECT_EQ(left->frame().width, 150);
    // The plain split view moves its divider and shows the resize cursor.
    auto plain = ui::SplitView::make({0, 0, 309, 100});
    plain->addSubview(ui::View::make({0, 0, 150, 100}));
    plain->addSubview(ui::View::make({159, 0, 150, 100}));
    plain->invalidateCursorRects();
    EXPECT_EQ(plain->cursorRects().size(), 1U);
    plain->mouseDown(ui::Event::mouse(ui::EventType::LeftMouseDown, {153, 50}, nullptr));
    plain->mouseDragged(ui::Event::mouse(ui::EventType::LeftMouseDragged, {100, 50}, nullptr));
    EXPECT_EQ(plain->subviews()[0]->frame().width, 100);
    // The plain divider is 9 thick, as 150 + 9 + 150 = 309. With the left view at 100, the right
    // one starts at 109 and takes the remaining 309 - 109 = 200.
    EXPECT_EQ(plain->subviews()[1]->frame(), (ui::Rect{109, 0, 200, 100}));
}

TEST(ZKNNonScrollingScrollViewTest, HandsTheWheelToTheEnclosingView) {
    auto outer = std::make_shared<Catcher>(ui::Rect{0, 0, 200, 200});
    auto inner = ZKNNonScrollingScrollView::make({0, 0, 200, 100});
    // The document is 400 high in a view 100 high, so there is room to scroll and an unchanged
    // position means that the wheel was really passed on.
    inner->setDocumentView(ui::View::make({0, 0, 200, 400}));
    outer->addSubview(inner);
    ui::Event wheel = ui::Event::mouse(ui::EventType::ScrollWheel, {10, 10}, nullptr);
    wheel.scrollingDeltaY = -50;
    inner->scrollWheel(wheel);
    EXPECT_EQ(outer->wheels, 1);
    EXPECT_EQ(inner->documentVisibleRect().y, 0);
    // A plain scroll view scrolls.
    auto plain = ui::ScrollView::make({0, 0, 200, 100});
    plain->setDocumentView(ui::View::make({0, 0, 200, 400}));
    plain->scrollWheel(wheel);
    EXPECT_EQ(plain->documentVisibleRect().y, 50);
}

}  // namespace
