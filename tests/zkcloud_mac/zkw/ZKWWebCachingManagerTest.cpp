/*
 * Checks the URL-loading handler that keeps web replies in a cache folder for each user and
 * company. The first fixture provides a signed-in user, a company, an in-memory keychain and a
 * virtual clock, and its tests cover configuration, folder wipes, request rules and entry names.
 * The second adds a local service and runs whole loads, with a recording client that hears what
 * the handler reports. Tests write settings with configure() and then usually post the change
 * notification, which makes the handler set up or wipe its folders. The handler keeps its state in
 * the class, so the fixture clears it before and after each test.
 */
#include "zkw/ZKWWebCachingManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "login/SecurityUtil.h"
#include "net/HTTPURLResponse.h"
#include "net/LoadingContext.h"
#include "net/TrustSettings.h"
#include "net/URLProtocolClient.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "support/TestService.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/ZKPUtilities.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

using zktest::TestService;

// System time in seconds, fractions included. The virtual clock starts from it so that it agrees
// with the times the file system gives to files the tests create.
double realNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// What a load served by the handler hears.
class RecordingClient : public net::URLProtocolClient {
public:
    void wasRedirectedToRequest(const net::URLRequest& request, std::shared_ptr<net::URLResponse>) override {
        events.push_back("redirect " + request.url()->absoluteString());
    }
    void didReceiveResponse(std::shared_ptr<net::URLResponse> response, net::URLCacheStoragePolicy policy) override {
        // A reply that is not HTTP is logged with status 0, so the event list still shows that
        // something arrived. A plain success reads "response 200 not-stored".
        auto http = net::asHTTP(response);
        events.push_back("response " + std::to_string(http ? http->statusCode() : 0) +
                         (policy == net::URLCacheStoragePolicy::NotAllowed ? " not-stored" : " stored"));
    }
    // Data is collected without logging an event, so the expected event lists don't depend on how
    // many pieces a body arrives in.
    void didLoadData(const base::Data& data) override { body.append(data); }
    void didFinishLoading() override { events.push_back("finished"); }
    void didFailWithError(const base::Error& error) override { events.push_back("failed " + std::to_string(error.code())); }
    std::vector<std::string> events;
    base::Data body;
};

// A signed-in user and company (so the company folder exists), a memory keychain for the encryption key,
// no network until a test allows it, the clock at the real time, the handler's class state fresh.
class WebCachingManagerTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        // The memory store goes in before the handler's class is set up, so an encryption key made
        // during a test doesn't end up in the user's own keychain.
        security::Keychain::setDefaultStore(keychain);
        SecurityUtil::CleanUp();
        ZKWWebCachingManager::cleanup();
        ZKWWebCachingManager::initialize();  // the class's first use in the process
        // The current pair is agent-1 and 111. otherCompanyCache() uses agent-2 and 222, so wiping
        // one folder can't be mistaken for wiping the other.
        context()->setCurrentAuthId(std::string("agent-1"));
        context()->setCurrentRealm(apptest::makeRealm("111", "Company"));
    }
    void TearDown() override {
        // Handler and configuration are cleared while the app context still exists, and the
        // keychain override is lifted last, after SecurityUtil has been cleaned up.
        ZKWWebCachingManager::cleanup();
        ZKWConfigurationManager::cleanup();
        AppContextTest::TearDown();
        // The saved distribution channel lives in the user defaults; left there, it could cause a
        // wipe in a later test.
        base::UserDefaults::resetStandardForTesting();
        SecurityUtil::CleanUp();
        security::Keychain::setDefaultStore(nullptr);
    }

    // Each call passes a complete set of properties: an empty default section and the given one
    // under the handler's class name. A key left out is therefore absent, so configure({}) leaves
    // the cache switched off.
    static void configure(base::Dictionary section) {
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(
            base::Dictionary{{"default", base::Value(base::Dictionary())},
                             {std::string(ZKWWebCachingManager::kClassName), base::Value(std::move(section))}});
    }
    static void configurationChanged() {
        base::NotificationCenter::defaultCenter().post(ZKWConfigDidChangeNotification);
    }
    // Dereferences the answer unchecked, so call it only while both a user and a company are set.
    static std::string companyFolder() { return *ZKPAppContext::supportDirectoryForCurrentUserRealm(); }
    // A cache folder of another user and company, with an entry in it.
    static std::string otherCompanyCache() {
        // Built by hand from the support directory, since the app context gives only the current
        // company's path. Calling it again after a wipe rebuilds folder and entry.
        const std::string folder = *ZKPAppContext::applicationSupportDirectory() + "/agent-2/222/ZKWCache";
        EXPECT_TRUE(base::Files::createDirectory(folder + "/ZKWServices"));
        EXPECT_TRUE(base::Files::writeAtomically(folder + "/entry", base::Data::fromString("x")));
        return folder;
    }
    // The address must parse, because the result is dereferenced without a check.
    static net::URLRequest request(const std::string& url, std::string method = "GET") {
        net::URLRequest made(*net::URL::parse(url));
        made.setHTTPMethod(std::move(method));
        return made;
    }

    // Members are built before SetUp() runs, so the clock is already virtual and the bundle
    // already names its channel when the handler's class is initialized.
    base::Clock::VirtualScope clock{base::Date(realNow())};
    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
    zktest::TestBundle bundle{base::Dictionary{{"Channel", base::Value("AppStore")}}};
};

