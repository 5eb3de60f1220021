#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "error_handling/ZKPError.h"
#include "net/CookieStorage.h"
#include "net/HTTPCookie.h"
#include "net/URLError.h"
#include "oauth/OAuthManager.h"
#include "oauth/ZKPRealmManager.h"
#include "OAuthTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "utilities/ZKPUtilities.h"
#include "xml/XMLParserDelegate.h"

namespace {

using zktest::RealmsService;
using zktest::TestService;

constexpr const char* kAuthIdCookie = "zkv.qbn.authid";
constexpr const char* kTicketCookie = "zkv.qbn.ticket";
constexpr const char* kParentIdCookie = "zkv.qbn.parentid";
constexpr const char* kCookieAuthId = "cookie-agent-4711";
constexpr const char* kCookieTicket = "V1-cookie-ticket-8812";

using Outcome = std::optional<std::optional<base::Error>>;

// The companies call of the sign-in manager against the local companies service, with the session
// cookies in the shared cookie store and a fresh realm manager.
class RealmsCallTest : public oauthtest::OAuthTest {
protected:
    void SetUp() override {
        OAuthTest::SetUp();
        (void)net::CookieStorage::shared().removeAllCookies();  // the shared store outlives a test
        ZKPRealmManager::cleanup();
        manager->setRealmsCaller(nullptr);
        service.install(companies);
        supplier->realmsBase = service.baseURL();
        supplier->realmsPath = RealmsService::kPath;
        supplier->oauthHeader = false;
    }
    void TearDown() override {
        (void)net::CookieStorage::shared().removeAllCookies();
        ZKPRealmManager::cleanup();
        OAuthTest::TearDown();
    }

    static void setCookie(const std::string& name, const std::string& value) {
        auto cookie = net::HTTPCookie::make({.name = name, .value = value, .domain = "127.0.0.1"});
        ASSERT_TRUE(cookie);
        ASSERT_TRUE(net::CookieStorage::shared().setCookie(*cookie));
    }
    static void setSessionCookies() {
        setCookie(kAuthIdCookie, kCookieAuthId);
        setCookie(kTicketCookie, kCookieTicket);
    }
    static std::vector<std::string> cookieNames() {
        std::vector<std::string> names;
        for (const auto& cookie : net::CookieStorage::shared().cookies()) names.push_back(cookie.name());
        return names;
    }

    // The call's completion; none when it did not come (in 10 s). Records the completion's thread.
    Outcome call() {
        auto promise = std::make_shared<std::promise<std::optional<base::Error>>>();
        auto answer = promise->get_future();
        manager->makeRealmsCall([this, promise](const std::optional<base::Error>& error) {
            completedOnMain = base::Thread::isMainThread();
            promise->set_value(error);
        });
        if (answer.wait_for(std::chrono::duration<double>(zktest::kEventTimeoutSeconds)) != std::future_status::ready) return std::nullopt;
        return answer.get();
    }

    static std::vector<std::string> storedIds() {
        std::vector<std::string> ids;
        for (const auto& realm : ZKPRealmManager::sharedInstance()->getAllRealms()) ids.push_back(realm->id().value_or("-"));
        return ids;
    }
    static std::string realmsFile() {
        auto data = ZKPRealmManager::sharedInstance()->readRealmsListData();
        return data ? data->toString() : std::string();
    }

    RealmsService companies;
    std::atomic<bool> completedOnMain{true};
};

TEST_F(RealmsCallTest, TwoCompaniesAreStoredArchivedAndReadBackAfterARelaunch) {
    setSessionCookies();
    std::atomic<int> updates{0};
    std::atomic<bool> postedOnMain{true};
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_REALMS_LIST_UPDATED, nullptr, [&](const base::Notification&) {
            ++updates;
            postedOnMain = base::Thread::isMainThread();
        });

