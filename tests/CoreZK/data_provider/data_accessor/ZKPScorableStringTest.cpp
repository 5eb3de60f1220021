/*
 * Checks that a ZKPScorableString can be created through its registered class name, starts without
 * text, and exposes that text both by key and through its getter.
 */
#include "data_provider/data_accessor/ZKPScorableString.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/Class.h"

TEST(ZKPScorableStringTest, IsMadeByNameAndTakesItsTextByName) {
    const base::Class* cls = base::Class::named("ZKPScorableString");
    ASSERT_NE(cls, nullptr);
    auto made = std::dynamic_pointer_cast<ZKPScorableString>(cls->makeInstance());
    ASSERT_TRUE(made);
    // Unset text is absent, not an empty string.
    EXPECT_FALSE(made->scorableString());
    EXPECT_TRUE(made->setValueForKey(base::Value(std::string("Acme")), "scorableString"));
    EXPECT_EQ(made->scorableString(), "Acme");
    EXPECT_EQ(made->valueForKey("scorableString"), base::Value(std::string("Acme")));
}