// --- set-up on configuration changes ---

TEST_F(WebCachingManagerTest, CacheSwitchedOffWipesEveryCacheFolder) {
    // Before any configuration has arrived, caching counts as on; it takes a configuration without
    // the switch to turn it off.
    EXPECT_TRUE(ZKWWebCachingManager::isCachingEnabled());
    const std::string other = otherCompanyCache();
    const std::string mine = companyFolder() + "/ZKWCache";
    ASSERT_TRUE(base::Files::createDirectory(mine));
    const std::string unrelated = companyFolder() + "/Keep";
    ASSERT_TRUE(base::Files::createDirectory(unrelated));
    // Both users' cache folders are found, but neither the neighbouring Keep folder nor the
    // ZKWServices folder inside a cache is listed. Comparing sets makes the order irrelevant.
    EXPECT_EQ(ZKWWebCachingManager::enumerateAllCacheFolders(), (std::set<std::string>{mine, other}));

    configure({});  // "ZKW_ENABLE_WEBVIEW_CACHE" absent
    configurationChanged();
    EXPECT_FALSE(ZKWWebCachingManager::isCachingEnabled());
    EXPECT_FALSE(base::Files::exists(other));
    EXPECT_FALSE(base::Files::exists(mine));
    EXPECT_TRUE(base::Files::isDirectory(unrelated));
    // The remembered path is dropped together with the folder, so nothing can still point to a
    // deleted place.
    EXPECT_FALSE(ZKWWebCachingManager::uiCacheFolderPath());
    // Declining everything while off.
    configure({{"ZKW_CACHE_DOMAINS", base::Value(base::Array{base::Value("zelkara-online.example")})},
               {"ZKW_UI_CACHE_PATTERNS", base::Value(base::Array{base::Value("/shell/")})}});
    EXPECT_FALSE(ZKWWebCachingManager::canInitWithRequest(request("https://app.zelkara-online.example/shell/a.js")));
}

