/*
 * Checks the text form of a rectangle both ways: a missing height reads as 0, and text that is no
 * rectangle gives a default one.
 */
#include "ui/RectString.h"

#include <gtest/gtest.h>

namespace {

TEST(RectStringTest, WritesAndReadsFrames) {
    EXPECT_EQ(ui::stringFromRect({1.5, -2, 800, 600}), "{{1.5, -2}, {800, 600}}");
    struct Case {
        const char* text;
        ui::Rect rect;
    } cases[] = {
        {"{{1.5, -2}, {800, 600}}", {1.5, -2, 800, 600}},
        {"{{10, 20}, {30}}", {10, 20, 30, 0}},
        {"garbage", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::rectFromString(c.text), c.rect) << c.text;
}

}  // namespace
