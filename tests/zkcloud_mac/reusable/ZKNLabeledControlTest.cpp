/*
 * Sends mouse events straight to a control's handlers and checks its darkening filter, its
 * tracking areas and the action it sends. The fixture builds a window and a target that records
 * the sender's tag, so the recorded list tells which controls fired and how often. Actions arrive
 * only once the run loop has been pumped, so a test has to call pumpPending before it reads that
 * list for the final result.
 */
#include "reusable/ZKNLabeledControl.h"

#include <gtest/gtest.h>

#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/Layer.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

class ZKNLabeledControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        window = ui::Window::make("W", {0, 0, 400, 300});
        window->setContentView(ui::View::make({0, 0, 400, 300}));
        target = std::make_shared<ui::ActionTarget>();
        target->setActionHandler("pick:", [this](ui::UserInterfaceItem* sender) { fired.push_back(sender->tag()); });
    }
    void TearDown() override { ui::Application::reset(); }

    std::shared_ptr<ZKNLabeledControl> control(std::int64_t tag, bool showsState, ui::Rect frame = {10, 10, 100, 30}) {
        auto c = std::make_shared<ZKNLabeledControl>(frame);
        c->addSubview(ui::TextField::label("Label " + std::to_string(tag), {0, 0, 100, 30}));
        // The layer has to exist before a test reads its filters, since the darkening helper goes
        // through layer() without a check.
        c->setWantsLayer(true);
        c->setTag(tag);
        c->setShowsState(showsState);
        c->setTarget(target);
        c->setActionName("pick:");
        window->contentView()->addSubview(c);
        return c;
    }
    // Makes an event at the view's centre in window coordinates. dx shifts it sideways, which is
    // how a test releases outside the control.
    static ui::Event at(ui::EventType type, const std::shared_ptr<ui::View>& view, double dx = 0) {
        ui::Point p = view->centerInWindow();
        return ui::Event::mouse(type, {p.x + dx, p.y}, nullptr);
    }
    // Counts the control's own filters, matched by name, kind and exposure, and ignores others. A
    // count rather than a yes or no also exposes a filter that was added twice.
    static std::size_t darkening(const ZKNLabeledControl& c) {
        std::size_t n = 0;
        for (const auto& f : c.layer()->filters())
            if (f.name == "ZKNLabeledControl" && f.kind == ui::LayerFilter::Kind::ExposureAdjust &&
                f.inputs.at("inputEV") == -0.8)
                ++n;
        return n;
    }
    // Calls the two handlers directly, without dispatch through the application, so hit testing
    // plays no part.
    void click(ZKNLabeledControl& c, const std::shared_ptr<ui::View>& v) {
        c.mouseDown(at(ui::EventType::LeftMouseDown, v));
        c.mouseUp(at(ui::EventType::LeftMouseUp, v));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ActionTarget> target;
    std::vector<std::int64_t> fired;
};

TEST_F(ZKNLabeledControlTest, PressDarkensAndAMouseUpInsideFiresLater) {
    auto c = control(7, true);
    c->mouseDown(at(ui::EventType::LeftMouseDown, c));
    EXPECT_EQ(darkening(*c), 1u);
    ASSERT_EQ(c->trackingAreas().size(), 1u);
    // The press area carries the control's key in its userInfo. The hover area has an empty
    // userInfo, and that tells the two apart.
    EXPECT_TRUE(c->trackingAreas()[0].userInfo.contains("ZKNLabeledControl"));
    EXPECT_EQ(c->trackingAreas()[0].rect, c->visibleRect());
    c->mouseUp(at(ui::EventType::LeftMouseUp, c));
    EXPECT_EQ(darkening(*c), 0u);
    EXPECT_TRUE(c->trackingAreas().empty());
    EXPECT_TRUE(fired.empty());  // sent without waiting
    zktest::pumpPending();
    EXPECT_EQ(fired, std::vector<std::int64_t>{7});
}

TEST_F(ZKNLabeledControlTest, MouseUpOutsideDoesNotFire) {
    auto c = control(1, true);
    c->mouseDown(at(ui::EventType::LeftMouseDown, c));
    // The centre is at x = 60, so the release lands at 260, beyond the control's right edge at 110
    // but still within the 400 wide window.
    c->mouseUp(at(ui::EventType::LeftMouseUp, c, 200));
    zktest::pumpPending();
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(darkening(*c), 0u);
}

