/*
 * Runs tables of inputs through percent encoding and decoding, then sends one mixed string through
 * both. Encoding works byte by byte against a set of allowed characters; decoding also requires
 * the result to be valid UTF-8.
 */
#include <gtest/gtest.h>

#include "base/PercentEncoding.h"

using base::AllowedCharacters;

TEST(PercentEncodingTest, Encode) {
    // The same character fares differently by set: "/" becomes %2F as unreserved text or in a host
    // but stays in a path. "é" is two bytes in UTF-8 and gives %C3%A9. Removing "+&" from the
    // query set makes "+" become %2B.
    struct Case {
        std::string text;
        AllowedCharacters allowed;
        std::string expected;
    } cases[] = {
        {"a b&c=d/é", AllowedCharacters::unreserved(), "a%20b%26c%3Dd%2F%C3%A9"},
        {"-._~", AllowedCharacters::unreserved(), "-._~"},
        {"!';:@&=+*$,/?#[]()%", AllowedCharacters::unreserved(),
         "%21%27%3B%3A%40%26%3D%2B%2A%24%2C%2F%3F%23%5B%5D%28%29%25"},
        {"a b?c=d&e#f", AllowedCharacters::urlQuery(), "a%20b?c=d&e%23f"},
        {"100%", AllowedCharacters::urlQuery(), "100%25"},
        {"/p a/b;c?d", AllowedCharacters::urlPath(), "/p%20a/b%3Bc%3Fd"},
        {"[::1]:80/x", AllowedCharacters::urlHost(), "[::1]:80%2Fx"},
        {"us:er@x", AllowedCharacters::urlUser(), "us%3Aer%40x"},
        {"a+b c", AllowedCharacters::urlQuery().without("+&"), "a%2Bb%20c"},
        {"\x01\x7F\xFF", AllowedCharacters::unreserved(), "%01%7F%FF"},
        {"", AllowedCharacters::unreserved(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(base::percentEncode(c.text, c.allowed), c.expected) << c.text;
}

TEST(PercentEncodingTest, Decode) {
    struct Case {
        std::string text;
        // No value means the whole input is refused: "abc%" does not yield "abc". A plus sign
        // stays a plus sign and is not read as a space.
        std::optional<std::string> expected;
    } cases[] = {
        {"a%20b", "a b"},       {"%C3%A9", "é"},
        {"%e2%82%ac", "€"},     {"a+b", "a+b"},
        {"plain", "plain"},     {"", ""},
        {"%25", "%"},           {"%zz", std::nullopt},
        {"%2", std::nullopt},   {"abc%", std::nullopt},
        {"%C3", std::nullopt},                                // not valid UTF-8
        {"%FF", std::nullopt},  {"%ED%A0%80", std::nullopt},  // a surrogate
        {"\xFF", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(base::percentDecode(c.text), c.expected) << c.text;

    const std::string all = "a b&c=d/é€😀";
    // The string mixes characters of one to four UTF-8 bytes.
    EXPECT_EQ(base::percentDecode(base::percentEncode(all, AllowedCharacters())), all);
}
