#include "login/ZKNLoginWindowController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "base/Clock.h"
#include "base/JSON.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "login/MRUList.h"
#include "login/ZKNLoginWebScriptingDelegate.h"
#include "login/ZKNLoginWindowControllerServices.h"
#include "login/ZKNSignupWindowControllerInterface.h"
#include "login/ZKNSingleSignOnManager.h"
#include "login/ZKNSingleSignOnManagerServices.h"
#include "net/LoadingContext.h"
#include "net/TrustSettings.h"
#include "oauth/OAuthRealmInfo.h"
#include "reusable/ColorView.h"
#include "support/TestService.h"
#include "sys/Workspace.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "utilities/URLDataFetchManager.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKPNavigationCommand.h"
#include "ui/ProgressIndicator.h"
#include "web/PageModel.h"
#include "web/WebView.h"
#include "zkw/ZKWCommon.h"
#include "../zkw/zkwTestSupport.h"

namespace {

using zktest::TestService;
using Controller = ZKNLoginWindowController;

constexpr const char* kServer = "https://app.zelkara-online.example";
constexpr const char* kSignInPath = "/signin";
// The configured sign-in host, reached on the local service through a host-to-address override.
constexpr const char* kSignInHost = "accounts.zelkara-online.example";
constexpr const char* kSignInBase = "https://accounts.zelkara-online.example";
constexpr const char* kForeignBase = "https://www.foreign-site.example";

// The identity service's sign-in page as the tests play it: the fields the window's scripts reach (by a
// small jQuery-like reading of them), and the ready state reported through the window's bridge.
struct SignInPage {
    bool reportsReady = true;
    int documents = 0;
    std::map<std::string, std::string> values;
    std::map<std::string, bool> checked;
    std::vector<std::string> focused;
    std::vector<std::string> clicked;
    std::vector<std::string> scripts;  // every "$(…)" script
    std::weak_ptr<web::PageModel> current;
};

std::shared_ptr<web::PageModel> signInPage(const std::shared_ptr<SignInPage>& state) {
    auto model = std::make_shared<web::PageModel>();
    state->documents++;
    state->current = model;
    model->setScriptHandler([state](web::PageModel&, std::string_view script) -> std::optional<web::ScriptResult> {
        if (!script.starts_with("$(")) return std::nullopt;
        state->scripts.emplace_back(script);
        static const std::regex call(R"(^\$\('#([A-Za-z0-9_-]+)'\)\.(val|focus|trigger|prop)\((.*)\);$)");
        std::cmatch match;
        if (!std::regex_match(script.data(), script.data() + script.size(), match, call)) return web::ScriptValue();
        const std::string id = match[1], method = match[2], argument = match[3];
        if (method == "val" && argument.empty()) return web::ScriptValue(state->values[id]);
        if (method == "val") {
            auto literal = base::JSON::read("[" + argument + "]");  // a script string literal reads as JSON
            if (literal && literal->isArray() && literal->asArray()->size() == 1 && (*literal->asArray())[0].isString())
                state->values[id] = (*literal->asArray())[0].stringValue();
            else ADD_FAILURE() << "not a string literal: " << argument;
        } else if (method == "focus") {
            state->focused.push_back(id);
        } else if (method == "trigger") {
            state->clicked.push_back(id);
        } else if (argument == "'checked'") {
            return web::ScriptValue(state->checked[id]);
        } else {
            state->checked[id] = argument.ends_with("true");
        }
        return web::ScriptValue();
    });
    model->setOnStart([state](web::PageModel& page) {
        if (!state->reportsReady) return;
        std::weak_ptr<web::PageModel> weak = page.shared_from_this();
        (void)page.objectAtKeyPath("document")
            ->setValue("onreadystatechange",
                       web::ScriptObject::makeFunction([weak](const std::shared_ptr<web::ScriptObject>&, const web::ScriptArguments&) {
                           auto self = weak.lock();
                           auto bridge = self ? self->valueAtKeyPath("ZKNLoginWindow") : web::ScriptResult(web::ScriptValue());
                           if (!self || !bridge || !bridge->isObject()) return web::ScriptResult(web::ScriptValue());
                           return self->callMethod("ZKNLoginWindow", "documentReadyStateChanged", {web::ScriptValue(self->readyState())});
                       }));
    });
    return model;
}

// A sign-up window that only has a window.
class FakeSignupWindow : public ZKNSignupWindowControllerInterface {
public:
    explicit FakeSignupWindow(bool native) : native_(native) {}
    std::shared_ptr<ui::Window> window() override { return window_; }
    bool isWindowLoaded() const override { return true; }
    void close() override { window_->close(); }
    bool isAppStoreSignupWindow() const override { return native_; }
    bool signupInProgress() const override { return native_; }
    void setRedirectURLCallback(ZKNLoginWindowControllerInterface::RedirectCallback callback) override {
        redirect = std::move(callback);
    }
    std::shared_ptr<ui::Window> window_ = ui::Window::make("Sign Up", {100, 100, 600, 700});
    ZKNLoginWindowControllerInterface::RedirectCallback redirect;

private:
    bool native_;
};

std::shared_ptr<OAuthRealmInfo> company(const std::string& id, const std::string& name) {
    auto made = std::make_shared<OAuthRealmInfo>();
    made->setId(id);
    made->setName(name);
    return made;
}

class LoginWindowTest : public zkwtest::WebHelpersTest {
protected:
    void SetUp() override {
        WebHelpersTest::SetUp();
        ui::Application::reset();
        ui::User::shared().reset();
        ZKNCompaniesManager::cleanup();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        for (const char* host : {kSignInHost, TestService::kForeignHost})
            ASSERT_TRUE(net::LoadingContext::shared()->setAddressForHost(host, 443, "127.0.0.1",
                                                                        static_cast<std::uint16_t>(service.port())));
        ZKPAppConfig::sharedInstance()->setServerUrl(std::string(kServer));
        configure({});
        service.on("GET", kSignInPath, [](const TestService::Request&) {
            return TestService::Reply::text(zktest::WebPages::page("Sign In", "signin"), 200, "text/html; charset=utf-8");
        });
        service.on("GET", "/signin/submit", [this](const TestService::Request&) {
            return TestService::Reply::redirect(service.url("/OAuth2/Redirect?Code=XyZ&state=S"));
        });
        service.on("GET", "/OAuth2/Redirect", [](const TestService::Request&) {
            return TestService::Reply::text(zktest::WebPages::page("Landed", ""), 200, "text/html; charset=utf-8");
        });
        registration = web::PageModel::registerNamed("signin", [this] { return signInPage(page); });
        ZKNSingleSignOnManagerServices hooks;
        hooks.tarskQuitAction = [this] { ++quits; };
        ZKNSingleSignOnManagerServices::install(std::move(hooks));
        sys::Workspace::shared().setLauncher([this](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
            launches.push_back(launch);
            return pid_t{1};
        });
        ZKPNavigationCommand::setStarter([this](const std::shared_ptr<ZKPNavigationCommand>& command) {
            commands.push_back(command->className());
        });
        online(true);
    }
    void TearDown() override {
        controller.reset();
        zktest::pumpPending();
        registration = {};
        ZKPNavigationCommand::setStarter({});
        ZKNLoginWindowControllerServices::install({});
        ZKNSingleSignOnManagerServices::install({});
        ZKNCompaniesManager::cleanup();
        sys::Workspace::shared().reset();
        for (const char* host : {kSignInHost, TestService::kForeignHost}) net::LoadingContext::shared()->removeAddressForHost(host, 443);
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        ui::User::shared().reset();
        ui::Application::reset();
        WebHelpersTest::TearDown();
    }

