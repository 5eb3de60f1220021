/*
 * Sends Set-Cookie headers with a URL into a cookie store and compares the names, values and
 * return codes that come out. Stores built with nullopt have no file path; those built with a path
 * are closed and opened again to show what reached the disk. The tests that touch files work under
 * zktest::testHome(), and two of them use the same cookies/Cookies.txt there.
 */
#include "net/CookieStorage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "base/Clock.h"
#include "support/TestHome.h"

namespace net {
namespace {

// Keeps the order of its input, so one comparison checks both which cookies are present and how
// they are sorted.
std::vector<std::string> names(const std::vector<HTTPCookie>& cookies) {
    std::vector<std::string> out;
    for (const auto& c : cookies) out.push_back(c.name());
    return out;
}

TEST(CookieStorageTest, StoresInOrderReplacesAndDeletes) {
    CookieStorage store(std::nullopt);
    auto url = *URL::parse("https://example.com/app/page");
    // A response without Set-Cookie counts as success: having nothing to store is not a failure.
    EXPECT_TRUE(store.storeCookiesFromResponse(HTTPHeaders{}, url));
    HTTPHeaders headers;
    // append keeps each Set-Cookie as a field of its own, where set would replace the one before
    // it.
    headers.append("Set-Cookie", "b=1; Path=/");
    headers.append("Set-Cookie", "a=1; Path=/app");
    headers.append("Set-Cookie", "c=1; Path=/");
    EXPECT_TRUE(store.storeCookiesFromResponse(headers, url));
    EXPECT_EQ(names(store.cookies()), (std::vector<std::string>{"b", "a", "c"}));
    // Longer paths first, then older ones.
    EXPECT_EQ(names(store.cookiesForURL(url)), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(names(store.cookiesForURL(*URL::parse("https://example.com/other"))), (std::vector<std::string>{"b", "c"}));

    // Storing b again changes its value but not its place, so it still comes before a. Max-Age=0
    // removes the c already stored instead of adding an expired one.
    HTTPHeaders replace;
    replace.append("Set-Cookie", "b=2; Path=/");
    replace.append("Set-Cookie", "c=gone; Path=/; Max-Age=0");
    EXPECT_TRUE(store.storeCookiesFromResponse(replace, url));
    // A copy of the list, so cookies[0] stays valid while deleteCookie changes the store.
    auto cookies = store.cookies();
    EXPECT_EQ(names(cookies), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(cookies[0].value(), "2");

    EXPECT_TRUE(store.deleteCookie(cookies[0]));
    EXPECT_EQ(names(store.cookies()), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(store.removeAllCookies());
    EXPECT_TRUE(store.cookies().empty());
}

TEST(CookieStorageTest, ExpiredCookiesDisappear) {
    // Comes before the store and the cookies, so that storing and reading both run on the virtual
    // clock and no real waiting is needed.
    base::Clock::VirtualScope clock;
    CookieStorage store(std::nullopt);
    auto url = *URL::parse("https://example.com/");
    HTTPHeaders headers;
    headers.append("Set-Cookie", "short=1; Max-Age=60");
    headers.append("Set-Cookie", "long=1; Max-Age=3600");
    EXPECT_TRUE(store.storeCookiesFromResponse(headers, url));
    EXPECT_EQ(store.cookiesForURL(url).size(), 2u);
    // 61 seconds is past the 60 of short and well within the 3600 of long.
    base::Clock::advance(61);
    EXPECT_EQ(names(store.cookiesForURL(url)), (std::vector<std::string>{"long"}));
}

TEST(CookieStorageTest, PersistentCookiesSurviveInTheFile) {
    std::string path = zktest::testHome() + "/cookies/Cookies.txt";
    auto url = *URL::parse("https://example.com/");
    {
        // The block ends this store before the file is looked at and opened again.
        CookieStorage store(path);
        HTTPHeaders headers;
        // The tab inside the value has to come back from the file unchanged. The session cookie
        // below has no lifetime, so it must be missing after reopening.
        headers.append("Set-Cookie", "kept=v\tx; Max-Age=3600; Secure; HttpOnly");
        headers.append("Set-Cookie", "session=1");
        EXPECT_TRUE(store.storeCookiesFromResponse(headers, url));
    }
    // Masking with perms::all leaves the nine read, write and execute bits. They must be exactly
    // read and write for the owner, so a bit for group or others fails the test.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    CookieStorage reopened(path);
    auto cookies = reopened.cookies();
    // Stops here on a wrong count, since the checks below index cookies[0].
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].name(), "kept");
    EXPECT_EQ(cookies[0].value(), "v\tx");
    EXPECT_TRUE(cookies[0].isSecure());
    EXPECT_TRUE(cookies[0].isHTTPOnly());
    EXPECT_TRUE(cookies[0].expiresDate());
}

TEST(CookieStorageTest, SavingDoesNotDependOnAFixedTemporaryName) {
    std::string path = zktest::testHome() + "/cookies/Cookies.txt";
    // Left behind by an earlier writer that could not finish.
    std::filesystem::create_directories(path + ".tmp");
    {
        // A directory now sits at Cookies.txt.tmp. A save that opened that name for writing would
        // fail, and the store call would return false.
        CookieStorage store(path);
        HTTPHeaders headers;
        headers.append("Set-Cookie", "kept=1; Max-Age=3600");
        EXPECT_TRUE(store.storeCookiesFromResponse(headers, *URL::parse("https://example.com/")));
    }
    EXPECT_EQ(names(CookieStorage(path).cookies()), (std::vector<std::string>{"kept"}));
    // The planted directory may stay, but a temporary file left over from the save under another
    // name fails here.
    for (const auto& entry : std::filesystem::directory_iterator(zktest::testHome() + "/cookies"))
        EXPECT_TRUE(entry.path().filename() == "Cookies.txt" || entry.path().filename() == "Cookies.txt.tmp") << entry.path();
}

TEST(CookieStorageTest, AFileThatCannotBeWrittenIsReported) {
    // The folder the file would go in is a file.
    std::string blocker = zktest::testHome() + "/blocker";
    // An existing regular file cannot have entries below it, so blocker/Cookies.txt can be neither
    // created nor opened.
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    CookieStorage store(blocker + "/Cookies.txt");
    HTTPHeaders headers;
    headers.append("Set-Cookie", "kept=1; Max-Age=3600");
    auto url = *URL::parse("https://example.com/");
    // False reports the failed write; it does not mean that the cookie was turned down.
    EXPECT_FALSE(store.storeCookiesFromResponse(headers, url));
    // Kept for the process all the same; session cookies need no file.
    EXPECT_EQ(names(store.cookies()), (std::vector<std::string>{"kept"}));
    HTTPHeaders session;
    session.append("Set-Cookie", "session=1");
    EXPECT_TRUE(store.storeCookiesFromResponse(session, url));
}

TEST(CookieStorageTest, TheSharedStoreLivesUnderApplicationSupport) {
    EXPECT_EQ(CookieStorage::shared().filePath(), zktest::testHome() + "/.local/share/Zelkara/Cookies/Cookies.txt");
    // Compares addresses, so two equal but separate stores would fail.
    EXPECT_EQ(&CookieStorage::shared(), &CookieStorage::shared());
}

}  // namespace
}  // namespace net
