#include "login/ZKNAppStoreCreateAccountViewController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "login/ZKNAppStoreProgressViewController.h"
#include "login/ZKNAppStoreSignupWebScriptingDelegate.h"
#include "login/ZKNAppStoreSignupWindowController.h"
#include "reusable/ColorView.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "net/TrustSettings.h"
#include "support/TestService.h"
#include "ui/View.h"
#include "web/PageModel.h"
#include "web/WebView.h"
#include "zkw/ZKWCommon.h"
#include "../zkw/zkwTestSupport.h"

namespace {

using zktest::TestService;
using Widget = ZKNAppStoreCreateAccountViewController;

// The identity service's account page as the tests play it: its fields by element id (a small jQuery-like
// reading of the widget's scripts), and whether a document reports its ready state through the bridge.
struct AccountPage {
    int documents = 0;
    int readyFrom = 1;  // the first document that reports; 0: none does
    std::map<std::string, std::string> values;
    std::vector<std::string> focused;
    std::set<std::string> hidden;
    std::set<std::string> targetRemoved;
    std::vector<std::string> scripts;  // every "$(…)" script
    std::weak_ptr<web::PageModel> current;
};

std::shared_ptr<web::PageModel> accountPage(const std::shared_ptr<AccountPage>& state) {
    auto model = std::make_shared<web::PageModel>();
    const int document = ++state->documents;
    state->current = model;
    model->setScriptHandler([state](web::PageModel&, std::string_view script) -> std::optional<web::ScriptResult> {
        static const std::regex element(R"(\$\('#([^']*)'\))");
        std::cmatch match;
        if (!std::regex_search(script.data(), script.data() + script.size(), match, element)) return std::nullopt;
        state->scripts.emplace_back(script);
        const std::string id = match[1];
        if (script.starts_with("var focusElement = ")) {
            state->focused.push_back(id);
            return web::ScriptValue(state->values[id]);
        }
        if (script.ends_with(".val('Sign Up');")) state->values[id] = "Sign Up";
        else if (script.ends_with(".hide();")) state->hidden.insert(id);
        else if (script.ends_with(".removeAttr('target');")) state->targetRemoved.insert(id);
        return web::ScriptValue();
    });
    model->setOnStart([state, document](web::PageModel& page) {
        if (state->readyFrom == 0 || document < state->readyFrom) return;
        std::weak_ptr<web::PageModel> weak = page.shared_from_this();
        (void)page.objectAtKeyPath("document")
            ->setValue("onreadystatechange",
                       web::ScriptObject::makeFunction([weak](const std::shared_ptr<web::ScriptObject>&, const web::ScriptArguments&) {
                           auto self = weak.lock();
                           auto bridge = self ? self->valueAtKeyPath("ZKNAppStoreSignupWebScriptingDelegate")
                                              : web::ScriptResult(web::ScriptValue());
                           if (!self || !bridge || !bridge->isObject()) return web::ScriptResult(web::ScriptValue());
                           return self->callMethod("ZKNAppStoreSignupWebScriptingDelegate", "documentReadyStateChanged",
                                                   {web::ScriptValue(self->readyState())});
                       }));
    });
    return model;
}

// The native sign-up window's side of the web view.
class FakeSignupWindow : public web::PolicyDelegate, public web::UIDelegate, public web::ResourceLoadDelegate {
public:
    std::vector<std::string> navigations;
    void decidePolicyForNavigationAction(web::WebView&, const base::Dictionary&, const net::URLRequest& request, web::Frame&,
                                         web::Frame*, const std::shared_ptr<web::PolicyDecisionListener>& listener) override {
        navigations.push_back(request.url() ? request.url()->path() : std::string());
        listener->use();
    }
};

class AccountWidgetTest : public zkwtest::WebHelpersTest {
protected:
    void SetUp() override {
        WebHelpersTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        configure();
        for (const char* path : {"/account", "/account/existing"}) {
            service.on("GET", path, [](const TestService::Request&) {
                return TestService::Reply::text(zktest::WebPages::page("Account", "account"), 200, "text/html; charset=utf-8");
            });
        }
        service.on("GET", "/account/slow", [](const TestService::Request&) {
            auto reply = TestService::Reply::text(zktest::WebPages::page("Late", "account"), 200, "text/html");
            reply.delaySeconds = 60;  // cut short when the service stops
            return reply;
        });
        registration = web::PageModel::registerNamed("account", [this] { return accountPage(page); });
        auto& center = base::NotificationCenter::defaultCenter();
        readyObservation = center.addObserver(kZKNAppStoreUkvSignupWebViewReadyNotification, nullptr,
                                              [this](const base::Notification& note) { readyObjects.push_back(note.object); });
        loadErrorObservation = center.addObserver(kZKNAppStoreUkvSignupWebViewLoadErrorNotification, nullptr,
                                                  [this](const base::Notification& note) { loadErrorObjects.push_back(note.object); });
    }
    void TearDown() override {
        readyObservation = {};
        loadErrorObservation = {};
        widget.reset();
        zktest::pumpPending();
        registration = {};
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        WebHelpersTest::TearDown();
    }

