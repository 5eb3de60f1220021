/*
 * Checks that the layers of views mirror the view tree, and that each layer animation reports its
 * end once. The fixture runs on a virtual clock, so an animation runs its course only when a test
 * advances the time. That lets a test stop just before an end and look.
 */
#include "ui/Layer.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "support/RunLoopPump.h"
#include "ui/View.h"

namespace {

class Recorder : public ui::LayerAnimationDelegate {
public:
    void animationDidStop(const ui::LayerAnimation& animation, bool finished) override {
        // The flag tells an animation that ran its full time from one that was replaced or
        // removed.
        stops.push_back(animation.keyPath + (finished ? " finished" : " removed"));
    }
    std::vector<std::string> stops;
};

class LayerTest : public ::testing::Test {
protected:
    // Runs what is still queued before the test ends. The virtual clock still exists here, because
    // members are destroyed only after TearDown().
    void TearDown() override { zktest::pumpPending(); }
    base::Clock::VirtualScope clock;
};

// A view has a layer once it or an ancestor wants one; the sublayers follow the subviews in order.
TEST_F(LayerTest, ViewLayersFollowSubviews) {
    auto root = ui::View::make({0, 0, 100, 100});
    auto a = ui::View::make(), b = ui::View::make(), c = ui::View::make();
    root->addSubview(a);
    root->addSubview(b);
    EXPECT_EQ(root->layer(), nullptr);
    EXPECT_EQ(a->layer(), nullptr);
    root->setWantsLayer(true);
    ASSERT_NE(root->layer(), nullptr);
    ASSERT_NE(a->layer(), nullptr);
    // Places c directly before b, which gives a, c, b.
    root->addSubview(c, ui::WindowOrderingPosition::Below, b);
    EXPECT_EQ(root->layer()->sublayers(), (std::vector{a->layer(), c->layer(), b->layer()}));
    EXPECT_EQ(c->layer()->superlayer(), root->layer());
    a->removeFromSuperview();
    EXPECT_EQ(root->layer()->sublayers(), (std::vector{c->layer(), b->layer()}));
    // This view never asked for a layer itself, so it loses its layer when it leaves the ancestor
    // that did.
    EXPECT_EQ(a->layer(), nullptr);
    EXPECT_EQ(root->subviews(), (std::vector{c, b}));

    root->layer()->insertSublayer(b->layer(), 0);  // moving a layer leaves the views alone
    EXPECT_EQ(root->layer()->sublayers(), (std::vector{b->layer(), c->layer()}));
    // A layer already in the list is moved, not added twice, so the list keeps two entries.
    root->layer()->insertSublayer(b->layer(), 99);  // past the end: appended
    EXPECT_EQ(root->layer()->sublayers(), (std::vector{c->layer(), b->layer()}));
    EXPECT_EQ(root->subviews(), (std::vector{c, b}));
}

// Animations end on the clock; one replaced under its key, or removed, ends unfinished.
TEST_F(LayerTest, AnimationsEndOnTheClock) {
    auto layer = ui::Layer::make();
    auto recorder = std::make_shared<Recorder>();
    layer->addAnimation({"opacity", 0, 1, 0.3, recorder}, "fade");
    EXPECT_EQ(layer->animationForKey("fade")->toValue, 1);
    layer->addAnimation({"opacity", 1, 0, 0.3, recorder}, "fade");
    // The replaced animation reports at once, before any time has passed.
    EXPECT_EQ(recorder->stops, (std::vector<std::string>{"opacity removed"}));
    // Just short of the 0.3 seconds; the next 0.01 reaches the end.
    base::Clock::advance(0.29);
    EXPECT_EQ(recorder->stops.size(), 1u);
    base::Clock::advance(0.01);
    EXPECT_EQ(recorder->stops, (std::vector<std::string>{"opacity removed", "opacity finished"}));
    EXPECT_EQ(layer->animationForKey("fade"), nullptr);
    base::Clock::advance(1);
    EXPECT_EQ(recorder->stops.size(), 2u);  // the replaced one's time passing adds nothing

    layer->addAnimation({"filters.blur.inputRadius", 0, 15, 0.3, recorder}, "blur");
    layer->removeAllAnimations();
    EXPECT_TRUE(layer->animationKeys().empty());
    // Goes past the removed animation's 0.3 seconds, to show that no second report follows for it.
    base::Clock::advance(1);
    EXPECT_EQ(recorder->stops.back(), "filters.blur.inputRadius removed");
    EXPECT_EQ(recorder->stops.size(), 3u);
}

}  // namespace
