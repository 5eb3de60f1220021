/*
 * Drives a real sign-on manager through sign-in, relogin, sign-out, company switching and company
 * sign-up, with fakes at its edges. The fixture installs factories and hooks first, then asks the
 * companies manager for its front company and takes the sign-on manager from it. OAuth traffic
 * goes to a local test service, whose redirect the tests catch and hand back as the sign-in window
 * would. Most fakes write to one shared log, which tests count or compare as a whole. Work that
 * finishes on other threads is awaited by pumping the run loop, and the singletons are torn down
 * after each test so that no state carries over.
 */
#include "login/ZKNSingleSignOnManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "Stalwick/oauth/OAuthTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Clock.h"
#include "base/JSON.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "login/MRUList.h"
#include "login/SecurityUtil.h"
#include "login/ZKNLoginWindowControllerInterface.h"
#include "login/ZKNSingleSignOnManagerServices.h"
#include "net/CookieStorage.h"
#include "net/HTTPCookie.h"
#include "net/LoadingContext.h"
#include "net/URLError.h"
#include "oauth/OAuthError.h"
#include "support/RunLoopPump.h"
#include "zkcloud_mac/support/FakeTracker.h"
#include "zkw/ZKTContext.h"
#include "uiNavigation/ZKWWebStatusRequest.h"
#include "oauth/OAuthAuthorization.h"
#include "oauth/OAuthCompanySignupInfo.h"
#include "oauth/OAuthContext.h"
#include "oauth/ZKPSurveyManager.h"
#include "oauth/OAuthZKWUser.h"
#include "oauth/ZKPRealmManager.h"
#include "ui/Application.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "data_provider/ZKPDBManagerInterface.h"
#include "data_provider/ZKPDataManagerInterface.h"
#include "uiNavigation/ZKPNavigationCommand.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/KeychainTextStore.h"
#include "utilities/ZKNAnalyticsUser.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkcloud_mac/support/FakeWindowController.h"

namespace {

using zktest::pumpUntil;

// One log shared by the fakes, so the order of calls across different objects can be checked too.
// `SetUp` empties it, and some tests clear it again midway to count from that point.
std::vector<std::string> gLog;

// Compares whole entries, so "login.show" would count 0 even after "login.showWindow" was logged.
// The comparison yields 0 or 1, which is added to the sum.
int count(const std::string& name) {
    int n = 0;
    for (const auto& entry : gLog) n += entry == name;
    return n;
}

// Stores the redirect and company callbacks instead of calling them, so the test decides when the
// page redirects or the user picks a company. Texts and numeric codes are kept in separate lists,
// which lets a test tell whether a failure was reported as a message, as a code or not at all.
class FakeLoginWindow : public ZKNLoginWindowControllerInterface {
public:
    std::shared_ptr<ui::Window> window() const override { return window_; }
    bool isWindowLoaded() const override { return true; }
    void showWindow() override { gLog.push_back("login.showWindow"); }
    void navigateWithRequest(const net::URLRequest& request, RedirectCallback callback) override {
        gLog.push_back("login.navigate");
        // The parameter hides the field of the same name, so `this->` is needed to reach the
        // field.
        this->request = request;
        redirect = std::move(callback);
    }
    bool appStoreSignupInProgress() const override { return false; }
    void showAvailableRealmsWithCallback(RealmCallback callback) override {
        gLog.push_back("login.showRealms");
        realmChoice = std::move(callback);
    }
    void showErrorString(const std::string& message) override { messages.push_back(message); }
    void showErrorStringAllowWorkingOffline(const std::string& message, bool) override { messages.push_back(message); }
    void handleErrorCode(std::int64_t code, const std::optional<base::Error>&) override { codes.push_back(code); }

