/*
 * Compares a rectangle of an image with one colour, row by row, and reports the coordinates of the
 * first pixel that differs.
 */
#pragma once

#include <gtest/gtest.h>

#include "ui/graphics/Image.h"

namespace zktest {

inline constexpr ui::RGBA kRed{255, 0, 0, 255};
inline constexpr ui::RGBA kGreen{0, 255, 0, 255};
inline constexpr ui::RGBA kBlue{0, 0, 255, 255};
inline constexpr ui::RGBA kClear{0, 0, 0, 0};

// Every pixel of the rows [top, bottom) and columns [left, right) equals `expected`.
inline ::testing::AssertionResult regionIs(const ui::Image& image, int left, int top, int right, int bottom,
                                           ui::RGBA expected) {
    // Right and bottom are exclusive: 0, 0, 2, 2 reads four pixels. An empty range reads none and
    // succeeds.
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column)
            if (image.pixel(column, row) != expected)
                return ::testing::AssertionFailure() << "pixel (" << column << ", " << row << ") differs";
    return ::testing::AssertionSuccess();
}

}  // namespace zktest
