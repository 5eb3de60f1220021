#include "net/WQQueryString.h"

#include <gtest/gtest.h>

TEST(WQQueryString, EscapesValuesSoTheyCannotOpenParameters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"x y", "x%20y"},
        {"a&b=c", "a%26b%3Dc"},
        {"x%20y", "x%20y"},  // already escaped: not escaped twice
        {"100%", "100%25"},  // a stray "%" that does not decode is kept and escaped
        {"~/?#[]@!$'()*+,;:\"`<>{}\\|^", "%7E%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2B%2C%3B%3A%22%60%3C%3E%7B%7D%5C%7C%5E"},
        {"\xC3\xA9", "%C3%A9"},
        {"A-z.0_9", "A-z.0_9"},
    };
    for (const auto& c : cases) EXPECT_EQ(WQURLEncodedStringFromStringWithEncoding(c.in), c.out) << c.in;
}

TEST(WQQueryString, NestedParametersBecomeBracketedPairsInOrder) {
    base::Dictionary inner{{"b", 1}};
    base::Dictionary parameters{{"a", base::Value(inner)}, {"c", base::Value(base::Array{1, 2})}, {"d", "x y"}};
    EXPECT_EQ(WQQueryStringFromParametersWithEncoding(parameters), "a[b]=1&c[]=1&c[]=2&d=x%20y");
    EXPECT_EQ(WQQueryStringFromParametersWithEncoding({}), "");
}