    // A real window object and not a stub, so a test can ask whether it is still visible once the
    // sign-in is complete.
    std::shared_ptr<ui::Window> window_ = ui::Window::make("Sign In", {0, 0, 400, 600});
    std::optional<net::URLRequest> request;
    RedirectCallback redirect;
    RealmCallback realmChoice;
    std::vector<std::string> messages;
    std::vector<std::int64_t> codes;
};

// A company web window of the session, without a window, that logs its messages and calls.
std::shared_ptr<zktest::NiceWindowController> webWindow() {
    auto made = std::make_shared<zktest::NiceWindowController>("web", nullptr);
    made->log = &gLog;
    return made;
}

// Stands for the party that asks for a relogin. It is a separate delegate from the company
// controller, which lets tests see which of the two is current and which is saved. A successful
// relogin leaves no log entry.
class FakeRequester : public ZKPSignOnDelegate {
public:
    void loginSuccessful() override { gLog.push_back("requester.loginSuccessful"); }
    void reloginSuccessful() override {}
    void loginFailed() override { gLog.push_back("requester.loginFailed"); }
    void loggedOut() override { gLog.push_back("requester.loggedOut"); }
};

class FakeDB : public ZKPDBManagerInterface {
public:
    std::expected<void, std::shared_ptr<ZKPError>> openOrCreateDB() override { return {}; }
    bool deleteDB() override {
        gLog.push_back("db.deleteDB");
        return true;
    }
    bool deleteAllDBs() override {
        gLog.push_back("db.deleteAllDBs");
        return true;
    }
    // Returns a successful result that holds a null pointer, not an error, so callers see "no
    // record" and not a database failure.
    std::expected<std::shared_ptr<ZKPEditionRecordInterface>, base::Error> getDetailById(const std::string&) override {
        return nullptr;
    }
    std::string editionEntityType() const override { return "CompanyEdition"; }
    std::string companyInfoEntityType() const override { return "CompanyInfo"; }
};

class FakeDataManager : public ZKPDataManagerInterface {
public:
    void closeLocalCache() override { gLog.push_back("data.closeLocalCache"); }
    void cancelQueuedTransfers() override { gLog.push_back("data.cancelQueuedTransfers"); }
};

// The Location of the sign-in page's reply, the redirect not followed.
class RefuseRedirects : public net::URLSessionDelegate {
public:
    // Returning no request stops the redirect from being followed, so the 302 reply itself reaches
    // the completion handler with its Location header intact.
    std::optional<net::URLRequest> willPerformHTTPRedirection(net::URLSession&, net::URLSessionTask&,
                                                              const std::shared_ptr<net::HTTPURLResponse>&,
                                                              net::URLRequest) override {
        return std::nullopt;
    }
};

// Fetches a page and returns the address it redirects to. A reply other than 302, a failed request
// or a timeout gives no value, so callers assert on the result. The calling thread blocks on the
// future meanwhile and runs no run loop work.
std::optional<std::string> redirectOf(const net::URLRequest& request) {
    auto session = net::URLSession::make(net::URLSessionConfiguration::defaultConfiguration(),
                                         std::make_shared<RefuseRedirects>());
    std::promise<std::optional<std::string>> reply;
    auto task = session->dataTask(request, [&reply](base::Data, std::shared_ptr<net::URLResponse> response,
                                                    std::optional<base::Error>) {
        auto http = std::dynamic_pointer_cast<net::HTTPURLResponse>(response);
        reply.set_value(http && http->statusCode() == 302 ? http->valueForHTTPHeaderField("Location") : std::nullopt);
    });
    auto answer = reply.get_future();
    task->resume();
    if (answer.wait_for(std::chrono::duration<double>(zktest::kEventTimeoutSeconds)) != std::future_status::ready) return std::nullopt;
    session->finishTasksAndInvalidate();
    return answer.get();
}

std::shared_ptr<OAuthRealmInfo> realm(const std::string& id, const std::string& name) {
    return apptest::makeRealm(id, name);
}

// Passes the list in through the same call that reports a fetched list, so the realm manager then
// counts the companies as fetched in this process. `FailedCompaniesRefreshSignsOutWithoutWindow`
// relies on that to show that a second refresh makes no call.
void storeRealms(OAuthZKWUser::Realms realms) {
    auto user = std::make_shared<OAuthZKWUser>();
    user->setLoginName(std::string("user@example.com"));
    user->setRealms(std::move(realms));
    ZKPRealmManager::sharedInstance()->realmsListFetched(user);
}

// Builds one recent-list entry with a fixed user, auth id and company name. The auto-login flag is
// the text "YES" or "NO", not a boolean.
base::Dictionary mruEntry(const std::string& realmId, const std::string& autoLogin) {
    return base::Dictionary{{std::string(kMRULastAccessedKey), base::Value("2026-01-01 10:00:00")},
                            {std::string(kMRUUserNameKey), base::Value("user@example.com")},
                            {std::string(kMRUAuthIdKey), base::Value("auth-1")},
                            {std::string(kMRUCompanyNameKey), base::Value("Company (zkw)")},
                            {std::string(kMRURealmIdKey), base::Value(realmId)},
                            {std::string(kMRUAutoLoginKey), base::Value(autoLogin)}};
}

// The first company session of the companies manager with its real sign-on manager, the shared OAuth
// manager over the local test service's authorization server and identity sign-in page, fakes of the
// sign-in window, the web windows, the caches, the tracker and the application delegate's hooks.
class SignOnManagerTest : public apptest::AppContextTest {
protected:
    // The order matters. Singletons left from earlier are dropped first, then the server,
    // factories, hooks and shared fakes are installed, and only then is the front company
    // requested, because the factory installed here is what makes its sign-on manager. A hook
    // installed after that point could miss calls made during construction.
    void SetUp() override {
        AppContextTest::SetUp();
        gLog.clear();
        // An in-memory store takes the place of the system keychain, so the passwords saved by
        // these tests don't reach the user's own items.
        security::Keychain::setDefaultStore(keychain);
        SecurityUtil::CleanUp();
        ui::Application::reset();
        ZKPRealmManager::cleanup();
        OAuthManager::cleanup();
        ZKNCompaniesManager::cleanup();
        (void)net::LoadingContext::shared()->cookieStorage().removeAllCookies();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        service.install(server);
        // Plays a user who signs in at once: the page answers with a redirect to the caller's own
        // `redirect_uri`, carrying the code the authorization server will accept, and the caller's
        // `state` unchanged. The "@" of the user name is sent as "%40" because it stands in a
        // query string.
        service.on("GET", "/signin", [this](const zktest::TestService::Request& request) {
            return zktest::TestService::Reply::redirect(request.queryValue("redirect_uri").value_or("") +
                                                        "?code=" + server.options().authorizationCode + "&state=" +
                                                        request.queryValue("state").value_or("") +
                                                        "&x_username=user%40example.com");
        });
        supplier->authServer = server.baseURL(service);
        supplier->signIn = service.url("/signin?offering=%@");
        oauth = OAuthManager::sharedInstance();
        oauth->setUrlFetcherDelegate(supplier);
        oauth->setRealmsCaller(realmsCaller);

        ZKNCompanyControllerServices company;
        company.makeSignOnManager = [] { return ZKNSingleSignOnManager::make(); };
        company.makeWindowController = [] { return webWindow(); };
        ZKNCompanyControllerServices::install(std::move(company));
        ZKNSingleSignOnManagerServices hooks;
        // Each window made is kept in `loginWindows`, so its size tells how many times a sign-in
        // window was created and `back()` is the newest one.
        hooks.makeLoginWindowController = [this](const auto&, const auto&) {
            gLog.push_back("login.made");
            loginWindows.push_back(std::make_shared<FakeLoginWindow>());
            return loginWindows.back();
        };
        hooks.webCacheLoginSuccessful = [] { gLog.push_back("cache.loginSuccessful"); };
        hooks.webCacheResetCachePath = [] { gLog.push_back("cache.resetCachePath"); };
        hooks.webCacheSetAppIsSwitchingCompany = [](bool on) { gLog.push_back(on ? "cache.switching" : "cache.notSwitching"); };
        hooks.tarskQuitAction = [] { gLog.push_back("app.quit"); };
        hooks.unhideHelpMenuItem = [] { gLog.push_back("app.helpMenu"); };
        ZKNSingleSignOnManagerServices::install(std::move(hooks));
        // Commands are logged by class name and not carried out. A test can therefore count "begin
        // SignOutNavigationCommand" without any page being loaded.
        ZKPNavigationCommand::setStarter([](const std::shared_ptr<ZKPNavigationCommand>& command) {
            gLog.push_back("begin " + command->className());
        });
        ON_CALL(*tracker, setUser).WillByDefault(testing::SaveArg<0>(&trackedUser));
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        ZKPDBManagerInterface::setShared(db);
        ZKPDataManagerInterface::setShared(data);

        company_ = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
        // The cast proves that the company got the real manager from the installed factory. If it
        // fails, the assertion leaves `SetUp` before the null pointer is used.
        sso = std::dynamic_pointer_cast<ZKNSingleSignOnManager>(company_->signOnManager());
        ASSERT_TRUE(sso);
        context = sso->userCompanyContext();
        // What the application registers at launch, and the company controller's first sign-in.
        base::UserDefaults::standard().registerDefaults({{std::string(kStaySignedInKey), base::Value(true)}});
        // Makes the company controller the manager's delegate. The relogin tests later expect this
        // same object to be saved and put back.
        sso->setupLoginWithDelegate(company_);
    }
    void TearDown() override {
        // Running operations are awaited and the work they queued for the main thread is pumped
        // before anything is released, because both may still call into the manager and the fakes.
        // The manager and company are let go next, and the shared services are cleared after that.
        if (auto client = oauth->authClient()) client->operationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending();
        ZKPNavigationCommand::setStarter({});
        sso.reset();
        company_.reset();
        ZKNCompaniesManager::cleanup();
        oauth.reset();
        OAuthManager::cleanup();
        ZKNSingleSignOnManagerServices::install({});
        ZKNCompanyControllerServices::install({});
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        ZKPDBManagerInterface::setShared(nullptr);
        ZKPDataManagerInterface::setShared(nullptr);
        ZKWConfigurationManager::cleanup();
        (void)net::LoadingContext::shared()->cookieStorage().removeAllCookies();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        ZKPRealmManager::cleanup();
        ui::Application::reset();
        AppContextTest::TearDown();
        base::UserDefaults::resetStandardForTesting();
        SecurityUtil::CleanUp();
        security::Keychain::setDefaultStore(nullptr);
    }