    // The window's section: the four element identifiers and the redirect prefix (lower case), with
    // changes laid over them; the sign-in page of the current environment on kSignInHost.
    void configure(base::Dictionary changes, base::Dictionary checker = {}) {
        base::Dictionary section{{"ZKW_LOGIN_USERID_ELEMENT", base::Value("userId")},
                                 {"ZKW_LOGIN_PASSWORD_ELEMENT", base::Value("password")},
                                 {"ZKW_LOGIN_SIGN_IN_BUTTON_ELEMENT", base::Value("signIn")},
                                 {"ZKW_LOGIN_STAY_SIGNED_IN_ELEMENT", base::Value("staySignedIn")},
                                 {"ZKW_LOGIN_OAUTH_REDIRECT_URL", base::Value(service.url("/oauth2/redirect"))}};
        for (const auto& [key, value] : changes) section.set(key, value);
        base::Dictionary sections{{"default", base::Value(base::Dictionary())},
                                  {"ZKNLoginWindowController", base::Value(std::move(section))},
                                  {"ZKNLoginWindowControllerURLChecker", base::Value(std::move(checker))},
                                  {"URLDataFetchManager", base::Value(signInPatterns())}};
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(std::move(sections));
    }
    static base::Dictionary signInPatterns() {
        using Service = URLDataFetchManager::Service;
        const auto key = URLDataFetchManager::patternKeyForEnvironment(Service::SignIn, ZKPAppConfig::sharedInstance()->getServer());
        base::Dictionary patterns{{std::string(key), base::Value(std::string(kSignInBase) + "/signin?offering_id=%@")}};
        return base::Dictionary{{std::string(URLDataFetchManager::patternsKeyForService(Service::SignIn)), base::Value(std::move(patterns))}};
    }
    void online(bool reachable) {
        if (reachable) reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        else reachability->setFlags("0.0.0.0", 0);
    }
    void advance(double seconds) {
        base::Clock::advance(seconds);
        zktest::pumpPending();
    }
    // The panels' animations end.
    void settle() {
        for (int i = 0; i < 4; ++i) advance(0.1);
    }

