#include "utilities/ZKNGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A size that fits is centred (offsets rounded down); one that does not is scaled by the larger ratio,
// so that it covers the rectangle, and keeps the rectangle's origin on the axis that overflows.
TEST(ZKNGeometryTest, RectByCenteringSizeInRect) {
    struct Case {
        const char* name;
        ui::Size size;
        ui::Rect rect;
        ui::Rect expected;
    };
    const std::vector<Case> cases = {
        {"fits", {20, 10}, {0, 0, 100, 50}, {40, 20, 20, 10}},
        {"odd difference rounds down", {21, 11}, {0, 0, 100, 50}, {39, 19, 21, 11}},
        {"keeps the rectangle's origin", {20, 10}, {10, 5, 100, 50}, {50, 25, 20, 10}},
        {"same size", {100, 50}, {3, 4, 100, 50}, {3, 4, 100, 50}},
        {"too wide: scaled to the height", {200, 50}, {0, 0, 100, 100}, {0, 0, 400, 100}},
        {"too tall: scaled to the width", {50, 200}, {0, 0, 100, 100}, {0, 0, 100, 400}},
        {"too large both ways: shrunk", {400, 200}, {10, 10, 100, 100}, {10, 10, 200, 100}},
        {"scaled sides round down", {30, 8}, {0, 0, 20, 20}, {0, 0, 75, 20}},
        {"zero width is never scaled", {0, 10}, {0, 0, 100, 50}, {50, 20, 0, 10}},
        {"zero height too tall is kept", {0, 80}, {0, 0, 100, 50}, {50, 0, 0, 80}},
    };
    for (const auto& c : cases) {
        const auto r = RectByCenteringSizeInRect(c.size, c.rect);
        EXPECT_EQ(r, c.expected) << c.name << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
}

TEST(ZKNGeometryTest, ValueOrEmptyString) {
    EXPECT_EQ(ZKNValueOrEmptyString(std::nullopt), "");
    EXPECT_EQ(ZKNValueOrEmptyString(std::string("x")), "x");
}

}  // namespace
