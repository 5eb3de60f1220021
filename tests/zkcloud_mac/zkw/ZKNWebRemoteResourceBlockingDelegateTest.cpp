/*
 * Loads a local page in a web view whose resource delegate refuses remote requests, and checks
 * that a style sheet beside the page loads while an image from the test service does not. The
 * delegate is then asked directly about single URLs, where a returned request means pass and
 * nullopt means blocked. A second test covers the global web preferences.
 */
#include "zkw/ZKNWebRemoteResourceBlockingDelegate.h"

#include <gtest/gtest.h>

#include "Stalwick/utilities/LogCapture.h"
#include "base/Files.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"
#include "support/TestService.h"
#include "net/TrustSettings.h"
#include "web/DataSource.h"
#include "web/Frame.h"
#include "web/PageModel.h"
#include "web/WebView.h"
#include "zkw/ZKNWebViewConfigurator.h"

namespace {

using zktest::TestService;

TEST(ZKNWebRemoteResourceBlockingDelegateTest, ALocalPageReachesOnlyFilesAndTheBridge) {
    TestService service;
    // The image is on offer and the service's certificate is trusted, so neither a missing reply
    // nor TLS explains a failed load.
    service.reply("GET", "/logo.png", TestService::Reply::text("png", 200, "image/png"));
    net::TrustSettings::shared().setExtraCAFile(service.caFile());
    const std::string page = zktest::testHome() + "/local.html";
    ASSERT_TRUE(base::Files::writeAtomically(page, base::Data::fromString("<html><head><title>Local</title></head></html>")));
    ASSERT_TRUE(base::Files::writeAtomically(zktest::testHome() + "/style.css", base::Data::fromString("p {}")));

    // The page loads an image from the service and a style sheet beside it.
    std::optional<base::Error> imageError;
    bool imageDone = false, styleLoaded = false;
    const std::string imageURL = service.url("/logo.png");
    auto registration = web::PageModel::attachToURLPattern("local\\.html", [&] {
        auto model = std::make_shared<web::PageModel>();
        model->setOnStart([&](web::PageModel& page) {
            page.loadResource(imageURL, [&](std::shared_ptr<net::URLResponse>, base::Data, std::optional<base::Error> error) {
                imageError = error;
                imageDone = true;
            });
            // A relative name, resolved against the page's file URL; the 4 bytes expected are "p
            // {}".
            page.loadResource("style.css", [&](std::shared_ptr<net::URLResponse>, base::Data body, std::optional<base::Error> error) {
                styleLoaded = !error && body.length() == 4;
            });
        });
        return model;
    });
    zktest::LogCapture log;
    auto view = web::WebView::make();
    auto delegate = std::make_shared<ZKNWebRemoteResourceBlockingDelegate>();
    // The delegate must be in place before loadRequest(), or the page's first requests would not
    // pass through it.
    view->setResourceLoadDelegate(delegate);
    ZKNWebViewConfigurator::lockDownWebView(*view);
    EXPECT_FALSE(view->maintainsBackForwardList());
    view->loadRequest(net::URLRequest(net::URL::fileURL(page)));
    // The load callbacks write to locals, so the test waits for both of them before it reads the
    // results.
    ASSERT_TRUE(zktest::pumpUntil([&] { return !view->isLoading() && imageDone && styleLoaded; }));
    EXPECT_EQ(view->mainFrameTitle(), "Local");
    EXPECT_TRUE(imageError);

    struct Case {
        std::string url;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"zkapple://bridge?cmd=log", true},
        {"TavrikNative://bridge?cmd=log", true},
        {"http://plain.example/x.png", false},
    };
    web::DataSource& source = *view->mainFrame()->dataSource();
    for (const auto& c : cases) {
        auto answered = delegate->willSendRequest(*view, {}, net::URLRequest(*net::URL::parse(c.url)), nullptr, source);
        EXPECT_EQ(answered.has_value(), c.passes) << c.url;
    }
    // No request arrived at all: the image was stopped before anything was sent, and the log line
    // names the blocked URL.
    EXPECT_EQ(service.requestCount(), 0u);
    EXPECT_NE(log.text().find("Remote resource request blocked! URL='" + service.url("/logo.png") + "'"), std::string::npos);
    net::TrustSettings::shared().setExtraCAFile(std::nullopt);
}

TEST(ZKNWebViewConfiguratorTest, GlobalPreferencesTurnOffAppletsAndPlugIns) {
    // These preferences are shared, so the values found here are put back at the end; EXPECT
    // rather than ASSERT lets a failing test still get there.
    const auto& preferences = web::WebPreferences::standardPreferences();
    const bool java = preferences->isJavaEnabled();
    const bool plugIns = preferences->arePlugInsEnabled();
    ZKNWebViewConfigurator::configureGlobalPreferences();
    EXPECT_FALSE(preferences->isJavaEnabled());
    EXPECT_FALSE(preferences->arePlugInsEnabled());
    preferences->setJavaEnabled(java);
    preferences->setPlugInsEnabled(plugIns);
}

}  // namespace