    // The widget's section: both element dictionaries, with changes laid over the new-account one. The
    // "default" section holds identifiers the widget must not read.
    void configure(base::Dictionary changes = {}) {
        base::Dictionary fresh{{"UKV_SIGNUP_EMAIL_ELEMENT", base::Value("email")},
                               {"UKV_SIGNUP_FIRST_NAME_ELEMENT", base::Value("firstName")},
                               {"UKV_SIGNUP_LAST_NAME_ELEMENT", base::Value("lastName")},
                               {"UKV_SIGNUP_MOBILE_PHONE_ELEMENT", base::Value("mobile")},
                               {"UKV_SIGNUP_PASSWORD_ELEMENT", base::Value("password")},
                               {"UKV_SIGNUP_CONFIRM_PASSWORD_ELEMENT", base::Value("confirm")},
                               {"UKV_SIGNUP_SECURITY_ANSWER_ELEMENT", base::Value("answer")},
                               {"UKV_SIGNUP_CREATE_ACCOUNT_BUTTON_ELEMENT", base::Value("create")},
                               {"UKV_SIGNUP_CREATE_ACCOUNT_TERMS_OF_SERVICE_ELEMENT", base::Value("terms")}};
        for (const auto& [key, value] : changes) fresh.set(key, value);
        base::Dictionary existing{{"UKV_SIGNUP_EXISTING_USERID_ELEMENT", base::Value("existingId")},
                                  {"UKV_SIGNUP_EXISTING_PASSWORD_ELEMENT", base::Value("existingPassword")},
                                  {"UKV_SIGNUP_EXISTING_SIGN_IN_BUTTON_ELEMENT", base::Value("signIn")},
                                  {"UKV_SIGNUP_EXISTING_STAY_SIGNED_IN_ELEMENT", base::Value("stay")},
                                  {"UKV_SIGUP_EXISTING_CREATE_ACCOUNT_ELEMENT", base::Value("createLink")}};
        base::Dictionary defaults{
            {"UKV_SIGNUP_ELEMENTS", base::Value(base::Dictionary{{"UKV_SIGNUP_MOBILE_PHONE_ELEMENT", base::Value("fromDefault")}})}};
        base::Dictionary section{{"UKV_SIGNUP_ELEMENTS", base::Value(std::move(fresh))},
                                 {"UKV_SIGNUP_EXISTING_ELEMENTS", base::Value(std::move(existing))}};
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(
            base::Dictionary{{"default", base::Value(std::move(defaults))},
                             {"ZKNAppStoreCreateAccountViewController", base::Value(std::move(section))}});
    }
    void advance(double seconds) {
        base::Clock::advance(seconds);
        zktest::pumpPending();
    }
    void make(const std::string& path = "/account") {
        widget = Widget::make(net::URL::parse(service.url(path)), window);
        ASSERT_TRUE(widget->view());
    }
    // Made, and its first document ready.
    void ready() {
        make();
        ASSERT_TRUE(zktest::pumpUntil([&] { return widget->webViewReady(); }));
    }
    std::shared_ptr<web::PageModel> currentPage() const { return page->current.lock(); }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& name : tracker->names()) n += name == event;
        return n;
    }
    const base::Dictionary* segmentsOf(const std::string& event, int occurrence = 0) const {
        static const base::Dictionary none;
        for (const auto& e : tracker->events)
            if (e.name() == event && occurrence-- == 0) return e.segments ? &*e.segments : &none;
        return nullptr;
    }

    TestService service;
    std::shared_ptr<AccountPage> page = std::make_shared<AccountPage>();
    web::PageModel::Registration registration;
    std::shared_ptr<FakeSignupWindow> window = std::make_shared<FakeSignupWindow>();
    std::shared_ptr<Widget> widget;
    std::vector<std::shared_ptr<void>> readyObjects;
    std::vector<std::shared_ptr<void>> loadErrorObjects;
    base::ObserverToken readyObservation;
    base::ObserverToken loadErrorObservation;
};

