#include "utilities/ZKNAnalyticsWebTracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <atomic>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "base/Archiver.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/NotificationCenter.h"
#include "net/TrustSettings.h"
#include "net/ZKPReachability.h"
#include "support/TestService.h"
#include "utilities/ZKNAnalyticsCommonProperties.h"
#include "utilities/ZKNAnalyticsUser.h"
#include "web/PageModel.h"
#include "web/WebView.h"
#include "zkw/ZKWCommon.h"
#include "../zkw/zkwTestSupport.h"

namespace {

using zktest::TestService;
using Tracker = ZKNAnalyticsWebTracker;

// What the analytics page received, and what it answers to the tracking calls.
struct PageLog {
    std::vector<std::string> calls;  // "TAVRIK.…" scripts in order
    std::string answer;
};

// The analytics page: plays the ready-state hook the tracker installs and records the tracking calls.
std::shared_ptr<web::PageModel> analyticsPage(const std::shared_ptr<PageLog>& log) {
    auto page = std::make_shared<web::PageModel>();
    page->setScriptHandler([log](web::PageModel&, std::string_view script) -> std::optional<web::ScriptResult> {
        if (!script.starts_with("TAVRIK.")) return std::nullopt;
        log->calls.emplace_back(script);
        return web::ScriptValue(log->answer);
    });
    page->setOnStart([](web::PageModel& model) {
        auto bridge = model.valueAtKeyPath("ZKNAnalyticsWebTracker");
        if (!bridge || !bridge->isObject()) return;
        std::weak_ptr<web::PageModel> weak = model.shared_from_this();
        auto document = model.objectAtKeyPath("document");
        (void)document->setValue("onreadystatechange",
                                 web::ScriptObject::makeFunction([weak](const std::shared_ptr<web::ScriptObject>&, const web::ScriptArguments&) {
                                     auto self = weak.lock();
                                     if (!self) return web::ScriptResult(web::ScriptValue());
                                     return self->callMethod("ZKNAnalyticsWebTracker", "documentReadyStateChanged",
                                                             {web::ScriptValue(self->readyState())});
                                 }));
    });
    return page;
}

// The events of a "TAVRIK.trackEvents(…);" call.
base::Array eventsOf(const std::string& call) {
    constexpr std::string_view prefix = "TAVRIK.trackEvents(";
    EXPECT_TRUE(call.starts_with(prefix)) << call;
    auto json = base::JSON::read(std::string_view(call).substr(prefix.size(), call.size() - prefix.size() - 2));
    EXPECT_TRUE(json && json->isArray()) << call;
    return json && json->isArray() ? *json->asArray() : base::Array();
}

std::vector<std::string> actionsOf(const base::Array& events) {
    std::vector<std::string> actions;
    for (const auto& event : events) actions.push_back(event["action"].stringValue());
    return actions;
}

class ZKNAnalyticsWebTrackerTest : public zkwtest::WebHelpersTest {
protected:
    void SetUp() override {
        WebHelpersTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost(ZKWCommon::getStaticContentHost(), 443, "127.0.0.1",
                                                                     static_cast<std::uint16_t>(service.port())));
        service.on("GET", "/http.tavrik/*", [](const TestService::Request&) {
            return TestService::Reply::text(zktest::WebPages::page("Analytics", "analytics"), 200, "text/html; charset=utf-8");
        });
        registration = web::PageModel::registerNamed("analytics", [this] { return analyticsPage(page); });
    }
    void TearDown() override {
        Tracker::cleanup();
        zktest::pumpPending();
        registration = {};
        net::LoadingContext::shared()->removeAllHostAddresses();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        WebHelpersTest::TearDown();
    }

    void goOnline() {
        reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        base::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification);
    }
    // Online with the page loaded and its first (empty) flush done.
    std::shared_ptr<Tracker> readyTracker() {
        goOnline();
        auto tracker = Tracker::sharedInstance();
        tracker->load();
        EXPECT_TRUE(zktest::pumpUntil([&] { return tracker->webViewReady() && !page->calls.empty(); }));
        page->calls.clear();
        return tracker;
    }
    void flushAfterOneSecond() {
        base::Clock::advance(Tracker::kFlushDelay);
        zktest::pumpPending();
    }
    std::string archivePath() const { return *ZKPAppContext::applicationSupportDirectory() + "/OfflineTrackingData.archive"; }

    TestService service;
    std::shared_ptr<PageLog> page = std::make_shared<PageLog>();
    web::PageModel::Registration registration;
};

