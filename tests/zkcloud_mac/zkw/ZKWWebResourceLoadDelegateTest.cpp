/*
 * Drives the resource load delegate of a web view, partly through page loads and partly by calling
 * its methods directly, and checks what comes out: notifications, tracking events, log text and
 * what the parent is told. SetUp puts observers in place that append notification names to
 * `posted`. load() empties the records of notifications and of the parent, starts the request and
 * pumps until the view is idle, so a test can read the results right after it. It leaves the
 * tracker's events alone, so a test that compares them page by page has to clear them itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "base/NotificationCenter.h"
#include "net/URLError.h"
#include "web/DataSource.h"
#include "web/WebView.h"
#include "webDelegatesTestSupport.h"
#include "zkw/ZKWWebResourceLoadDelegate.h"
#include "zkw/ZKWWebResourceLoadDelegateParent.h"

namespace zkwtest {
namespace {

// A parent reading the container's configuration section; it records what it is told.
class RecordingParent : public base::Object, public ZKWWebResourceLoadDelegateParent {
public:
    std::string className() const override { return "ZKWWebViewController"; }
    std::optional<net::URLRequest> handleResource(const base::Value&, net::URLRequest request, const std::shared_ptr<net::URLResponse>&,
                                                  web::DataSource&) override {
        ++sent;
        return request;
    }
    void handleResourceDidFinishLoading(const base::Value& identifier, web::DataSource&) override {
        // The identifier carries the address of its resource, so a test can tell which resource
        // finished and not just that one did.
        finished.push_back(identifier[ZKWWebResourceLoadDelegate::kIdentifierURLKey].stringValue());
    }
    int sent = 0;
    std::vector<std::string> finished;
};

class ZKWWebResourceLoadDelegateTest : public WebDelegatesTest {
protected:
    void SetUp() override {
        WebDelegatesTest::SetUp();
        for (std::string_view name : {ZKPN_SERVER_ERROR, ZKPN_SERVER_IS_UNAVAILABLE, kWebViewsReloadOnRefreshNotification}) {
            // The block captures this, so the tokens are kept in a field and dropped in TearDown
            // before the fixture goes away. The null object means that the sender does not matter.
            observers.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const base::Notification& notification) { posted.push_back(notification.name); }));
        }
        view->setResourceLoadDelegate(delegate);
    }
    void TearDown() override {
        view->close();
        observers.clear();
        WebDelegatesTest::TearDown();
    }
    void load(const std::string& url) {
        // Results of an earlier load are dropped first, so what a test sees afterwards belongs to
        // this load.
        posted.clear();
        parent->finished.clear();
        view->mainFrame()->loadRequest(net::URLRequest(*net::URL::parse(url)));
        // A failed ASSERT leaves only this helper, so the calling test still runs on to its own
        // checks.
        ASSERT_TRUE(zktest::pumpUntil([&] { return !view->isLoading(); }));
    }
    std::string foreign(const std::string& path) const { return std::string("https://") + zktest::TestService::kForeignHost + path; }

    std::shared_ptr<RecordingParent> parent = std::make_shared<RecordingParent>();
    // Initialised from `parent`, which therefore has to stay declared above it.
    std::shared_ptr<ZKWWebResourceLoadDelegate> delegate = std::make_shared<ZKWWebResourceLoadDelegate>(parent);
    std::shared_ptr<web::WebView> view = web::WebView::make();
    std::vector<base::ObserverToken> observers;
    std::vector<std::string> posted;
    zktest::LogCapture log;
};

TEST_F(ZKWWebResourceLoadDelegateTest, DocumentStatusOfAnUnredirectedPage) {
    struct Case {
        std::string url;
        std::vector<std::string> posted;
        bool parentTold;
        // Null when the page must leave no tracking event at all.
        const char* event;
    };
    // A 404 or 503 document gives an event and keeps the parent uninformed. The notification also
    // depends on the host: /app/missing posts ZKPN_SERVER_ERROR, while the missing page on the
    // foreign host gives the same event and posts nothing.
    const std::vector<Case> cases = {
        {std::string(kBase) + "/app/missing", {"ZKPN_SERVER_ERROR"}, false, "ZKWWeb/ServerError"},
        {foreign("/missing"), {}, false, "ZKWWeb/ServerError"},
        {std::string(kBase) + "/app/busy", {"ZKPN_SERVER_IS_UNAVAILABLE"}, false, "ZKWWeb/ServerUnavailable"},
        {std::string(kBase) + "/app/page", {}, true, nullptr},
        // Redirected to the 404 page: no status handling at all.
        {std::string(kBase) + "/app/moved", {}, true, nullptr},
    };
    for (const auto& c : cases) {
        tracker->events.clear();
        load(c.url);
        EXPECT_EQ(posted, c.posted) << c.url;
        EXPECT_EQ(!parent->finished.empty(), c.parentTold) << c.url;
        if (c.event) EXPECT_EQ(tracker->names(), std::vector<std::string>{c.event}) << c.url;
        else EXPECT_TRUE(tracker->names().empty()) << c.url;
    }
    // The log capture runs through the whole loop, so one check after it covers the pages loaded
    // above.
    EXPECT_NE(log.text().find("Server error: HTTP status 404"), std::string::npos);
    EXPECT_NE(log.text().find("Server reponse problem: HTTP status 503"), std::string::npos);
}

TEST_F(ZKWWebResourceLoadDelegateTest, AnUnknownStatusIsLoggedAndHandledAsASuccess) {
    // Status 301 counts neither as an error nor as unavailable, so the log line is its only trace
    // and the parent hears of the page as usual.
    load(std::string(kBase) + "/app/permanent");
    EXPECT_NE(log.text().find("unknown HTTP status 301"), std::string::npos);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(parent->finished, std::vector<std::string>{std::string(kBase) + "/app/permanent"});
}

TEST_F(ZKWWebResourceLoadDelegateTest, ACacheResetURLWipesTheCacheAndAsksForAReload) {
    load(std::string(kBase) + "/app/reset-cache");
    EXPECT_EQ(posted, std::vector<std::string>{"WEBVIEWS_RELOAD_ON_REFRESH_NOTIFICATION"});
    // Wiping the cache does not replace the normal end of a load: the parent is still told once.
    EXPECT_EQ(parent->finished.size(), 1u);
    // The host counts as well as the path, so the same path on the foreign host resets nothing.
    EXPECT_FALSE(delegate->isCacheResetURL(*net::URL::parse(foreign("/app/reset-cache"))));
}

TEST_F(ZKWWebResourceLoadDelegateTest, FailedResourcesWhileOnline) {
    auto source = std::make_shared<web::DataSource>(std::weak_ptr<web::Frame>(), net::URLRequest(*net::URL::parse(kBase)));
    // The failure call does not take the failed request, so its method can reach the delegate only
    // through the identifier made here.
    auto identifier = [&](const char* method) {
        net::URLRequest request(*net::URL::parse(std::string(kBase) + "/app/save"));
        request.setHTTPMethod(method);
        return delegate->identifierForInitialRequest(*view, request, *source);
    };
    const base::Error cancelled(std::string(net::kURLErrorDomain), net::URLErrorCancelled);
    const base::Error timedOut(std::string(net::kURLErrorDomain), net::URLErrorTimedOut);
    const std::size_t before = service.requestCount();
    // Three failures give two events. The cancelled POST is reported even with its method in lower
    // case, the cancelled GET is passed over, and the timed-out GET counts as a failed resource.
    delegate->didFailLoadingWithError(*view, identifier("post"), cancelled, *source);
    delegate->didFailLoadingWithError(*view, identifier("GET"), cancelled, *source);
    delegate->didFailLoadingWithError(*view, identifier("GET"), timedOut, *source);
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"ZKWWeb/PostRequestFailed", "ZKWWeb/ResourceLoadFailed"}));
    // Gives a request that might have been queued the chance to reach the service before the count
    // is compared.
    zktest::pumpPending();
    EXPECT_EQ(service.requestCount(), before);  // the cancelled POST is not sent again
    EXPECT_FALSE(service.lastRequest("/app/save").has_value());

    // The same kinds of failure are expected while offline and are not tracked.
    company->setOnline(false);
    tracker->events.clear();
    delegate->didFailLoadingWithError(*view, identifier("POST"), cancelled, *source);
    delegate->didFailLoadingWithError(*view, identifier("GET"), timedOut, *source);
    EXPECT_TRUE(tracker->names().empty());
}

TEST_F(ZKWWebResourceLoadDelegateTest, ServerNoticesNeedAListedDomain) {
    const base::Value domains(base::Array{base::Value("other.example"), base::Value("zelkara-online.example")});
    EXPECT_TRUE(ZKWWebResourceLoadDelegate::postServerErrorNotification(*net::URL::parse(kBase), domains));
    // A listed domain must match at a dot: this host ends with the text of a listed one but is a
    // different domain.
    EXPECT_FALSE(ZKWWebResourceLoadDelegate::postServerErrorNotification(*net::URL::parse("https://badzelkara-online.example/"), domains));
    // A null value in place of the list counts as no domain listed, so nothing is posted.
    EXPECT_FALSE(ZKWWebResourceLoadDelegate::postServerUnavailableNotification(*net::URL::parse(kBase), base::Value()));
    EXPECT_EQ(posted, std::vector<std::string>{"ZKPN_SERVER_ERROR"});
}

}  // namespace
}  // namespace zkwtest