TEST_F(WebCachingManagerTest, SwitchedOnSetsUpTheCompanyFoldersAndTheIntervals) {
    struct Case {
        const char* name;
        base::Value expire;
        base::Value remove;
        double expectedExpire;
        double expectedDelete;
    };
    // The rows run in order and build on each other. -30 sets the expiry to 30, the zero in the
    // next row leaves it at 30, and the text "45" then makes it 45. The delete interval starts at
    // 1296000 s, which is 15 days, and stays at 86400.5 from the second row on.
    const std::vector<Case> cases = {
        {"absent keeps the start values", base::Value(), base::Value(), 10, 1296000},
        {"negative gives its absolute value", base::Value(-30), base::Value(-86400.5), 30, 86400.5},
        {"zero keeps the previous value", base::Value(0), base::Value(0.0), 30, 86400.5},
        {"a text number counts", base::Value("45"), base::Value(), 45, 86400.5},
    };
    for (const auto& c : cases) {
        base::Dictionary section{{"ZKW_ENABLE_WEBVIEW_CACHE", base::Value(true)}};
        // A null value in a row means that the key is left out altogether, so the first row tests
        // a missing key and not an empty one.
        if (!c.expire.isNull()) section.set("ZKW_CACHE_EXPIRE_TIMEINTERVAL", c.expire);
        if (!c.remove.isNull()) section.set("ZKW_CACHE_DELETE_TIMEINTERVAL", c.remove);
        configure(section);
        configurationChanged();
        EXPECT_EQ(ZKWWebCachingManager::expireInterval(), c.expectedExpire) << c.name;
        EXPECT_EQ(ZKWWebCachingManager::deleteInterval(), c.expectedDelete) << c.name;
    }
    EXPECT_TRUE(ZKWWebCachingManager::isCachingEnabled());
    // The configuration change alone creates the current company's folders; no request has to come
    // first.
    EXPECT_EQ(ZKWWebCachingManager::uiCacheFolderPath(), companyFolder() + "/ZKWCache");
    EXPECT_EQ(ZKWWebCachingManager::servicesCacheFolderPath(), companyFolder() + "/ZKWCache/ZKWServices");
    EXPECT_TRUE(base::Files::isDirectory(companyFolder() + "/ZKWCache/ZKWServices"));
}

TEST_F(WebCachingManagerTest, ChannelChangeWipesAllFoldersAtTheNextConfigurationChange) {
    configure({{"ZKW_ENABLE_WEBVIEW_CACHE", base::Value(true)}});
    auto& defaults = base::UserDefaults::standard();
    struct Case {
        std::optional<std::string> saved;
        bool wiped;
    };
    // The bundle's channel is AppStore. No saved channel and an equal one leave the entry alone,
    // while the saved Retail differs and causes the wipe. After each round the saved value is
    // AppStore, so a change wipes only once.
    for (const Case& c : {Case{std::nullopt, false}, Case{"AppStore", false}, Case{"Retail", true}}) {
        const std::string other = otherCompanyCache();
        // The round before has stored AppStore, so the case without a saved channel has to remove
        // it explicitly to hold in any order.
        if (c.saved) defaults.setObject(base::Value(*c.saved), kSavedDistributionChannel);
        else defaults.removeObject(kSavedDistributionChannel);
        configurationChanged();
        EXPECT_EQ(!base::Files::exists(other + "/entry"), c.wiped) << c.saved.value_or("none");
        EXPECT_EQ(defaults.stringForKey(kSavedDistributionChannel), "AppStore");
    }
    // The current company's folders are set up again afterwards.
    EXPECT_TRUE(base::Files::isDirectory(companyFolder() + "/ZKWCache/ZKWServices"));
}

TEST_F(WebCachingManagerTest, TurnAwaySwitchWipesAllFolders) {
    ZKWWebCachingManager::initialize();
    const std::string other = otherCompanyCache();
    // The wipe follows from this notification alone; no configuration change is posted.
    base::NotificationCenter::defaultCenter().post(kAppTurnAwayDidChangeNotification);
    EXPECT_FALSE(base::Files::exists(other));
}

// --- folders ---

TEST_F(WebCachingManagerTest, FoldersOlderThanTheDeleteIntervalAreRemovedAtSetUp) {
    ZKWWebCachingManager::setupBrowserCachePathForCurrentUserRealm();
    const std::string entry = companyFolder() + "/ZKWCache/old-entry";
    ASSERT_TRUE(base::Files::writeAtomically(entry, base::Data::fromString("x")));
    ZKWWebCachingManager::resetCachePath();
    // Stops 60 s short of the limit, so the entry survives. The later 120 s take the age to 60 s
    // past the limit, and the next set-up removes it.
    base::Clock::advance(ZKWWebCachingManager::kDefaultDeleteInterval - 60);
    ZKWWebCachingManager::setupBrowserCachePathForCurrentUserRealm();
    EXPECT_TRUE(base::Files::exists(entry));
    base::Clock::advance(120);
    ZKWWebCachingManager::setupBrowserCachePathForCurrentUserRealm();
    EXPECT_FALSE(base::Files::exists(entry));
    // The expired folder is removed as a whole and then created again empty, so the company still
    // has a place for new entries.
    EXPECT_TRUE(base::Files::isDirectory(companyFolder() + "/ZKWCache/ZKWServices"));
}

