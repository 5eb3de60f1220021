#include "utilities/URL+Helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestBundle.h"

namespace {

net::URL url(std::string_view text) { return *net::URL::parse(text); }

TEST(URLHelpersTest, IsFromWebsite) {
    struct Case {
        const char* url;
        const char* domain;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"https://app.example.com/x", "example.com", true},
        {"https://example.com/", "example.com", true},
        {"https://APP.Example.COM/", "example.com", true},
        {"https://a.b.example.com/", "example.com", true},
        {"https://badexample.com/", "example.com", false},  // the label only ends with it
        {"https://example.com.evil.test/", "example.com", false},
        {"https://com/", "example.com", false},              // fewer labels than the domain
        {"mailto:someone", "example.com", false},           // no host
    };
    for (const auto& c : cases) EXPECT_EQ(isFromWebsite(url(c.url), c.domain), c.expected) << c.url;
    EXPECT_TRUE(isFromTavrik(url("https://help.zelkara-online.example/a")));
    EXPECT_FALSE(isFromTavrik(url("https://zelkara-online.example.test/")));
}

TEST(URLHelpersTest, HostParts) {
    EXPECT_EQ(secondLevelDomain(url("https://app.example.com/")), "example");
    EXPECT_EQ(secondLevelDomain(url("https://localhost/")), std::nullopt);
    EXPECT_EQ(secondLevelDomain(url("mailto:x")), std::nullopt);

    EXPECT_EQ(hostAndPathComponents(url("https://h.test/a/b")), (std::vector<std::string>{"h.test", "/", "a", "b"}));
    EXPECT_EQ(hostAndPathComponents(url("https://h.test")), std::nullopt);  // no path
    EXPECT_EQ(hostAndPathComponents(url("file:///a/b")), std::nullopt);    // no host

    EXPECT_TRUE(hasPatternInHost(url("https://App.Example.com/"), std::string("EXAMPLE")));
    EXPECT_FALSE(hasPatternInHost(url("https://app.test/example"), std::string("example")));
    EXPECT_FALSE(hasPatternInHost(url("https://app.test/"), std::nullopt));
}

// The maker's domains come from the bundle: every listed domain counts, none without the setting.
TEST(URLHelpersTest, TavrikDomainsAreABundleSetting) {
    {
        zktest::TestBundle bundle({{std::string(kTavrikDomainsKey),
                                    base::Value(base::Array{base::Value("maker.test"), base::Value("maker-cdn.test")})}});
        EXPECT_EQ(tavrikDomains(), (std::vector<std::string>{"maker.test", "maker-cdn.test"}));
        EXPECT_TRUE(isFromTavrik(url("https://www.maker.test/")));
        EXPECT_TRUE(isFromTavrik(url("https://img.maker-cdn.test/")));
        EXPECT_FALSE(isFromTavrik(url("https://help.zelkara-online.example/")));
    }
    zktest::TestBundle none({}, false);
    EXPECT_TRUE(tavrikDomains().empty());
    EXPECT_FALSE(isFromTavrik(url("https://help.zelkara-online.example/")));
}

}  // namespace