    // Static, since it is called by a member initializer while the fixture is still being built
    // and must not touch other members.
    static zktest::AuthorizationServer::Options serverOptions() {
        zktest::AuthorizationServer::Options options;
        options.appToken = oauthtest::kPreProductionAppToken;
        return options;
    }
    // A previous run left the client signed in through the web sign-in page.
    void signInForTokens() {
        // Goes through the sign-in without a window: it requests the page, catches the redirect
        // and passes that address to the OAuth manager, which exchanges the code for tokens. A
        // failed assertion leaves this helper but not the calling test, which goes on with the
        // failure recorded.
        auto request = oauth->createLoginRequest();
        ASSERT_TRUE(request);
        auto location = redirectOf(*request);
        ASSERT_TRUE(location);
        oauth->oAuthSignIn(net::URLRequest(*net::URL::parse(*location)), true);  // sign-up flow: tokens only
        // The tokens are stored a moment before the user name, on the exchange's thread: wait for both.
        ASSERT_TRUE(pumpUntil([&] {
            auto client = oauth->authClient();
            return oauth->hasOAuthToken() && client && client->username();
        }));
    }
    // The sign-in window's page redirects; the window hands the caught request back.
    void followSignInPage() {
        // Works on the newest window and needs `navigateWithRequest` to have been called on it,
        // since that call supplies both the request and the callback. The callback only starts the
        // exchange, so callers pump until the effect they expect shows up.
        ASSERT_FALSE(loginWindows.empty());
        auto& window = *loginWindows.back();
        ASSERT_TRUE(window.request && window.redirect);
        auto location = redirectOf(*window.request);
        ASSERT_TRUE(location);
        window.redirect(net::URLRequest(*net::URL::parse(*location)));
    }
    // A signed-in session of one company.
    void signedInAs(const std::string& realmId, const std::optional<std::string>& authId = std::string("auth-1")) {
        // Writes the session straight into the context and runs no sign-in. The company controller
        // isn't told, so `company_->isLoggedIn()` stays as it was, and a test that needs it true
        // must set it.
        context->setCurrentRealm(realm(realmId, "Company " + realmId));
        context->setCurrentAuthId(authId);
        context->setCurrentUserName(std::string("user@example.com"));
        context->setLoginStatus(1);
    }
    std::optional<base::Array> mru() const { return MRUList::createMRUList(); }
    // The lookup has two layers, a call that may fail and an item that may be absent, and both
    // come back as no value. What is returned is the stored text, which is still encrypted.
    std::optional<std::string> storedPassword(const std::string& user) const {
        KeychainTextStore store;
        store.setServiceName(std::string(kRememberedSignInService));
        auto value = store.getPasswordForKey(user);
        return value ? *value : std::nullopt;
    }

    zktest::TestService service;
    zktest::AuthorizationServer server{serverOptions()};
    // Held by the fixture as well as by the keychain, so a test can list the raw items and check
    // the service name and account.
    std::shared_ptr<security::MemoryKeychainStore> keychain = std::make_shared<security::MemoryKeychainStore>();
    std::shared_ptr<oauthtest::FakeSupplier> supplier = std::make_shared<oauthtest::FakeSupplier>();
    std::shared_ptr<oauthtest::FakeRealmsCaller> realmsCaller = std::make_shared<oauthtest::FakeRealmsCaller>();
    std::shared_ptr<zktest::NiceTracker> tracker = std::make_shared<zktest::NiceTracker>();
    // The user the tracker was last given.
    std::shared_ptr<ZKNAnalyticsUser> trackedUser;
    std::shared_ptr<FakeDB> db = std::make_shared<FakeDB>();
    std::shared_ptr<FakeDataManager> data = std::make_shared<FakeDataManager>();
    std::shared_ptr<OAuthManager> oauth;
    std::shared_ptr<ZKNCompanyController> company_;
    std::shared_ptr<ZKNSingleSignOnManager> sso;
    std::shared_ptr<ZKPUserCompanyContext> context;
    std::vector<std::shared_ptr<FakeLoginWindow>> loginWindows;
};

// ---- Sign-in -------------------------------------------------------------------------------------------

TEST_F(SignOnManagerTest, RememberedCompanyOpensSilentlyWhileAuthorized) {
    // A silent sign-in is set up from three things: stored tokens, a company list that holds the
    // remembered company, and a recent entry with auto-login "YES". No run loop is pumped after
    // `login()`, so the whole sign-in has to finish inside that call.
    signInForTokens();
    storeRealms({realm("4620816365", "Bakery"), realm("9130357766", "Garage")});
    MRUList::saveMRUList(std::nullopt, mruEntry("4620816365", "YES"));
    int loggedIn = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        kZKPN_LOGIN_SUCCESSFUL, context, [&](const base::Notification&) { ++loggedIn; });

    // The result is false although the company is signed in on the next lines, so it can't be read
    // as success. The windowed sign-in below returns false as well.
    EXPECT_FALSE(company_->login());
    EXPECT_TRUE(loginWindows.empty());
    EXPECT_TRUE(company_->isLoggedIn());
    EXPECT_EQ(loggedIn, 1);
    EXPECT_EQ(context->loginStatus(), 1);
    ASSERT_TRUE(context->currentRealm());
    EXPECT_EQ(context->currentRealm()->id(), "4620816365");
    EXPECT_EQ(context->currentUserName(), "user@example.com");
    EXPECT_EQ(count("cache.loginSuccessful"), 1);
    const auto success = tracker->segmentsOf("Login/LoginSuccessfull");
    ASSERT_TRUE(success);
    EXPECT_EQ(success->get("auto_login").stringValue(), "AutoLoginYes");
    ASSERT_TRUE(trackedUser);
    EXPECT_EQ(trackedUser->realmId, "4620816365");
    // "Bakery" is the name in the company list. The recent entry says "Company (zkw)", so the
    // tracker's name isn't taken from there.
    EXPECT_EQ(trackedUser->companyName, "Bakery");
    // The recent entry is rewritten for this sign-in.
    EXPECT_EQ(MRUList::firstRealmId(mru()), "4620816365");
}

TEST_F(SignOnManagerTest, SignedOutClientOpensTheWindowAndOneCompanyNeedsNoList) {
    (void)oauth->authClient();  // registered, signed out: state 2
    // With a single company in the list there is nothing to choose, so the sign-in completes after
    // the redirect without `showAvailableRealmsWithCallback`.
    storeRealms({realm("4620816365", "Bakery")});
    MRUList::saveMRUList(std::nullopt, mruEntry("4620816365", "YES"));
    EXPECT_FALSE(company_->login());
    ASSERT_EQ(loginWindows.size(), 1u);
    EXPECT_EQ(count("login.navigate"), 1);
    // A second login only brings the open window forward.
    EXPECT_FALSE(company_->login());
    EXPECT_EQ(loginWindows.size(), 1u);

    followSignInPage();
    ASSERT_TRUE(pumpUntil([&] { return company_->isLoggedIn(); }));
    EXPECT_EQ(count("login.showRealms"), 0);
    EXPECT_EQ(context->currentRealm()->id(), "4620816365");
    EXPECT_FALSE(sso->loginInProgress());
    // The window is hidden once the sign-in succeeds. The object itself lives on, because the
    // test's list still holds it.
    EXPECT_FALSE(loginWindows[0]->window_->isVisible());
    // The same value as in the silent sign-in above, even though the user went through the window,
    // so this segment doesn't tell the two paths apart.
    EXPECT_EQ(tracker->segmentsOf("Login/LoginSuccessfull")->get("auto_login").stringValue(), "AutoLoginYes");
}

