/*
 * Checks that a day survives the way from text to date and back, up to its last second, and that
 * slashes are refused.
 */
#include "zkw/services/VexoServiceFormatter.h"

#include <gtest/gtest.h>

namespace {

TEST(VexoServiceFormatterTest, ReadsAndWritesLocalDays) {
    const auto date = VexoServiceFormatter::dateFromString("2013-01-01");
    ASSERT_TRUE(date);
    EXPECT_EQ(VexoServiceFormatter::stringFromDate(*date), "2013-01-01");
    EXPECT_EQ(VexoServiceFormatter::stringFromDate(date->addingTimeInterval(86399)), "2013-01-01");
    EXPECT_FALSE(VexoServiceFormatter::dateFromString("01/01/2013"));
}

}  // namespace