TEST_F(ZKNLabeledControlTest, WithoutShowsStateFiltersNeverChangeButItFires) {
    auto c = control(2, false);
    // A foreign filter is put on the layer first. Comparing the whole list at the end shows both
    // that nothing was added and that this one was not dropped.
    std::vector<ui::LayerFilter> other{{ui::LayerFilter::Kind::GaussianBlur, "blur", {{"inputRadius", 2}}, {}}};
    c->layer()->setFilters(other);
    c->mouseEntered(at(ui::EventType::MouseEntered, c));
    EXPECT_TRUE(c->mouseIn());
    click(*c, c);
    c->mouseExited(at(ui::EventType::MouseExited, c));
    EXPECT_FALSE(c->mouseIn());
    EXPECT_EQ(c->layer()->filters(), other);
    zktest::pumpPending();
    EXPECT_EQ(fired, std::vector<std::int64_t>{2});
}

TEST_F(ZKNLabeledControlTest, HoverDarkensUntilExit) {
    auto c = control(3, true);
    c->mouseEntered(at(ui::EventType::MouseEntered, c));
    EXPECT_EQ(darkening(*c), 1u);
    c->mouseExited(at(ui::EventType::MouseExited, c));
    EXPECT_EQ(darkening(*c), 0u);
}

TEST_F(ZKNLabeledControlTest, DisablingOneLeavesTheOthers) {
    auto a = control(1, true, {10, 10, 100, 30});
    auto b = control(2, true, {10, 100, 100, 30});
    a->setEnabled(false);
    EXPECT_TRUE(b->enabled());
    a->mouseEntered(at(ui::EventType::MouseEntered, a));
    // A disabled control ignores the hover as well, so its state does not change and no filter
    // appears.
    EXPECT_FALSE(a->mouseIn());
    a->mouseDown(at(ui::EventType::LeftMouseDown, a));
    EXPECT_EQ(darkening(*a), 0u);
    // The press was ignored, so this release completes nothing. The final list holds just the tag
    // of the other control, although both share one target.
    a->mouseUp(at(ui::EventType::LeftMouseUp, a));
    click(*b, b);
    zktest::pumpPending();
    EXPECT_EQ(fired, std::vector<std::int64_t>{2});
}

TEST_F(ZKNLabeledControlTest, AccessibilityPress) {
    auto c = control(4, false);
    EXPECT_TRUE(c->isAccessibilityEnabled());
    // The title comes from the text of the label subview, while the accessibility label stays
    // empty.
    EXPECT_EQ(c->accessibilityTitle(), "Label 4");
    EXPECT_EQ(c->accessibilityLabel(), "");
    EXPECT_TRUE(c->accessibilityPerformPress());
    // The press reports whether the action could be sent: an action name the target has no handler
    // for and no action name at all both answer false. The single 4 recorded at the end belongs to
    // the first press.
    c->setActionName("unknown:");
    EXPECT_FALSE(c->accessibilityPerformPress());
    c->setActionName(std::nullopt);
    EXPECT_FALSE(c->accessibilityPerformPress());
    zktest::pumpPending();
    EXPECT_EQ(fired, std::vector<std::int64_t>{4});
}

TEST_F(ZKNLabeledControlTest, TrackingUpdateKeepsOneHoverAreaOverTheBounds) {
    auto c = control(5, true);
    // The press adds its own tracking area. The update then has to replace it with the hover area
    // instead of adding a second one.
    c->mouseDown(at(ui::EventType::LeftMouseDown, c));
    c->updateTrackingAreas();
    c->setFrameSize({120, 40});  // updates again
    ASSERT_EQ(c->trackingAreas().size(), 1u);
    // The rectangle follows the new size, 120 x 40 instead of 100 x 30, in the control's own
    // coordinates.
    EXPECT_EQ(c->trackingAreas()[0].rect, (ui::Rect{0, 0, 120, 40}));
    EXPECT_TRUE(c->trackingAreas()[0].userInfo.empty());
}

}  // namespace
