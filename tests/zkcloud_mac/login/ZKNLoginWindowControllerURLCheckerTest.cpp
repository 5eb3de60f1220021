/*
 * Checks that a login URL is sorted into the sign-up, sign-in, client access and external kinds by
 * patterns read from the configuration. A test first writes its patterns to the shared
 * configuration manager through `configure`, then passes parsed URLs to a default-built checker
 * and compares the answers. The patterns live in the shared manager and not in the checker, so the
 * same checker gives new answers after another `configure`.
 */
#include "login/ZKNLoginWindowControllerURLChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../zkw/zkwTestSupport.h"

namespace {

using Checker = ZKNLoginWindowControllerURLChecker;

class URLCheckerTest : public zkwtest::WebHelpersTest {
protected:
    // The manager takes a dictionary of named sections. Patterns passed as `section` go under the
    // checker's own section name and those passed as `defaults` go under "default", so a test can
    // place a key in either one.
    static void configure(base::Dictionary section, base::Dictionary defaults = {}) {
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(
            base::Dictionary{{"default", base::Value(std::move(defaults))},
                             {std::string(Checker::kSection), base::Value(std::move(section))}});
    }
    // The parse result is dereferenced without a check, so the text must be a valid URL.
    static net::URL url(std::string_view text) { return *net::URL::parse(text); }
    Checker checker;
};

TEST_F(URLCheckerTest, EachTestLowerCasesTheURLButNotThePattern) {
    configure({{"ZKW_LOGIN_SIGNUP_URL_PATTERN", base::Value("/signup")},
               {"ZKW_SIGNUP_SIGNIN_URL_PATTERN", base::Value("/SignIn")},
               {"ZKW_SIGNUP_CLIENT_ACCESS_URL_PATTERN", base::Value("clientaccess")},
               {"ZKW_LOGIN_LAUNCH_EXTERNAL_URL", base::Value("https://app.example/external")},
               {"ZK_SIGNUP_URL_PATTERNS", base::Value(base::Array{base::Value("/create"), base::Value("/trial")})},
               {"ZKW_LOGIN_LAUNCH_EXTERNAL_PATTERNS",
                base::Value(base::Dictionary{{"help", base::Value("/help/")}, {"terms", base::Value("/terms")}})}});
    struct Case {
        const char* url;
        std::function<bool(const Checker&, const net::URL&)> test;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"https://app.example/SignUp/Start", &Checker::isSignupPageURL, true},
        {"https://app.example/login", &Checker::isSignupPageURL, false},
        {"https://app.example/signin", &Checker::isSignInURL, false},  // the pattern holds capitals
        {"https://app.example/SIGNIN", &Checker::isSignInURL, false},
        {"https://app.example/ClientAccess?x=1", &Checker::isClientAccessURL, true},
        {"https://APP.example/External?url=x", &Checker::isLaunchExternalURL, true},
        {"https://other.example/?next=https://app.example/external", &Checker::isLaunchExternalURL, false},  // begins with
        {"https://app.example/Trial/start", &Checker::isSignupURL, true},
        {"https://app.example/buy", &Checker::isSignupURL, false},
        {"https://app.example/Terms", &Checker::matchesLaunchExternalPatterns, true},
        {"https://app.example/HELP/topic", &Checker::matchesLaunchExternalPatterns, true},
        {"https://app.example/home", &Checker::matchesLaunchExternalPatterns, false},
    };
    // For example, "/SignUp/Start" becomes "/signup/start" and contains the pattern "/signup",
    // while "/SIGNIN" becomes "/signin", which can't contain "/SignIn".
    for (const auto& c : cases) EXPECT_EQ(c.test(checker, url(c.url)), c.expected) << c.url;
}

TEST_F(URLCheckerTest, AMissingSectionOrKeyOrAPlainStringListMatchesNothing) {
    // The path holds "signup", "external" and "help", so a false answer comes from the
    // configuration and not from an unrelated URL.
    const auto signup = url("https://app.example/signup/external/help");
    auto none = [&] {
        return !checker.isSignupPageURL(signup) && !checker.isSignInURL(signup) && !checker.isClientAccessURL(signup) &&
               !checker.isLaunchExternalURL(signup) && !checker.isSignupURL(signup) &&
               !checker.matchesLaunchExternalPatterns(signup);
    };
    EXPECT_TRUE(none());  // no document at all
    configure({});
    EXPECT_TRUE(none());
    // Both list keys get a plain string here, where the first test gives a dictionary and an
    // array. The strings do occur in the URL, so a checker that took them as single patterns would
    // fail.
    configure({{"ZKW_LOGIN_LAUNCH_EXTERNAL_PATTERNS", base::Value("/help")}, {"ZK_SIGNUP_URL_PATTERNS", base::Value("/signup")},
               {"ZKW_LOGIN_SIGNUP_URL_PATTERN", base::Value("")}});
    EXPECT_TRUE(none());
}

TEST_F(URLCheckerTest, TheDefaultSectionIsMergedIn) {
    // The checker's own section exists but is empty, so the pattern can come from "default" alone.
    configure({}, {{"ZKW_LOGIN_SIGNUP_URL_PATTERN", base::Value("/signup")}});
    EXPECT_TRUE(checker.isSignupPageURL(url("https://app.example/signup")));
}

}  // namespace
