/*
 * Parses Set-Cookie text against a URL and a fixed time, then checks the fields of the cookie or
 * that none came out. The URL supplies the domain and path the text leaves out, and the time is
 * the base for Max-Age, so results do not hang on the real clock. Parsed cookies are then matched
 * against other URLs and joined into a request header.
 */
#include "net/HTTPCookie.h"

#include <gtest/gtest.h>

namespace net {
namespace {

// Given to parse as the current time, so expiry can be compared exactly: Max-Age=60 must give kNow
// plus 60 seconds.
const base::Date kNow(1700000000.0);

TEST(HTTPCookieTest, ParsesAttributes) {
    auto url = *URL::parse("https://app.example.com/a/b/page");
    // Spaces around name and value are dropped, and only the first = splits them, so the value is
    // x=1. The domain loses its leading dot and its capitals.
    auto c = HTTPCookie::parse(" sid = x=1 ; Domain=.Example.com; Path=/a; Secure; HttpOnly; SameSite=Lax; Max-Age=60", url, kNow);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "sid");
    EXPECT_EQ(c->value(), "x=1");
    EXPECT_EQ(c->domain(), "example.com");
    EXPECT_FALSE(c->isHostOnly());
    EXPECT_EQ(c->path(), "/a");
    EXPECT_TRUE(c->isSecure());
    EXPECT_TRUE(c->isHTTPOnly());
    EXPECT_EQ(c->sameSitePolicy(), "Lax");
    EXPECT_EQ(c->expiresDate(), kNow.addingTimeInterval(60));

    // With no attributes the cookie belongs to the exact host, lasts for the session, and takes
    // the URL's path up to the last slash: /a/b/page gives /a/b.
    auto plain = HTTPCookie::parse("a=1", url, kNow);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->isHostOnly());
    EXPECT_EQ(plain->domain(), "app.example.com");
    EXPECT_EQ(plain->path(), "/a/b");
    EXPECT_TRUE(plain->isSessionOnly());
}

TEST(HTTPCookieTest, IgnoresWhatMustBeIgnored) {
    auto url = *URL::parse("https://app.example.com/");
    // No =, an empty name, a foreign domain, and a domain that is a plain text ending of the host:
    // app.example.com ends in pp.example.com, but not at a dot.
    for (const char* text : {"novalue", "=x", "a=1; Domain=other.com", "a=1; Domain=pp.example.com"})
        EXPECT_FALSE(HTTPCookie::parse(text, url, kNow)) << text;
}

TEST(HTTPCookieTest, CookiesForAPublicSuffixAreRefusedUnlessTheHostIsIt) {
    struct Case {
        const char* host;
        const char* setCookie;
        std::optional<std::string> domain;  // absent: refused
        bool hostOnly;
    };
    const Case cases[] = {
        {"books.example.org", "a=1; Domain=.org", std::nullopt, false},
        {"books.example.org", "a=1; Domain=org", std::nullopt, false},
        {"www.example.co.uk", "a=1; Domain=co.uk", std::nullopt, false},
        {"books.example.org", "a=1; Domain=example.org", "example.org", false},
        {"www.example.co.uk", "a=1; Domain=example.co.uk", "example.co.uk", false},
        // The suffix's own host keeps the cookie to itself.
        {"co.uk", "a=1; Domain=co.uk", "co.uk", true},
    };
    for (const auto& c : cases) {
        auto url = *URL::parse(std::string("https://") + c.host + "/");
        auto cookie = HTTPCookie::parse(c.setCookie, url, kNow);
        // Stops on a mismatch, so past the next line both the cookie and c.domain hold a value.
        // For refused rows hostOnly is never read.
        ASSERT_EQ(cookie.has_value(), c.domain.has_value()) << c.host << " " << c.setCookie;
        if (!cookie) continue;
        EXPECT_EQ(cookie->domain(), *c.domain) << c.setCookie;
        EXPECT_EQ(cookie->isHostOnly(), c.hostOnly) << c.setCookie;
    }
    // Being host-only is what keeps this cookie from every site below co.uk.
    auto suffixOnly = *HTTPCookie::parse("a=1; Domain=co.uk", *URL::parse("https://co.uk/"), kNow);
    EXPECT_FALSE(suffixOnly.matches(*URL::parse("https://example.co.uk/")));
}