TEST_F(SignOnManagerTest, CompanyListOrNoCompanyAlert) {
    // Several companies: the list; the user's choice completes the sign-in.
    storeRealms({realm("4620816365", "Bakery"), realm("9130357766", "Garage")});
    // No recent entry is stored, so the sign-in can't go ahead silently and the window opens.
    company_->login();
    followSignInPage();
    ASSERT_TRUE(pumpUntil([&] { return count("login.showRealms") == 1; }));
    // Plays the user's click on the second company. The checks follow at once, so the choice must
    // complete the sign-in before the callback returns.
    loginWindows[0]->realmChoice("9130357766");
    EXPECT_TRUE(company_->isLoggedIn());
    EXPECT_EQ(context->currentRealm()->id(), "9130357766");

    // None: the "Login" 59 error reaches the window as its no-company alert.
    ZKPRealmManager::sharedInstance()->deleteArchivedUser();
    // Both the archived and the current user are removed so that no copy of the two companies is
    // left to offer.
    ZKPRealmManager::sharedInstance()->deleteCurrentUser();
    company_->setLoggedIn(false);
    MRUList::deleteMRUList();  // no silent sign-in
    gLog.clear();
    sso->login(company_);
    // The first window belonged to the finished sign-in, so a second one is made and the alert
    // must reach that one.
    ASSERT_EQ(loginWindows.size(), 2u);
    sso->showRealmList([](const std::string&) { FAIL() << "no company to choose"; });
    EXPECT_EQ(loginWindows[1]->codes, (std::vector<std::int64_t>{kLoginWindowErrorNoCompany}));
    EXPECT_EQ(count("login.showWindow"), 1);
    EXPECT_FALSE(company_->isLoggedIn());
}

TEST_F(SignOnManagerTest, WindowErrorCodes) {
    supplier->authServer.reset();  // no client: the page cannot be built
    sso->login(company_);
    ASSERT_EQ(loginWindows.size(), 1u);
    EXPECT_EQ(loginWindows[0]->codes, (std::vector<std::int64_t>{kLoginWindowErrorUnknown}));
    loginWindows[0]->codes.clear();
    // Three errors, three codes in the same order: the URL error domain gives 7, "Login" 59 gives
    // 11, and an error that matches neither gives 9. The codes from the opening are cleared first
    // so that the list holds these three alone.
    sso->handleError(base::Error(std::string(net::kURLErrorDomain), -1001));
    sso->handleError(base::Error("Login", 59));
    sso->handleError(base::Error("ZKPErrorDomain", 500));
    EXPECT_EQ(loginWindows[0]->codes, (std::vector<std::int64_t>{7, 11, 9}));
}

// ---- Relogin -------------------------------------------------------------------------------------------

TEST_F(SignOnManagerTest, ReloginWhileOneRunsOnlyFrontsTheWindow) {
    supplier->authServer.reset();  // state 0: the relogin signs out
    int entered = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        kReloginStateEnteredNotification, nullptr, [&](const base::Notification&) { ++entered; });
    auto requester = std::make_shared<FakeRequester>();
    sso->relogin(requester);
    EXPECT_TRUE(sso->inRelogin());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(count("begin SignOutNavigationCommand"), 1);
    // A relogin makes the requester the current delegate and keeps the company controller as the
    // saved one. When the relogin ends, the saved delegate is put back, as the menu bar test below
    // checks.
    EXPECT_EQ(sso->delegate(), requester);
    EXPECT_EQ(sso->originalDelegate(), company_);

    // Two refused relogins. The first finds no window and has no effect, while the second finds
    // the one just opened and brings it forward, which accounts for the single "login.showWindow".
    // Neither starts another sign-out or posts the notification again, so both counts stay at 1.
    sso->relogin(nullptr);  // no window: nothing
    sso->login(company_);   // now a window
    sso->relogin(nullptr);
    EXPECT_EQ(count("begin SignOutNavigationCommand"), 1);
    EXPECT_EQ(count("login.showWindow"), 1);
    EXPECT_EQ(entered, 1);
}

TEST_F(SignOnManagerTest, ReloginOfASignedOutClientSignsOutOnAFailedCompaniesFetch) {
    (void)oauth->authClient();
    signedInAs("4620816365");
    // The tokens are missing, so the relogin first asks for the companies. The 503 answer ends it
    // in a sign-out, with status 3 and one call made, and no sign-in window is opened.
    realmsCaller->answer = base::Error("ZKPErrorDomain", 503);
    sso->relogin(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return context->loginStatus() == 3; }));
    EXPECT_TRUE(loginWindows.empty());
    EXPECT_EQ(realmsCaller->calls, 1);
}

TEST_F(SignOnManagerTest, ReloginNeedingTypedCredentialsInMenuBarModeIsCancelled) {
    supplier->authServer.reset();
    // The accessory policy is that of an app without a Dock icon. A relogin that needs typed
    // credentials is given up in this mode instead of opening a window.
    ASSERT_TRUE(ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Accessory));
    signedInAs("4620816365");
    company_->setLoggedIn(true);
    (void)company_->createZKWWindowController();
    auto requester = std::make_shared<FakeRequester>();
    int loggedOut = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        kZKPN_LOGOUT_SUCCESSFUL, context, [&](const base::Notification&) { ++loggedOut; });
    sso->relogin(requester);

    // The older sign-in asks from another thread; no password is remembered.
    std::thread([this] { sso->oAuthGetUserCredentials(true); }).join();
    // The main thread was blocked in `join()` while the request was made, so the call had to
    // return without waiting for main-thread work. That work runs here, as the loop is pumped.
    ASSERT_TRUE(pumpUntil([&] { return !sso->inRelogin(); }));
    EXPECT_EQ(context->loginStatus(), 3);
    EXPECT_EQ(loggedOut, 1);
    EXPECT_EQ(count("web.close"), 1);
    EXPECT_EQ(count("requester.loginFailed"), 1);
    EXPECT_FALSE(company_->isLoggedIn());  // the saved delegate was told it is signed out
    // The requester was told of the failure and is no longer the delegate. The company controller
    // is back in place and the saved slot is empty, ready for the next relogin.
    EXPECT_EQ(sso->delegate(), company_);
    EXPECT_FALSE(sso->originalDelegate());
    EXPECT_EQ(count("app.quit"), 0);
}