TEST_F(AccountWidgetTest, ElementIdentifiersComeFromTheWidgetsOwnSection) {
    make();
    EXPECT_EQ(widget->emailElement(), "email");
    EXPECT_EQ(widget->mobilePhoneElement(), "mobile");  // not the "default" section's
    EXPECT_EQ(widget->createAccountButtonElement(), "create");
    EXPECT_EQ(widget->termsOfServiceElement(), "terms");
    EXPECT_EQ(widget->existingUserIdElement(), "existingId");
    EXPECT_EQ(widget->existingStaySignedInElement(), "stay");
    EXPECT_EQ(widget->existingCreateAccountLink(), "createLink");

    ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(base::Dictionary{{"default", base::Value(base::Dictionary())}});
    auto bare = Widget::make(std::nullopt, window);
    EXPECT_FALSE(bare->emailElement());
    EXPECT_FALSE(bare->existingCreateAccountLink());
}

TEST_F(AccountWidgetTest, TheFirstLoadWiresTheWindowAndReportsReadyOnce) {
    make();
    auto webView = widget->webView();
    EXPECT_EQ(webView->policyDelegate(), std::static_pointer_cast<web::PolicyDelegate>(window));
    EXPECT_EQ(webView->uiDelegate(), std::static_pointer_cast<web::UIDelegate>(window));
    EXPECT_EQ(webView->resourceLoadDelegate(), std::static_pointer_cast<web::ResourceLoadDelegate>(window));
    EXPECT_EQ(webView->frameLoadDelegate(), std::static_pointer_cast<web::FrameLoadDelegate>(widget));
    EXPECT_NE(webView->customUserAgent().value_or("").find("TavrikEmbedded Zelkara/1.0.0"), std::string::npos);  // the client's web user agent
    EXPECT_FALSE(webView->isHidden());
    EXPECT_TRUE(widget->isWebViewReadyTimerRunning());
    ASSERT_TRUE(zktest::pumpUntil([&] { return widget->webViewReady(); }));
    EXPECT_EQ(window->navigations, std::vector<std::string>{"/account"});
    ASSERT_EQ(readyObjects.size(), 1u);
    EXPECT_EQ(readyObjects[0], widget);
    EXPECT_FALSE(widget->isWebViewReadyTimerRunning());
    EXPECT_EQ(page->focused, std::vector<std::string>{"email"});
    EXPECT_EQ(page->targetRemoved, std::set<std::string>{"terms"});
    // The bridge took itself off the page.
    auto bridge = currentPage()->valueAtKeyPath("ZKNAppStoreSignupWebScriptingDelegate");
    EXPECT_TRUE(!bridge || !bridge->isObject());
    EXPECT_FALSE(widget->webScriptingDelegate()->parentController());
    advance(Widget::kWebViewReadyTimeout);
    EXPECT_EQ(page->documents, 1);
    EXPECT_TRUE(tracker->names().empty());
}