    const Outcome outcome = call();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, std::nullopt);
    EXPECT_FALSE(completedOnMain);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(postedOnMain);

    auto store = ZKPRealmManager::sharedInstance();
    EXPECT_FALSE(store->needsRealmRefresh());
    auto user = store->zkwUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->loginName(), RealmsService::kLoginName);
    EXPECT_EQ(user->ticket(), RealmsService::kTicket);
    EXPECT_EQ(user->authId(), RealmsService::kAgentId);
    EXPECT_EQ(user->xmlns(), std::nullopt);  // namespace declarations are not read as fields
    const auto expected = RealmsService::twoCompanies();
    const auto realms = store->getAllRealms();
    ASSERT_EQ(realms.size(), 2u);
    for (std::size_t i = 0; i < realms.size(); ++i) {
        EXPECT_EQ(realms[i]->id(), expected[i].id);
        EXPECT_EQ(realms[i]->name(), expected[i].name);
        EXPECT_EQ(realms[i]->baseURI(), expected[i].baseURI);
        EXPECT_EQ(realms[i]->subscriptionStatus(), expected[i].subscriptionStatus);
    }
    EXPECT_EQ(store->getRealmWithId(expected[1].id), realms[1]);
    EXPECT_EQ(store->getRealmWithId(std::string("0")), nullptr);
    EXPECT_EQ(store->getRealmWithId(std::nullopt), nullptr);

    // The companies document: the user and both companies in order, never the ticket.
    const std::string document = realmsFile();
    EXPECT_EQ(document.find("Ticket"), std::string::npos) << document;
    EXPECT_EQ(document.find(RealmsService::kTicket), std::string::npos) << document;
    EXPECT_EQ(document.rfind("<ZkwUser", 0), 0u) << document;
    EXPECT_NE(document.find("><LoginName>user@example.com</LoginName><AgentId>agent-4711</AgentId>"
                            "<UserCompanyMap><CompanyId>9130350612345678</CompanyId>"
                            "<CompanyName>Craig&apos;s Design &amp; Landscaping</CompanyName>"
                            "<BaseURI>https://c1.example.com/</BaseURI><SubscriptionStatus>SUBSCRIBED</SubscriptionStatus>"
                            "</UserCompanyMap><UserCompanyMap><CompanyId>4620816365012345</CompanyId>"),
              std::string::npos)
        << document;
    XMLParserDelegate reader;
    auto reread = std::dynamic_pointer_cast<OAuthZKWUser>(reader.parseXML(document, &OAuthZKWUser::runtimeClass));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->realmList().size(), 2u);
    EXPECT_EQ(reread->getFirstRealm()->name(), expected[0].name);
    ASSERT_TRUE(ZKPRealmManager::getArchiveFileName());
    EXPECT_TRUE(base::Files::exists(*ZKPRealmManager::getArchiveFileName()));

    // A relaunch: a new store reads the archive, companies without apps, and asks for a refresh.
    store.reset();
    user.reset();
    ZKPRealmManager::cleanup();
    auto relaunched = ZKPRealmManager::sharedInstance();
    EXPECT_TRUE(relaunched->needsRealmRefresh());
    auto archived = relaunched->zkwUser();
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->loginName(), RealmsService::kLoginName);
    EXPECT_EQ(archived->authId(), RealmsService::kAgentId);
    EXPECT_EQ(archived->ticket(), std::nullopt);
    const auto restored = relaunched->getAllRealms();
    ASSERT_EQ(restored.size(), 2u);
    for (std::size_t i = 0; i < restored.size(); ++i) {
        EXPECT_EQ(restored[i]->id(), expected[i].id);
        EXPECT_EQ(restored[i]->name(), expected[i].name);
        EXPECT_EQ(restored[i]->baseURI(), expected[i].baseURI);
        EXPECT_EQ(restored[i]->subscriptionStatus(), expected[i].subscriptionStatus);
        EXPECT_FALSE(restored[i]->hasApps());
    }
    EXPECT_EQ(relaunched->getRealmWithId(expected[0].id)->name(), expected[0].name);
}

TEST_F(RealmsCallTest, RequestCarriesTheExactUrlCookiesAndIdentityTicketHeader) {
    zktest::LogCapture log;
    setSessionCookies();
    setCookie("other", "keep-me");
    ASSERT_TRUE(call());

    auto request = service.lastRequest(RealmsService::kPath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->target, std::string(RealmsService::kPath) + "?");
    EXPECT_EQ(request->header("Authorization"),
              std::string("TAVRIK_IAM x_tavrik_authid=") + kCookieAuthId + ",x_tavrik_ticket=" + kCookieTicket);
    EXPECT_EQ(request->header("Cookie"),
              std::string(kAuthIdCookie) + "=" + kCookieAuthId + "; " + kTicketCookie + "=" + kCookieTicket + "; other=keep-me");
    EXPECT_EQ(request->header("User-Agent"), ZKPUtilities::getUserAgent());
    EXPECT_EQ(request->header("Content-Type"), "application/xml");
    EXPECT_EQ(request->header("Accept"), "application/xml");
    EXPECT_EQ(request->header("tavrik_tid").value_or("").rfind("ZKW-MAC-tid-", 0), 0u);
    EXPECT_EQ(request->header("request-id").value_or("").rfind("ZKW-MAC-rid-", 0), 0u);
    EXPECT_EQ(request->header("x-edge-route"), std::nullopt);

    // Cookie values are never logged.
    EXPECT_EQ(log.text().find(kCookieTicket), std::string::npos);
    EXPECT_EQ(log.text().find(kCookieAuthId), std::string::npos);
}