TEST_F(SignOnManagerTest, RememberedPasswordIsTriedOnceThenTheWindowOpens) {
    supplier->authServer.reset();
    signedInAs("4620816365");
    // The password and the "YES" entry are both needed for the silent try. With "NO" the user name
    // would be found without a password, as the stay-signed-in test shows.
    sso->saveInKeychainUsername("user@example.com", "pass-W0rd!");
    MRUList::saveMRUList(std::nullopt, mruEntry("4620816365", "YES"));
    sso->relogin(nullptr);
    sso->oAuthGetUserCredentials(true);
    // Phase 1 means the remembered password is being tried, and it has been copied to the OAuth
    // context. The refusal moves it to phase 2, where the window opens. A second silent try with
    // the same password would only be refused again.
    EXPECT_EQ(sso->autoLoginPhase(), 1);
    ASSERT_TRUE(oauth->context());
    EXPECT_EQ(oauth->context()->username(), "user@example.com");
    EXPECT_EQ(oauth->context()->password(), "pass-W0rd!");

    // Refused: the window opens for typed credentials.
    sso->oAuthLoginFailed(OAuthError_InvalidCredentials);
    EXPECT_EQ(sso->autoLoginPhase(), 2);
    EXPECT_EQ(loginWindows.size(), 1u);
    EXPECT_EQ(sso->reloginWindowTitleString(), "Please re-enter your password to continue working.");
}

TEST_F(SignOnManagerTest, InvalidCredentialsWithoutWindowStartANewRelogin) {
    supplier->authServer.reset();
    auto requester = std::make_shared<FakeRequester>();
    // Outside a relogin.
    sso->oAuthLoginFailed(OAuthError_InvalidCredentials);
    EXPECT_TRUE(sso->inRelogin());
    EXPECT_EQ(count("begin SignOutNavigationCommand"), 1);
    // Inside one: it starts again, for the same requester and saved delegate.
    sso->relogin(requester);  // refused: one runs
    sso->oAuthLoginFailed(OAuthError_InvalidCredentials);
    // The count goes up although a relogin was already running. A refused password restarts the
    // relogin, whereas a plain `relogin()` call in that state, as above, is turned away.
    EXPECT_EQ(count("begin SignOutNavigationCommand"), 2);
    EXPECT_TRUE(sso->inRelogin());
    // The restart must not save the current delegate over the saved one, or the company controller
    // would be lost as the one to return to.
    EXPECT_EQ(sso->originalDelegate(), company_);
}

// ---- Sign-out ------------------------------------------------------------------------------------------

TEST_F(SignOnManagerTest, LogoutLeavesStatusThreeAndNoServiceCookies) {
    signInForTokens();
    signedInAs("4620816365");
    base::Dictionary sections;
    sections.set("default", base::Value(base::Dictionary()));
    sections.set("ZKWCommon", base::Value(base::Dictionary{
                                  {"ZKW_URL_TAVRIK_COM", base::Value("zelkara-online.example")},
                                  {"AUTH_COOKIES_PATTERNS", base::Value(base::Array{base::Value("ticket")})}}));
    ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(std::move(sections));
    // The cookie fits both settings: its name contains the pattern "ticket", and its domain is the
    // configured host with a leading dot.
    auto cookie = net::HTTPCookie::make({.name = "qbn.ticket", .value = "t", .domain = ".zelkara-online.example"});
    ASSERT_TRUE(cookie && net::LoadingContext::shared()->cookieStorage().setCookie(*cookie));
    company_->signOut();
    // The sign-out has two stages. Status 2 is set, transfers are cancelled and the cache is
    // closed before `signOut()` returns. Status 3 follows later, once the loop is pumped, and by
    // then the cookies and tokens are gone and the server has seen a revocation.
    EXPECT_EQ(context->loginStatus(), 2);
    EXPECT_EQ(count("data.cancelQueuedTransfers"), 1);
    EXPECT_EQ(count("data.closeLocalCache"), 1);
    EXPECT_EQ(company_->zktContext()->accountantStatus(), -1);
    ASSERT_TRUE(pumpUntil([&] { return context->loginStatus() == 3; }));
    EXPECT_TRUE(net::LoadingContext::shared()->cookieStorage().cookies().empty());
    EXPECT_FALSE(company_->isLoggedIn());
    EXPECT_FALSE(server.revokedTokens().empty());
    EXPECT_FALSE(oauth->hasOAuthToken());
}

// ---- Remembered sign-in --------------------------------------------------------------------------------

TEST_F(SignOnManagerTest, StaySignedInOffForgetsTheStoredPasswordButKeepsItForLater) {
    signedInAs("4620816365");
    sso->saveInKeychainUsername("user@example.com", "pass-W0rd!");
    auto stored = storedPassword("user@example.com");
    ASSERT_TRUE(stored);
    // The keychain holds encrypted text, so the stored value must be decrypted before it can be
    // compared with the password.
    EXPECT_EQ(SecurityUtil::decryptString(*stored).value_or(""), "pass-W0rd!");

    // No method of the manager is called here: it reacts to the changed default by itself. The
    // keychain item isn't deleted but overwritten with one space, and the password stays in memory
    // so that it can be stored again later.
    base::UserDefaults::standard().setBool(false, kStaySignedInKey);
    EXPECT_EQ(storedPassword("user@example.com"), " ");
    EXPECT_EQ(sso->curPassword(), "pass-W0rd!");
    std::optional<std::string> password;
    MRUList::saveMRUList(std::nullopt, mruEntry("4620816365", "YES"));
    EXPECT_EQ(sso->autoReloginUserAndPassword(password), "user@example.com");
    EXPECT_FALSE(password);  // " " is no password

    // On again (with the sign-in window open): stored again, and the recent entry says so.
    sso->login(company_);
    context->setLoginStatus(1);
    base::UserDefaults::standard().setBool(true, kStaySignedInKey);
    EXPECT_EQ(SecurityUtil::decryptString(storedPassword("user@example.com").value_or("")).value_or(""), "pass-W0rd!");
    EXPECT_TRUE(MRUList::isAutoLoginEnabled(mru()));
    // Both halves are back: the user name as the result and the password through the parameter.
    // The password needs the stored item as well as auto-login in the recent entry.
    EXPECT_EQ(sso->autoReloginUserAndPassword(password), "user@example.com");
    EXPECT_EQ(password, "pass-W0rd!");

    // Auto-login off in the first entry: the user and no password.
    MRUList::saveMRUList(std::nullopt, mruEntry("4620816365", "NO"));
    EXPECT_EQ(sso->autoReloginUserAndPassword(password), "user@example.com");
    // The variable still held "pass-W0rd!" from the call before, so the method has to clear it and
    // not merely leave it alone.
    EXPECT_FALSE(password);
    // The item lives under the client's own service name.
    bool found = false;
    for (const auto& item : keychain->items()) found |= item.service == "Zelkara" && item.account == "user@example.com";
    EXPECT_TRUE(found);
}

// ---- Failures ------------------------------------------------------------------------------------------

