#include "utilities/WebFrame+Helpers.h"

#include <gtest/gtest.h>

#include "support/RunLoopPump.h"
#include "web/WebView.h"

namespace {

class WebFrameHelpersTest : public ::testing::Test {
protected:
    void TearDown() override { zktest::pumpPending(); }
    std::shared_ptr<web::WebView> view = web::WebView::make({0, 0, 100, 100});
    web::Element iframe{"iframe", {{"id", "invoice"}, {"src", "a.html"}}, ""};
    web::Frame child{view, "content", iframe, view->mainFrame()};
};

TEST_F(WebFrameHelpersTest, ElementIsTheFrameElement) {
    EXPECT_TRUE(matchesIdentifier(child, iframe));
    web::Element other = iframe;
    other.attributes[0].second = "bill";
    EXPECT_FALSE(matchesIdentifier(child, other));
}

// A frame without a frame element matches any element only when it is its web view's main frame.
TEST_F(WebFrameHelpersTest, MainFrameMatchesAnElement) {
    EXPECT_TRUE(matchesIdentifier(*view->mainFrame(), iframe));
    web::Frame detached{view, "", std::nullopt, {}};
    EXPECT_FALSE(matchesIdentifier(detached, iframe));
}

TEST_F(WebFrameHelpersTest, TextIsTheNameOrTheElementId) {
    EXPECT_TRUE(matchesIdentifier(child, std::string("content")));
    EXPECT_TRUE(matchesIdentifier(child, std::string("invoice")));
    EXPECT_FALSE(matchesIdentifier(child, std::string("a.html")));
    EXPECT_FALSE(matchesIdentifier(child, std::monostate{}));
    EXPECT_FALSE(matchesIdentifier(*view->mainFrame(), std::string("invoice")));
}

}  // namespace
