#include "login/ZKWFTUWindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "base/Clock.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "login/ZKNLoginWindowController.h"
#include "login/ZKNLoginWindowControllerServices.h"
#include "login/ZKNSignupWindowControllerInterface.h"
#include "net/TrustSettings.h"
#include "support/TestService.h"
#include "sys/Workspace.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/ProgressIndicator.h"
#include "ui/Screen.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "web/PageModel.h"
#include "web/WebView.h"
#include "zkw/ZKWCommon.h"
#include "../zkw/zkwTestSupport.h"

namespace {

using zktest::TestService;
using Controller = ZKWFTUWindowController;

constexpr const char* kInternetRequiredStart = "You need an Internet connection in order to";

// What the window posted on completion: whether it had an object, and the credentials it carried.
struct Completion {
    bool hasObject = false;
    base::Dictionary credentials;
    std::string description;
};

class FTUWindowTest : public zkwtest::WebHelpersTest {
protected:
    void SetUp() override {
        WebHelpersTest::SetUp();
        ui::Application::reset();
        ui::User::shared().reset();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
        configure({});
        auto page = [](const char* title, const char* model) {
            return [title, model](const TestService::Request&) {
                return TestService::Reply::text(zktest::WebPages::page(title, model), 200, "text/html; charset=utf-8");
            };
        };
        service.on("GET", "/signup", page("Sign Up", "signup"));
        service.on("GET", "/signup/second", page("Sign Up Again", "signup"));
        service.on("POST", "/signup/submit", page("Your Company", "signup"));
        service.on("POST", "/other/submit", page("Elsewhere", "signup"));
        service.on("GET", "/registered/setup", page("Set Up", ""));
        service.on("POST", "/api/signin", [](const TestService::Request&) {
            return TestService::Reply::text("{\"ok\":true}", 200, "application/json");
        });
        service.on("GET", "/slow-signup", [](const TestService::Request&) {
            auto reply = TestService::Reply::text(zktest::WebPages::page("Late", "signup"), 200, "text/html");
            reply.delaySeconds = 60;  // cut short when the service stops
            return reply;
        });
        registration = web::PageModel::registerNamed("signup", [this] {
            auto model = std::make_shared<web::PageModel>();
            current = model;
            ++documents;
            return model;
        });
        sys::Workspace::shared().setLauncher([this](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
            launches.push_back(launch);
            return pid_t{1};
        });
        completionObservation = base::NotificationCenter::defaultCenter().addObserver(
            kSignUpDidCompleteNotification, nullptr, [this](const base::Notification& note) {
                auto completion = std::dynamic_pointer_cast<ZKNSignupCompletion>(note.senderObject());
                completions.push_back({completion != nullptr, completion ? completion->credentials() : base::Dictionary(),
                                       completion ? completion->description() : std::string()});
            });
        online(true);
    }
    void TearDown() override {
        completionObservation = {};
        controller.reset();
        zktest::pumpPending();
        registration = {};
        ZKNLoginWindowControllerServices::install({});
        sys::Workspace::shared().reset();
        base::Locale::setCurrentForTesting(std::nullopt);
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        ui::User::shared().reset();
        ui::Application::reset();
        WebHelpersTest::TearDown();
    }

    // The window's section, with changes laid over it.
    void configure(base::Dictionary changes) {
        auto list = [](std::initializer_list<const char*> patterns) {
            base::Array array;
            for (const char* pattern : patterns) array.push_back(base::Value(pattern));
            return base::Value(std::move(array));
        };
        base::Dictionary section{
            {"ZK_SIGNUP_SIGN_IN_URL_PATTERNS", list({"/signup/submit", "/api/signin"})},
            {"ZK_SIGNUP_REGISTERED_SETUP_PATTERNS", list({"/registered/setup"})},
            {"ZK_SIGNUP_LAUNCH_EXTERNAL_URL_PATTERNS", list({"/terms/"})},
            {"GLOBAL_SIGNUP_CONFIGURATIONS",
             base::Value(base::Dictionary{
                 {"US", base::Value(base::Dictionary{{"hasEmbeddedSignup", base::Value(true)},
                                                     {ZKWCommon::getWebSignUpUrlKey(true), base::Value(service.url("/signup"))}})},
                 {"CA", base::Value(base::Dictionary{{"hasEmbeddedSignup", base::Value(false)}})}})}};
        for (const auto& [key, value] : changes) section.set(key, value);
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(base::Dictionary{
            {"default", base::Value(base::Dictionary())}, {"ZKWFTUWindowController", base::Value(std::move(section))}});
    }
    void online(bool reachable) {
        if (reachable) reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
        else reachability->setFlags("0.0.0.0", 0);
    }
    void advance(double seconds) {
        base::Clock::advance(seconds);
        zktest::pumpPending();
    }