    void make(std::optional<std::string> user = std::nullopt, std::optional<std::string> password = std::nullopt) {
        controller = Controller::make(user, password);
        ASSERT_TRUE(controller->window());
    }
    net::URLRequest signInRequest() const { return net::URLRequest(*net::URL::parse(std::string(kSignInBase) + kSignInPath)); }
    void navigate() {
        controller->navigateWithRequest(signInRequest(), [this](const net::URLRequest& request) {
            redirects.push_back(request.url() ? request.url()->absoluteString() : std::string());
        });
    }
    // Made, loaded, ready, and the sign-in panel shown.
    void signInPanel(std::optional<std::string> user = std::nullopt, std::optional<std::string> password = std::nullopt) {
        make(std::move(user), std::move(password));
        navigate();
        ASSERT_TRUE(zktest::pumpUntil([&] { return controller->webViewReady(); }));
        settle();
        ASSERT_EQ(controller->shownPanel(), controller->signInBackground());
    }
    std::shared_ptr<web::PageModel> currentPage() const { return page->current.lock(); }
    std::size_t requestsTo(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : service.requests()) n += request.path == path;
        return n;
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& name : tracker->names()) n += name == event;
        return n;
    }
    const base::Dictionary* segmentsOf(const std::string& event) const {
        static const base::Dictionary none;
        for (const auto& e : tracker->events)
            if (e.name() == event) return e.segments ? &*e.segments : &none;
        return nullptr;
    }
    std::vector<std::string> alertTexts() const {
        std::vector<std::string> texts;
        for (const auto& record : ui::User::shared().records()) texts.push_back(record.messageText);
        return texts;
    }
    // The company list of these companies, as the sign-on manager asks for it.
    void companyList(OAuthZKWUser::Realms realms) {
        storeRealms(std::move(realms));
        controller->showAvailableRealmsWithCallback([this](const std::string& id) { chosen.push_back(id); });
    }
    static void remember(const std::string& realmId) {
        MRUList::saveMRUList(std::nullopt, base::Dictionary{{std::string(kMRULastAccessedKey), base::Value("2026-01-01 10:00:00")},
                                                            {std::string(kMRUUserNameKey), base::Value("user@example.com")},
                                                            {std::string(kMRUAuthIdKey), base::Value("auth-1")},
                                                            {std::string(kMRUCompanyNameKey), base::Value("Company (zkw)")},
                                                            {std::string(kMRURealmIdKey), base::Value(realmId)},
                                                            {std::string(kMRUAutoLoginKey), base::Value("NO")}});
    }

    TestService service;
    std::shared_ptr<SignInPage> page = std::make_shared<SignInPage>();
    web::PageModel::Registration registration;
    std::shared_ptr<Controller> controller;
    std::vector<std::string> redirects;
    std::vector<std::string> chosen;
    std::vector<std::string> commands;
    std::vector<sys::Workspace::Launch> launches;
    int quits = 0;
};

// ---- Loading, the page-ready watch and the redirect ----------------------------------------------------

TEST_F(LoginWindowTest, ARedirectInMixedCaseIsCaughtWithALowerCasePrefix) {
    ASSERT_NO_FATAL_FAILURE(signInPanel());
    currentPage()->navigate(service.url("/signin/submit"));
    ASSERT_TRUE(zktest::pumpUntil([&] { return !redirects.empty(); }));
    EXPECT_EQ(redirects, std::vector<std::string>{service.url("/OAuth2/Redirect?Code=XyZ&state=S")});
    zktest::pumpPending();
    EXPECT_EQ(requestsTo("/OAuth2/Redirect"), 0u);  // the request was dropped
    EXPECT_EQ(controller->shownPanel(), controller->fetchingCompanyInfoBackground());
    EXPECT_TRUE(controller->isWebViewReadyTimerRunning());
    // The corner spinner comes 4 s later.
    EXPECT_FALSE(controller->cornerProgressIndicator()->isAnimating());
    advance(4);
    EXPECT_TRUE(controller->cornerProgressIndicator()->isAnimating());
}

TEST_F(LoginWindowTest, APrefixHoldingCapitalsNeverMatches) {
    configure({{"ZKW_LOGIN_OAUTH_REDIRECT_URL", base::Value(service.url("/OAuth2/Redirect"))}});
    ASSERT_NO_FATAL_FAILURE(signInPanel());
    currentPage()->navigate(service.url("/signin/submit"));
    ASSERT_TRUE(zktest::pumpUntil([&] { return requestsTo("/OAuth2/Redirect") == 1; }));
    zktest::pumpPending();
    EXPECT_TRUE(redirects.empty());
    EXPECT_EQ(controller->shownPanel(), controller->signInBackground());
}