TEST_F(RealmsCallTest, SessionHeadersReplaceTheIdentityTicketWhenTheSupplierAsks) {
    supplier->oauthHeader = true;
    setSessionCookies();
    setCookie(kParentIdCookie, "50000003");
    ASSERT_TRUE(call());

    auto request = service.lastRequest(RealmsService::kPath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->target, std::string(RealmsService::kPath) + "?");
    EXPECT_EQ(request->header("x-edge-route"), "edge-blue");
    EXPECT_EQ(request->header("request-id").value_or("").rfind("ZKW-MAC-rid-", 0), 0u);
    EXPECT_EQ(request->header("tavrik_tid").value_or("").rfind("ZKW-MAC-tid-", 0), 0u);
    EXPECT_EQ(request->header("Accept"), "application/xml");
    // No authorized client here, so no bearer; and never the identity ticket.
    EXPECT_EQ(request->header("Authorization"), std::nullopt);
    // The parent-id cookie is looked at only when the identity ticket is built.
    EXPECT_NE(request->header("Cookie").value_or("").find(kParentIdCookie), std::string::npos);
}

TEST_F(RealmsCallTest, StaleParentIdCookieIsRemovedBeforeTheCall) {
    struct Case {
        const char* value;
        bool kept;
    };
    for (const Case& c : {Case{"50000003", false}, Case{"50000004", true}}) {
        SCOPED_TRACE(c.value);
        (void)net::CookieStorage::shared().removeAllCookies();
        setSessionCookies();
        setCookie(kParentIdCookie, c.value);
        ASSERT_TRUE(call());
        const auto names = cookieNames();
        EXPECT_EQ(std::find(names.begin(), names.end(), kParentIdCookie) != names.end(), c.kept);
        auto request = service.lastRequest(RealmsService::kPath);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->header("Cookie").value_or("").find(kParentIdCookie) != std::string::npos, c.kept);
    }
}

TEST_F(RealmsCallTest, WithoutBothSessionCookiesNoCallIsMadeAndNoCompletionRuns) {
    for (const char* present : {kAuthIdCookie, kTicketCookie}) {
        SCOPED_TRACE(present);
        (void)net::CookieStorage::shared().removeAllCookies();
        setCookie(present, "x");
        setCookie("zkv.qbn.other", "y");
        EXPECT_FALSE(manager->canMakeRealmsCall());
        bool completed = false;
        manager->makeRealmsCall([&](const std::optional<base::Error>&) { completed = true; });
        EXPECT_FALSE(completed);
    }
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(RealmsCallTest, RepliesAreReadOrReportedByStatusAndContent) {
    const auto two = RealmsService::twoCompanies();
    const std::vector<std::string> twoIds = {two[0].id, two[1].id};
    struct Case {
        const char* name;
        TestService::Reply reply;
        std::optional<std::pair<std::string, std::int64_t>> error;  // domain and code
        std::vector<std::string> ids;                               // the store afterwards
    };
    auto redirect = RealmsService::xml(RealmsService::document(two), 302);
    const std::vector<Case> cases = {
        {"302 with two companies", redirect, std::nullopt, twoIds},
        {"unknown element skipped with its content",
         RealmsService::xml(RealmsService::document(
             two, "<zkw:Preferences><CompanyId>bogus</CompanyId><UserCompanyMap><CompanyId>nested</CompanyId>"
                  "</UserCompanyMap></zkw:Preferences><Promotion kind=\"x\">text</Promotion>")),
         std::nullopt, twoIds},
        {"root without companies", RealmsService::xml(RealmsService::document({})),
         std::pair<std::string, std::int64_t>(kRealmsListErrorDomain, kRealmsListErrorCode), {"kept-1"}},
        {"damaged document",
         RealmsService::xml(RealmsService::document(two).substr(0, RealmsService::document(two).size() / 2)),
         std::pair<std::string, std::int64_t>(kRealmsListErrorDomain, kRealmsListErrorCode), {"kept-1"}},
        {"not XML", TestService::Reply::text("Service temporarily unavailable"),
         std::pair<std::string, std::int64_t>(kRealmsListErrorDomain, kRealmsListErrorCode), {"kept-1"}},
        {"server error", RealmsService::xml(RealmsService::document(two), 500),
         std::pair<std::string, std::int64_t>(ZKPError::zkpErrorDomain(), 500), {"kept-1"}},
        {"not found", TestService::Reply::text("", 404),
         std::pair<std::string, std::int64_t>(ZKPError::zkpErrorDomain(), 404), {"kept-1"}},
    };
    setSessionCookies();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZKPRealmManager::cleanup();
        auto kept = std::make_shared<OAuthZKWUser>();
        auto realm = std::make_shared<OAuthRealmInfo>();
        realm->setId("kept-1");
        kept->setRealms(OAuthZKWUser::Realms{realm});
        ZKPRealmManager::sharedInstance()->realmsListFetched(kept);
        const std::string before = realmsFile();

        companies.setReply(c.reply);
        const Outcome outcome = call();
        ASSERT_TRUE(outcome);
        if (c.error) {
            ASSERT_TRUE(*outcome);
            EXPECT_EQ((*outcome)->domain(), c.error->first);
            EXPECT_EQ((*outcome)->code(), c.error->second);
            EXPECT_EQ(realmsFile(), before);
            EXPECT_EQ(ZKPRealmManager::sharedInstance()->zkwUser(), kept);
        } else {
            EXPECT_EQ(*outcome, std::nullopt);
        }
        EXPECT_EQ(storedIds(), c.ids);
    }
}

