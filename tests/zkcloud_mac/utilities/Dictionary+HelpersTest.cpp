#include "utilities/Dictionary+Helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(DictionaryHelpersTest, UrlStringForKey) {
    const base::Dictionary d{{"a", base::Value("https://a.test")}, {"n", base::Value()}};
    EXPECT_EQ(zkwUrlStringForKey(d, "a"), "https://a.test");
    EXPECT_EQ(zkwUrlStringForKey(d, "missing"), "");
    EXPECT_EQ(zkwUrlStringForKey(d, "n"), "");
}

TEST(DictionaryHelpersTest, DeepCopy) {
    const base::Dictionary d{{"list", base::Value(base::Array{base::Value("x"), base::Value(std::int64_t{2})})},
                             {"inner", base::Value(base::Dictionary{{"b", base::Value(true)}})}};
    auto copy = mutableCopyDeepWithError(d);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, d);

    // A null cannot be written to a property list: the writer's error comes back.
    auto failed = mutableCopyDeepWithError(base::Dictionary{{"n", base::Value()}});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().domain(), "PropertyListErrorDomain");
}

}  // namespace