TEST_F(AccountWidgetTest, APageReadyOnItsSecondLoadIsReportedOnceWithTheCountBackAtZero) {
    page->readyFrom = 2;
    make();
    ASSERT_TRUE(zktest::pumpUntil([&] { return page->documents == 1; }));
    zktest::pumpPending();
    EXPECT_FALSE(widget->webViewReady());
    advance(Widget::kWebViewReadyTimeout);
    EXPECT_EQ(widget->webViewReadyRetryCount(), 1u);
    ASSERT_TRUE(zktest::pumpUntil([&] { return widget->webViewReady(); }));
    EXPECT_EQ(page->documents, 2);
    EXPECT_EQ(readyObjects.size(), 1u);
    EXPECT_EQ(widget->webViewReadyRetryCount(), 0u);
    EXPECT_EQ(tracker->names(), std::vector<std::string>{"CreateCompany/TimeOutError"});
    const auto* segments = segmentsOf("CreateCompany/TimeOutError");
    ASSERT_TRUE(segments);
    EXPECT_EQ(segments->get("errorCode").integerValue(), -1001);
    EXPECT_EQ(segments->get("errorDescription").stringValue(), "Web view was not ready within 20.000000 seconds (1 attempts)");
    EXPECT_TRUE(loadErrorObjects.empty());
}

TEST_F(AccountWidgetTest, ThreeSilentLoadsEndInRetryLimitExceededAndTheLoadError) {
    page->readyFrom = 0;
    make();
    for (int load = 1; load <= 3; ++load) {
        ASSERT_TRUE(zktest::pumpUntil([&] { return page->documents == load; }));
        zktest::pumpPending();
        EXPECT_TRUE(loadErrorObjects.empty());
        advance(Widget::kWebViewReadyTimeout);
    }
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"CreateCompany/TimeOutError", "CreateCompany/TimeOutError",
                                                         "CreateCompany/TimeOutError", "CreateCompany/RetryLimitExceeded"}));
    EXPECT_EQ(segmentsOf("CreateCompany/TimeOutError", 2)->get("errorDescription").stringValue(),
              "Web view was not ready within 20.000000 seconds (3 attempts)");
    const auto* limit = segmentsOf("CreateCompany/RetryLimitExceeded");
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->get("errorCode").integerValue(), -1001);
    EXPECT_EQ(limit->get("errorDescription").stringValue(), "Web view timeout retry limit exceeded (3 retries)");
    ASSERT_EQ(loadErrorObjects.size(), 1u);
    EXPECT_EQ(loadErrorObjects[0], nullptr);
    EXPECT_TRUE(readyObjects.empty());
    EXPECT_EQ(widget->webViewReadyRetryCount(), 0u);
    EXPECT_FALSE(widget->isWebViewReadyTimerRunning());
    advance(Widget::kWebViewReadyTimeout * 2);
    EXPECT_EQ(page->documents, 3);  // nothing more is loaded
}

TEST_F(AccountWidgetTest, AStoppedLoadIsNotTrackedButAFailedOneIs) {
    make("/account/slow");
    zktest::pumpPending();
    advance(Widget::kWebViewReadyTimeout);  // stops the slow load (a cancelled load) and loads it again
    EXPECT_EQ(count("CreateCompany/CreateCompanyError"), 0);
    widget->webView()->loadRequest(net::URLRequest(*net::URL::parse("https://127.0.0.1:1/account")));
    ASSERT_TRUE(zktest::pumpUntil([&] { return count("CreateCompany/CreateCompanyError") == 1; }));
    const auto* segments = segmentsOf("CreateCompany/CreateCompanyError");
    ASSERT_TRUE(segments);
    EXPECT_NE(segments->get("errorCode").integerValue(), -999);
}

