#include "zkw/ZKWCommon.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Format.h"
#include "base/ProcessInfo.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPEndpointTable.h"
#include "login/SecurityUtil.h"
#include "net/HTTPCookie.h"
#include "net/HTTPURLResponse.h"
#include "net/LoadingContext.h"
#include "net/URLError.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/OAuthZKWUser.h"
#include "oauth/ZKPRealmManager.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "web/ScriptEvaluator.h"
#include "web/WebView.h"
#include "zkw/ZKWAppShellInterface.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkwTestSupport.h"

namespace {

using zkwtest::FakeShell;

class ZKWCommonTest : public zkwtest::WebHelpersTest {};

// --- routes ---

TEST_F(ZKWCommonTest, TypeAndIdOfRoutes) {
    struct Case {
        const char* route;
        std::vector<std::string> expected;
        bool existing;
    };
    const std::vector<Case> cases = {
        {"Invoice?txnId=42", {"invoice", "42"}, true},
        {"Invoice?txnId=42&x=1", {"invoice", ""}, false},  // "=" twice: no id
        {"invoice", {"", ""}, false},                      // no "?"
        {"invoice?nameId=42", {"invoice", ""}, false},     // not "txnId"
        {"invoice?txnid=42", {"invoice", ""}, false},      // the name is compared exactly
        {"a?b?txnId=1", {"", ""}, false},                  // three parts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZKWCommon::getTypeAndId(c.route), c.expected) << c.route;
        EXPECT_EQ(ZKWCommon::isPathForExistingTransaction(c.route), c.existing) << c.route;
    }
}

// --- base URL and links ---

TEST_F(ZKWCommonTest, WithoutAFrontCompanySession) {
    installConfiguration({{"app", base::Value("/app/")}, {"qaZkwUrl", base::Value("https://qa.zelkara-online.example")}});
    EXPECT_EQ(ZKWCommon::getZkwBaseUrl(), "");
    EXPECT_EQ(ZKWCommon::linkEquivalentURL(std::string("homepage"))->absoluteString(), "/app/homepage");
    ZKWCommon::setZkwBaseHostURI(std::string("https://moved.zelkara-online.example"));  // nothing to move

    auto segments = ZKWCommon::trackingSegmentsForErrorResponse(nullptr, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(segments, (base::Dictionary{{"offline", base::Value(true)},
                                          {"signedIn", base::Value(false)},
                                          {"rtmClass", base::Value("unknown")},
                                          {"rtmSelector", base::Value("unknown")}}));
    // The error form names the session only when there is one.
    EXPECT_EQ(ZKWCommon::trackingSegmentsForError(std::nullopt, std::string("r1"), std::string("C"), std::string("s:")),
              (base::Dictionary{{"resourceId", base::Value("r1")},
                                {"rtmClass", base::Value("C")},
                                {"rtmSelector", base::Value("s:")}}));
}

TEST_F(ZKWCommonTest, BaseURLFromTheRealmRecordElseTheEnvironment) {
    installConfiguration({{"app", base::Value("/app/")}, {"qaZkwUrl", base::Value("https://qa.zelkara-online.example")}});
    auto shell = installShell();
    // The service record's base URI wins; only its host is kept.
    auto service = std::make_shared<OAuthMobileApp>();
    service->setName(std::string("zkw"));
    service->setBaseUri(std::string("https://c12.zelkara-online.example:8443/app"));
    auto company = realm("111", "https://ignored.zelkara-online.example", {service});
    auto plain = realm("222", "https://c3.zelkara-online.example/x", {});
    auto broken = realm("333", "not a url", {});
    storeRealms({company, plain, broken});

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"111", "https://c12.zelkara-online.example"},
        {"222", "https://c3.zelkara-online.example"},
        {"333", "https://qa.zelkara-online.example"},  // not a URL: the environment's
        {"999", "https://qa.zelkara-online.example"},  // not the user's company
    };
    for (const auto& [id, expected] : cases) {
        selectRealm(id);
        EXPECT_EQ(ZKWCommon::getZkwBaseUrl(), expected) << id;
    }

    selectRealm("111");
    ZKWCommon::setZkwBaseHostURI(std::string("https://c99.zelkara-online.example"));
    EXPECT_EQ(ZKWCommon::getZkwBaseUrl(), "https://c99.zelkara-online.example");
    ZKWCommon::setZkwBaseHostURI(std::nullopt);
    EXPECT_EQ(ZKWCommon::getZkwBaseUrl(), "https://c99.zelkara-online.example");