TEST_F(LoginWindowTest, APageThatNeverReportsCompleteIsReloadedTwiceThenTheUnknownErrorAlertAtSixtySeconds) {
    page->reportsReady = false;
    make();
    navigate();
    ASSERT_TRUE(zktest::pumpUntil([&] { return page->documents == 1; }));
    EXPECT_EQ(controller->shownPanel(), nullptr);
    EXPECT_FALSE(controller->startupLogo()->isHidden());
    for (int load = 2; load <= 3; ++load) {
        advance(Controller::kWebViewReadyTimeout);
        ASSERT_TRUE(zktest::pumpUntil([&] { return page->documents == load; }));
        EXPECT_TRUE(ui::User::shared().records().empty());
    }
    EXPECT_EQ(count("Login/TimeOutError"), 2);
    const auto* timeout = segmentsOf("Login/TimeOutError");
    ASSERT_TRUE(timeout);
    EXPECT_EQ(timeout->get("errorCode").integerValue(), -1001);
    EXPECT_EQ(timeout->get("errorDescription").stringValue(), "Web view was not ready within 20.000000 seconds (1 attempts)");
    ui::User::shared().willClick("Quit");
    advance(Controller::kWebViewReadyTimeout);  // 60 s
    EXPECT_EQ(count("Login/TimeOutError"), 3);
    EXPECT_EQ(count("Login/RetryLimitExceeded"), 1);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"Oops. We've encountered an unknown error."});
    EXPECT_EQ(ui::User::shared().records().front().kind, "sheet");
    EXPECT_EQ(ui::User::shared().records().front().buttons, (std::vector<std::string>{"Retry", "Quit"}));
    EXPECT_EQ(controller->webViewReadyRetryCount(), 0u);
    EXPECT_FALSE(controller->isWebViewReadyTimerRunning());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(page->documents, 3);
}

TEST_F(LoginWindowTest, CompaniesThatNeverArriveReloadTheSignInPageTwentySecondsAfterTheRedirect) {
    for (bool listShown : {false, true}) {
        SCOPED_TRACE(listShown ? "company list shown" : "fetching panel");
        page->documents = 0;
        redirects.clear();
        ASSERT_NO_FATAL_FAILURE(signInPanel());
        currentPage()->navigate(service.url("/signin/submit"));
        ASSERT_TRUE(zktest::pumpUntil([&] { return !redirects.empty(); }));
        if (listShown) {
            companyList({company("1", "Beta"), company("2", "alpha")});
            EXPECT_EQ(controller->shownPanel(), controller->companyListBackground());
        }
        advance(Controller::kWebViewReadyTimeout - 1);
        EXPECT_EQ(page->documents, 1);
        advance(1);
        ASSERT_TRUE(zktest::pumpUntil([&] { return page->documents == 2; }));
        EXPECT_FALSE(controller->startupLogo()->isHidden());  // the startup panel again
        EXPECT_EQ(count("Login/TimeOutError"), listShown ? 2 : 1);
        controller.reset();
        zktest::pumpPending();
    }
}

TEST_F(LoginWindowTest, AProbeAnswered500ShowsTheCode10AlertAndRetryReloads) {
    std::atomic<int> status{500};  // read on the service's thread
    service.on("GET", kSignInPath, [&status](const TestService::Request&) {
        return TestService::Reply::text(zktest::WebPages::page("Sign In", "signin"), status.load(), "text/html; charset=utf-8");
    });
    make();
    ui::User::shared().willClick("Retry");
    navigate();
    ASSERT_TRUE(zktest::pumpUntil([&] { return !ui::User::shared().records().empty(); }));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"There was a problem loading this content. Please try again later."});
    const auto* load = segmentsOf("Login/LoginLoadError");
    ASSERT_TRUE(load);
    EXPECT_EQ(*load, (base::Dictionary{{"responseCode", base::Value(std::int64_t{500})}}));
    const auto* alert = segmentsOf("Login/LoginErrorAlert");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->get("errorCode").integerValue(), 10);
    EXPECT_EQ(alert->get("errorDescription").stringValue(), "There was a problem loading this content. Please try again later.");
    // Retry: a new load, which now succeeds.
    status = 200;
    ASSERT_TRUE(zktest::pumpUntil([&] { return controller->webViewReady(); }));
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(count("Login/LoginLoadError"), 1);
}

TEST_F(LoginWindowTest, OfflineAtLoadShowsTheInternetRequiredAlertWithoutLoading) {
    online(false);
    make();
    ui::User::shared().willClick("Quit");
    navigate();
    zktest::pumpPending();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"You need an Internet connection in order to sign in. Please check your "
                                                     "Network System Preference and try again."});
    EXPECT_EQ(service.requestCount(), 0u);
    EXPECT_FALSE(controller->isWebViewReadyTimerRunning());
    EXPECT_EQ(quits, 1);
}

TEST_F(LoginWindowTest, TheBridgeReportsReadyOncePerDocument) {
    ASSERT_NO_FATAL_FAILURE(signInPanel());
    auto bridge = controller->webScriptingDelegate();
    ASSERT_TRUE(bridge->windowScriptObject());
    EXPECT_EQ(bridge->scriptNames(), std::vector<std::string>{"documentReadyStateChanged"});
    // The hook is gone once "complete" was reported: a second change reports nothing.
    auto hook = currentPage()->valueAtKeyPath("document.onreadystatechange");
    ASSERT_TRUE(hook);
    EXPECT_TRUE(hook->isNull());
    controller->setWebViewReady(false);
    bridge->documentReadyStateChanged("interactive");
    EXPECT_FALSE(controller->webViewReady());
    // A new document gets the bridge anew and reports once more.
    currentPage()->navigate(std::string(kSignInBase) + kSignInPath);
    ASSERT_TRUE(zktest::pumpUntil([&] { return page->documents == 2 && controller->webViewReady(); }));
}