    void make(std::optional<std::string> path = "/signup") {
        controller = Controller::make(path ? net::URL::parse(service.url(*path)) : std::nullopt);
        ASSERT_TRUE(controller->window());
    }
    // Made, and the sign-up page loaded.
    void loaded() {
        make();
        ASSERT_TRUE(zktest::pumpUntil([&] { return documents == 1 && !controller->isLoadingStatusTimerRunning(); }));
    }
    std::shared_ptr<web::PageModel> page() const { return current.lock(); }
    std::size_t requestsTo(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : service.requests()) n += request.path == path;
        return n;
    }
    static net::URLRequest post(const std::string& url, const std::string& body, const char* type) {
        net::URLRequest request(*net::URL::parse(url));
        request.setHTTPMethod("POST");
        request.setValue(std::string(type), "Content-Type");
        request.setHTTPBody(base::Data::fromString(body));
        return request;
    }
    // The page sends a form to path (a navigation); the service receives it and its answer is shown.
    void submitForm(const std::string& path, const std::string& body) {
        const auto before = requestsTo(path);
        const int shown = documents;
        page()->navigateWithRequest(post(service.url(path), body, "application/x-www-form-urlencoded"));
        ASSERT_TRUE(zktest::pumpUntil([&] { return requestsTo(path) == before + 1 && documents == shown + 1; }));
        zktest::pumpPending();
    }
    // The page's script sends a JSON body to path and gets the reply.
    void sendJSON(const std::string& path, const std::string& body) {
        bool done = false;
        page()->loadResourceWithRequest(post(service.url(path), body, "application/json"),
                                        [&done](std::shared_ptr<net::URLResponse>, base::Data, std::optional<base::Error>) { done = true; });
        ASSERT_TRUE(zktest::pumpUntil([&] { return done; }));
    }
    // The page goes on to the registered-setup page.
    void reachRegisteredSetup() {
        const auto before = completions.size();
        page()->navigate(service.url("/registered/setup"));
        ASSERT_TRUE(zktest::pumpUntil([&] { return completions.size() == before + 1; }));
        zktest::pumpPending();
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& name : tracker->names()) n += name == event;
        return n;
    }

    TestService service;
    web::PageModel::Registration registration;
    std::weak_ptr<web::PageModel> current;
    int documents = 0;
    std::shared_ptr<Controller> controller;
    std::vector<sys::Workspace::Launch> launches;
    std::vector<Completion> completions;
    base::ObserverToken completionObservation;
};

// ---- Capture and completion ----------------------------------------------------------------------------

TEST_F(FTUWindowTest, FormBodiesGiveTheUserIdAndPasswordUpToTheNextAmpersand) {
    struct Case {
        const char* name;
        const char* path;
        const char* body;
        std::optional<std::string> userId;           // after capture
        std::optional<std::string> password;         // after capture
        std::optional<std::string> postedPassword;   // in the completion; none: no object
    };
    const Case cases[] = {
        {"between other fields", "/signup/submit", "first=Jo&userId=jo%40example.com&userPassword=p%26ss%25w0rd&plan=trial",
         "jo@example.com", "p%26ss%25w0rd", "p&ss%w0rd"},
        {"the user id last", "/signup/submit", "plan=trial&userPassword=s3cret&userId=jo%2Bx%40example.com", "jo+x@example.com",
         "s3cret", "s3cret"},
        {"an existing user", "/signup/submit", "plan=trial&existingUserId=old%40example.com&existingUserPassword=0ld%21pw",
         "old@example.com", "0ld%21pw", "0ld!pw"},
        {"empty values", "/signup/submit", "plan=trial&userId=&userPassword=&x=1", std::nullopt, std::nullopt, std::nullopt},
        {"a request outside the patterns", "/other/submit", "plan=trial&userId=jo%40example.com&userPassword=pw", std::nullopt,
         std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        completions.clear();
        documents = 0;
        loaded();
        submitForm(c.path, c.body);
        EXPECT_EQ(service.lastRequest(c.path)->body, c.body);  // the form went on unchanged
        EXPECT_EQ(controller->signupUserID(), c.userId);
        EXPECT_EQ(controller->signupUserPassword(), c.password);
        reachRegisteredSetup();
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0].hasObject, c.postedPassword.has_value());
        if (c.postedPassword) {
            EXPECT_EQ(completions[0].credentials,
                      (base::Dictionary{{"UserID", base::Value(*c.userId)}, {"Password", base::Value(*c.postedPassword)}}));
        }
        // Handed over: the window keeps no copy, and its page is gone.
        EXPECT_FALSE(controller->signupUserID());
        EXPECT_FALSE(controller->signupUserPassword());
        EXPECT_TRUE(controller->webView()->isClosed());
        EXPECT_TRUE(controller->window()->isVisible());  // the sign-in window closes it
        controller->close();
        controller.reset();
    }
    EXPECT_EQ(count("CreateCompany/SignupSuccessful"), 5);
}

