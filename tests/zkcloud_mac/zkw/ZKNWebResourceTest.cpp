/*
 * Builds URLs and requests for HTML pages in the application bundle, using a test bundle with one
 * page, and checks the query, the load settings and the names that are refused.
 */
#include "zkw/ZKNWebResource.h"

#include <gtest/gtest.h>

#include "base/Files.h"
#include "support/TestBundle.h"

namespace {

TEST(ZKNWebResourceTest, LocalPageURLCarriesTheClientAndTheIdentifier) {
    zktest::TestBundle bundle{base::Dictionary{{"UserAgentAppName", base::Value("Zelkara Desktop")}}};
    ASSERT_TRUE(base::Files::writeAtomically(bundle.path() + "/help page.html", base::Data::fromString("<html></html>")));

    auto url = ZKNWebResource::localHTMLURLWithFileName("help page", "a&b=c");
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->isFileURL());
    EXPECT_EQ(url->path(), bundle.path() + "/help page.html");
    // Both values are percent-encoded: unescaped, the & and = of "a&b=c" would read as a further
    // parameter.
    EXPECT_EQ(url->query(), "client=Zelkara%20Desktop&id=a%26b%3Dc");

    auto request = ZKNWebResource::localHTMLRequestWithFileName("help page", "7");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->cachePolicy(), net::URLRequestCachePolicy::ReturnCacheDataElseLoad);
    EXPECT_EQ(request->timeoutInterval(), 20);

    // Neither a missing page nor a path with ".." gives a URL, so callers must check the result.
    EXPECT_FALSE(ZKNWebResource::localHTMLURLWithFileName("missing", "7"));
    EXPECT_FALSE(ZKNWebResource::localHTMLURLWithFileName("../help page", "7"));
}

}  // namespace