// ---- Page fields ---------------------------------------------------------------------------------------

TEST_F(LoginWindowTest, AUserIdAndPasswordWithQuotesAndBackslashesAreFilledInLiterally) {
    const std::string user = "o'neil\"x\\y@example.com";
    const std::string password = "p\"a'ss\\\\word');alert(1);//\n";
    ASSERT_NO_FATAL_FAILURE(signInPanel(user, password));
    EXPECT_EQ(page->values["userId"], user);
    EXPECT_EQ(page->values["password"], password);
    EXPECT_TRUE(page->clicked.empty());
    advance(Controller::kAutoClickDelay);
    EXPECT_EQ(page->clicked, std::vector<std::string>{"signIn"});
    EXPECT_TRUE(page->focused.empty());  // it clicked: no focus step
}

TEST_F(LoginWindowTest, WithoutAPasswordTheRememberedIdIsRestoredAndThePasswordFieldFocused) {
    base::UserDefaults::standard().setObject(
        base::Value(base::Dictionary{{kServer, base::Value("remembered@example.com")}}), kLoginWindowUserIdsKey);
    base::UserDefaults::standard().setBool(false, kStaySignedInKey);
    ASSERT_NO_FATAL_FAILURE(signInPanel());
    EXPECT_EQ(page->values["userId"], "remembered@example.com");
    EXPECT_EQ(page->focused, std::vector<std::string>{"password"});
    EXPECT_EQ(page->checked["staySignedIn"], false);
    EXPECT_NE(std::find(page->scripts.begin(), page->scripts.end(), "$('#staySignedIn').prop('checked', false);"),
              page->scripts.end());
    advance(Controller::kAutoClickDelay);
    EXPECT_TRUE(page->clicked.empty());
}

