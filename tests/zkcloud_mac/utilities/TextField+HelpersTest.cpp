#include "utilities/TextField+Helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFieldHelpersTest, TrimmedText) {
    EXPECT_EQ(stringFromTextField(*ui::TextField::make(" \t Acme Ltd\n ")), "Acme Ltd");
    EXPECT_EQ(stringFromTextField(*ui::TextField::make("")), "");
}

}  // namespace
