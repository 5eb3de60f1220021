/*
 * Runs base::HTMLUtil over fixed inputs and compares the results with expected text. One test
 * feeds single strings to unescapeString, with a table that covers named and numeric references as
 * well as text that must come back as it was. The other passes a nested value through
 * unescapeStringValues, to show that strings are decoded inside containers while keys and numbers
 * stay as they are.
 */
#include "base/HTMLUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(HTMLUtilTest, DecodesTheNamedAndNumericReferencesOfHTMLInOnePass) {
    // Each pair is the input and its expected result. "&amp;lt;" must stop at "&lt;", since
    // decoding the output again would give "<". One name may stand for two code points, as
    // "&fjlig;" does.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a &amp; b", "a & b"},
        {"&lt;b&gt;", "<b>"},
        {"&quot;x&quot;", "\"x\""},
        {"it&#x27;s &#x2F;", "it's /"},
        {"&amp;lt;", "&lt;"},
        {"plain & simple", "plain & simple"},
        {"HM&#39;s Revenue", "HM's Revenue"},
        {"Revenu Qu&eacute;bec", "Revenu Qu\u00e9bec"},
        {"Box&nbsp;1", "Box\u00a01"},
        {"&Eacute;&AElig;&szlig;&hellip;&euro;", "\u00c9\u00c6\u00df\u2026\u20ac"},
        {"&CounterClockwiseContourIntegral;", "\u2233"},
        {"&NotNestedGreaterGreater;", "\u2aa2\u0338"},
        {"&fjlig;", "fj"},
        {"&#128512; &#x1F600; &#X1f600;", "\U0001F600 \U0001F600 \U0001F600"},
        // Numbers as HTML reads them: the windows-1252 range, and the replacement character for zero,
        // surrogates and numbers past Unicode.
        {"&#150;&#x80;", "\u2013\u20ac"},
        {"&#0;&#xD800;&#x110000;&#99999999999999999999;", "\ufffd\ufffd\ufffd\ufffd"},
        // A numeric reference needs no ";", nor does an older name when no letter, digit or "=" follows.
        {"&#39s &lt 3 &lt3 &copy 2024 &amp", "'s < 3 &lt3 \u00a9 2024 &"},
        {"Pay&notify &copy=1 &notin; &not.", "Pay&notify &copy=1 \u2209 \u00ac."},
        {"&unknown; &#; &#x; &#xZ; &; & &", "&unknown; &#; &#x; &#xZ; &; & &"},
        {"&eacute", "\u00e9"},
        {"&Eacute;X&EACUTE;", "\u00c9X&EACUTE;"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(base::HTMLUtil::unescapeString(in), out) << in;
}

TEST(HTMLUtilTest, UnescapesEveryStringInsideAValue) {
    // The key holds a reference too, so the lookup of "a&amp;" below succeeds only if keys are
    // left undecoded.
    const base::Value value(base::Dictionary{{"a&amp;", base::Value("x &lt; y")},
                                             {"list", base::Value(base::Array{base::Value("&gt;"), base::Value(3)})}});
    const base::Value unescaped = base::HTMLUtil::unescapeStringValues(value);
    const base::Dictionary& map = *unescaped.asDictionary();
    EXPECT_EQ(*map.find("a&amp;")->asString(), "x < y");
    EXPECT_EQ(*map.find("list")->asArray()->at(0).asString(), ">");
    EXPECT_EQ(map.find("list")->asArray()->at(1).integerValue(), 3);
}

}  // namespace