TEST_F(LoginWindowTest, SavingTheFieldsAtClose) {
    struct Case {
        const char* name;
        base::Dictionary stored;
        std::string typed;
        std::optional<base::Dictionary> expected;
    };
    const std::vector<Case> cases = {
        {"empty field removes the server's entry",
         {{kServer, base::Value("old@example.com")}, {"https://other.example", base::Value("o")}},
         "",
         base::Dictionary{{"https://other.example", base::Value("o")}}},
        {"the last entry removed drops the key", {{kServer, base::Value("old@example.com")}}, "", std::nullopt},
        {"a typed id is kept", {}, "new@example.com", base::Dictionary{{kServer, base::Value("new@example.com")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.empty()) base::UserDefaults::standard().removeObject(kLoginWindowUserIdsKey);
        else base::UserDefaults::standard().setObject(base::Value(c.stored), kLoginWindowUserIdsKey);
        quits = 0;
        ASSERT_NO_FATAL_FAILURE(signInPanel());
        page->values["userId"] = c.typed;
        page->checked["staySignedIn"] = true;
        controller->window()->close();
        EXPECT_EQ(base::UserDefaults::standard().dictionaryForKey(kLoginWindowUserIdsKey), c.expected);
        EXPECT_TRUE(base::UserDefaults::standard().boolForKey(kStaySignedInKey));
        EXPECT_EQ(quits, 1);  // closed before a sign-in succeeded
        controller.reset();
        zktest::pumpPending();
    }
}

TEST_F(LoginWindowTest, ClosingQuitsOnlyBeforeASignInSucceeded) {
    make();
    navigate();
    controller->window()->close();  // the startup panel
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(base::UserDefaults::standard().dictionaryForKey(kLoginWindowUserIdsKey));  // nothing saved
    controller.reset();
    zktest::pumpPending();

    ASSERT_NO_FATAL_FAILURE(signInPanel());
    base::NotificationCenter::defaultCenter().post(kZKPN_LOGIN_SUCCESSFUL);
    controller->window()->close();
    EXPECT_EQ(quits, 1);
}

TEST_F(LoginWindowTest, AnElementIdentifierThatIsNoPlainIdentifierIsRefused) {
    zktest::LogCapture log;
    configure({{"ZKW_LOGIN_USERID_ELEMENT", base::Value("x'); alert(1);//")}});
    base::UserDefaults::standard().setObject(base::Value(base::Dictionary{{kServer, base::Value("kept@example.com")}}),
                                             kLoginWindowUserIdsKey);
    ASSERT_NO_FATAL_FAILURE(signInPanel("user@example.com", "secret"));
    for (const auto& script : page->scripts) EXPECT_EQ(script.find("alert(1)"), std::string::npos) << script;
    EXPECT_EQ(page->values.count("x"), 0u);
    EXPECT_EQ(page->values["password"], "secret");
    advance(Controller::kAutoClickDelay);
    EXPECT_TRUE(page->clicked.empty());  // the user id never went in: no submit
    controller->window()->close();
    EXPECT_EQ(base::UserDefaults::standard().dictionaryForKey(kLoginWindowUserIdsKey),
              (base::Dictionary{{kServer, base::Value("kept@example.com")}}));  // that step did nothing
    EXPECT_NE(log.text().find("Refused the sign-in page element identifier"), std::string::npos);
    EXPECT_EQ(log.text().find("secret"), std::string::npos);
}

TEST_F(LoginWindowTest, ARedirectToAnotherHostGetsNeitherTheBridgeNorTheFill) {
    service.on("GET", "/signin/elsewhere", [](const TestService::Request&) {
        return TestService::Reply::redirect(std::string(kForeignBase) + kSignInPath);
    });
    base::UserDefaults::standard().setObject(base::Value(base::Dictionary{{kServer, base::Value("remembered@example.com")}}),
                                             kLoginWindowUserIdsKey);
    make("user@example.com", "secret");
    controller->navigateWithRequest(net::URLRequest(*net::URL::parse(std::string(kSignInBase) + "/signin/elsewhere")),
                                    [](const net::URLRequest&) {});
    ASSERT_TRUE(zktest::pumpUntil([&] { return page->documents == 1 && !controller->webView()->isLoading(); }));
    ASSERT_EQ(controller->webView()->mainFrameURL(), net::URL::parse(std::string(kForeignBase) + kSignInPath));
    auto bridge = currentPage()->valueAtKeyPath("ZKNLoginWindow");
    EXPECT_FALSE(bridge && bridge->isObject());
    EXPECT_FALSE(controller->webScriptingDelegate()->windowScriptObject());
    EXPECT_FALSE(controller->webViewReady());
    // Even with the ready flag set (as an earlier document may have left it) nothing goes into this page.
    controller->setWebViewReady(true);
    settle();
    advance(Controller::kAutoClickDelay);
    for (const auto& [id, value] : page->values) EXPECT_EQ(value, "") << id;
    EXPECT_TRUE(page->clicked.empty());
}

TEST_F(LoginWindowTest, APageThatLeftTheSignInHostIsNeitherFilledNorClicked) {
    for (bool filledBeforeLeaving : {false, true}) {
        SCOPED_TRACE(filledBeforeLeaving ? "left between the fill and the click" : "left before the fill");
        *page = SignInPage();
        make("user@example.com", "secret");
        navigate();
        ASSERT_TRUE(zktest::pumpUntil([&] { return controller->webViewReady(); }));  // the fill waits for the panel
        if (filledBeforeLeaving) {
            settle();
            EXPECT_EQ(page->values["password"], "secret");  // the sign-in host is filled
        }
        page->values.clear();
        currentPage()->navigate(std::string(kForeignBase) + kSignInPath);
        ASSERT_TRUE(zktest::pumpUntil([&] { return page->documents == 2 && !controller->webView()->isLoading(); }));
        settle();
        advance(Controller::kAutoClickDelay);
        for (const auto& [id, value] : page->values) EXPECT_EQ(value, "") << id;
        EXPECT_TRUE(page->clicked.empty());
        controller.reset();
        zktest::pumpPending();
    }
}

// ---- Navigation policy and sign-up ---------------------------------------------------------------------

TEST_F(LoginWindowTest, ExternalLinksGoToTheBrowser) {
    configure({}, {{"ZKW_LOGIN_LAUNCH_EXTERNAL_URL", base::Value("https://app.zelkara-online.example/external")},
                   {"ZKW_LOGIN_LAUNCH_EXTERNAL_PATTERNS", base::Value(base::Array{base::Value("/help/")})}});
    ASSERT_NO_FATAL_FAILURE(signInPanel());
    auto webView = controller->webView();
    auto open = [&](const std::string& url) {
        currentPage()->navigate(url);
        zktest::pumpPending();
    };
    open("https://app.zelkara-online.example/External?URL=https%3A%2F%2Fwww.foreign-site.example%2Fterms");
    open("https://app.zelkara-online.example/external?other=1");
    open(service.url("/help/topic"));
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].arguments, std::vector<std::string>{"https://www.foreign-site.example/terms"});
    EXPECT_EQ(launches[1].arguments, std::vector<std::string>{service.url("/help/topic")});
    EXPECT_EQ(ui::Application::shared().beepCount(), 1u);  // no "url" to open
    EXPECT_EQ(page->documents, 1);                          // the page stayed
    EXPECT_EQ(requestsTo("/help/topic"), 0u);
}