TEST_F(SignOnManagerTest, FailureKindsShowTheirMessages) {
    supplier->authServer.reset();
    sso->login(company_);
    ASSERT_EQ(loginWindows.size(), 1u);
    auto& window = *loginWindows[0];
    const std::string generic = "Your user ID or password was entered incorrectly.\nPlease try again.";
    struct Case {
        std::int64_t kind;
        std::optional<std::string> message;
        const char* name;
    };
    // Kinds 7, 1 and 10 share one general text, while 0 and 3 have their own. Kinds 11 and 16 put
    // no text in the window, yet they must still post the notification and record the failure
    // under their name.
    const Case cases[] = {
        {0, "You need an Internet connection in order to sign in. Please check your Network System Preference and try again.",
         "OAuthError_NetworkProblem"},
        {3, "Your account is not currently supported by this application.", "OAuthError_AccountNotEntitled"},
        {7, generic, "OAuthError_InvalidCredentials"},
        {1, generic, "OAuthError_UserRefused"},
        {10, generic, "OAuthError_InternalServerError"},
        {11, std::nullopt, "OAuthError_SignupUserAlreadyExists"},
        {16, std::nullopt, "OAuthError_Unknown"},
    };
    for (const auto& c : cases) {
        // Messages and events are cleared for each case, and the observer lives for one pass of
        // the loop, so a count of 1 belongs to the current kind alone.
        window.messages.clear();
        tracker->events.clear();
        int failed = 0;
        auto observer = base::NotificationCenter::defaultCenter().addObserver(
            kOAuthLoginFailedNotification, nullptr, [&](const base::Notification&) { ++failed; });
        sso->oAuthLoginFailed(c.kind);
        EXPECT_EQ(window.messages.size(), c.message ? 1u : 0u) << c.kind;
        if (c.message && !window.messages.empty()) {
            EXPECT_EQ(window.messages[0], *c.message) << c.kind;
        }
        EXPECT_EQ(failed, 1) << c.kind;
        ASSERT_TRUE(tracker->segmentsOf("Login/LoginFailed")) << c.kind;
        EXPECT_EQ(tracker->segmentsOf("Login/LoginFailed")->get("Error").stringValue(), c.name);
    }
    // None of the kinds in the table may delete the local databases. A locked account does, as
    // tested further down.
    EXPECT_EQ(count("db.deleteAllDBs"), 0);
}

TEST_F(SignOnManagerTest, OtherReportsOfTheOlderSignIn) {
    supplier->authServer.reset();
    sso->login(company_);
    auto& window = *loginWindows.at(0);
    sso->oAuthTokenRejected();
    sso->relogin(nullptr);
    int unavailable = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        kOAuthLoginUnavailableNotification, nullptr, [&](const base::Notification&) { ++unavailable; });
    sso->oAuthServiceUnavailable(base::Error("OAuth", 503));
    // The unavailable service ends the relogin instead of leaving it open, and reports through its
    // own notification and not the one for failed logins.
    EXPECT_FALSE(sso->inRelogin());
    EXPECT_EQ(unavailable, 1);
    EXPECT_EQ(window.messages, (std::vector<std::string>{
                                   "The session expired. Please enter your credentials.",
                                   "We\u2019re having some trouble logging you in, please try again later."}));

    int updates = 0;
    // Changes the installed hooks in place. Installing a new set here would drop the fake window
    // factory and the log hooks from `SetUp`.
    ZKNSingleSignOnManagerServices::update([&](ZKNSingleSignOnManagerServices& services) {
        services.checkForAppUpdate = [&] { ++updates; };
    });
    // The authorization's two values go to different places: the auth id to the company context
    // and the email to the survey manager. The email does not become the current user name.
    auto authorization = std::make_shared<OAuthAuthorization>();
    authorization->setAuthId(std::string("auth-77"));
    authorization->setEmail(std::string("owner@example.com"));
    context->setCurrentUserName(std::string("kept@example.com"));
    sso->oAuthUserAuthorizationReceived(authorization);
    EXPECT_EQ(context->currentAuthId(), "auth-77");
    EXPECT_EQ(context->currentUserName(), std::nullopt);  // the client's name, and there is no client
    EXPECT_EQ(ZKPSurveyManager::sharedInstance()->email(), "owner@example.com");
    EXPECT_EQ(updates, 1);
}

TEST_F(SignOnManagerTest, FailedCompaniesRefreshSignsOutWithoutWindow) {
    signInForTokens();
    signedInAs("4620816365");
    // The error arrives on another thread; the sign-out runs on the main thread.
    realmsCaller->answer = base::Error("ZKPErrorDomain", 500);
    sso->refreshRealms();
    ASSERT_TRUE(pumpUntil([&] { return context->loginStatus() == 3; }));
    EXPECT_EQ(realmsCaller->calls, 1);
    // The tokens are gone as well as the session, so a failed refresh of the companies leads to a
    // full sign-out and not just a changed status.
    EXPECT_FALSE(oauth->hasOAuthToken());

    // Fetched in this process: no call.
    storeRealms({realm("4620816365", "Bakery")});
    sso->refreshRealms();
    EXPECT_EQ(realmsCaller->calls, 1);
}

TEST_F(SignOnManagerTest, LockedAccountDeletesEveryCacheEvenWithoutWindow) {
    // No login has been started, so there is no window to show the failure in. The caches must be
    // deleted all the same.
    sso->oAuthLoginFailed(OAuthError_AccountLocked);
    EXPECT_EQ(count("db.deleteAllDBs"), 1);
    // The lock flag is read from the class and not from one manager, so it can outlast the manager
    // that set it. A successful login clears it, which also keeps it from reaching later tests.
    EXPECT_TRUE(ZKNSingleSignOnManager::accountLocked());
    signedInAs("4620816365");
    sso->loginSuccessful();
    EXPECT_FALSE(ZKNSingleSignOnManager::accountLocked());
}

// ---- Companies and the recent list ---------------------------------------------------------------------

TEST_F(SignOnManagerTest, SwitchRealmOfflineChangesTheCompanyAndTheRecentEntryOnly) {
    signInForTokens();
    signedInAs("4620816365");
    // Taken after the tokens were fetched, so an unchanged count at the end shows that the switch
    // itself sent nothing to the service.
    const auto requests = service.requestCount();
    sso->switchRealm(realm("9130357766", "Garage"));
    EXPECT_EQ(context->currentRealm()->id(), "9130357766");
    EXPECT_EQ(MRUList::firstRealmId(mru()), "9130357766");
    // The whole log is compared, which fixes the order: the switch is announced, transfers are
    // cancelled, the cache is closed, and then the cache path is reset. It also proves that no
    // sign-in window was made and no command was begun.
    EXPECT_EQ(gLog, (std::vector<std::string>{"cache.switching", "data.cancelQueuedTransfers", "data.closeLocalCache",
                                              "cache.resetCachePath"}));
    EXPECT_EQ(service.requestCount(), requests);
    EXPECT_EQ(context->loginStatus(), 1);
    EXPECT_FALSE(company_->isLoggedIn());  // no sign-in ran
}