TEST_F(AccountWidgetTest, TheFocusStopsAtTheFirstEmptyField) {
    struct Case {
        const char* name;
        bool existingUser;
        std::map<std::string, std::string> values;
        std::vector<std::string> focused;
    };
    const Case cases[] = {
        {"e-mail and first name filled", false, {{"email", "jo@example.com"}, {"firstName", "Jo"}}, {"email", "firstName", "lastName"}},
        {"every field filled", false,
         {{"email", "e"}, {"firstName", "f"}, {"lastName", "l"}, {"mobile", "m"}, {"password", "p"}, {"confirm", "p"}, {"answer", "a"}},
         {"email", "firstName", "lastName", "mobile", "password", "confirm", "answer"}},
        {"the existing-user form", true, {{"existingId", "jo@example.com"}}, {"existingId", "existingPassword"}},
    };
    ready();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page->values = c.values;
        page->focused.clear();
        widget->setExistingUser(c.existingUser);
        widget->focusOnFirstEmptyField();
        EXPECT_EQ(page->focused, c.focused);
    }
}

TEST_F(AccountWidgetTest, TheExistingUserFormIsRelabelledWithoutAReadyNotification) {
    ready();
    ASSERT_EQ(readyObjects.size(), 1u);
    page->focused.clear();
    widget->setExistingUser(true);  // the window saw the way to the existing-user form
    currentPage()->navigate(service.url("/account/existing"));
    ASSERT_TRUE(zktest::pumpUntil([&] { return page->values["signIn"] == "Sign Up"; }));
    EXPECT_EQ(page->documents, 2);
    EXPECT_EQ(readyObjects.size(), 1u);
    EXPECT_EQ(page->hidden, std::set<std::string>{"createLink"});
    EXPECT_EQ(page->focused, std::vector<std::string>{"existingId"});

    // Back to the new-account form: focused again on the next turn.
    page->focused.clear();
    widget->setExistingUser(false);
    widget->webViewBack();
    EXPECT_TRUE(page->focused.empty());
    ASSERT_TRUE(zktest::pumpUntil([&] { return !page->focused.empty(); }));
    EXPECT_EQ(page->focused.front(), "email");
}

TEST_F(AccountWidgetTest, IdentifiersThatAreNotPlainStayOutOfScripts) {
    zktest::LogCapture log;
    configure({{"UKV_SIGNUP_EMAIL_ELEMENT", base::Value("x'); alert(1);//")}, {"UKV_SIGNUP_CREATE_ACCOUNT_TERMS_OF_SERVICE_ELEMENT",
                                                                               base::Value("terms link")}});
    ready();
    for (const auto& script : page->scripts) EXPECT_EQ(script.find("alert(1)"), std::string::npos) << script;
    EXPECT_TRUE(page->focused.empty());  // the walk ends at the refused field
    EXPECT_TRUE(page->targetRemoved.empty());
    EXPECT_NE(log.text().find("Refused the account page element identifier"), std::string::npos);
}

TEST_F(AccountWidgetTest, EndingTheWebOperationsFromAnotherThreadRunsThemOnTheMainThread) {
    make("/account/slow");
    widget->setExistingUser(true);
    std::atomic<bool> done = false;
    std::thread other([&] {
        widget->terminateWebOperations();
        done = true;
    });
    ASSERT_TRUE(zktest::pumpUntil([&] { return done.load(); }));
    other.join();
    EXPECT_FALSE(widget->isWebViewReadyTimerRunning());
    EXPECT_FALSE(widget->existingUser());
    auto webView = widget->webView();
    EXPECT_FALSE(webView->policyDelegate());
    EXPECT_FALSE(webView->frameLoadDelegate());
    EXPECT_FALSE(webView->uiDelegate());
    EXPECT_FALSE(webView->resourceLoadDelegate());
    EXPECT_FALSE(webView->isClosed());  // until the widget goes
    widget.reset();
    EXPECT_TRUE(webView->isClosed());
}


// ---- The native sign-up window over the widget ---------------------------------------------------------