TEST_F(LoginWindowTest, AFinishedWebSignupFillsInItsCredentialsAndItsCompanyIsPreselected) {
    configure({}, {{"ZKW_LOGIN_SIGNUP_URL_PATTERN", base::Value("/signup")}});
    std::shared_ptr<FakeSignupWindow> signup;
    ZKNLoginWindowControllerServices services;
    services.getSignupProperties = [] {
        return base::Dictionary{{"hasEmbeddedSignup", base::Value(true)},
                                {"IS_NON_US_LOCALE", base::Value(false)},
                                {ZKWCommon::getWebSignUpUrlKey(true), base::Value("https://signup.zelkara-online.example/start")}};
    };
    services.makeWebSignupWindowController = [&signup](const net::URL& url) {
        EXPECT_EQ(url.absoluteString(), "https://signup.zelkara-online.example/start");
        signup = std::make_shared<FakeSignupWindow>(false);
        return signup;
    };
    ZKNLoginWindowControllerServices::install(std::move(services));
    ASSERT_NO_FATAL_FAILURE(signInPanel());
    controller->showWindow();
    currentPage()->navigate(service.url("/SignUp?from=login"));
    zktest::pumpPending();
    ASSERT_TRUE(signup);
    EXPECT_TRUE(signup->window()->isVisible());
    EXPECT_FALSE(controller->window()->isVisible());
    // Centred on the sign-in window.
    EXPECT_EQ(signup->window()->frame().x, controller->window()->frame().x - (600 - controller->window()->frame().width) / 2);
    EXPECT_EQ(requestsTo("/SignUp"), 0u);
    EXPECT_FALSE(controller->appStoreSignupInProgress());

    base::NotificationCenter::defaultCenter().post(
        kSignUpDidCompleteNotification,
        std::make_shared<ZKNSignupCompletion>(base::Dictionary{{"UserID", base::Value("new@example.com")},
                                                       {"Password", base::Value("pw")},
                                                       {"CompanyName", base::Value("New Co")},
                                                       {"CompanyId", base::Value("3")}}));
    zktest::pumpPending();
    EXPECT_FALSE(signup->window()->isVisible());
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_FALSE(controller->signupWindowController());
    EXPECT_EQ(page->values["userId"], "new@example.com");
    advance(Controller::kAutoClickDelay);
    EXPECT_EQ(page->clicked, std::vector<std::string>{"signIn"});

    remember("1");
    companyList({company("1", "Acme"), company("2", "beta"), company("3", "Caper")});
    EXPECT_EQ(controller->companyListTableView()->selectedRow(), 2);
}

TEST_F(LoginWindowTest, ASignupPageInTheAppStoreChannelOpensTheNativeSignupWindow) {
    zktest::TestBundle appStore{base::Dictionary{{"CFBundleShortVersionString", base::Value("1.0.0")}, {"Channel", base::Value("AppStore")}}};
    configure({}, {{"ZKW_LOGIN_SIGNUP_URL_PATTERN", base::Value("/signup")}});
    std::shared_ptr<FakeSignupWindow> signup;
    ZKNLoginWindowControllerServices services;
    services.makeAppStoreSignupWindowController = [&signup](const net::URL&) {
        signup = std::make_shared<FakeSignupWindow>(true);
        return signup;
    };
    ZKNLoginWindowControllerServices::install(std::move(services));
    ASSERT_NO_FATAL_FAILURE(signInPanel());
    currentPage()->navigate(service.url("/signup"));
    zktest::pumpPending();
    ASSERT_TRUE(signup);
    EXPECT_TRUE(controller->appStoreSignupInProgress());
    ASSERT_TRUE(signup->redirect);
    signup->redirect(net::URLRequest(*net::URL::parse("https://x.example/cb")));
    EXPECT_EQ(redirects, std::vector<std::string>{"https://x.example/cb"});
    EXPECT_EQ(count("CreateCompany/ClickedSignUp"), 1);
    // Closing it brings the sign-in window back.
    signup->close();
    zktest::pumpPending();
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_FALSE(controller->appStoreSignupInProgress());
}

TEST_F(LoginWindowTest, ANonUSSignupWithoutEmbeddedSignupOpensTheBrowser) {
    configure({}, {{"ZKW_LOGIN_SIGNUP_URL_PATTERN", base::Value("/signup")}});
    ZKNLoginWindowControllerServices services;
    services.getSignupProperties = [] {
        return base::Dictionary{{"hasEmbeddedSignup", base::Value(false)},
                                {"IS_NON_US_LOCALE", base::Value(true)},
                                {ZKWCommon::getWebSignUpUrlKey(false), base::Value("https://www.foreign-site.example/signup")}};
    };
    services.makeWebSignupWindowController = [](const net::URL&) -> std::shared_ptr<ZKNSignupWindowControllerInterface> {
        ADD_FAILURE() << "no sign-up window";
        return nullptr;
    };
    ZKNLoginWindowControllerServices::install(std::move(services));
    ASSERT_NO_FATAL_FAILURE(signInPanel());
    currentPage()->navigate(service.url("/signup"));
    zktest::pumpPending();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments, std::vector<std::string>{"https://www.foreign-site.example/signup"});
    EXPECT_EQ(count("CreateCompany/ClickedSignUp"), 1);
}

TEST_F(LoginWindowTest, RetryAfterTheInternetRequiredAlertOfASignupLinkReloadsTheSignInPage) {
    configure({}, {{"ZKW_LOGIN_SIGNUP_URL_PATTERN", base::Value("/signup")}});
    ZKNLoginWindowControllerServices services;
    services.makeWebSignupWindowController = [](const net::URL&) -> std::shared_ptr<ZKNSignupWindowControllerInterface> {
        ADD_FAILURE() << "no sign-up window while offline";
        return nullptr;
    };
    ZKNLoginWindowControllerServices::install(std::move(services));
    ASSERT_NO_FATAL_FAILURE(signInPanel());
    online(false);
    // The person answers the alert with its first button, Retry, once the network is back.
    ui::User::shared().setUnexpectedHandler([this](const std::string&) { online(true); });
    currentPage()->navigate(service.url("/signup"));
    ASSERT_TRUE(zktest::pumpUntil([&] { return page->documents == 2; }));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"You need an Internet connection in order to sign up. Please check your "
                                                     "Network System Preference and try again."});
    EXPECT_EQ(requestsTo("/signup"), 0u);
}

