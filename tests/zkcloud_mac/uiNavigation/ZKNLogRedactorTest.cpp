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

}  // namespace