TEST_F(ZKNAnalyticsWebTrackerTest, OfflineEventsAreKeptEncryptedAndSentAfterARestartInRecordingOrder) {
    auto first = Tracker::sharedInstance();
    EXPECT_EQ(ZKNAnalyticsWebTrackerInterface::shared(), first);
    first->trackEvent("Login", "LoginShown", std::nullopt);
    first->trackEvent("Toolbar", "GoBack",
                      base::Dictionary{{"category", base::Value("Mine")}, {"timestamp", base::Value("0")}, {"feature", base::Value("Home")}});
    flushAfterOneSecond();
    EXPECT_TRUE(page->calls.empty());
    // Names and companies travel in these events: never in the clear on disk.
    auto bytes = base::Files::readFile(archivePath());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->bytes()), bytes->length()).find("LoginShown"), std::string::npos);

    Tracker::cleanup();
    auto second = Tracker::sharedInstance();
    EXPECT_EQ(second->queuedEventCount(), 2u);
    goOnline();  // offline to online loads the page
    ASSERT_TRUE(zktest::pumpUntil([&] { return !page->calls.empty(); }));
    auto events = eventsOf(page->calls.front());
    EXPECT_EQ(actionsOf(events), (std::vector<std::string>{"LoginShown", "GoBack"}));
    const auto& segments = events[1]["segments"];
    EXPECT_EQ(segments["category"], base::Value("Toolbar"));  // the tracker's value replaces the caller's
    EXPECT_NE(segments["timestamp"], base::Value("0"));
    EXPECT_EQ(segments["feature"], base::Value("Home"));
    EXPECT_EQ(second->queuedEventCount(), 0u);
    EXPECT_FALSE(base::Files::exists(archivePath()));
}

TEST_F(ZKNAnalyticsWebTrackerTest, ANewUserIsSentBeforeTheEventsOfTheNextFlush) {
    auto tracker = readyTracker();
    auto user = std::make_shared<ZKNAnalyticsUser>();
    user->distinctID = "42";
    user->authId = "agent-1";
    tracker->setUser(user);
    tracker->trackEvent("Login", "LoginSuccessfull", std::nullopt);
    tracker->trackEvent("Login", "SwitchedCompany", std::nullopt);
    flushAfterOneSecond();
    // Both events of the second go out in the first flush; the second flush sends an empty list.
    ASSERT_EQ(page->calls.size(), 3u);
    EXPECT_TRUE(page->calls[0].starts_with("TAVRIK.trackUser(")) << page->calls[0];
    EXPECT_NE(page->calls[0].find("\"distinct_id\""), std::string::npos);
    auto events = eventsOf(page->calls[1]);
    EXPECT_EQ(actionsOf(events), (std::vector<std::string>{"LoginSuccessfull", "SwitchedCompany"}));
    EXPECT_EQ(events[0]["segments"]["user_id"], base::Value("agent-1"));
    EXPECT_EQ(page->calls[2], "TAVRIK.trackEvents([]);");

    tracker->trackEvent("Login", "LoginShown", std::nullopt);
    flushAfterOneSecond();
    ASSERT_EQ(page->calls.size(), 4u);  // the user is not repeated
    tracker->setUser(user);
    tracker->trackEvent("Login", "LoginShown", std::nullopt);
    flushAfterOneSecond();
    ASSERT_EQ(page->calls.size(), 6u);
    EXPECT_TRUE(page->calls[4].starts_with("TAVRIK.trackUser("));
}

TEST_F(ZKNAnalyticsWebTrackerTest, AnErrorAnswerKeepsTheEventsForTheNextFlush) {
    auto tracker = readyTracker();
    zktest::LogCapture log;
    page->answer = "quota exceeded";
    tracker->trackEvent("ZKWWeb", "PageReady", std::nullopt);
    flushAfterOneSecond();
    ASSERT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(tracker->queuedEventCount(), 1u);
    EXPECT_TRUE(base::Files::exists(archivePath()));
    EXPECT_NE(log.text().find("Analytics event track failed! Response: quota exceeded"), std::string::npos);

    page->answer = "";
    tracker->trackEvent("ZKWWeb", "ServerError", std::nullopt);
    flushAfterOneSecond();
    ASSERT_EQ(page->calls.size(), 2u);
    EXPECT_EQ(actionsOf(eventsOf(page->calls[1])), (std::vector<std::string>{"PageReady", "ServerError"}));
    EXPECT_EQ(tracker->queuedEventCount(), 0u);
}

TEST_F(ZKNAnalyticsWebTrackerTest, EventsFromAnyThreadAndAFlushForwardedToTheMainThread) {
    auto tracker = readyTracker();
    std::atomic<bool> done = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&tracker, t] {
            for (int i = 0; i < 10; ++i) tracker->trackEvent("Test", base::format("T%d-%d", t, i), std::nullopt);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(tracker->queuedEventCount(), 40u);
    std::thread flusher([&] {
        tracker->processQueuedTrackingData();  // waits for the main thread
        done = true;
    });
    ASSERT_TRUE(zktest::pumpUntil([&] { return done.load(); }));
    flusher.join();
    ASSERT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(eventsOf(page->calls[0]).size(), 40u);
    EXPECT_EQ(tracker->queuedEventCount(), 0u);
}