TEST(HTTPCookieTest, MaxAgeWinsOverExpiresAndZeroExpires) {
    auto url = *URL::parse("http://h/");
    // Expires stands last here, so the order of attributes does not decide which one wins.
    auto both = HTTPCookie::parse("a=1; Max-Age=10; Expires=Wed, 09 Jun 2021 10:18:14 GMT", url, kNow);
    EXPECT_EQ(both->expiresDate(), kNow.addingTimeInterval(10));
    // Parsing still yields a cookie, one that has already expired, which is how a server asks for
    // a stored cookie to be deleted.
    auto gone = HTTPCookie::parse("a=1; Max-Age=0", url, kNow);
    EXPECT_TRUE(gone->isExpired(kNow));
}

TEST(HTTPCookieTest, ParsesTheCookieDateForms) {
    // The first three rows write one instant in three layouts, with the two-digit year 21 read as
    // 2021. The last has neither weekday nor zone and is taken as UTC.
    const std::pair<const char*, double> cases[] = {
        {"Wed, 09 Jun 2021 10:18:14 GMT", 1623233894},
        {"Wednesday, 09-Jun-21 10:18:14 GMT", 1623233894},
        {"Wed Jun  9 10:18:14 2021", 1623233894},
        {"09 Jun 1999 00:00:00", 928886400},
    };
    for (const auto& [text, seconds] : cases) {
        auto d = HTTPCookie::parseDate(text);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(d->timeIntervalSince1970(), seconds) << text;
    }
    // Text without a date and a day out of range give no value; 32 June is not carried over into
    // July.
    EXPECT_FALSE(HTTPCookie::parseDate("yesterday"));
    EXPECT_FALSE(HTTPCookie::parseDate("Wed, 32 Jun 2021 10:18:14 GMT"));
}

TEST(HTTPCookieTest, MatchesDomainPathAndScheme) {
    // Path=/api covers /api itself and what follows a slash, so /api/v3 matches and /apis does
    // not. Domains work alike at the dot, which rules out badexample.com.
    auto domainCookie = *HTTPCookie::parse("a=1; Domain=example.com; Path=/api", *URL::parse("https://example.com/"), kNow);
    // Without Domain it is host-only, so the last two rows fail for different reasons: one for its
    // scheme, the other for its subdomain.
    auto secure = *HTTPCookie::parse("s=1; Secure", *URL::parse("https://example.com/"), kNow);
    const std::tuple<const HTTPCookie*, const char*, bool> cases[] = {
        {&domainCookie, "https://example.com/api", true},
        {&domainCookie, "https://www.example.com/api/v3", true},
        {&domainCookie, "https://example.com/apis", false},
        {&domainCookie, "https://badexample.com/api", false},
        {&domainCookie, "https://example.com/", false},
        {&secure, "https://example.com/x", true},
        {&secure, "http://example.com/x", false},
        {&secure, "https://sub.example.com/x", false},
    };
    for (const auto& [cookie, url, expected] : cases) EXPECT_EQ(cookie->matches(*URL::parse(url)), expected) << url;
}

TEST(HTTPCookieTest, RequestHeader) {
    auto url = *URL::parse("http://h/");
    std::vector<HTTPCookie> cookies{*HTTPCookie::parse("a=1", url, kNow), *HTTPCookie::parse("b=2", url, kNow)};
    EXPECT_EQ(HTTPCookie::requestHeaderFields(cookies).value("Cookie"), "a=1; b=2");
    // No cookies means no Cookie field at all, not one with an empty value.
    EXPECT_TRUE(HTTPCookie::requestHeaderFields({}).empty());
}

}  // namespace
}  // namespace net