TEST_F(FTUWindowTest, JSONBodiesAreCountedAsExistingOrNewAccounts) {
    struct Case {
        const char* name;
        const char* body;
        std::optional<std::string> userId;
        std::optional<std::string> password;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"top-level members", R"({"username":"jo@example.com","password":"p%41ss"})", "jo@example.com", "p%41ss",
         {"CreateCompany/ExistingUserAccount"}},
        {"a user object", R"({"plan":"trial","user":{"username":"new@example.com","password":"n3w pw"}})", "new@example.com",
         "n3w pw", {"CreateCompany/NewUserAccount"}},
        {"no JSON", "username=jo&password=pw", std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        completions.clear();
        documents = 0;
        loaded();
        tracker->events.clear();
        sendJSON("/api/signin", c.body);
        EXPECT_EQ(controller->signupUserID(), c.userId);
        EXPECT_EQ(controller->signupUserPassword(), c.password);
        EXPECT_EQ(tracker->names(), c.events);
        reachRegisteredSetup();
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0].hasObject, c.userId.has_value());
        // JSON texts have no percent escapes to remove.
        if (c.userId) {
            EXPECT_EQ(completions[0].credentials.get("Password").stringValue(), *c.password);
        }
        controller->close();
        controller.reset();
    }
}

TEST_F(FTUWindowTest, CompletionWithOnlyTheUserIdPostsTheNotificationWithoutObject) {
    loaded();
    submitForm("/signup/submit", "plan=trial&userId=jo%40example.com");
    EXPECT_EQ(controller->signupUserID(), "jo@example.com");
    reachRegisteredSetup();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0].hasObject);
    EXPECT_EQ(count("CreateCompany/SignupSuccessful"), 1);
    EXPECT_EQ(requestsTo("/registered/setup"), 1u);
    EXPECT_EQ(controller->webView()->mainFrameTitle(), "Your Company");  // the registered-setup page is not shown
}

// ---- Sign-up settings ----------------------------------------------------------------------------------