TEST_F(SignOnManagerTest, WritesForTwoCompaniesKeepBoth) {
    signedInAs("4620816365");
    sso->updateMRUList();
    context->setCurrentRealm(realm("9130357766", "Garage"));
    sso->updateMRUList();
    auto list = mru();
    ASSERT_TRUE(list);
    // Two companies of the same user give two entries, so writing the second must not replace the
    // first. The newest entry stands at the front.
    ASSERT_EQ(list->size(), 2u);
    const auto& entry = *list->front().asDictionary();
    // The suffix " (zkw)" is added to the company's name when the entry is written: "Garage"
    // becomes "Garage (zkw)".
    EXPECT_EQ(entry.get(kMRUCompanyNameKey).stringValue(), "Garage (zkw)");
    EXPECT_EQ(entry.get(kMRUUserNameKey).stringValue(), "user@example.com");
    EXPECT_EQ(entry.get(kMRUAuthIdKey).stringValue(), "auth-1");
    EXPECT_EQ(entry.get(kMRUAutoLoginKey).stringValue(), "YES");  // the registered default of an unset choice
}

TEST_F(SignOnManagerTest, EntryWithoutAuthIdIsLoggedAndNotWritten) {
    // The capture must exist before the update, because the missing id shows up only as a log line
    // and not as a returned error.
    zktest::LogCapture log;
    signedInAs("4620816365", std::nullopt);
    sso->updateMRUList();
    EXPECT_FALSE(mru());
    EXPECT_NE(log.text().find("ERROR Missing MRU info: Current User: user@example.com, AuthID: "), std::string::npos)
        << log.text();
}

TEST_F(SignOnManagerTest, ClientSwitchEndsWhenTheEmbeddedControllerIsUp) {
    storeRealms({realm("4620816365", "Bakery"), realm("9130357766", "Garage")});
    signedInAs("4620816365");
    sso->setupLoginWithDelegate(company_);
    int switched = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        kZKTContextDidSwitchNotification, nullptr, [&](const base::Notification&) { ++switched; });
    // The context takes the new company at once, but the manager counts as switching until the
    // embedded page reports in. The recent list isn't written in between, so a switch that never
    // completes leaves no entry.
    sso->startZKTSwitchRealm("9130357766");
    EXPECT_TRUE(sso->isSwitchingZktRealm());
    EXPECT_EQ(context->currentRealm()->id(), "9130357766");
    sso->updateMRUList();  // nothing during the switch
    EXPECT_FALSE(mru());

    base::NotificationCenter::defaultCenter().post(kZKWStatusNotification,
                                                   std::make_shared<ZKWWebStatusRequest>("page-ready"));
    EXPECT_TRUE(sso->isSwitchingZktRealm());
    // Posted by hand in place of the web page. The "page-ready" status before it left the switch
    // open, so the manager must look at the request's name and not end the switch on any status.
    base::NotificationCenter::defaultCenter().post(
        kZKWStatusNotification, std::make_shared<ZKWWebStatusRequest>("Embedded-Controller-Did-Initialize"));
    EXPECT_FALSE(sso->isSwitchingZktRealm());
    EXPECT_FALSE(sso->zktRealmInfoForSwitch());
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(count("cache.notSwitching"), 1);
}

TEST_F(SignOnManagerTest, ActivateLoginWindowShowsItAfterAFifthOfASecond) {
    // Has to be in place before the window is opened, so that the delayed activation is timed by
    // the virtual clock and the test needs no real waiting.
    base::Clock::VirtualScope clock;
    supplier->authServer.reset();
    sso->login(company_);
    base::Clock::advance(0.3);  // the opening's own activation
    gLog.clear();
    sso->activateLoginWindow();
    // The delay is 0.2 s. At 0.1 s nothing has been shown yet, and the next step of 0.15 s brings
    // the total to 0.25 s, which is past it.
    base::Clock::advance(0.1);
    EXPECT_EQ(count("login.showWindow"), 0);
    base::Clock::advance(0.15);
    EXPECT_EQ(count("login.showWindow"), 1);
}

}  // namespace

// ---- Company sign-up -----------------------------------------------------------------------------------

