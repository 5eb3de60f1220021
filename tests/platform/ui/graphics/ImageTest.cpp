/*
 * Checks Image's pixel work against values worked out by hand: scaled drawing, PNG and JPEG
 * coding, blur, exposure and lookup by resource name. Pixel rows count from the top, while the
 * rectangles given to draw have their origin at the bottom left, so the expectations convert
 * between the two. The regions passed to regionIs are left, top, right and bottom in pixel rows,
 * with the last two exclusive.
 */
#include "ui/graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Files.h"
#include "support/ImageAssertions.h"
#include "support/TestBundle.h"

namespace {

using ui::Image;
using ui::RGBA;

using zktest::kBlue;
using zktest::kClear;
using zktest::kRed;
using zktest::regionIs;

// Top `split` rows red, the rest blue.
Image twoBands(int width, int height, int split) {
    // Starting from solid blue, only the rows above split need writing; a split of 0 leaves the
    // whole image blue.
    Image image = Image::filled(width, height, {0, 0, 1, 1});
    for (int row = 0; row < split; ++row)
        for (int column = 0; column < width; ++column) image.setPixel(column, row, kRed);
    return image;
}

TEST(Image, FilledAndEmpty) {
    const Image image = Image::filled(3, 2, {1, 0, 0, 1});
    EXPECT_EQ(image.size(), (ui::Size{3, 2}));
    EXPECT_TRUE(regionIs(image, 0, 0, 3, 2, kRed));
    // A side of zero or less gives an empty image instead of an error.
    EXPECT_TRUE(Image(0, 5).empty());
    EXPECT_TRUE(Image(5, -1).empty());
    // Columns of a 3 wide image run from 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW((void)image.pixel(3, 0), base::InternalInconsistency);
}

TEST(Image, DrawScalesARegionWithTheOriginAtTheBottomLeft) {
    const Image source = twoBands(40, 30, 20);
    // The source's top 20 rows are the rectangle y 10, height 20.
    Image top(10, 5);
    // The rectangle spans y 10 to 30, the red part. Were y counted from the top, it would take
    // rows 10 to 29 and the lower half would come out blue.
    top.draw(source, {0, 10, 40, 20}, {0, 0, 10, 5}, Image::CompositeOperation::Copy);
    EXPECT_TRUE(regionIs(top, 0, 0, 10, 5, kRed));

    // The whole source halved: 10 red rows over 5 blue ones.
    Image half(20, 15);
    half.draw(source, {0, 0, 40, 30}, {0, 0, 20, 15}, Image::CompositeOperation::Copy);
    EXPECT_TRUE(regionIs(half, 0, 0, 20, 10, kRed));
    EXPECT_TRUE(regionIs(half, 0, 10, 20, 15, kBlue));

    // Enlarged: solid away from the band edge, the outermost pixels included.
    Image big(80, 60);
    big.draw(source, {0, 0, 40, 30}, {0, 0, 80, 60}, Image::CompositeOperation::Copy);
    // The band edge moves from row 20 to row 40. Rows 39 and 40 touch it and may hold a blend of
    // both colours, so they are not checked.
    EXPECT_TRUE(regionIs(big, 0, 0, 80, 39, kRed));
    EXPECT_TRUE(regionIs(big, 0, 41, 80, 60, kBlue));
}

TEST(Image, SourceOutsideTheImageIsTransparent) {
    const Image source = Image::filled(10, 10, {1, 0, 0, 1});
    // A 10 x 20 strip from the top reaches 10 rows below the bottom.
    Image strip(10, 20);
    // The rectangle spans y -10 to 10 and the source covers only 0 to 10, so the strip's upper
    // half is red. The missing part must neither repeat the edge row nor stretch the rest.
    strip.draw(source, {0, -10, 10, 20}, {0, 0, 10, 20}, Image::CompositeOperation::Copy);
    EXPECT_TRUE(regionIs(strip, 0, 0, 10, 10, kRed));
    EXPECT_TRUE(regionIs(strip, 0, 10, 10, 20, kClear));
}

TEST(Image, CopyReplacesAndSourceOverBlends) {
    const Image halfRed = Image::filled(4, 4, {1, 0, 0, 0.5});
    Image copied = Image::filled(4, 4, {0, 0, 1, 1});
    copied.draw(halfRed, {0, 0, 4, 4}, {0, 0, 4, 4}, Image::CompositeOperation::Copy);
    // Copy takes the source's alpha along: 0.5 of 255 rounds to 128. Red stays 255 because pixels
    // hold colour that is not multiplied by alpha.
    EXPECT_EQ(copied.pixel(1, 1), (RGBA{255, 0, 0, 128}));

    Image over = Image::filled(4, 4, {0, 0, 1, 1});
    // The target covers columns and rows 1 and 2 only, so the corners at 0 and 3 must keep their
    // blue.
    over.draw(halfRed, {0, 0, 4, 4}, {1, 1, 2, 2}, Image::CompositeOperation::SourceOver);
    // With alpha 128 of 255, red contributes 128 and the blue beneath keeps 127 of its 255; over
    // an opaque ground the result is opaque.
    EXPECT_EQ(over.pixel(1, 1), (RGBA{128, 0, 127, 255}));
    EXPECT_EQ(over.pixel(0, 0), kBlue);
    EXPECT_EQ(over.pixel(3, 3), kBlue);
}

TEST(Image, PNGRoundTripKeepsEveryPixel) {
    Image image(7, 5);
    // Row 0 has alpha 0 but red up to 180. A codec that multiplied colour by alpha on the way
    // would lose it, and the exact comparison below would fail.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 7; ++column)
            image.setPixel(column, row,
                           {std::uint8_t(column * 30), std::uint8_t(row * 50), std::uint8_t(column + row), std::uint8_t(row * 60)});
    auto png = image.pngData();
    ASSERT_TRUE(png) << png.error().description();
    // The first byte of a PNG signature is not text, so the letters start at index 1.
    EXPECT_EQ(png->view().substr(1, 3), "PNG");
    auto decoded = Image::fromData(*png);
    ASSERT_TRUE(decoded) << decoded.error().description();
    EXPECT_EQ(*decoded, image);
}

TEST(Image, JPEGRoundTripIsCloseAndOpaque) {
    const Image image = twoBands(32, 32, 16);
    auto jpeg = image.jpegData(0.9);
    ASSERT_TRUE(jpeg) << jpeg.error().description();
    // The lowest quality is still accepted and must produce less data than 0.9.
    auto small = image.jpegData(0.0);
    ASSERT_TRUE(small);
    EXPECT_LT(small->length(), jpeg->length());

    auto decoded = Image::fromData(*jpeg);
    ASSERT_TRUE(decoded) << decoded.error().description();
    ASSERT_EQ(decoded->size(), image.size());
    // The colour edge at row 16 falls on a boundary of both 8 and 16 pixel blocks, so each sample
    // lies in a block of one colour. The 24 is the allowed difference summed over the three
    // channels.
    for (auto [column, row, expected] : {std::tuple{4, 4, kRed}, {27, 10, kRed}, {4, 27, kBlue}, {27, 27, kBlue}}) {
        const RGBA p = decoded->pixel(column, row);
        EXPECT_LE(std::abs(p.r - expected.r) + std::abs(p.g - expected.g) + std::abs(p.b - expected.b), 24)
            << column << "," << row;
        EXPECT_EQ(p.a, 255);
    }
}

TEST(Image, JPEGLaysTransparencyOverWhite) {
    // A new image is transparent and JPEG has no alpha. Without white laid beneath, the
    // transparent black would decode with green near 0.
    auto jpeg = Image(8, 8).jpegData(1.0);
    ASSERT_TRUE(jpeg);
    auto decoded = Image::fromJPEG(*jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_GE(decoded->pixel(3, 3).g, 250);
}

TEST(Image, BadDataIsAnError) {
    const Image image = Image::filled(8, 8, {0, 1, 0, 1});
    const base::Data png = *image.pngData();
    const base::Data jpeg = *image.jpegData(0.8);
    const base::Data cases[] = {
        base::Data(),
        base::Data::fromString("GIF89a"),
        base::Data(png.bytes(), png.length() / 2),
        base::Data(jpeg.bytes(), 20),
        base::Data::fromString("\x89PNG\r\n\x1a\n garbage"),
    };
    // Empty, foreign, cut short or garbled after a valid signature: the caller gets the same
    // domain and code for each, so it needs only one check.
    for (const base::Data& data : cases) {
        auto decoded = Image::fromData(data);
        ASSERT_FALSE(decoded) << data.length();
        EXPECT_EQ(decoded.error().domain(), ui::kImageErrorDomain);
        EXPECT_EQ(decoded.error().code(), Image::kDecodeError);
    }
    // An image without pixels has nothing to encode, so both encoders report failure.
    EXPECT_FALSE(Image().pngData());
    EXPECT_FALSE(Image().jpegData(1));
}

}  // namespace

namespace {

// One opaque white pixel in the middle of a transparent square.
Image dot(int side) {
    // An odd side centres the dot exactly: 21 puts it at 10 with ten pixels on each side.
    Image image(side, side);
    image.setPixel(side / 2, side / 2, {255, 255, 255, 255});
    return image;
}

// The blur spreads alpha symmetrically and keeps the colour: transparent black around the dot adds none.
TEST(Image, GaussianBlurSpreadsAlphaNotColour) {
    const Image blurred = dot(21).gaussianBlurred(2);
    ASSERT_EQ(blurred.size(), (ui::Size{21, 21}));
    const RGBA centre = blurred.pixel(10, 10);
    EXPECT_LT(centre.a, 255);
    EXPECT_GT(centre.a, 0);
    // Points two pixels left, right and above the dot must match, so rows and columns have to be
    // blurred with the same weights.
    EXPECT_EQ(blurred.pixel(8, 10), blurred.pixel(12, 10));
    EXPECT_EQ(blurred.pixel(10, 8), blurred.pixel(8, 10));
    EXPECT_LT(blurred.pixel(12, 10).a, centre.a);
    EXPECT_GT(blurred.pixel(12, 10).a, blurred.pixel(14, 10).a);
    EXPECT_EQ(blurred.pixel(0, 0), kClear);  // beyond three radii
    for (int column = 5; column <= 15; ++column) {
        const RGBA p = blurred.pixel(column, 10);
        // A pixel whose alpha has rounded to 0 has no colour left to compare.
        if (p.a > 0) {
            EXPECT_EQ((RGBA{255, 255, 255, p.a}), p) << column;
        }
    }
    int total = 0;
    for (int row = 0; row < 21; ++row)
        for (int column = 0; column < 21; ++column) total += blurred.pixel(column, row).a;
    EXPECT_NEAR(total, 255, 30);  // the coverage is kept, less what rounds away in the faint tails
}

// Outside the image counts as transparent unless the edges are clamped; a radius that is not positive copies.
TEST(Image, GaussianBlurEdges) {
    const Image red = Image::filled(8, 6, {1, 0, 0, 1});
    const Image faded = red.gaussianBlurred(1.5);
    // The corner mixes in transparency from two sides, so its alpha drops, while its red stays
    // full because colour is weighted by alpha.
    EXPECT_LT(faded.pixel(0, 0).a, 255);
    EXPECT_EQ(faded.pixel(0, 0).r, 255);
    // Clamping repeats the edge pixels outwards, so a uniform image must come back exactly;
    // weights that did not add up to one would show here.
    EXPECT_EQ(red.gaussianBlurred(1.5, Image::Edges::Clamp), red);
    EXPECT_EQ(red.gaussianBlurred(0), red);
    EXPECT_EQ(red.gaussianBlurred(-3), red);
    EXPECT_TRUE(Image().gaussianBlurred(2).empty());
}

TEST(Image, ExposureScalesColourKeepsAlpha) {
    Image image(2, 1);
    image.setPixel(0, 0, {200, 100, 50, 128});
    image.setPixel(1, 0, {10, 20, 30, 255});
    const Image darker = image.exposureAdjusted(-1);
    // The argument is in stops, a factor of two each: -1 turns 200 into 100, and +1 would turn it
    // into 400, which is held at 255. Alpha 128 is left alone.
    EXPECT_EQ(darker.pixel(0, 0), (RGBA{100, 50, 25, 128}));
    EXPECT_EQ(darker.pixel(1, 0), (RGBA{5, 10, 15, 255}));
    EXPECT_EQ(image.exposureAdjusted(1).pixel(0, 0), (RGBA{255, 200, 100, 128}));  // stops at full
    EXPECT_EQ(image.exposureAdjusted(0), image);
}

// Image resources of the main bundle, by name.
TEST(Image, NamedResources) {
    zktest::TestBundle bundle{base::Dictionary{}};
    const Image red = Image::filled(2, 2, ui::Color::rgb(255, 0, 0));
    ASSERT_TRUE(base::Files::writeAtomically(bundle.path() + "/icon_Home.png", *red.pngData()));
    // The inner ".jpg" is part of the name; only the last extension tells the type.
    ASSERT_TRUE(base::Files::writeAtomically(bundle.path() + "/photo.jpg.png", *red.pngData()));
    ASSERT_TRUE(base::Files::writeAtomically(bundle.path() + "/broken.png", base::Data::fromString("not a png")));
    EXPECT_EQ(Image::named("icon_Home"), red);
    EXPECT_EQ(Image::named("icon_Home.png"), red);
    EXPECT_EQ(Image::named("photo.jpg.png"), red);
    EXPECT_EQ(Image::named("missing"), std::nullopt);
    // A file that exists but does not decode looks the same to the caller as a missing one.
    EXPECT_EQ(Image::named("broken"), std::nullopt);
    // A name is not a path: with directory parts in it, nothing is found.
    EXPECT_EQ(Image::named("../resources/icon_Home"), std::nullopt);
    EXPECT_EQ(Image::named(""), std::nullopt);
}

}  // namespace
