/*
 * Checks that a level indicator keeps its value within its range and describes the levels set on
 * it.
 */
#include "ui/LevelIndicator.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelIndicatorTest, ValueStaysInRangeAndTheLevelsShow) {
    auto level = ui::LevelIndicator::make({0, 0, 80, 16}, 0, 4);
    EXPECT_EQ(level->describe(), "Level 0/4");
    // The range is 0 to 4, so 7 becomes 4.
    level->setDoubleValue(7);
    EXPECT_EQ(level->doubleValue(), 4);
    level->setDoubleValue(-1);
    EXPECT_EQ(level->doubleValue(), 0);
    level->setDoubleValue(3);
    level->setWarningValue(3);
    level->setCriticalValue(4);
    EXPECT_EQ(level->describe(), "Level 3/4 warning 3 critical 4");
}

}  // namespace