TEST_F(FTUWindowTest, SignupPropertiesFollowTheCountryOfTheLocale) {
    struct Case {
        const char* locale;
        std::optional<std::string> country;
        base::Dictionary properties;
    };
    const Case cases[] = {
        {"en_US", "US",
         base::Dictionary{{"hasEmbeddedSignup", base::Value(true)},
                          {ZKWCommon::getWebSignUpUrlKey(true), base::Value(service.url("/signup"))},
                          {"IS_NON_US_LOCALE", base::Value(false)}}},
        {"fr_CA", "CA", base::Dictionary{{"hasEmbeddedSignup", base::Value(false)}, {"IS_NON_US_LOCALE", base::Value(true)}}},
        {"de_DE", "DE", base::Dictionary{{"IS_NON_US_LOCALE", base::Value(true)}}},  // no entry
        {"fr", std::nullopt, base::Dictionary{{"IS_NON_US_LOCALE", base::Value(true)}}},  // no country
        {"", "US",
         base::Dictionary{{"hasEmbeddedSignup", base::Value(true)},
                          {ZKWCommon::getWebSignUpUrlKey(true), base::Value(service.url("/signup"))},
                          {"IS_NON_US_LOCALE", base::Value(false)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        base::Locale::setCurrentForTesting(base::Locale(c.locale));
        EXPECT_EQ(Controller::getUserCountryCode(), c.country);
        const auto properties = Controller::getSignupProperties();
        EXPECT_EQ(properties, c.properties);
        EXPECT_TRUE(properties.get("IS_NON_US_LOCALE").isNumber());  // a boolean number
    }
}

// ---- Loading, the page-load timer and the error sheets -------------------------------------------------

TEST_F(FTUWindowTest, TheLoadedWindowIsLargeCentredAndStopsItsTimerOnceThePageHasLoaded) {
    make();
    EXPECT_EQ(count("CreateCompany/ClickedSignUp"), 1);
    const auto frame = controller->window()->frame();
    const auto screen = ui::Screen::mainVisibleFrame();
    EXPECT_EQ(frame.width, 1100);
    EXPECT_EQ(frame.height, 1100);
    EXPECT_EQ(frame.x, screen.x + (screen.width - 1100) / 2);
    EXPECT_TRUE(controller->window()->isKeyWindow());
    EXPECT_NE(controller->webView()->customUserAgent().value_or("").find("TavrikEmbedded Zelkara/1.0.0"), std::string::npos);  // the client's web user agent
    EXPECT_TRUE(controller->activityIndicator()->isAnimating());
    EXPECT_TRUE(controller->isLoadingStatusTimerRunning());
    ASSERT_TRUE(zktest::pumpUntil([&] { return !controller->isLoadingStatusTimerRunning(); }));
    EXPECT_FALSE(controller->activityIndicator()->isAnimating());
    EXPECT_TRUE(controller->activityIndicator()->isHidden());
    advance(Controller::kLoadingStatusTimeout);
    EXPECT_TRUE(ui::User::shared().records().empty());
    EXPECT_EQ(count("CreateCompany/TimeOutError"), 0);
}

TEST_F(FTUWindowTest, ErrorSheetsTrackTheirEventAndCloseTheWindow) {
    struct Case {
        const char* name;
        std::optional<std::string> path;
        bool onlineAtLoad;
        bool onlineAtTimeout;
        std::string message;  // or the start of it
        std::string task;     // of the Internet-required message
        const char* event;
    };
    const Case cases[] = {
        {"offline at load", "/signup", false, false, kInternetRequiredStart, "sign in", "CreateCompany/CreateCompanyNetworkUnavailable"},
        {"no sign-up URL", std::nullopt, true, true, Controller::configurationErrorMessage(), "",
         "CreateCompany/CreateCompanyConfigurationError"},
        {"a page that never loads", "/slow-signup", true, true,
         "There was a problem loading the trial signup content. Please try again later.", "", "CreateCompany/TimeOutError"},
        {"a page that never loads, offline by then", "/slow-signup", true, false, kInternetRequiredStart, "sign up",
         "CreateCompany/TimeOutError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::User::shared().reset();
        tracker->events.clear();
        online(c.onlineAtLoad);
        ui::User::shared().willClick("OK");
        make(c.path);
        if (c.path == std::optional<std::string>("/slow-signup")) {
            zktest::pumpPending();
            EXPECT_TRUE(ui::User::shared().records().empty());
            online(c.onlineAtTimeout);
            advance(Controller::kLoadingStatusTimeout - 1);
            EXPECT_TRUE(ui::User::shared().records().empty());
            advance(1);
        }
        ASSERT_TRUE(zktest::pumpUntil([&] { return !controller->window()->isVisible(); }));
        ASSERT_EQ(ui::User::shared().records().size(), 1u);
        const auto& record = ui::User::shared().records()[0];
        EXPECT_EQ(record.kind, "sheet");
        EXPECT_EQ(record.buttons, std::vector<std::string>{"OK"});
        EXPECT_TRUE(record.messageText.starts_with(c.message)) << record.messageText;
        if (!c.task.empty()) {
            EXPECT_NE(record.messageText.find(c.task), std::string::npos) << record.messageText;
        }
        EXPECT_EQ(count(c.event), 1);
        EXPECT_FALSE(controller->isLoadingStatusTimerRunning());
        EXPECT_FALSE(controller->activityIndicator()->isAnimating());
        EXPECT_TRUE(controller->webView()->isClosed());
        controller.reset();
    }
    EXPECT_EQ(requestsTo("/signup"), 0u);  // the offline window loaded nothing
}

TEST_F(FTUWindowTest, ThePageLoadTimerFiresWhileAModalPanelRuns) {
    make("/slow-signup");
    zktest::pumpPending();
    bool timedOutInModal = false;
    base::RunLoop::main().perform(
        [&] {
            base::Clock::advance(Controller::kLoadingStatusTimeout);  // fires what is due in the modal panel mode
            timedOutInModal = count("CreateCompany/TimeOutError") == 1;
        },
        base::kModalPanelRunLoopMode);
    ui::User::shared().willClick("OK");  // the modal panel
    ui::User::shared().willClick("OK");  // the sheet, once the panel is gone
    auto modal = ui::Alert::make();
    modal->setMessageText("Another task needs your attention.");
    (void)modal->addButton("OK");
    (void)modal->runModal();
    EXPECT_TRUE(timedOutInModal);
    ASSERT_TRUE(zktest::pumpUntil([&] { return !controller->window()->isVisible(); }));
    ASSERT_EQ(ui::User::shared().records().size(), 2u);
    EXPECT_EQ(ui::User::shared().records()[1].messageText, Controller::loadTimeoutErrorMessage());
}

// ---- Other delegate answers ----------------------------------------------------------------------------

TEST_F(FTUWindowTest, LinksOutsideTheSignupOpenInTheBrowser) {
    loaded();
    page()->navigate(service.url("/Terms/of-service"));
    zktest::pumpPending();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments, std::vector<std::string>{service.url("/Terms/of-service")});
    EXPECT_EQ(requestsTo("/Terms/of-service"), 0u);
    EXPECT_EQ(documents, 1);
}

TEST_F(FTUWindowTest, ANewWindowLoadsInPlaceAndPageAlertsBecomeSheets) {
    loaded();
    page()->openWindow(service.url("/signup/second"));
    ASSERT_TRUE(zktest::pumpUntil([&] { return documents == 2; }));
    EXPECT_EQ(controller->webView()->mainFrameURL()->absoluteString(), service.url("/signup/second"));
    EXPECT_EQ(ui::Application::shared().windows().size(), 1u);

    ui::User::shared().willClick("OK");
    page()->alert("Check your e-mail for a code.");
    zktest::pumpPending();
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    EXPECT_EQ(ui::User::shared().records()[0].kind, "sheet");
    EXPECT_EQ(ui::User::shared().records()[0].messageText, "Check your e-mail for a code.");
    EXPECT_EQ(ui::User::shared().records()[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(controller->window()->isVisible());
}

TEST_F(FTUWindowTest, LoadFailuresAreLoggedAndNoPasswordReachesTheLog) {
    zktest::LogCapture log;
    loaded();
    submitForm("/signup/submit", "userId=x&userId=jo%40example.com&userPassword=Sup3r%23Secret");
    page()->navigate("https://127.0.0.1:1/unreachable");
    ASSERT_TRUE(zktest::pumpUntil([&] { return log.text().find("ERROR! WebFrameLoadDelegate") != std::string::npos; }));
    EXPECT_NE(log.text().find("ERROR! WebFrameLoadDelegate: didFailProvisionalLoadWithError: "), std::string::npos);
    reachRegisteredSetup();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].credentials.get("Password").stringValue(), "Sup3r#Secret");
    EXPECT_EQ(completions[0].description.find("Sup3r"), std::string::npos);
    controller->close();
    const auto text = log.text();
    EXPECT_EQ(text.find("Sup3r"), std::string::npos) << text;
}

// ---- With the sign-in window ---------------------------------------------------------------------------

TEST_F(FTUWindowTest, TheSignInWindowOpensItTakesItsCredentialsAndClosesIt) {
    std::shared_ptr<Controller> opened;
    ZKNLoginWindowControllerServices services;
    services.getSignupProperties = [] { return Controller::getSignupProperties(); };
    services.makeWebSignupWindowController = [&opened](const net::URL& url) {
        opened = Controller::make(url);
        return std::static_pointer_cast<ZKNSignupWindowControllerInterface>(opened);
    };
    ZKNLoginWindowControllerServices::install(std::move(services));
    auto login = ZKNLoginWindowController::make(std::nullopt, std::nullopt);
    login->showWindow();
    login->doZKWWebSignup();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->signupURL()->absoluteString(), service.url("/signup"));
    EXPECT_TRUE(opened->window()->isVisible());
    EXPECT_FALSE(login->window()->isVisible());
    ASSERT_TRUE(zktest::pumpUntil([&] { return documents == 1 && !opened->isLoadingStatusTimerRunning(); }));

    submitForm("/signup/submit", "plan=trial&userId=jo%40example.com&userPassword=pa%24%24");
    reachRegisteredSetup();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].credentials,
              (base::Dictionary{{"UserID", base::Value("jo@example.com")}, {"Password", base::Value("pa$$")}}));
    EXPECT_FALSE(opened->window()->isVisible());  // closed by the sign-in window
    EXPECT_FALSE(login->signupWindowController());
    EXPECT_FALSE(opened->signupUserID());
    EXPECT_FALSE(opened->signupUserPassword());
    ASSERT_TRUE(zktest::pumpUntil([&] { return login->window()->isVisible(); }));
    login.reset();
    zktest::pumpPending();
}

}  // namespace
