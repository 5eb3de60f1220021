#include "base/HTMLUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(HTMLUtilTest, UnescapesTheSixEntitiesInOnePass) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a &amp; b", "a & b"},          {"&lt;b&gt;", "<b>"},   {"&quot;x&quot;", "\"x\""},
        {"it&#x27;s &#x2F;", "it's /"}, {"&amp;lt;", "&lt;"},      {"plain & simple", "plain & simple"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(base::HTMLUtil::unescapeString(in), out) << in;
}

TEST(HTMLUtilTest, UnescapesEveryStringInsideAValue) {
    const base::Value value(base::Dictionary{{"a&amp;", base::Value("x &lt; y")},
                                             {"list", base::Value(base::Array{base::Value("&gt;"), base::Value(3)})}});
    const base::Value unescaped = base::HTMLUtil::unescapeStringValues(value);
    const base::Dictionary& map = *unescaped.asDictionary();
    EXPECT_EQ(*map.find("a&amp;")->asString(), "x < y");
    EXPECT_EQ(*map.find("list")->asArray()->at(0).asString(), ">");
    EXPECT_EQ(map.find("list")->asArray()->at(1).integerValue(), 3);
}

}  // namespace
