/*
 * Checks the decoding of HTML entities in plain strings and the conversion between day texts and
 * local dates.
 */
#include "zkw/services/HTMLUtil.h"

#include <gtest/gtest.h>

#include "zkw/services/VexoServiceFormatter.h"

namespace {

TEST(HTMLUtilTest, UnescapesTheSixEntitiesAmpersandFirst) {
    // The text &amp;lt; has to become &lt; and not a bare angle bracket, because what one entity
    // yields is not decoded a second time.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a &amp; b", "a & b"},          {"&lt;b&gt;", "<b>"},   {"&quot;x&quot;", "\"x\""},
        {"it&#x27;s &#x2F;", "it's /"}, {"&amp;lt;", "&lt;"},      {"plain & simple", "plain & simple"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(HTMLUtil::unescapeString(in), out) << in;
}

TEST(HTMLUtilTest, FormatterReadsAndWritesLocalDays) {
    const auto date = VexoServiceFormatter::dateFromString("2013-01-01");
    ASSERT_TRUE(date);
    EXPECT_EQ(VexoServiceFormatter::stringFromDate(*date), "2013-01-01");
    // 86399 seconds after midnight is the last second of the same day.
    EXPECT_EQ(VexoServiceFormatter::stringFromDate(date->addingTimeInterval(86399)), "2013-01-01");
    EXPECT_FALSE(VexoServiceFormatter::dateFromString("01/01/2013"));
}

}  // namespace