TEST_F(SignOnManagerTest, IncrementedCompanyNameCountsTheCompaniesOfThatName) {
    // The base name is the user name followed by "'s Company". It is the expected result when no
    // company of that name exists, even if the next name is asked for.
    const std::string base = "ann@example.com's Company";
    struct Case {
        const char* name;
        std::vector<std::string> realms;
        bool createNext;
        std::string expected;
    };
    // The number comes from the highest suffix and not from how many companies there are: the base
    // and "(3)" are two companies, yet the next name ends in "(4)". A base name without a number
    // counts as 1, so the next is "(2)". Without `createNext` the highest existing name is
    // returned. "(copy)" isn't a number, so that company is passed over.
    const std::vector<Case> cases{
        {"no realm of that name", {"Other Company", "ann's Company"}, true, base},
        {"only the base, next", {base}, true, base + " (2)"},
        {"only the base, not next", {base}, false, base},
        {"base and (3), next", {base, base + " (3)"}, true, base + " (4)"},
        {"base and (3), not next", {base, base + " (3)"}, false, base + " (3)"},
        {"a suffix without a number", {base + " (copy)"}, true, base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The companies of the case before must be gone, or their numbers would raise the result
        // of this one.
        ZKPRealmManager::cleanup();
        OAuthZKWUser::Realms realms;
        int id = 1;
        for (const auto& name : c.realms) realms.push_back(realm(std::to_string(id++), name));
        storeRealms(std::move(realms));
        EXPECT_EQ(ZKNSingleSignOnManager::incrementedCompanyNameWithUserName("ann@example.com", c.createNext), c.expected);
    }
}

// The older state machine posts the sign-up to the local test service, which answers each try in turn.
class CompanySignupTest : public SignOnManagerTest {
protected:
    // Opens the sign-in window first, since the sign-up failures are reported to it, and then
    // sends the older OAuth calls to the local service by changing the base URL.
    void SetUp() override {
        SignOnManagerTest::SetUp();
        sso->login(company_);
        ASSERT_EQ(loginWindows.size(), 1u);
        service.on("POST", "/mobile/oauth/v2/ios/user/sup", [this](const zktest::TestService::Request& request) {
            // The handler runs on the service's side while the test reads the same lists, so both
            // take the lock.
            std::lock_guard lock(mutex);
            bodies.push_back(request.body);
            // Replies are used up from the front, one for each try. When the queue is empty the
            // answer is a bare 401, the same as `unknownFailure()`, so a test that queues nothing
            // sees the sign-up refused.
            auto reply = replies.empty() ? zktest::TestService::Reply::text("", 401) : replies.front();
            if (!replies.empty()) replies.erase(replies.begin());
            return reply;
        });
        oauth->setOAuthBaseURL(service.url("/"));
    }
    static zktest::TestService::Reply unknownFailure() { return zktest::TestService::Reply::text("", 401); }
    // Differs from the unknown failure by its header alone: the status is 401 in both, and the
    // client learns the reason from `oauth_problem`.
    static zktest::TestService::Reply userExists() {
        auto reply = zktest::TestService::Reply::text("", 401);
        reply.headers.emplace_back("WWW-Authenticate", R"(OAuth oauth_problem="xoauth_signup_user_exists")");
        return reply;
    }
    std::size_t tries() {
        std::lock_guard lock(mutex);
        return bodies.size();
    }

    std::mutex mutex;
    std::vector<zktest::TestService::Reply> replies;
    std::vector<std::string> bodies;
};

TEST_F(CompanySignupTest, RequestCarriesTheUserAndTheNamedCompany) {
    sso->createAccountAndLoginUser("ann@example.com", "s3cret", "SKU-1");
    ASSERT_TRUE(sso->inSignup());
    {
        // The reference is kept in its own block because the request is dropped when the sign-up
        // ends, and the pump below waits for exactly that.
        const auto& info = *sso->companySignupInfo();
        EXPECT_EQ(info.userName, std::optional<std::string>("ann@example.com"));
        EXPECT_EQ(info.userEmail, std::optional<std::string>("ann@example.com"));
        EXPECT_EQ(info.sku, std::optional<std::string>("SKU-1"));
        EXPECT_EQ(info.region, std::optional<std::string>("US"));
        EXPECT_EQ(info.companyName, std::optional<std::string>("ann@example.com's Company"));
        EXPECT_EQ(info.currency, std::optional<std::string>("USD"));
        // The description must leave the password out, so that printing a request doesn't reveal
        // it.
        EXPECT_EQ(info.description().find("s3cret"), std::string::npos);
    }
    ASSERT_TRUE(pumpUntil([&] { return !sso->inSignup(); }));  // the service refuses both tries
    ASSERT_GE(tries(), 1u);
    {
        std::lock_guard lock(mutex);
        EXPECT_NE(bodies[0].find("ann@example.com's Company"), std::string::npos);
    }

    sso->createAccountAndLoginUser("demo.zk@example.com", "pw", "SKU-1");
    ASSERT_TRUE(sso->inSignup());
    EXPECT_EQ(sso->companySignupInfo()->companyName, std::optional<std::string>("My Business Name"));
    ASSERT_TRUE(pumpUntil([&] { return !sso->inSignup(); }));
}

TEST_F(CompanySignupTest, UnknownFailureIsResentOnceThenShowsTheCreateCompanyError) {
    replies = {unknownFailure(), unknownFailure()};
    sso->createAccountAndLoginUser("ann@example.com", "s3cret", "SKU-1");
    ASSERT_TRUE(pumpUntil([&] { return !sso->inSignup(); }));
    // The first 401 causes one resend and the second is final: two tries, but one code 2 in the
    // window, since the user isn't told of the first failure.
    EXPECT_EQ(tries(), 2u);
    EXPECT_TRUE(sso->hasRetriedCreateCompany());
    EXPECT_EQ(loginWindows[0]->codes, std::vector<std::int64_t>{2});
    int errors = 0;
    for (const auto& event : tracker->events) {
        if (event.name() != "CreateCompany/CreateCompanyError") continue;
        ++errors;
        ASSERT_TRUE(event.segments);
        EXPECT_EQ(event.segments->get("errorCode"), base::Value("CreateCompanyErrorMG"));
    }
    // The tracker hears of both failures, including the one that was followed by the resend, so
    // its count differs from the window's.
    EXPECT_EQ(errors, 2);
}

TEST_F(CompanySignupTest, UserAlreadyExistsDuringTheResendSignsInWithTheRequestsCredentials) {
    replies = {unknownFailure(), userExists()};
    sso->createAccountAndLoginUser("ann@example.com", "s3cret", "SKU-1");
    // Two tries alone would be too early, because the service counts a request before the client
    // has handled the reply. The flag goes down after the reply has been dealt with.
    ASSERT_TRUE(pumpUntil([&] { return tries() == 2 && !sso->handlingUnknownError(); }));
    EXPECT_TRUE(loginWindows[0]->codes.empty());
    // The credentials typed for the sign-up are reused to sign in to the account that turned out
    // to exist, so the user isn't asked again and the window gets no error code.
    auto legacy = oauth->context();
    EXPECT_EQ(legacy->username(), std::optional<std::string>("ann@example.com"));
    EXPECT_EQ(legacy->password(), std::optional<std::string>("s3cret"));
}

TEST_F(CompanySignupTest, SignupFailureKindsReachTheWindowAndClearTheRequest) {
    struct Case {
        std::int64_t kind;
        std::vector<std::int64_t> codes;
    };
    const std::vector<Case> cases{{OAuthError_InvalidCredentials, {1}},
                                  {OAuthError_UnsupportedOrMissingParameter, {2}},
                                  {OAuthError_NoBillingConfigurationFound, {2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        loginWindows[0]->codes.clear();
        loginWindows[0]->messages.clear();
        // An empty request is enough to put the manager in sign-up mode. Nothing is sent, and the
        // failure is then reported by hand.
        sso->setCompanySignupInfo(std::make_shared<OAuthCompanySignupInfo>());
        sso->oAuthLoginFailed(c.kind);
        EXPECT_EQ(loginWindows[0]->codes, c.codes);
        // Outside a sign-up, invalid credentials show the general text. During one, the window
        // gets a code and no text, so the two reports must not be mixed.
        EXPECT_TRUE(loginWindows[0]->messages.empty());
        EXPECT_FALSE(sso->inSignup());
    }
}

TEST_F(CompanySignupTest, AnExistingAccountIsOfferedANewCompanyAndNoDropsTheRequest) {
    struct Case {
        const char* click;
        std::size_t tries;
        bool existingUser;
    };
    // With "No" the first reply, user exists, ends the sign-up after 1 try. With "Yes" the request
    // is sent again for the existing user, fails for an unknown reason and is resent once: 1 + 2 =
    // 3 tries.
    for (const auto& c : {Case{"No", 1, false}, Case{"Yes", 3, true}}) {
        SCOPED_TRACE(c.click);
        {
            std::lock_guard lock(mutex);
            bodies.clear();
            replies = {userExists(), unknownFailure(), unknownFailure()};
        }
        ui::User::shared().reset();
        // The answer is queued before the sign-up starts, because the alert appears while the loop
        // is being pumped and nobody is there to click.
        ui::User::shared().willClick(c.click);
        // A new manager for each case, so that the retry and existing-user flags start unset. It
        // must also become the OAuth manager's client delegate, or the replies would go to the
        // manager made in `SetUp`.
        auto manager = ZKNSingleSignOnManager::make();
        manager->setupLoginWithDelegate(company_);
        oauth->setClientDelegate(manager);
        oauth->setOAuthBaseURL(service.url("/"));
        manager->createAccountAndLoginUser("ann@example.com", "s3cret", "SKU-1");
        ASSERT_TRUE(pumpUntil([&] { return !manager->inSignup(); }));
        ASSERT_FALSE(ui::User::shared().records().empty());
        const auto& alert = ui::User::shared().records().front();
        EXPECT_EQ(alert.informativeText,
                  "We already have an account with that email address.\nDo you want to create a new company associated with that account?");
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{"No", "Yes"}));
        EXPECT_EQ(tries(), c.tries);
        EXPECT_EQ(manager->signUpExistingUser(), c.existingUser);
        if (c.existingUser) {
            std::lock_guard lock(mutex);
            // `bodies[1]` is the first request after "Yes". It marks the user as an existing one
            // with the text "false", not with a JSON boolean.
            auto sent = base::JSON::read(bodies[1]);
            ASSERT_TRUE(sent && sent->isDictionary());
            EXPECT_EQ(sent->asDictionary()->get("newUser"), base::Value("false"));
        }
    }
    ui::User::shared().reset();
}