TEST_F(WebCachingManagerTest, WipesOfTheCurrentFolders) {
    ZKWWebCachingManager::setupBrowserCachePathForCurrentUserRealm();
    const std::string ui = companyFolder() + "/ZKWCache";
    ASSERT_TRUE(base::Files::writeAtomically(ui + "/page", base::Data::fromString("p")));
    ASSERT_TRUE(base::Files::writeAtomically(ui + "/ZKWServices/feed", base::Data::fromString("f")));

    ZKWWebCachingManager::wipeOutZKWCurrentCacheDataFolder();
    // Wiping the data folder removes only the service entries inside ZKWServices; pages stored
    // directly in the cache folder stay.
    EXPECT_TRUE(base::Files::exists(ui + "/page"));
    EXPECT_FALSE(base::Files::exists(ui + "/ZKWServices/feed"));
    // The remembered path is cleared although the folder still exists on disk, so it has to be set
    // up again before the path can be read.
    EXPECT_FALSE(ZKWWebCachingManager::uiCacheFolderPath());

    ZKWWebCachingManager::wipeOutZKWCurrentCacheFolder();
    EXPECT_FALSE(base::Files::exists(ui));
    EXPECT_FALSE(ZKWWebCachingManager::uiCacheFolderPath());
    EXPECT_FALSE(ZKWWebCachingManager::servicesCacheFolderPath());

    // Without a company there is no folder to set up, and nothing to write to.
    context()->setCurrentRealm(nullptr);
    // An empty answer is the expected result without a company, so callers must check the path
    // before using it.
    EXPECT_FALSE(ZKWWebCachingManager::cachePathForUrl("https://app.zelkara-online.example/a"));
}

// --- rules ---

TEST_F(WebCachingManagerTest, WhichRequestsTheHandlerTakes) {
    configure({{"ZKW_ENABLE_WEBVIEW_CACHE", base::Value(true)},
               {"ZKW_CACHE_DOMAINS", base::Value(base::Array{base::Value("zelkara-online.example")})},
               {"ZKW_UI_CACHE_PATTERNS", base::Value(base::Array{base::Value("/shell/")})},
               {"ZKW_DATA_CACHE_PATTERNS", base::Value(base::Array{base::Value("/data/")})},
               {"ZKW_DATA_CACHE_VERSIONED_PATTERNS", base::Value(base::Array{base::Value("/v[0-9]+/lists")})},
               {"ZKW_STARTUP_CACHE_PATTERNS", base::Value(base::Array{base::Value("/startup/")})},
               {"ZKW_EXCLUDE_CACHE_PATTERNS", base::Value(base::Array{base::Value("nocache")})},
               {"ZKW_EXCLUDE_CACHE_VERSIONED_PATTERNS", base::Value(base::Array{base::Value("/data/live-[0-9]")})}});
    configurationChanged();
    struct Case {
        const char* url;
        const char* method;
        const char* header;
        bool taken;
    };
    // Patterns are regular expressions searched for within the address: "/v[0-9]+/lists" accepts
    // /api/v3/lists, while "/data/live-[0-9]" shuts out /data/live-1 although /data/ matches it.
    // Exclusions therefore beat data patterns. The domain must match as well, and so must the
    // scheme, as the foreign host and the ftp row show.
    const std::vector<Case> cases = {
        {"https://app.zelkara-online.example/shell/app.js", "GET", nullptr, true},
        {"https://app.zelkara-online.example/shell/app.js", "POST", nullptr, true},  // a UI pattern wins
        {"https://app.zelkara-online.example/shell/app.js", "GET", "HDR-ZKWCache", false},
        {"https://app.zelkara-online.example/data/list", "GET", "HDR-ZKWCache", false},
        {"https://app.zelkara-online.example/data/list", "GET", "HDR-Hydrate", false},
        {"https://app.zelkara-online.example/data/list", "GET", nullptr, true},
        {"https://app.zelkara-online.example/api/v3/lists", "GET", nullptr, true},
        {"https://app.zelkara-online.example/startup/x", "GET", nullptr, true},
        {"https://app.zelkara-online.example/data/list", "PUT", nullptr, false},
        {"https://app.zelkara-online.example/data/nocache", "GET", nullptr, false},
        {"https://app.zelkara-online.example/data/live-1", "GET", nullptr, false},
        {"https://app.zelkara-online.example/other", "GET", nullptr, false},
        {"https://app.zelkara-online.example/data/Config.json", "GET", nullptr, false},
        {"https://www.foreign-site.example/data/list", "GET", nullptr, false},
        {"ftp://app.zelkara-online.example/data/list", "GET", nullptr, false},
    };
    for (const auto& c : cases) {
        auto made = request(c.url, c.method);
        // The header is set with an empty value because its presence alone counts. Even a UI
        // pattern, which lets a POST through, doesn't override HDR-ZKWCache.
        if (c.header) made.setValue(std::string(), c.header);
        EXPECT_EQ(ZKWWebCachingManager::canInitWithRequest(made), c.taken) << c.url << " " << c.method;
    }
    // Nothing while a company switch runs.
    ZKWWebCachingManager::setAppIsSwitchingCompany(true);
    // The address is the first row's, which was accepted just before, so only the switching flag
    // can be the reason for the refusal.
    EXPECT_FALSE(ZKWWebCachingManager::canInitWithRequest(request(cases[0].url)));
    // A successful login ends the switching state; without it the handler would go on declining
    // requests.
    ZKWWebCachingManager::loginSuccessful();
    EXPECT_TRUE(ZKWWebCachingManager::canInitWithRequest(request(cases[0].url)));
}