// The real window as the widget's web delegate: the account page and the existing-user page of the test
// service, its account-creation request, the OAuth redirect prefix and the open-externally prefix.
class SignupWindowTest : public AccountWidgetTest {
protected:
    void SetUp() override {
        AccountWidgetTest::SetUp();
        ui::User::shared().reset();
        for (const char* path : {"/signup/page", "/signin/existing"}) {
            service.on("GET", path, [this](const TestService::Request&) {
                const int status = pageStatuses.empty() ? 200 : pageStatuses.front();
                if (!pageStatuses.empty()) pageStatuses.erase(pageStatuses.begin());
                return TestService::Reply::text(zktest::WebPages::page("Account", "account"), status, "text/html; charset=utf-8");
            });
        }
        service.on("POST", "/client/access", [](const TestService::Request&) {
            return TestService::Reply::text("{}", 401, "application/json");
        });
        service.on("POST", "/signup/create", [this](const TestService::Request&) {
            return TestService::Reply::text("{}", createStatus, "application/json");
        });
        auto config = ZKWConfigurationManager::sharedInstance();
        config->setObject(base::Value(base::Dictionary{
                              {"ZKW_LOGIN_SIGNUP_URL_PATTERN", base::Value("/signup/page")},
                              {"ZK_SIGNUP_URL_PATTERNS", base::Value(base::Array{base::Value("/signup/create")})},
                              {"ZKW_SIGNUP_SIGNIN_URL_PATTERN", base::Value("/signin/existing")},
                              {"ZKW_SIGNUP_CLIENT_ACCESS_URL_PATTERN", base::Value("/client/access")},
                              {"ZKW_LOGIN_LAUNCH_EXTERNAL_URL", base::Value(service.url("/launch"))}}),
                          "ZKNLoginWindowControllerURLChecker");
        config->setObject(base::Value(base::Dictionary{{"ZKW_LOGIN_OAUTH_REDIRECT_URL", base::Value(service.url("/oauth/callback"))}}),
                          "ZKNLoginWindowController");
        config->setObject(base::Value(base::Dictionary{{"OAUTH_REDIRECT_URL_USER_NAME", base::Value("x_user")},
                                                       {"SIGNUP_URL_USER", base::Value("user")},
                                                       {"SIGNUP_URL_USER_NAME", base::Value("name")},
                                                       {"SIGNUP_URL_PASSWORD", base::Value("pw")},
                                                       {"SIGNUP_URL_EMAIL", base::Value("email")},
                                                       {"SIGNUP_URL_EMAIL_ADDRESS", base::Value("address")}}),
                          "ZKNAppStoreSignupWindowController");
    }
    void TearDown() override {
        if (signup) signup->close();
        signup.reset();
        ui::User::shared().reset();
        AccountWidgetTest::TearDown();
    }
    // Opened on the account page, shown once it is ready.
    void open() {
        signup = ZKNAppStoreSignupWindowController::make(net::URL::parse(service.url("/signup/page")));
        signup->setRedirectURLCallback([this](const net::URLRequest& request) {
            redirects.push_back(request.url() ? request.url()->absoluteString() : std::string());
            userAtRedirect.push_back(signup->signupDetails().get("username").stringValue());
        });
        ASSERT_TRUE(signup->window());
    }
    void shown() {
        open();
        ASSERT_TRUE(zktest::pumpUntil([&] { return signup->didShowCreateAccountVC(); }));
    }
    // The sheet the window showed (answered as queued).
    std::optional<ui::User::Record> sheet() {
        EXPECT_TRUE(zktest::pumpUntil([&] {
            const auto& records = ui::User::shared().records();
            return !records.empty() && !records.back().answer.empty();
        }));
        if (ui::User::shared().records().empty()) return std::nullopt;
        return ui::User::shared().records().back();
    }
    void load(net::URLRequest request) {
        auto done = std::make_shared<bool>(false);
        currentPage()->loadResourceWithRequest(std::move(request), [done](auto, auto, auto) { *done = true; });
        ASSERT_TRUE(zktest::pumpUntil([&] { return *done; }));
    }

