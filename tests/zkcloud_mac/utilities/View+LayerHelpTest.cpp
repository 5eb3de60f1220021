#include "utilities/View+LayerHelp.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "support/RunLoopPump.h"

namespace {

class ViewLayerHelpTest : public ::testing::Test {
protected:
    void TearDown() override { zktest::pumpPending(); }
    base::Clock::VirtualScope clock;
    std::shared_ptr<ui::View> host = ui::View::make({5, 5, 200, 100});
};

TEST_F(ViewLayerHelpTest, HideAndUnhide) {
    hide(*host);
    EXPECT_TRUE(host->isHidden());
    EXPECT_EQ(host->alphaValue(), 0);
    unhideWithDuration(*host, 1);
    EXPECT_FALSE(host->isHidden());
    EXPECT_EQ(host->alphaValue(), 1);
}

// The new content replaces every subview and fills the bounds, moved by the offset.
TEST_F(ViewLayerHelpTest, FillWithView) {
    host->setBounds({0, 7, 200, 100});
    host->addSubview(ui::View::make({0, 0, 1, 1}));
    host->addSubview(ui::View::make({0, 0, 2, 2}));
    auto content = ui::View::make();
    zknFillWithView(*host, content, 12);
    ASSERT_EQ(host->subviews().size(), 1u);
    EXPECT_EQ(host->subviews()[0], content);
    EXPECT_EQ(content->frame(), (ui::Rect{12, 7, 200, 100}));
    EXPECT_EQ(content->alphaValue(), 1);

    auto revealed = ui::View::make();
    revealed->setHidden(true);
    zknFillWithViewAndReveal(*host, revealed);
    ASSERT_EQ(host->subviews().size(), 1u);
    EXPECT_EQ(revealed->frame(), (ui::Rect{0, 7, 200, 100}));
    EXPECT_FALSE(revealed->isHidden());
    EXPECT_EQ(revealed->alphaValue(), 1);
    EXPECT_EQ(content->superview(), nullptr);
}

}  // namespace
