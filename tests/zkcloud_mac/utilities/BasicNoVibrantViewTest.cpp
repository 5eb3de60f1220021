#include "utilities/BasicNoVibrantView.h"

#include <gtest/gtest.h>

#include "ui/GraphicsContext.h"

namespace {

TEST(BasicNoVibrantViewTest, PaintsTheDirtyArea) {
    BasicNoVibrantView view(ui::Rect{0, 0, 50, 40});
    EXPECT_FALSE(view.allowsVibrancy());
    ui::GraphicsContext context;
    view.drawRect(context, {5, 5, 10, 10});
    ASSERT_EQ(context.lines().size(), 1u);
    EXPECT_EQ(context.lines()[0], "fill {5, 5, 10, 10} #FFFFFFFF");
}

}  // namespace
