/*
 * Checks matching and replacement under the different options, the error for an invalid pattern,
 * and the time limit that stops runaway backtracking. A table drives the option cases, each
 * compiled once and then used for both matching and replacing.
 */
#include <gtest/gtest.h>

#include "base/RegularExpression.h"

#include <chrono>
#include <string>

#include "support/Deadline.h"

using base::RegularExpression;

TEST(RegularExpressionTest, MatchesAndReplaces) {
    struct Case {
        const char* pattern;
        RegularExpression::Options options;
        const char* text;
        bool matches;
        const char* replaced;  // every match replaced by "_"
    };
    // Classes follow Unicode: \s matches the no-break space, and the accented letter counts as
    // \p{L}, so in the third case just the space and the # turn into underscores. With
    // ignoreMetacharacters the dot is literal, which leaves "abc" alone and replaces "a.c".
    const Case cases[] = {
        {"\\s", {}, "a b\tc\nd\u00a0e", true, "a_b_c_d_e"},
        {" +", {}, "a   b c", true, "a_b_c"},
        {"[^\\p{L}\\p{Nd}]", {}, "Caf\u00e9 #1", true, "Caf\u00e9__1"},
        {"abc", {.caseInsensitive = true}, "xABCx", true, "x_x"},
        {"abc", {}, "xABCx", false, "xABCx"},
        {"a.c", {.ignoreMetacharacters = true}, "abc a.c", true, "abc _"},
        {"a.b", {}, "a\nb", false, "a\nb"},
        {"a.b", {.dotMatchesLineSeparators = true}, "a\nb", true, "_"},
        {"^b", {.anchorsMatchLines = true}, "a\nb", true, "a\n_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const auto regex = RegularExpression::make(c.pattern, c.options);
        ASSERT_TRUE(regex.has_value());
        EXPECT_EQ(regex->matches(c.text), c.matches);
        EXPECT_EQ(regex->stringByReplacingMatches(c.text, "_"), c.replaced);
    }
    EXPECT_EQ(RegularExpression::make("(\\d+)-(\\d+)")->stringByReplacingMatches("10-20", "$2:$1"), "20:10");
}

TEST(RegularExpressionTest, InvalidPatternIsAnError) {
    const auto regex = RegularExpression::make("([unclosed");
    ASSERT_FALSE(regex.has_value());
    EXPECT_EQ(regex.error().domain(), RegularExpression::kErrorDomain);
    EXPECT_EQ(regex.error().code(), RegularExpression::kInvalidPatternError);
}

// A nested quantifier backtracks exponentially on text that almost matches: with a time limit the match
// gives up at once instead of running for minutes.
TEST(RegularExpressionTest, MatchGivesUpAtTheTimeLimit) {
    // A run of 40 letters can be divided among the repeated group in 2^39 ways, and the missing
    // ".example/" makes each of them fail.
    const std::string almost = "https://" + std::string(40, 'a');
    const auto runaway = RegularExpression::make("^https://([a-z0-9]+)*\\.example/", {.timeLimit = 10});
    ASSERT_TRUE(runaway.has_value());
    zktest::finishesWithin(std::chrono::seconds(10), [&] {
        const auto found = runaway->search(almost);
        ASSERT_FALSE(found.has_value());
        EXPECT_EQ(found.error().domain(), RegularExpression::kErrorDomain);
        EXPECT_EQ(found.error().code(), RegularExpression::kTimeLimitExceededError);
        // Neither call can report an error: at the limit matches() answers false and the
        // replacement returns the text unchanged. search() is the one that tells a timeout from a
        // plain mismatch.
        EXPECT_FALSE(runaway->matches(almost));
        EXPECT_EQ(runaway->stringByReplacingMatches(almost, "_"), almost);
    });
    // The limit leaves ordinary matches alone.
    EXPECT_EQ(runaway->search("https://app.example/"), true);
    // Without the final slash there is no match, which is the value false and not an error.
    EXPECT_EQ(runaway->search("https://app.example"), false);
    EXPECT_EQ(runaway->stringByReplacingMatches("https://app.example/x", "_"), "_x");
}