// ---- Company list --------------------------------------------------------------------------------------

TEST_F(LoginWindowTest, TheCompanyListIsSortedWithoutRegardToCaseAndPreselected) {
    struct Case {
        const char* name;
        std::optional<std::string> recent;
        std::optional<std::string> companyId;
        std::int64_t row;
    };
    const std::vector<Case> cases = {
        {"no recent entry and no id", std::nullopt, std::nullopt, 0},
        {"the recent company", std::string("1"), std::nullopt, 1},
        {"a finished sign-up's company over the recent one", std::string("1"), std::string("3"), 2},
        {"an unknown id", std::string("9"), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MRUList::deleteMRUList();
        if (c.recent) remember(*c.recent);
        make();
        controller->setCompanyId(c.companyId);
        companyList({company("1", "beta"), company("2", "Alpha"), company("3", "Gamma")});
        std::vector<std::string> names;
        for (const auto& r : controller->sortedRealms()) names.push_back(*r->name());
        EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
        EXPECT_EQ(controller->companyListTableView()->selectedRow(), c.row);
        EXPECT_EQ(controller->shownPanel(), controller->companyListBackground());
        EXPECT_EQ(controller->window()->title(), "Select Company");
        EXPECT_EQ(controller->window()->firstResponder(), controller->companyListTableView());
        EXPECT_EQ(controller->companyListTableView()->rowHeight(), 30);
        controller.reset();
    }
}

TEST_F(LoginWindowTest, OpenSendsTheSelectedCompanyAndDoesNothingWithoutASelection) {
    make();
    companyList({company("1", "beta"), company("2", "Alpha")});
    controller->showWindow();
    controller->companyListTableView()->deselectAll();
    ui::User::shared().click(controller->openCompanyButton());
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(controller->openCompanyButton()->isEnabled());

    ui::User::shared().clickRow(controller->companyListTableView(), 1);
    ui::User::shared().click(controller->openCompanyButton());
    EXPECT_EQ(chosen, std::vector<std::string>{"1"});
    EXPECT_FALSE(controller->openCompanyButton()->isEnabled());
    EXPECT_FALSE(controller->cancelOpenCompanyButton()->isEnabled());
    EXPECT_EQ(controller->companyListBackground()->alphaValue(), 0.75);
    EXPECT_TRUE(controller->cornerProgressIndicator()->isAnimating());
    auto context = ZKNCompaniesManager::sharedInstance()->frontCompanyController()->userCompanyContext();
    ASSERT_TRUE(context->currentRealm());
    EXPECT_EQ(context->currentRealm()->id(), "1");
}

TEST_F(LoginWindowTest, CancellingTheListSignsOutAndClosesWithoutQuitting) {
    make();
    navigate();
    companyList({company("1", "beta"), company("2", "Alpha")});
    controller->showWindow();
    ui::User::shared().click(controller->cancelOpenCompanyButton());
    EXPECT_EQ(commands, std::vector<std::string>{"SignOutNavigationCommand"});
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_EQ(quits, 0);
}

// ---- Error alerts --------------------------------------------------------------------------------------

TEST_F(LoginWindowTest, ErrorCodesShowTheirTexts) {
    struct Case {
        std::int64_t code;
        bool reachable;
        std::int64_t shownCode;
        const char* text;
    };
    const std::vector<Case> cases = {
        {1, true, 1, "Your user ID or password was entered incorrectly.\nPlease try again."},
        {2, true, 2, "There was a problem creating your company.\nPlease try again."},
        {7, true, 7, "We encountered a problem trying to sign in. Please try again."},
        {9, true, 9, "Oops. We've encountered an unknown error."},
        {9, false, 8,
         "You must be connected to the Internet to sign in. Please check your computer's network connection and try again."},
        {3, true, 9, "Oops. We've encountered an unknown error."},
        {10, true, 10, "There was a problem loading this content. Please try again later."},
        {11, true, 11, "You have an Tavrik Account but you need to sign up for Zelkara Online."},
    };
    make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        online(c.reachable);
        ui::User::shared().reset();
        tracker->events.clear();
        ui::User::shared().willClick("Quit");
        controller->handleErrorCode(c.code, std::nullopt);
        EXPECT_TRUE(ui::User::shared().records().empty());  // raised on the main queue
        zktest::pumpPending();
        EXPECT_EQ(alertTexts(), std::vector<std::string>{c.text});
        const auto* segments = segmentsOf("Login/LoginErrorAlert");
        ASSERT_TRUE(segments);
        EXPECT_EQ(segments->get("errorCode").integerValue(), c.shownCode);
        EXPECT_EQ(segments->get("errorDescription").stringValue(), c.text);
    }
}

}  // namespace