    const std::vector<std::pair<std::optional<std::string>, std::string>> links = {
        {"https://elsewhere.example/a?b=1", "https://elsewhere.example/a?b=1"},
        {"http://elsewhere.example/", "http://elsewhere.example/"},
        {std::string(), "https://c99.zelkara-online.example"},
        {std::nullopt, "https://c99.zelkara-online.example"},
        {"homepage", "https://c99.zelkara-online.example/app/homepage"},
        {"/app/invoice?txnId=1", "https://c99.zelkara-online.example/app/invoice?txnId=1"},
    };
    for (const auto& [link, expected] : links) {
        auto url = ZKWCommon::linkEquivalentURL(link);
        ASSERT_TRUE(url) << link.value_or("<none>");
        EXPECT_EQ(url->absoluteString(), expected) << link.value_or("<none>");
    }
    EXPECT_EQ(ZKWCommon::getForgotPasswordUrl(), "https://c99.zelkara-online.example/redir/recoverLogin");

    shell->session = ZKWAppShellInterface::CompanySession{.isOnline = true, .isSessionHydrated = true};
    base::Dictionary userInfo{{std::string(base::kFailingURLStringKey), base::Value("https://c99.zelkara-online.example/x")}};
    auto segments = ZKWCommon::trackingSegmentsForError(base::Error("NSURLErrorDomain", 56, userInfo), std::nullopt,
                                                        std::string("ZKWAuthHandler"), std::nullopt);
    EXPECT_EQ(segments.get("feature").stringValue(), "https://c99.zelkara-online.example/x");
    EXPECT_EQ(segments.get("errorCode"), base::Value(std::int64_t{56}));
    EXPECT_EQ(segments.get("errorType").stringValue(), "HydrationServerError");
    EXPECT_EQ(segments.get("offline"), base::Value(false));
    EXPECT_EQ(segments.get("signedIn"), base::Value(true));
    EXPECT_EQ(segments.get("rtmSelector").stringValue(), "unknown");
    auto response = std::make_shared<net::HTTPURLResponse>(*net::URL::parse("https://c99.zelkara-online.example/y"), 503,
                                                           net::HTTPHeaders());
    auto responseSegments = ZKWCommon::trackingSegmentsForErrorResponse(response, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(responseSegments.get("feature").stringValue(), "https://c99.zelkara-online.example/y");
    EXPECT_EQ(responseSegments.get("responseCode"), base::Value(std::int64_t{503}));
}

TEST_F(ZKWCommonTest, ErrorTypes) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {43, "RehydrationFailedSession"}, {56, "HydrationServerError"}, {57, "HydrationAuthorizationError"}, {1, "Unknown"}};
    for (const auto& [code, type] : cases) EXPECT_EQ(ZKWCommon::getErrorType(code), type) << code;
}

// --- static content: https in every environment ---

TEST_F(ZKWCommonTest, StaticContentURLsAreHttpsInEveryEnvironment) {
    int checked = 0;
    for (const auto& host : ZKPEndpointTable::hostKeysInDetectionOrder()) {
        if (!setEnvironment(host.key, host.environment)) continue;
        ++checked;
        const std::string tree = host.environment == 7 ? "prod" : "dev";
        const std::string root = "https://download.zelkara-online.example/desktop/" + tree + "/";
        EXPECT_EQ(ZKWCommon::getStaticContentURL(), root) << host.key;
        EXPECT_EQ(ZKWCommon::getResourcesServer(), root + "resources") << host.key;
        EXPECT_EQ(ZKWCommon::getConfigJsonUrl(), root + "config/1.0.0/Config.json") << host.key;
    }
    EXPECT_GE(checked, 15);
    ASSERT_TRUE(setEnvironment(DEVINT_HOST_URL, ZKPServerEnvironmentDevInt));
    EXPECT_TRUE(ZKWCommon::getConfigJsonUrl().starts_with("https://"));

    zktest::TestBundle noDomains({{"TavrikDomains", base::Value(base::Array{})}});
    EXPECT_EQ(ZKWCommon::getConfigJsonUrl(), "");
}