    std::vector<int> pageStatuses;
    int createStatus = 200;
    std::shared_ptr<ZKNAppStoreSignupWindowController> signup;
    std::vector<std::string> redirects;
    std::vector<std::string> userAtRedirect;
};

TEST_F(SignupWindowTest, OpeningShowsTheAccountPageOnceReady) {
    open();
    EXPECT_TRUE(signup->appStoreSignupInProgress());
    EXPECT_TRUE(signup->goBackButton()->isHidden());
    EXPECT_DOUBLE_EQ(signup->windowForeground()->alphaValue(), 0.0);
    ASSERT_TRUE(zktest::pumpUntil([&] { return signup->didShowCreateAccountVC(); }));
    EXPECT_EQ(signup->windowForeground()->subviews(), std::vector<std::shared_ptr<ui::View>>{signup->createAccountVC()->view()});
    EXPECT_DOUBLE_EQ(signup->windowForeground()->alphaValue(), 1.0);
    EXPECT_FALSE(signup->goBackButton()->isHidden());
    EXPECT_TRUE(signup->cancelButton()->isHidden());
    EXPECT_EQ(signup->signupDetails(), ZKNAppStoreSignupWindowController::initialSignupDetails());
}

TEST_F(SignupWindowTest, AnAccountPageAnsweredWithAnErrorDropsTheWidgetAndTryAgainLoadsAFreshOne) {
    pageStatuses = {500};
    ui::User::shared().willClick("Try Again");
    open();
    const auto first = signup->createAccountVC();
    ASSERT_TRUE(first);
    auto alert = sheet();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->kind, "sheet");
    EXPECT_EQ(alert->messageText, "There was a problem loading this content. Please try again later.");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Try Again", "Cancel"}));
    EXPECT_FALSE(first->webView()->resourceLoadDelegate()) << "its web operations ended";
    EXPECT_EQ(count("CreateCompany/CreateCompanyError"), 1);
    ASSERT_TRUE(segmentsOf("CreateCompany/CreateCompanyErrorAlert"));
    EXPECT_EQ(segmentsOf("CreateCompany/CreateCompanyErrorAlert")->get("errorCode").integerValue(), 5);
    ASSERT_TRUE(zktest::pumpUntil([&] { return signup->didShowCreateAccountVC(); }));
    EXPECT_NE(signup->createAccountVC(), first);
    EXPECT_TRUE(signup->appStoreSignupInProgress());
}

TEST_F(SignupWindowTest, AccountCreationCapturesTheUserAndARefusalOffersBackThatRestartsThePage) {
    shown();
    const auto first = signup->createAccountVC();
    net::URLRequest create(*net::URL::parse(service.url("/signup/create")));
    create.setHTTPMethod("POST");
    create.setHTTPBody(base::Data::fromString(
        R"({"user": {"name": "ann", "pw": "s3cret", "email": {"address": "ann@example.com"}, "other": 1}})"));
    load(create);
    zktest::pumpPending();
    EXPECT_EQ(signup->signupDetails().get("username"), base::Value("ann"));
    EXPECT_EQ(signup->signupDetails().get("password"), base::Value("s3cret"));
    EXPECT_EQ(signup->signupDetails().get("userEmail"), base::Value("ann@example.com"));
    EXPECT_EQ(count("CreateCompany/NewUserAccount"), 1);
    ASSERT_TRUE(signup->appStoreProgressVC());
    EXPECT_EQ(signup->appStoreProgressVC()->statusText()->stringValue(), "Creating your Tavrik account...");
    EXPECT_TRUE(signup->goBackButton()->isHidden());
    EXPECT_TRUE(ui::User::shared().records().empty());

    createStatus = 409;
    ui::User::shared().willClick("Back");
    load(create);
    auto alert = sheet();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageText, "There was a problem creating your Tavrik account.");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Back", "Cancel"}));
    EXPECT_EQ(alert->answer, "Back");
    EXPECT_EQ(signup->signupDetails(), ZKNAppStoreSignupWindowController::initialSignupDetails());
    EXPECT_TRUE(signup->appStoreProgressVC()->statusText()->isHidden());
    ASSERT_TRUE(signup->createAccountVC());
    EXPECT_NE(signup->createAccountVC(), first) << "Back on the new-account page restarts it";
    EXPECT_FALSE(first->webView()->resourceLoadDelegate()) << "its web operations ended";
    ASSERT_TRUE(zktest::pumpUntil([&] { return signup->didShowCreateAccountVC(); }));
}