TEST_F(WebCachingManagerTest, PostMatchingAClearancePatternWipesTheDataFolder) {
    configure({{"ZKW_ENABLE_WEBVIEW_CACHE", base::Value(true)},
               {"ZKW_CACHE_DOMAINS", base::Value(base::Array{base::Value("zelkara-online.example")})},
               {"ZKW_POST_CLEARANCE_PATTERNS", base::Value(base::Array{base::Value("/invoice/save$")})}});
    configurationChanged();
    const std::string feed = companyFolder() + "/ZKWCache/ZKWServices/feed";
    ASSERT_TRUE(base::Files::writeAtomically(feed, base::Data::fromString("f")));
    // The pattern ends in "$", so /invoice/view doesn't match and the stored feed stays.
    EXPECT_FALSE(ZKWWebCachingManager::shouldCacheThisRequest(request("https://app.zelkara-online.example/invoice/view", "POST")));
    EXPECT_TRUE(base::Files::exists(feed));
    // The answer is again false, since the POST itself is not cached. The wipe is a side effect of
    // asking, so this method must not be treated as a plain query.
    EXPECT_FALSE(ZKWWebCachingManager::shouldCacheThisRequest(request("https://app.zelkara-online.example/invoice/save", "POST")));
    EXPECT_FALSE(base::Files::exists(feed));
}

TEST_F(WebCachingManagerTest, EntryNamesAndFolders) {
    const std::string ui = companyFolder() + "/ZKWCache/";
    auto plain = request("https://app.zelkara-online.example/data/list?x=1");
    EXPECT_EQ(ZKWWebCachingManager::requestKey(plain), "https>~~app.zelkara-online.example~data~list?x=1");
    EXPECT_EQ(ZKWWebCachingManager::cachePathForRequest(plain), ui + SecurityUtil::getSHA256Hash(ZKWWebCachingManager::requestKey(plain)));

    // Two requests differing only in "X-Range" use two entries.
    auto first = plain;
    first.setValue(std::string("0-99"), "X-Range");
    auto second = plain;
    second.setValue(std::string("100-199"), "X-Range");
    // The range value is added to the key after "&". Without it, a partial reply could be served
    // for another range or for the whole resource.
    EXPECT_EQ(ZKWWebCachingManager::requestKey(first), ZKWWebCachingManager::requestKey(plain) + "&0-99");
    EXPECT_NE(ZKWWebCachingManager::cachePathForRequest(first), ZKWWebCachingManager::cachePathForRequest(second));
    EXPECT_NE(ZKWWebCachingManager::cachePathForRequest(first), ZKWWebCachingManager::cachePathForRequest(plain));

    // Service addresses go to the ZKWServices subfolder, which can be wiped on its own. A
    // versioned company address such as v2 belongs there; v0, checked below, does not.
    for (const char* services : {"https://api.zelkara-online.example/vexoservice/feed",
                                 "https://api.zelkara-online.example/vexo/v2/company/123/items"}) {
        auto path = ZKWWebCachingManager::cachePathForUrl(services);
        ASSERT_TRUE(path);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the path begins with this folder.
        EXPECT_EQ(path->rfind(ui + "ZKWServices/", 0), 0u) << services;
    }
    EXPECT_EQ(ZKWWebCachingManager::cachePathForUrl("https://api.zelkara-online.example/vexo/v0/company/1")->rfind(
                  ui + "ZKWServices/", 0),
              std::string::npos);
    // Working out names and paths creates nothing: no entry exists until a reply has been stored.
    EXPECT_FALSE(ZKWWebCachingManager::cacheExistsForPath("https://app.zelkara-online.example/data/list?x=1"));
}