TEST_F(ZKWCommonTest, SignUpKeysByEnvironment) {
    ASSERT_TRUE(setEnvironment(RTB_HOST_URL, ZKPServerEnvironmentRTB));
    EXPECT_EQ(ZKWCommon::getWebSignUpUrlKey(true), "ZKW_SIGNUP_URL_E2E");
    EXPECT_EQ(ZKWCommon::getWebSignUpUrlKey(false), "ZKW_BROWSER_SIGNUP_URL_E2E");
    ASSERT_TRUE(setEnvironment(PROD_HOST_URL, ZKPServerEnvironmentProduction));
    EXPECT_EQ(ZKWCommon::getWebSignUpUrlKey(true), "ZKW_SIGNUP_URL_PROD");
    ASSERT_TRUE(setEnvironment(DEVINT_HOST_URL, ZKPServerEnvironmentDevInt));
    EXPECT_EQ(ZKWCommon::getWebSignUpUrlKey(false), "ZKW_BROWSER_SIGNUP_URL_QA");
}

// --- identity ---

TEST_F(ZKWCommonTest, ChannelsAndVersions) {
    struct Case {
        const char* channel;
        bool appStore, web, retail;
    };
    for (const Case& c : std::vector<Case>{{"AppStore", true, false, false},
                                           {"ZKWWeb", false, true, false},
                                           {"Retail", false, false, true},
                                           {"appstore", false, false, false}}) {
        zktest::TestBundle bundle({{"Channel", base::Value(c.channel)}});
        EXPECT_EQ(ZKWCommon::getDistributionChannel(), c.channel);
        EXPECT_EQ(ZKWCommon::isAppStoreDistributionChannel(), c.appStore) << c.channel;
        EXPECT_EQ(ZKWCommon::isZKWWebDistributionChannel(), c.web) << c.channel;
        EXPECT_EQ(ZKWCommon::isRetailDistributionChannel(), c.retail) << c.channel;
    }
    zktest::TestBundle bundle({{"Channel", base::Value("Retail")}, {"CFBundleVersion", base::Value("417")}});
    EXPECT_EQ(ZKWCommon::getAppVersionString(), "1.0.0 (417) (Retail) ()");

    auto view = web::WebView::make();
    view->setApplicationNameForUserAgent("Shell");
    EXPECT_EQ(ZKWCommon::getUserAgent(*view), view->userAgentForURL(*net::URL::parse("about:blank")) +
                                                  " TavrikEmbedded Zelkara/1.0.0 (Retail)");
}

// --- page checks ---

