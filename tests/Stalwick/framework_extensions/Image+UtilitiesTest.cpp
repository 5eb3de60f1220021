#include "framework_extensions/Image+Utilities.h"

#include <gtest/gtest.h>

#include "support/ImageAssertions.h"

namespace {

using ui::Image;
using ui::RGBA;

using zktest::kBlue;
using zktest::kClear;
using zktest::kGreen;
using zktest::kRed;
using zktest::regionIs;

// 400 x 300: the top 200 rows red on the left half and green on the right, the bottom 100 rows blue.
Image sample() {
    Image image = imageWithColor({0, 0, 1, 1}, {400, 300});
    for (int row = 0; row < 200; ++row)
        for (int column = 0; column < 400; ++column) image.setPixel(column, row, column < 200 ? kRed : kGreen);
    return image;
}

TEST(ImageUtilities, CropToTheSameRatioUsesTheWholeImage) {
    auto cropped = cropImage(sample(), {168, 126});
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->size(), (ui::Size{168, 126}));
    // 200 of 300 rows become 84 of 126.
    EXPECT_TRUE(regionIs(*cropped, 0, 0, 83, 83, kRed));
    EXPECT_TRUE(regionIs(*cropped, 85, 0, 168, 83, kGreen));
    EXPECT_TRUE(regionIs(*cropped, 0, 85, 168, 126, kBlue));
}

TEST(ImageUtilities, CropToAWiderRatioKeepsTheTopStrip) {
    auto cropped = cropImage(sample(), {200, 100});
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->size(), (ui::Size{200, 100}));
    EXPECT_TRUE(regionIs(*cropped, 0, 0, 99, 100, kRed));
    EXPECT_TRUE(regionIs(*cropped, 101, 0, 200, 100, kGreen));
}

TEST(ImageUtilities, CropToATallerRatioIsTransparentBelowTheImage) {
    // The strip is 400 x 600: the image fills its top half.
    auto cropped = cropImage(sample(), {100, 150});
    ASSERT_TRUE(cropped);
    EXPECT_TRUE(regionIs(*cropped, 0, 0, 49, 49, kRed));
    EXPECT_TRUE(regionIs(*cropped, 0, 51, 100, 74, kBlue));
    EXPECT_TRUE(regionIs(*cropped, 0, 76, 100, 150, kClear));
}

TEST(ImageUtilities, ScaleKeepsTheAspectRatio) {
    struct Case {
        ui::Size size;
        ui::Size expected;
    } const cases[] = {
        {{200, 200}, {200, 150}},
        {{800, 800}, {800, 600}},
        {{400, 100}, {133, 100}},
    };
    for (const Case& c : cases) {
        auto scaled = scaleImage(sample(), c.size);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->size(), c.expected) << c.size.width << "x" << c.size.height;
    }
    auto half = scaleImageByPercentage(sample(), 0.5);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->size(), (ui::Size{200, 150}));
    EXPECT_TRUE(regionIs(*half, 0, 0, 99, 99, kRed));
    EXPECT_TRUE(regionIs(*half, 101, 0, 200, 99, kGreen));
    EXPECT_TRUE(regionIs(*half, 0, 101, 200, 150, kBlue));
    EXPECT_EQ(scaleImageByPercentage(sample(), 1.0)->size(), (ui::Size{400, 300}));
}

TEST(ImageUtilities, ScaleRect) {
    EXPECT_EQ(scaleRect({0, 0, 400, 300}, {200, 200}), (ui::Rect{0, 0, 200, 150}));
    EXPECT_EQ(scaleRect({0, 0, 400, 300}, {800, 800}), (ui::Rect{0, 0, 800, 600}));
    EXPECT_EQ(scaleRect({5, 7, 300, 400}, {150, 100}), (ui::Rect{5, 7, 75, 100}));
}

TEST(ImageUtilities, InvalidImagesAndSizesGiveNothing) {
    EXPECT_FALSE(cropImage(Image(), {10, 10}));
    EXPECT_FALSE(cropImage(sample(), {0, 10}));
    EXPECT_FALSE(cropImage(sample(), {10, -1}));
    EXPECT_FALSE(scaleImage(Image(), {10, 10}));
    EXPECT_FALSE(scaleImage(sample(), {0, 0}));
    EXPECT_TRUE(imageWithColor({1, 0, 0, 1}, {0.2, 5}).empty());
    EXPECT_FALSE(croppedPNGOfSize({10, 10}, Image()));
}

TEST(ImageUtilities, PNGAndJPEGData) {
    auto png = croppedPNGOfSize({200, 100}, sample());
    ASSERT_TRUE(png);
    auto decoded = Image::fromData(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, *cropImage(sample(), {200, 100}));

    auto full = PNGRepresentation(sample());
    ASSERT_TRUE(full);
    EXPECT_EQ(*Image::fromData(*full), sample());

    auto best = JPEGRepresentationWithCompression(sample(), 1.0);
    auto worst = JPEGRepresentationWithCompression(sample(), 0.0);
    ASSERT_TRUE(best);
    ASSERT_TRUE(worst);
    EXPECT_LT(worst->length(), best->length());
    EXPECT_EQ(Image::fromData(*best)->size(), (ui::Size{400, 300}));
}

}  // namespace