// --- one load, through a harness (the handler is not registered) ---

class WebCachingLoadTest : public WebCachingManagerTest {
protected:
    void SetUp() override {
        WebCachingManagerTest::SetUp();
        // The local service uses a certificate from its own authority, which has to be accepted
        // before a load can reach it.
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        // Sends the test host name to the local machine, so the handler sees an ordinary address
        // while no request leaves the computer.
        ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost(TestService::kMakerHost, service.port(), "127.0.0.1"));
        // Configured while offline, so that the configuration keeper downloads nothing.
        configure({{"ZKW_ENABLE_WEBVIEW_CACHE", base::Value(true)},
                   {"ZKW_CACHE_DOMAINS", base::Value(base::Array{base::Value("zelkara-online.example")})},
                   {"ZKW_DATA_CACHE_PATTERNS", base::Value(base::Array{base::Value("/data/")})}});
        configurationChanged();
        // The network becomes reachable only now, after the configuration has been applied.
        script->setFlags(apptest::kInternetTarget, apptest::kReachable);
        // The reply is put together when a request arrives, so a test can change body or version
        // between loads and the next request gets the new values.
        service.on("GET", "/data/list", [this](const TestService::Request&) {
            auto reply = TestService::Reply::text(body, 200, "application/json");
            reply.headers.push_back({"ZKW-VERSION", version});
            return reply;
        });
    }
    void TearDown() override {
        // Host mapping and extra authority are process-wide settings, so they are taken back here;
        // otherwise they would reach into later tests.
        net::LoadingContext::shared()->removeAddressForHost(TestService::kMakerHost, service.port());
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        WebCachingManagerTest::TearDown();
    }
    // Runs one load to its end and answers what the client heard.
    std::shared_ptr<RecordingClient> load() {
        auto client = std::make_shared<RecordingClient>();
        {
            // The handler lives only inside this block. It has to be gone before the instance
            // count is checked, and the announcement of changed data also waits for the last
            // instance to go.
            auto handler = std::static_pointer_cast<ZKWWebCachingManager>(
                ZKWWebCachingManager::protocolClass().make(request(url), std::nullopt, client));
            // The handler marks its own request with this header. canInitWithRequest() refuses
            // marked requests, which keeps the handler from taking its own network request and
            // looping.
            EXPECT_EQ(handler->request().valueForHTTPHeaderField("HDR-ZKWCache"), "");
            handler->startLoading();
            EXPECT_TRUE(zktest::pumpUntil([&] { return !client->events.empty() && client->events.back() == "finished"; }));
            // A stale entry is served first and refreshed afterwards, so "finished" may come while
            // a request is still running. Waiting for the count to reach zero lets that refresh
            // end too.
            zktest::pumpUntil([&] { return ZKWWebCachingManager::requestCount() == 0; });
        }
        EXPECT_EQ(ZKWWebCachingManager::instanceCount(), 0);
        return client;
    }

    // Must stay above url, whose initial value asks the service for its address; members are
    // initialized in the order they are declared.
    TestService service;
    std::string url = service.urlForHost(TestService::kMakerHost, "/data/list");
    std::string body = "[1,2,3]";
    std::string version = "v1";
};

