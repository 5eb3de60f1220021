#include "utilities/UrlUtils.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::pair<std::string, std::string>> pairs(const base::Dictionary& d) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, value] : d) out.emplace_back(key, value.stringValue());
    return out;
}

TEST(UrlUtils, ParsesQueryParts) {
    using P = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* query;
        P expected;
    } const cases[] = {
        {"", {}},
        {"&&", {}},
        {"cmd=status&v=3&data", {{"cmd", "status"}, {"v", "3"}, {"data", ""}}},
        {"key=", {{"key", ""}}},
        {"=value&a=1", {{"a", "1"}}},
        {"a=b=c&d=1", {{"d", "1"}}},
        {"a=1&a=2", {{"a", "2"}}},
        {"n%C3%A4me=J%C3%BCrgen%20M", {{"n\u00e4me", "J\u00fcrgen M"}}},
        {"sum=1+2", {{"sum", "1+2"}}},
        {"bad=%zz&bytes=%FF&ok=1", {{"ok", "1"}}},
        {"Cmd=x", {{"Cmd", "x"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(pairs(UrlUtils::parseUrlQueryParameters(c.query)), c.expected) << c.query;
}

TEST(UrlUtils, LowercasesKeysOnRequest) {
    EXPECT_EQ(pairs(UrlUtils::parseUrlQueryParameters("CMD=Status&Mixed=V", true)),
              (std::vector<std::pair<std::string, std::string>>{{"cmd", "Status"}, {"mixed", "V"}}));
}

TEST(UrlUtils, DecodesUtf8Escapes) {
    EXPECT_EQ(UrlUtils::urlDecode("a%2Bb+c%E2%82%AC"), "a+b+c\u20ac");
    EXPECT_EQ(UrlUtils::urlDecode("%E2%82"), std::nullopt);
    EXPECT_EQ(UrlUtils::urlDecode("50%"), std::nullopt);
}

}  // namespace
