#include "net/URL.h"

#include <gtest/gtest.h>

namespace net {
namespace {

TEST(URLTest, ParsesComponents) {
    auto url = URL::parse("HTTPS://us%20er:p%40ss@Example.com:8443/a/b%20c/d.json?x=1&y=2#frag");
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->hasScheme("https"));
    EXPECT_EQ(url->scheme(), "HTTPS");
    EXPECT_EQ(url->user(), "us er");
    EXPECT_EQ(url->password(), "p@ss");
    EXPECT_EQ(url->host(), "Example.com");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/a/b c/d.json");
    EXPECT_EQ(url->pathComponents(), (std::vector<std::string>{"/", "a", "b c", "d.json"}));
    EXPECT_EQ(url->lastPathComponent(), "d.json");
    EXPECT_EQ(url->pathExtension(), "json");
    EXPECT_EQ(url->query(), "x=1&y=2");
    EXPECT_EQ(url->fragment(), "frag");
    EXPECT_EQ(url->absoluteString(), "HTTPS://us%20er:p%40ss@Example.com:8443/a/b%20c/d.json?x=1&y=2#frag");
    EXPECT_EQ(url->stringWithoutFragment(), "HTTPS://us%20er:p%40ss@Example.com:8443/a/b%20c/d.json?x=1&y=2");
}

TEST(URLTest, AbsentPartsAndDefaultPorts) {
    auto url = URL::parse("http://host");
    ASSERT_TRUE(url);
    EXPECT_FALSE(url->user());
    EXPECT_FALSE(url->port());
    EXPECT_EQ(url->effectivePort(), 80);
    EXPECT_EQ(url->path(), "");
    EXPECT_TRUE(url->pathComponents().empty());
    EXPECT_FALSE(url->query());
    EXPECT_FALSE(url->fragment());
    EXPECT_EQ(URL::parse("https://[::1]:99/")->host(), "::1");
    EXPECT_EQ(URL::parse("https://h/")->effectivePort(), 443);
}

TEST(URLTest, RejectsInvalidText) {
    for (const char* text : {"http://a b/", "http://host/a b", "http://host/%zz", "http://host/%4", "1http://x",
                             "http://host:80a/", "http://host/<x>", "http://[::1/", "http://h/#a#b", "http://h/\xc3\xa9"}) {
        EXPECT_FALSE(URL::parse(text)) << text;
    }
}

// RFC 3986 section 5.4.
TEST(URLTest, ResolvesReferences) {
    auto base = *URL::parse("http://a/b/c/d;p?q");
    const std::pair<const char*, const char*> cases[] = {
        {"g:h", "g:h"},           {"g", "http://a/b/c/g"},         {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"}, {"/g", "http://a/g"},            {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"}, {"g?y", "http://a/b/c/g?y"},  {"#s", "http://a/b/c/d;p?q#s"},
        {"g#s", "http://a/b/c/g#s"}, {";x", "http://a/b/c/;x"},     {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},    {"./", "http://a/b/c/"},         {"..", "http://a/b/"},
        {"../g", "http://a/b/g"},  {"../..", "http://a/"},          {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"}, {"/./g", "http://a/g"},       {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."}, {"..g", "http://a/b/c/..g"},     {"./../g", "http://a/b/g"},
        {"g/./h", "http://a/b/c/g/h"}, {"g/../h", "http://a/b/c/h"}, {"g;x=1/../y", "http://a/b/c/y"},
        {"../../../../g", "http://a/g"}, {".g", "http://a/b/c/.g"}, {"g..", "http://a/b/c/g.."},
        {"./g/.", "http://a/b/c/g/"}, {"g;x=1/./y", "http://a/b/c/g;x=1/y"}, {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"}, {"g#s/./x", "http://a/b/c/g#s/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"}, {"http:g", "http:g"},
    };
    for (const auto& [ref, expected] : cases) {
        auto resolved = URL::parse(ref, base);
        ASSERT_TRUE(resolved) << ref;
        EXPECT_EQ(resolved->absoluteString(), expected) << ref;
    }
    EXPECT_EQ(URL::parse("x", *URL::parse("https://h"))->absoluteString(), "https://h/x");
    EXPECT_FALSE(URL::parse("a b", base));
}

TEST(URLTest, AResolvedPathThatStartsWithTwoSlashesDoesNotBecomeAnAuthority) {
    auto base = *URL::parse("http://a/b/c/d;p?q");
    for (const char* ref : {"http:/..//a:b", "http:/.//evil.example/x", "/..//evil.example/x"}) {
        auto resolved = URL::parse(ref, base);
        ASSERT_TRUE(resolved) << ref;
        auto reread = URL::parse(resolved->absoluteString());
        ASSERT_TRUE(reread) << resolved->absoluteString();
        EXPECT_EQ(reread->host(), resolved->host()) << ref;
        EXPECT_EQ(reread->path(), resolved->path()) << ref;
    }
    auto resolved = *URL::parse("http:/..//a:b", base);
    EXPECT_FALSE(resolved.host());
    EXPECT_EQ(resolved.absoluteString(), "http:/.//a:b");
    EXPECT_EQ(URL::parse("/..//evil.example/x", base)->host(), "a");
}

TEST(URLTest, AppendsPathComponentsWithoutCollapsingTheScheme) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"https://host", "v3", "https://host/v3"},
        {"https://host/", "v3", "https://host/v3"},
        {"https://host/api", "company", "https://host/api/company"},
        {"https://host/api/", "/company", "https://host/api/company"},
        {"https://host/api?q=1", "a b", "https://host/api/a%20b?q=1"},
    };
    for (const auto& [base, component, expected] : cases)
        EXPECT_EQ(URL::parse(base)->appendingPathComponent(component).absoluteString(), expected) << base;
}

TEST(URLTest, FileURLsAndEscapes) {
    auto url = URL::fileURL("/tmp/a b/c.pdf");
    EXPECT_EQ(url.absoluteString(), "file:///tmp/a%20b/c.pdf");
    EXPECT_TRUE(url.isFileURL());
    EXPECT_EQ(url.path(), "/tmp/a b/c.pdf");
    EXPECT_EQ(URL::percentEncode("a b&c/d", "/"), "a%20b%26c/d");
    EXPECT_EQ(URL::percentDecode("a%20b%2"), "a b%2");
}

TEST(URLTest, RedactedTextMasksSecretParametersAndUserInfo) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://a.example/cb?access_token=abc&state=x", "https://a.example/cb?access_token=***&state=x"},
        {"https://a.example/cb?Code=1&REFRESH_TOKEN=2&id_token=3", "https://a.example/cb?Code=***&REFRESH_TOKEN=***&id_token=***"},
        {"https://ann:pw@a.example/x?password=p&q=1#ticket=t&x=2", "https://a.example/x?password=***&q=1#ticket=***&x=2"},
        {"https://a.example/x?client_secret=s&client_id=c&access%5Ftoken=t", "https://a.example/x?client_secret=***&client_id=c&access%5Ftoken=***"},
        {"https://a.example/x?code=&code", "https://a.example/x?code=&code"},
        {"https://a.example/x?q=code%3D1", "https://a.example/x?q=code%3D1"},
        {"https://a.example/plain", "https://a.example/plain"},
        // Text that holds a URL, or is no URL at all.
        {"Error getting https://a.example/x?ticket=t1 now, HTTP status code 0",
         "Error getting https://a.example/x?ticket=*** now, HTTP status code 0"},
        {"bad url ?access_token=a b&code=c", "bad url ?access_token=*** b&code=c"},
        {"Why? Because.", "Why? Because."},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(URL::redacted(text), expected) << text;
    EXPECT_EQ(URL::parse("https://u:p@a.example/x?token=1")->redactedString(), "https://a.example/x?token=***");
}

}  // namespace
}  // namespace net
