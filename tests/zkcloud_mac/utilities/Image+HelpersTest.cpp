#include "utilities/Image+Helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageHelpersTest, BlurredImage) {
    EXPECT_FALSE(blurredImage(std::nullopt, 3));
    EXPECT_FALSE(blurredImage(ui::Image(), 3));

    ui::Image image(9, 5);
    image.setPixel(4, 2, {0, 0, 255, 255});
    const auto blurred = blurredImage(image, 1);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->size(), image.size());
    EXPECT_GT(blurred->pixel(5, 2).a, 0);
    EXPECT_EQ(blurred->pixel(5, 2).b, 255);
}

}  // namespace