TEST_F(RealmsCallTest, MissingCompaniesServiceUrlIsReportedNotLeftHanging) {
    supplier->realmsBase = std::nullopt;
    setSessionCookies();
    const Outcome outcome = call();
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(*outcome);
    EXPECT_EQ((*outcome)->domain(), net::kURLErrorDomain);
    EXPECT_EQ((*outcome)->code(), net::URLErrorBadURL);
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST(RealmsCallRequest, QueryParametersAreSortedEscapedAndAppended) {
    const base::Dictionary parameters{{"b", base::Value("2")}, {"A", base::Value("x&y=z")}, {"c", base::Value("3")}};
    EXPECT_EQ(OAuthManager::queryStringComponents(parameters),
              (std::vector<std::string>{"A=x%26y%3Dz", "b=2", "c=3"}));
    struct Case {
        const char* url;
        bool withParameters;
        const char* expected;
    };
    for (const Case& c : {Case{"https://h.example/list", false, "https://h.example/list?"},
                          Case{"https://h.example/list?v=1", false, "https://h.example/list?v=1&"},
                          Case{"https://h.example/list", true, "https://h.example/list?A=x%26y%3Dz&b=2&c=3"},
                          Case{"https://h.example/list?v=1", true, "https://h.example/list?v=1&A=x%26y%3Dz&b=2&c=3"}}) {
        SCOPED_TRACE(c.url);
        base::Dictionary args{{"headers", base::Value(base::Dictionary{{"Accept", base::Value("application/xml")}})}};
        if (c.withParameters) args.set("queryParameters", base::Value(parameters));
        auto request = OAuthManager::URLRequestWithMethod("GET", c.url, args);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->url()->absoluteString(), c.expected);
        EXPECT_EQ(request->valueForHTTPHeaderField("Accept"), "application/xml");
        EXPECT_EQ(request->timeoutInterval(), 60);
    }
    EXPECT_FALSE(OAuthManager::URLRequestWithMethod("GET", "not a url", {}));
}

// The web sign-in road makes the real companies call and shows the list that it stored.
TEST_F(RealmsCallTest, WebSignInStoresTheCompaniesBeforeShowingTheList) {
    setSessionCookies();
    std::vector<std::string> shownIds;
    manager->startLogin();
    ASSERT_TRUE(signOn->followSignInPage());
    ASSERT_TRUE(zktest::pumpUntil([&] { return signOn->count("showRealmList") == 1; }));
    EXPECT_TRUE(signOn->allOnMainThread());
    EXPECT_EQ(storedIds(), (std::vector<std::string>{RealmsService::twoCompanies()[0].id,
                                                     RealmsService::twoCompanies()[1].id}));
    ASSERT_TRUE(service.lastRequest(RealmsService::kPath));
    signOn->realmChoice(RealmsService::twoCompanies()[1].id);
    EXPECT_EQ(signOn->finishedRealms, (std::vector<std::optional<std::string>>{RealmsService::twoCompanies()[1].id}));
}

}  // namespace