TEST_F(SignupWindowTest, AClientAccessRequestGivesTheCredentialsAndItsRefusalNoAlert) {
    shown();
    net::URLRequest access(*net::URL::parse(service.url("/client/access")));
    access.setHTTPMethod("POST");
    access.setHTTPBody(base::Data::fromString(R"({"name": "bob@example.com", "pw": "pa55", "user": 3})"));
    load(access);
    zktest::pumpPending();
    EXPECT_EQ(signup->signupDetails().get("username"), base::Value("bob@example.com"));
    EXPECT_EQ(signup->signupDetails().get("password"), base::Value("pa55"));
    EXPECT_EQ(count("CreateCompany/CreateCompanyError"), 1);
    EXPECT_TRUE(ui::User::shared().records().empty());
    EXPECT_FALSE(signup->appStoreProgressVC()) << "only account creation shows progress";
}

TEST_F(SignupWindowTest, ARedirectOnTheExistingUserPageStoresTheUserBeforeTheCallbackAndIsNotLoaded) {
    shown();
    currentPage()->navigate(service.url("/signin/existing"));
    ASSERT_TRUE(zktest::pumpUntil([&] { return signup->createAccountVC()->existingUser(); }));
    EXPECT_EQ(count("CreateCompany/ExistingUserAccount"), 1);
    ASSERT_TRUE(zktest::pumpUntil([&] { return currentPage() && currentPage()->isAttached(); }));
    struct Case {
        std::string query;
        std::string user;
    };
    for (const auto& c : {Case{"?code=1&x_user=ann%40example.com", "ann@example.com"}, Case{"?code=1", ""}}) {
        SCOPED_TRACE(c.query);
        redirects.clear();
        userAtRedirect.clear();
        signup->setSignupDetail("username", "before");
        currentPage()->loadResource(service.url("/oauth/callback" + c.query), [](auto, auto, auto) {});
        ASSERT_TRUE(zktest::pumpUntil([&] { return !redirects.empty(); }));
        EXPECT_EQ(userAtRedirect, std::vector<std::string>{c.user});
    }
    zktest::pumpPending();
    EXPECT_FALSE(service.lastRequest("/oauth/callback"));
}

TEST_F(SignupWindowTest, AnOpenExternallyURLWithoutItsTargetLogsAndBeeps) {
    zktest::LogCapture log;
    shown();
    const auto beeps = ui::Application::shared().beepCount();
    currentPage()->navigate(service.url("/launch?where=nowhere"));
    zktest::pumpPending();
    EXPECT_EQ(ui::Application::shared().beepCount(), beeps + 1);
    EXPECT_NE(log.text().find("There is no URL to open externally: where=nowhere"), std::string::npos);
    EXPECT_FALSE(service.lastRequest("/launch"));
}

TEST_F(SignupWindowTest, NoInternetOffersOnlyCancelWhichClosesTheWindow) {
    shown();
    ui::User::shared().willClick("Cancel");
    signup->showAlertWithMessage("offline", ZKNAppStoreSignupWindowController::kNetworkUnavailableError, false, false, false);
    auto alert = sheet();
    ASSERT_TRUE(alert);
    EXPECT_EQ(count("CreateCompany/CreateCompanyNetworkUnavailable"), 1);
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"Cancel"});
    zktest::pumpPending();
    EXPECT_FALSE(signup->appStoreSignupInProgress());
    EXPECT_FALSE(signup->window()->isVisible());
}

}  // namespace