TEST_F(WebCachingLoadTest, NetworkReplyIsStoredEncryptedThenServedFromTheCache) {
    auto first = load();
    // The client is told not to store the reply, so the URL loading system keeps no second,
    // unencrypted copy beside the handler's own entry.
    EXPECT_EQ(first->events, (std::vector<std::string>{"response 200 not-stored", "finished"}));
    EXPECT_EQ(first->body, base::Data::fromString(body));
    ASSERT_EQ(service.requestCount(), 1u);
    const auto path = ZKWWebCachingManager::cachePathForUrl(url);
    ASSERT_TRUE(path && base::Files::exists(*path));
    auto stored = base::Files::readFile(*path);
    ASSERT_TRUE(stored);
    // The reply's text must not appear in the file, which shows that the body was not written in
    // plain form.
    EXPECT_EQ(stored->toString().find(body), std::string::npos);

    // Fresh: served without a request.
    auto second = load();
    // A reply from the cache gives the same events as one from the network, so the client can't
    // tell them apart.
    EXPECT_EQ(second->events, (std::vector<std::string>{"response 200 not-stored", "finished"}));
    EXPECT_EQ(second->body, base::Data::fromString(body));
    EXPECT_EQ(service.requestCount(), 1u);

    // Stale: served, then refreshed behind; new data is announced when the last instance goes.
    int changed = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        CachedDataChangedNotification, nullptr, [&](const base::Notification&) { ++changed; });
    // Five seconds past the expiry interval makes the entry stale but keeps it far from being
    // deleted.
    base::Clock::advance(ZKWWebCachingManager::kDefaultExpireInterval + 5);
    body = "[4]";
    auto third = load();
    // The caller still gets the old body, although the service already answers "[4]"; new data
    // reaches only the next load.
    EXPECT_EQ(third->body, base::Data::fromString("[1,2,3]"));
    EXPECT_TRUE(zktest::pumpUntil([&] { return service.requestCount() == 2; }));
    // One announcement, and only for the refresh: the first store and the fresh reply took place
    // before the observer was added.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(load()->body, base::Data::fromString("[4]"));
}

TEST_F(WebCachingLoadTest, EntryOfAnotherServiceVersionIsNotServed) {
    (void)load();
    ASSERT_EQ(service.requestCount(), 1u);
    (void)load();
    EXPECT_EQ(service.requestCount(), 1u);
    // The service moved on: the old entry is passed over and replaced.
    EXPECT_TRUE(ZKPUtilities::saveZKWVersionFromResponseHeaders(base::Dictionary{{"ZKW-VERSION", base::Value("v2")}}));
    // The app now knows v2 while the entry carries v1. The clock has not moved, so the entry is
    // still fresh by age and only its version rules it out.
    version = "v2";
    body = "[9]";
    EXPECT_EQ(load()->body, base::Data::fromString("[9]"));
    EXPECT_EQ(service.requestCount(), 2u);
    // The replacement was stored under v2, so it is served without a third request.
    EXPECT_EQ(load()->body, base::Data::fromString("[9]"));
    EXPECT_EQ(service.requestCount(), 2u);
}

TEST_F(WebCachingLoadTest, OfflineWithoutAnEntryAnnouncesTheFailedNavigation) {
    // Takes back the reachability given in SetUp(); no load has run, so there is no entry to fall
    // back on.
    script->setFlags(apptest::kInternetTarget, 0);
    int offline = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        kOfflineNavigationFailedNotification, nullptr, [&](const base::Notification&) { ++offline; });
    auto client = std::make_shared<RecordingClient>();
    // Made by hand and not through load(), which waits for a "finished" event that doesn't come in
    // this case.
    auto handler = ZKWWebCachingManager::protocolClass().make(request(url), std::nullopt, client);
    handler->startLoading();
    zktest::pumpPending();
    EXPECT_EQ(offline, 1);
    // The client hears nothing at all, not even a failure. Code that waits for the load to end
    // must listen for the notification instead.
    EXPECT_TRUE(client->events.empty());
    EXPECT_EQ(service.requestCount(), 0u);
}

}  // namespace
