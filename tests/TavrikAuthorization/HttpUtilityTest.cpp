#include "HttpUtility.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpUtilityTest, EscapesEverythingButTheUnreservedCharacters) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b&c=d'e", "a%20b%26c%3Dd%27e"},
        {":/?#[]@", "%3A%2F%3F%23%5B%5D%40"},
        {"!$&'()*+,;=", "%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
        {"100%", "100%25"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"\xE2\x82\xAC", "%E2%82%AC"},
        {"line\nbreak", "line%0Abreak"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpUtility::escapeDataString(c.text), c.escaped) << c.text;
}

TEST(HttpUtilityTest, UnescapesPlusAsSpaceAndRejectsMalformedInput) {
    const struct {
        const char* text;
        std::optional<std::string> plain;
    } cases[] = {
        {"a+b", "a b"},
        {"a%20b%2Bc", "a b+c"},
        {"caf%C3%A9", "caf\xC3\xA9"},
        {"%e2%82%ac", "\xE2\x82\xAC"},
        {"plain", "plain"},
        {"%", std::nullopt},
        {"%4", std::nullopt},
        {"%zz", std::nullopt},
        {"%C3", std::nullopt},  // not UTF-8
        {"%FF", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpUtility::unescapeDataString(c.text), c.plain) << c.text;
}

TEST(HttpUtilityTest, EscapeAndUnescapeRoundTrip) {
    const std::string text = "user name+tag@example.com & co = 100% \xC3\xA9t\xC3\xA9";
    EXPECT_EQ(HttpUtility::unescapeDataString(HttpUtility::escapeDataString(text)), text);
}

TEST(HttpUtilityTest, SplitsQueryStrings) {
    const base::Dictionary parsed =
        HttpUtility::parseQueryString("code=a+b%21&flag&state=one&state=two&v=x=y&bad=%zz&%zz=skipped&=empty");
    const base::Dictionary expected{{"code", "a b!"}, {"state", "two"}, {"v", "x"}, {"", "empty"}};
    EXPECT_EQ(parsed, expected);
    EXPECT_EQ(parsed.keys(), (std::vector<std::string>{"code", "state", "v", ""}));
}

TEST(HttpUtilityTest, ValueThatDoesNotUnescapeRemovesItsName) {
    EXPECT_EQ(HttpUtility::parseQueryString("a=1&a=%zz&b=2"), (base::Dictionary{{"b", "2"}}));
    EXPECT_TRUE(HttpUtility::parseQueryString("").empty());
    EXPECT_EQ(HttpUtility::parseQueryString("&&a=&"), (base::Dictionary{{"a", ""}}));
}

}  // namespace