class ScriptedPage : public web::ScriptEvaluator {
public:
    explicit ScriptedPage(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {}
    std::string evaluateScript(std::string_view script) override {
        evaluated.emplace_back(script);
        auto it = answers_.find(std::string(script));
        return it == answers_.end() ? std::string() : it->second;
    }
    std::optional<net::URL> mainFrameURL() const override { return std::nullopt; }
    std::vector<std::string> evaluated;

private:
    std::map<std::string, std::string> answers_;
};

TEST_F(ZKWCommonTest, PageChecks) {
    const std::string dirtyType = "typeof zkw.embeddedController.isActiveViewDirty";
    const std::string dirty = "zkw.embeddedController.isActiveViewDirty();";
    const std::string loading = "zkw.embeddedController.isLoading();";
    struct Case {
        std::map<std::string, std::string> answers;
        bool expected;
    };
    const std::vector<Case> cases = {
        {{{dirtyType, "function"}, {dirty, "TRUE"}, {loading, "false"}}, true},
        {{{dirtyType, "function"}, {dirty, "true"}, {loading, "true"}}, false},  // still loading
        {{{dirtyType, "function"}, {dirty, "1"}}, false},
        {{{dirtyType, "undefined"}, {dirty, "true"}}, false},
    };
    for (const auto& c : cases) {
        ScriptedPage page(c.answers);
        EXPECT_EQ(ZKWCommon::isPageDirty(page), c.expected);
    }

    ScriptedPage missing(std::map<std::string, std::string>{{"typeof zkw.embeddedController.resetActiveView", "undefined"}});
    EXPECT_FALSE(ZKWCommon::refreshViewData(missing));
    EXPECT_EQ(missing.evaluated.size(), 1u);  // the reset is not attempted
    ScriptedPage reset({{"typeof zkw.embeddedController.resetActiveView", "function"},
                        {"zkw.embeddedController.resetActiveView()", "true"}});
    EXPECT_TRUE(ZKWCommon::refreshViewData(reset));
}

// --- menus ---

TEST_F(ZKWCommonTest, MenuPaths) {
    installConfiguration({{"CAN_USE_REDESIGNED_REPORTS", base::Value(true)}},
                         {{"ZKMenuCreate", base::Value(base::Dictionary{{"101", base::Value("INV")}, {"102", base::Value("NONE")}})},
                          {"ZKWNavItemCodes", base::Value(base::Dictionary{{"INV", base::Value("invoice")}, {"7", base::Value("sales")}})},
                          {"ZKMenuNavigate", base::Value(base::Dictionary{{"201", base::Value(std::int64_t{7})}})},
                          {"ZKMenuCompany", base::Value(base::Dictionary{{"60", base::Value("company-search")}})},
                          {"ZKMenuReports", base::Value(base::Dictionary{{"401", base::Value("report/pl")}})},
                          {"ZKMenuRedesignedReports", base::Value(base::Dictionary{{"401", base::Value("reports/new-pl")}})}});
    EXPECT_EQ(ZKWCommon::zkwOpenNavPathForMenuTagId(60), "search");  // whatever the tables say
    EXPECT_EQ(ZKWCommon::zkwGlobalPathForMenuTagId(310), "zkw_global_help");
    EXPECT_EQ(ZKWCommon::zkwGlobalPathForMenuTagId(300), "zkw_global_feedback");
    EXPECT_EQ(ZKWCommon::zkwCreatePathForMenuTagId(101), "invoice");
    EXPECT_EQ(ZKWCommon::zkwNavigationPathForMenuTagId(201), "sales");  // a numeric code
    EXPECT_EQ(ZKWCommon::zkwCompanyPathForMenuTagId(60), "company-search");
    EXPECT_EQ(ZKWCommon::zkwReportPathForMenuTagId(401, true), "reports/new-pl");
    EXPECT_EQ(ZKWCommon::zkwReportPathForMenuTagId(401, false), "report/pl");

    struct Unknown {
        std::function<std::optional<std::string>()> lookup;
        std::string warning;
    };
    const std::vector<Unknown> unknown = {
        {[] { return ZKWCommon::zkwOpenNavPathForMenuTagId(61); }, "Unable to navigate for unknown CompanyActionTypeTag 61"},
        {[] { return ZKWCommon::zkwGlobalPathForMenuTagId(-5); }, "Unable to navigate for unknown CompanyActionTypeTag -5"},
        {[] { return ZKWCommon::zkwCreatePathForMenuTagId(102); }, "Unable to create unknown CompanyActionTypeTag 102"},
        {[] { return ZKWCommon::zkwCompanyPathForMenuTagId(9); }, "Unable to navigate using unknown CompanyActionTypeTag 9"},
        {[] { return ZKWCommon::zkwNavigationPathForMenuTagId(202); }, "Unable to navigate using unknown CompanyActionTypeTag 202"},
        {[] { return ZKWCommon::zkwReportPathForMenuTagId(402, true); }, "Unable to find report path for unknown CompanyActionTypeTag 402"},
    };
    std::vector<std::optional<std::string>> paths;
    std::vector<std::string> logged;  // what each lookup added to the log
    {
        zktest::LogCapture log;  // captures standard output: checked afterwards
        std::size_t seen = log.text().size();
        for (const auto& u : unknown) {
            paths.push_back(u.lookup());
            const std::string text = log.text();
            logged.push_back(text.substr(seen));
            seen = text.size();
        }
    }
    for (std::size_t i = 0; i < unknown.size(); ++i) {
        EXPECT_EQ(paths[i], std::nullopt) << unknown[i].warning;
        EXPECT_EQ(std::count(logged[i].begin(), logged[i].end(), '\n'), 1) << logged[i];
        EXPECT_NE(logged[i].find(unknown[i].warning), std::string::npos) << logged[i];
    }
}

// --- service version ---

TEST_F(ZKWCommonTest, ServiceVersionHeader) {
    auto reply = [](std::string name, std::string version) {
        net::HTTPHeaders headers;
        headers.append(std::move(name), std::move(version));
        return net::HTTPURLResponse(*net::URL::parse("https://app.zelkara-online.example/"), 200, std::move(headers));
    };
    EXPECT_EQ(ZKWCommon::getZKWVersionFromResponse(reply("ZKW-VERSION", "5.1")), "5.1");
    installConfiguration({{"ZKWVersionHeader", base::Value("X-Service-Build")}});
    EXPECT_EQ(ZKWCommon::getZKWVersionFromResponse(reply("ZKW-VERSION", "5.1")), "");
    EXPECT_EQ(ZKWCommon::getZKWVersionFromResponse(reply("X-Service-Build", "6.0")), "6.0");

    installShell();
    storeRealms({realm("111", "https://c1.zelkara-online.example", {})});
    selectRealm("111");
    EXPECT_FALSE(ZKWCommon::saveZKWVersionAndCheckForChange(reply("X-Service-Build", "6.0")));  // first seen
    EXPECT_FALSE(ZKWCommon::saveZKWVersionAndCheckForChange(reply("X-Service-Build", "6.0")));
    EXPECT_TRUE(ZKWCommon::saveZKWVersionAndCheckForChange(reply("X-Service-Build", "6.1")));
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"General/ZKWVersionChanged"}));
}

