/*
 * Feeds log text through ZKNLogRedactor::redact and compares the whole result, so a row fails both
 * when a secret stays and when harmless text around it is lost. The first table settles which
 * labels and token shapes count as credentials, the second where a masked value ends.
 */
#include "uiNavigation/ZKNLogRedactor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ZKNLogRedactorTest, MasksCredentialsAndKeepsTheRest) {
    struct Case {
        std::string in;
        std::string out;
    };
    // How far a mask reaches depends on the label. The Authorization and Set-Cookie rows lose the
    // rest of their line, so "; Path=/" goes too, while a query value stops at the ampersand. A
    // bare bearer or eyJ token is masked without any key name, and a mail address stays readable.
    const std::vector<Case> cases = {
        {"plain line, nothing to hide", "plain line, nothing to hide"},
        {"Authorization: Bearer abcdefgh12345678\nnext", "Authorization: <redacted>\nnext"},
        {"sent bearer abcdefgh12345678 to host", "sent bearer <redacted> to host"},
        {"token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln end", "token <redacted> end"},
        {"?access_token=at1&realm=9", "?access_token=<redacted>&realm=9"},
        {R"({"refresh_token":"rt-1","expires":3600})", R"({"refresh_token":"<redacted>","expires":3600})"},
        {"oauth_token_secret=ts1 password: hunter2", "oauth_token_secret=<redacted> password: <redacted>"},
        {"Set-Cookie: zkw_session=s3cr3t; Path=/", "Set-Cookie: <redacted>"},
        {"callback?code=AB12&state=x", "callback?code=<redacted>&state=x"},
        {"user owner@example.com", "user owner@example.com"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZKNLogRedactor::redact(c.in), c.out) << c.in;
}

TEST(ZKNLogRedactorTest, MasksTheWholeValue) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A quoted value runs to its matching unescaped quote, so spaces, commas and ampersands inside
    // it are masked too. A backslash pair is one escaped backslash, so the quote after it does
    // close the value. Without a closing quote the mask stops at the line break, and an unquoted
    // value ends at a space, comma, semicolon or ampersand.
    const std::vector<Case> cases = {
        {R"({"password":"correct horse battery staple"})", R"({"password":"<redacted>"})"},
        {R"({"refresh_token":"rt&more"})", R"({"refresh_token":"<redacted>"})"},
        {R"({"client_secret":"a, b;c","id":1})", R"({"client_secret":"<redacted>","id":1})"},
        {R"({"password":"say \"hi\" now","id":1})", R"({"password":"<redacted>","id":1})"},
        {R"({"password":"ends in \\","user":"u"})", R"({"password":"<redacted>","user":"u"})"},
        {R"({"password" : "a b"})", R"({"password" : "<redacted>"})"},
        {"\"password\":\"cut off here\nnext line", "\"password\":\"<redacted>\nnext line"},
        {R"(password="two words" next)", R"(password="<redacted>" next)"},
        {R"(password='two words' next)", R"(password='<redacted>' next)"},
        {R"(body={\"password\":\"p \\\"w\\\" x\",\"id\":1})", R"(body={\"password\":\"<redacted>\",\"id\":1})"},
        {"api_key=k1;rest and token=t-2,next", "api_key=<redacted>;rest and token=<redacted>,next"},
        {"?client_secret=s1&state=x", "?client_secret=<redacted>&state=x"},
        {"password: hunter2 then more", "password: <redacted> then more"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZKNLogRedactor::redact(c.in), c.out) << c.in;
}

}  // namespace