TEST_F(ZKNAnalyticsWebTrackerTest, ATerminatingApplicationArchivesButRunsNoScript) {
    auto tracker = readyTracker();
    tracker->setUser(ZKNAnalyticsUser::anonymousUser());
    tracker->setAppIsTerminating(true);
    tracker->trackEvent("General", "ExceptionRaised", std::nullopt);
    tracker->trackException("NSRangeException", "index 3 beyond bounds", std::string("ZKNApplication"), std::nullopt);
    flushAfterOneSecond();
    EXPECT_TRUE(page->calls.empty());
    auto events = tracker->queuedEvents();
    ASSERT_EQ(events.size(), 2u);
    const auto& segments = events[1]["segments"];
    EXPECT_EQ(segments["ExceptionInfo"], base::Value("NSRangeException: index 3 beyond bounds"));
    EXPECT_EQ(segments["rtmClass"], base::Value("ZKNApplication"));
    EXPECT_EQ(segments["rtmSelector"], base::Value("unknown"));
    EXPECT_EQ(segments["distinct_id"], base::Value("unknown-user"));
    EXPECT_TRUE(base::Files::exists(archivePath()));
}

TEST_F(ZKNAnalyticsWebTrackerTest, TheQueueCapDropsTheOldestWithOneLogLine) {
    base::UserDefaults::standard().setInteger(3, kAnalyticsQueueLimitKey);
    zktest::LogCapture log;
    auto tracker = Tracker::sharedInstance();
    for (const char* action : {"A1", "A2", "A3", "A4", "A5"}) tracker->trackEvent("Test", action, std::nullopt);
    EXPECT_EQ(actionsOf(tracker->queuedEvents()), (std::vector<std::string>{"A3", "A4", "A5"}));
    const std::string text = log.text();
    const auto first = text.find("Analytics queue is full");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("Analytics queue is full", first + 1), std::string::npos);
}

TEST_F(ZKNAnalyticsWebTrackerTest, APlainArchiveOfAnEarlierBuildIsReadOnceAndRewrittenEncrypted) {
    base::Array events{base::Value(base::Dictionary{{"action", base::Value("Old")}, {"category", base::Value("Test")},
                                                    {"time", base::Value("1")}, {"segments", base::Value(base::Dictionary())}})};
    ASSERT_TRUE(base::Files::createDirectory(*ZKPAppContext::applicationSupportDirectory()));
    ASSERT_TRUE(base::Archiver::archiveRootObjectToFile(base::Value(events), archivePath()));
    auto tracker = Tracker::sharedInstance();
    EXPECT_EQ(actionsOf(tracker->queuedEvents()), (std::vector<std::string>{"Old"}));
    EXPECT_TRUE(SecurityUtil::decryptFromFile(archivePath()));

    // Garbage reads as an empty queue.
    Tracker::cleanup();
    ASSERT_TRUE(base::Files::writeAtomically(archivePath(), base::Data::fromString("garbage")));
    EXPECT_EQ(Tracker::sharedInstance()->queuedEventCount(), 0u);
}

TEST_F(ZKNAnalyticsWebTrackerTest, SetUpLoadsThePageWhichGetsCommonPropertiesThenTheAnonymousUserThenEvents) {
    goOnline();
    auto tracker = Tracker::sharedInstance();
    int loaded = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(AnalyticsLoadedNotification, nullptr,
                                                                       [&](const base::Notification&) { ++loaded; });
    auto common = std::make_shared<ZKNAnalyticsCommonProperties>();
    common->appChannel = "ZKWWeb";
    tracker->setupUserData(nullptr, common);
    ASSERT_TRUE(zktest::pumpUntil([&] { return page->calls.size() >= 3; }));
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(page->calls[0].starts_with("TAVRIK.trackCommon(")) << page->calls[0];
    EXPECT_NE(page->calls[0].find("\"app_channel\""), std::string::npos);
    EXPECT_TRUE(page->calls[1].starts_with("TAVRIK.trackUser(")) << page->calls[1];
    EXPECT_NE(page->calls[1].find("unknown-user"), std::string::npos);
    EXPECT_EQ(page->calls[2], "TAVRIK.trackEvents([]);");
}

TEST_F(ZKNAnalyticsWebTrackerTest, ThePageAddressAndASignInIntoTheSameEnvironment) {
    auto tracker = readyTracker();
    auto request = service.lastRequest("/http.tavrik/CMO/apple_web_Dev/sample/static/analytics/tarskAnalytics.html");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValue("appID"), "QA.com.zelkara.desktop");
    EXPECT_FALSE(tracker->webView()->maintainsBackForwardList());
    EXPECT_EQ(tracker->webView()->frame(), (ui::Rect{0, 0, 1, 1}));
    const auto before = service.requestCount();
    base::NotificationCenter::defaultCenter().post("kZKPN_LOGIN_SUCCESSFUL");
    zktest::pumpPending();
    EXPECT_EQ(service.requestCount(), before);
    EXPECT_TRUE(tracker->webViewReady());
}

}  // namespace