// --- cookies ---

TEST_F(ZKWCommonTest, CookiesOfTheSharedStore) {
    installConfiguration({{"ZKW_URL_TAVRIK_COM", base::Value("zelkara-online.example")},
                          {"ZKW_CURRENT_REALMID_COOKIE_NAME_PREPROD", base::Value("qbn.ptc.realmid")},
                          {"ZKW_CURRENT_REALMID_COOKIE_NAME_PROD", base::Value("qbn.realmid")},
                          {"ZKW_ACCOUNTANT_REALMID_COOKIE_NAME_PREPROD", base::Value("qbn.ptc.accountantrealmid")},
                          {"AUTH_COOKIES_PATTERNS", base::Value(base::Array{base::Value("ticket"), base::Value("authid")})}});
    setCookie("qbn.ptc.realmid", "first", ".zelkara-online.example");
    setCookie("qbn.ptc.realmid", "other-site", ".foreign-site.example");
    setCookie("x.qbn.ptc.realmid", "later", "c1.zelkara-online.example");  // matches too, later in the store
    setCookie("qbn.realmid", "prod", ".zelkara-online.example");
    EXPECT_EQ(ZKWCommon::getCookieValue(std::string("qbn.ptc.realmid"), std::string("zelkara-online.example")), "later");
    EXPECT_EQ(ZKWCommon::getCookieValue(std::nullopt, std::string("zelkara-online.example")), std::nullopt);
    EXPECT_EQ(ZKWCommon::getCookieValue(std::string("nothing"), std::string("zelkara-online.example")), std::nullopt);

    ASSERT_TRUE(setEnvironment(DEVINT_HOST_URL, ZKPServerEnvironmentDevInt));
    EXPECT_EQ(ZKWCommon::getCurrentRealmIdFromZKWCookie(), "later");
    EXPECT_EQ(ZKWCommon::getAccountantRealmIdFromZKWCookie(), std::nullopt);
    ASSERT_TRUE(setEnvironment(PROD_HOST_URL, ZKPServerEnvironmentProduction));
    EXPECT_EQ(ZKWCommon::getCurrentRealmIdFromZKWCookie(), "prod");

    setCookie("qbn.ticket", "t", ".zelkara-online.example");
    setCookie("qbn.authid", "a", "accounts.zelkara-online.example");
    setCookie("qbn.ticket", "kept", ".foreign-site.example");
    ZKWCommon::clearTavrikCookies();
    std::vector<std::string> left;
    for (const auto& cookie : net::LoadingContext::shared()->cookieStorage().cookies())
        left.push_back(cookie.name() + "@" + cookie.domain());
    EXPECT_EQ(left, (std::vector<std::string>{"qbn.ptc.realmid@zelkara-online.example",
                                              "qbn.ptc.realmid@foreign-site.example",
                                              "x.qbn.ptc.realmid@c1.zelkara-online.example",
                                              "qbn.realmid@zelkara-online.example",
                                              "qbn.ticket@foreign-site.example"}));
}

TEST_F(ZKWCommonTest, CookieDomainsMatchAsTheCookieRulesDo) {
    struct Case {
        const char* cookieDomain;
        const char* domain;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"zelkara-online.example", "zelkara-online.example", true},
        {".zelkara-online.example", "zelkara-online.example", true},
        {"c1.zelkara-online.example", "zelkara-online.example", true},
        {"a.b.zelkara-online.example", "zelkara-online.example", true},
        {"C1.Zelkara-Online.Example", "zelkara-online.example", true},
        {"zelkara-online.example", ".zelkara-online.example", true},
        {"zelkara-online.example.evil.example", "zelkara-online.example", false},
        {"evilzelkara-online.example", "zelkara-online.example", false},
        {"zelkara-online.example.", "zelkara-online.example", false},
        {"online.example", "zelkara-online.example", false},
        {"example", "zelkara-online.example", false},
        {"zelkara-online.example", "", false},
        {"zelkara-online.example", ".", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cookieDomain) + " / " + c.domain);
        EXPECT_EQ(ZKWCommon::cookieDomainMatches(c.cookieDomain, c.domain), c.matches);
    }

    // Through the cookie store: only cookies of the maker's domain give a realm id, whatever comes later.
    installConfiguration({{"ZKW_URL_TAVRIK_COM", base::Value("zelkara-online.example")},
                          {"ZKW_CURRENT_REALMID_COOKIE_NAME_PREPROD", base::Value("qbn.ptc.realmid")},
                          {"ZKW_ACCOUNTANT_REALMID_COOKIE_NAME_PREPROD", base::Value("qbn.ptc.accountantrealmid")},
                          {"AUTH_COOKIES_PATTERNS", base::Value(base::Array{base::Value("ticket")})}});
    ASSERT_TRUE(setEnvironment(DEVINT_HOST_URL, ZKPServerEnvironmentDevInt));
    for (const auto& c : cases) {
        if (std::string_view(c.domain) != "zelkara-online.example") continue;
        SCOPED_TRACE(c.cookieDomain);
        auto& store = net::LoadingContext::shared()->cookieStorage();
        ASSERT_TRUE(store.removeAllCookies());
        setCookie("qbn.ptc.realmid", "own", ".zelkara-online.example");
        setCookie("qbn.ptc.realmid", "later", c.cookieDomain);
        setCookie("qbn.ptc.accountantrealmid", "accountant", c.cookieDomain);
        setCookie("qbn.ticket", "t", c.cookieDomain);
        EXPECT_EQ(ZKWCommon::getCurrentRealmIdFromZKWCookie(), c.matches ? "later" : "own");
        EXPECT_EQ(ZKWCommon::getAccountantRealmIdFromZKWCookie(),
                  c.matches ? std::optional<std::string>("accountant") : std::nullopt);
        ZKWCommon::clearTavrikCookies();
        std::size_t tickets = 0;
        for (const auto& cookie : store.cookies()) tickets += cookie.name() == "qbn.ticket";
        EXPECT_EQ(tickets, c.matches ? 0u : 1u);  // only the maker's sign-in cookies are cleared
    }
}

// --- turn-away and messages ---

TEST_F(ZKWCommonTest, TurnAwayAndTheInternetMessage) {
    EXPECT_FALSE(ZKWCommon::isAppTurnedAway());  // no shell
    auto shell = installShell();
    shell->turnedAway = true;
    shell->turnAwayProperties = base::Dictionary{{"message", base::Value("Please update")}};
    EXPECT_TRUE(ZKWCommon::isAppTurnedAway());
    EXPECT_EQ(ZKWCommon::getAppTurnedAwayProperties().get("message").stringValue(), "Please update");

    EXPECT_EQ(ZKWCommon::internetRequiredErrorMessage(std::string("sign in")),
              "You need an Internet connection in order to sign in. Please check your Network System Preference and try again.");
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"General/InternetRequiredError"}));
    EXPECT_EQ(tracker->segments().back().get("Reason").stringValue(), "sign in");
}

TEST_F(ZKWCommonTest, PerformanceLogOnlyWithTheLaunchArgument) {
    {
        std::string quiet;
        {
            zktest::LogCapture log;
            ZKWCommon::perfTimeLog(std::string("Launch"), true);
            quiet = log.text();
        }
        EXPECT_EQ(quiet.find("Launch,"), std::string::npos) << quiet;
    }
    base::ProcessInfo::shared().setArguments(std::vector<std::string>{"Zelkara", "-logPerformanceTiming"});
    std::string text;
    {
        zktest::LogCapture log;
        base::Clock::advance(2);
        ZKWCommon::perfTimeLog(std::nullopt, false);
        text = log.text();
    }
    base::ProcessInfo::shared().setArguments(std::nullopt);
    EXPECT_NE(text.find("<TaskName>, 2.000000, "), std::string::npos) << text;
    EXPECT_TRUE(ZKWCommon::performanceTimer()->isRunning());
}

}  // namespace
