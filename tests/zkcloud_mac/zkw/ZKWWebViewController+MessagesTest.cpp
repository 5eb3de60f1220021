/*
 * Sends messages, alerts, menu actions and notifications to a web container and checks its
 * replies, its status overlay, its tracking events and the calls that reach the page. The fixture
 * serves /app/edit with a page model whose embedded controller answers from the fixture's flags
 * and writes some of them back, so a test can both steer the page and see what was done to it.
 * ready() opens a container, loads a path and reports the page as ready; send() then wraps a type
 * and a payload in a message and returns the container's reply.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "base/Error.h"
#include "base/Thread.h"
#include "ui/Alert.h"
#include "ui/User.h"
#include "uiNavigation/BackForwardNavigationCommand.h"
#include "uiNavigation/SwitchVOContextNavigationCommand.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKNMessage.h"
#include "webContainerTestSupport.h"
#include "zkcloud_mac/support/FakeSignOnManager.h"

namespace {

using zkwtest::WebContainerTest;
using zktest::TestService;
using zktest::WebPages;

// The web application's edit page: its embedded controller reports unsaved edits and a spinner as the test
// sets them, and records the calls the container makes.
class MessagesTest : public WebContainerTest {
protected:
    void SetUp() override {
        WebContainerTest::SetUp();
        ui::User::shared().reset();
        // The title given here turns up again as the feature of the Toolbar/GoBack event, and the
        // second name ties the page to the model registered below.
        service.reply("GET", "/app/edit", TestService::Reply::text(WebPages::page("Invoice 12", "zkw-edit"), 200, "text/html"));
        // The registration is kept in a field so that it lasts as long as the fixture. Each model
        // made is added to `pages`, where evaluated() looks through the scripts it was given.
        editModel = web::PageModel::registerNamed("zkw-edit", [this] {
            auto page = std::make_shared<web::PageModel>();
            // The functions belong to an object of the page itself, so they can be defined only
            // once the page has started.
            page->setOnStart([this](web::PageModel& started) {
                auto embedded = started.objectAtKeyPath("zkw.embeddedController");
                // Takes a pointer so that the flag is read when the page is asked. A test can
                // therefore change `dirty` or `spinning` after the load and get the new answer.
                auto answer = [](bool* flag) {
                    return [flag](const auto&, const web::ScriptArguments&) -> web::ScriptResult { return web::ScriptValue(*flag); };
                };
                embedded->defineFunction("isActiveViewDirty", answer(&dirty));
                embedded->defineFunction("isShowingSpinner", answer(&spinning));
                embedded->defineFunction("isLoading", answer(&pageLoading));
                embedded->defineFunction("switchVOContext", [this](const auto&, const web::ScriptArguments& arguments) -> web::ScriptResult {
                    // Keeps the object itself, so a test can check that the page was handed the
                    // very one it sent. Null when the call has no argument.
                    switchedWith = arguments.empty() ? nullptr : arguments[0].object();
                    return web::ScriptValue();
                });
                embedded->defineFunction("showSpinner", [this](const auto&, const web::ScriptArguments& arguments) -> web::ScriptResult {
                    // Writes the same flag that isShowingSpinner reads, so a container that takes
                    // the spinner down changes what a test sees. A missing argument counts as
                    // false.
                    spinning = !arguments.empty() && arguments[0].truthy();
                    return web::ScriptValue();
                });
            });
            pages.push_back(page);
            return page;
        });
    }
    void TearDown() override {
        ui::User::shared().reset();
        pages.clear();
        WebContainerTest::TearDown();
    }

    // Readiness is reported by hand, after the load is over, because starting a load takes it
    // away.
    std::shared_ptr<ZKWWebViewController> ready(const std::string& path = "/app/edit") {
        auto container = openContainer();
        container->loadWebpage(net::URLRequest(*net::URL::parse(std::string(kBase) + path)));
        waitForLoad(*container);
        container->zkwPageIsReady();
        return container;
    }
    static std::shared_ptr<ZKNMessage> send(ZKWWebViewController& container, std::int64_t type,
                                            std::shared_ptr<base::Object> payload = nullptr) {
        return container.parentToChild(ZKNMessage::make(type, std::move(payload)));
    }
    // True when one of the pages was given exactly this text. It does not tell which page it was
    // or when, so a script that has already run once is found again later.
    bool evaluated(const std::string& script) const {
        for (const auto& page : pages)
            for (const auto& text : page->evaluatedScripts())
                if (text == script) return true;
        return false;
    }

    web::PageModel::Registration editModel;
    std::vector<std::shared_ptr<web::PageModel>> pages;
    std::shared_ptr<web::ScriptObject> switchedWith;
    bool dirty = true;
    bool spinning = false;
    bool pageLoading = false;
};

TEST_F(MessagesTest, CanCloseAnswersByDirtinessSpinnerAndSetUp) {
    // The first three fields set the scene. `spinnerAfter` is what the page's flag must be once
    // the container has answered.
    struct Case {
        bool dirty;
        bool spinning;
        bool inSetup;
        std::int64_t reply;
        std::int64_t target;
        bool spinnerAfter;
    } cases[] = {{true, true, false, kShowingSpinner, kTargetStateCantSave, true},
                 {true, false, false, kWebViewDirty, kTargetStateNormal, false},
                 {true, true, true, kResponseYES, kTargetStateNormal, false},
                 {false, true, false, kResponseYES, kTargetStateNormal, false}};
    auto container = ready();
    // Unsaved edits under a spinner refuse the close and leave the spinner alone; unsaved edits
    // without one report a dirty view. Company set-up allows the close in spite of both, and so
    // does a page without edits. Where the close is allowed, a spinner that is showing is taken
    // down.
    for (const auto& c : cases) {
        dirty = c.dirty;
        spinning = c.spinning;
        container->setIsInCompanySetup(c.inSetup);
        for (std::int64_t type : {kWindowCanClose, kViewCanClose}) {
            // Set again for each message, since the answer to the one before may have switched the
            // spinner off, as in the last two rows.
            spinning = c.spinning;
            auto reply = send(*container, type);
            EXPECT_EQ(reply->responseCode(), c.reply) << c.dirty << c.spinning << c.inSetup;
            EXPECT_EQ(reply->targetState(), c.target);
            EXPECT_EQ(spinning, c.spinnerAfter);
        }
    }
    // Asked from another thread, the answer is made on the main thread.
    dirty = false;
    // Shared, because the thread may still be inside set_value when the test goes on; each side
    // keeps the promise alive for itself.
    auto answer = std::make_shared<std::promise<std::shared_ptr<ZKNMessage>>>();
    auto fromThread = answer->get_future();
    (void)base::Thread::detach("asker", [container, answer] { answer->set_value(send(*container, kWindowCanClose)); });
    // The main thread has to go on pumping here. Blocking in get() would never end, as the answer
    // is made on this very thread.
    ASSERT_TRUE(zktest::pumpUntil([&] { return fromThread.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(fromThread.get()->responseCode(), kResponseYES);
    // No message gives no reply, not a reply with a code.
    EXPECT_EQ(container->parentToChild(nullptr), nullptr);
}

TEST_F(MessagesTest, HistoryAndPageQuestions) {
    auto container = ready("/app/plain");
    // A second load puts the first page into the history, which is what makes going back possible
    // at all.
    container->loadWebpage(net::URLRequest(*net::URL::parse(std::string(kBase) + "/app/edit")));
    waitForLoad(*container);
    ASSERT_TRUE(container->webView()->canGoBack());
    // The web view can go back at this point, yet the container says no until the session is
    // hydrated: both conditions have to hold.
    auth->hydrated = false;
    EXPECT_EQ(send(*container, kCanGoBack)->responseCode(), kResponseNO);
    auth->hydrated = true;
    EXPECT_EQ(send(*container, kCanGoBack)->responseCode(), kResponseYES);
    // The page shown is the newest one, so there is nothing to go forward to.
    EXPECT_EQ(send(*container, kCanGoForward)->responseCode(), kResponseNO);

    EXPECT_EQ(send(*container, kIsZKWPageReady)->responseCode(), kResponseNO);  // loading started: not ready
    container->zkwPageIsReady();
    EXPECT_EQ(send(*container, kIsZKWPageReady)->responseCode(), kResponseYES);
    container->setIsInCompanySetup(true);
    EXPECT_EQ(send(*container, kIsInCompanySetup)->responseCode(), kResponseYES);

    EXPECT_EQ(send(*container, kDiscardEditing)->responseCode(), kResponseYES);
    // Discarding is carried out in the page, which is told to stop tracking edits; the reply alone
    // would not show that.
    EXPECT_TRUE(evaluated("zkw.embeddedController.setDirtyEnabled(false);"));
}

TEST_F(MessagesTest, OpenRouteCommands) {
    auto container = ready();
    EXPECT_EQ(send(*container, kNavigationCommand)->responseCode(), kResponseNO);  // no command

    auto reply = send(*container, kNavigationCommand, route("homepage"));
    EXPECT_EQ(reply->responseCode(), kResponseYES);
    // An accepted command is kept as the current one.
    EXPECT_EQ(container->currentNavCommand()->zkwSmartLink(), std::optional<std::string>("homepage"));

    // Offline the command is refused, and the one accepted before is dropped too. The overlay
    // takes code 1, the same that an offline notification brings up.
    company->setOnline(false);
    reply = send(*container, kNavigationCommand, route("clients"));
    EXPECT_EQ(reply->responseCode(), kResponseNO);
    EXPECT_EQ(container->currentNavCommand(), nullptr);
    EXPECT_EQ(container->statusViewController()->currentStatusCode(), 1);
}

TEST_F(MessagesTest, BackAndForwardOnlyForTheirOwnWindow) {
    auto container = ready("/app/plain");
    container->loadWebpage(net::URLRequest(*net::URL::parse(std::string(kBase) + "/app/edit")));
    waitForLoad(*container);
    // Opened only so that there is a second window to address a command to.
    auto other = openContainer();
    const std::string shown = mainURL(*container);
    tracker->events.clear();

    auto back = std::make_shared<BackForwardNavigationCommand>();
    back->setNavWindowController(windows[1]);
    // A command for another window is answered with yes all the same; it just has no effect here.
    EXPECT_EQ(send(*container, kNavigationCommand, back)->responseCode(), kResponseYES);
    // Gives a navigation that might have been queued time to start, so the unchanged address below
    // means something.
    zktest::pumpPending();
    EXPECT_EQ(mainURL(*container), shown);
    EXPECT_TRUE(tracker->names().empty());

    // The same command again, now for the window of this container.
    back->setNavWindowController(windows[0]);
    (void)send(*container, kNavigationCommand, back);
    waitForLoad(*container);
    EXPECT_EQ(mainURL(*container), std::string(kBase) + "/app/plain");
    ASSERT_EQ(tracker->names(), std::vector<std::string>{"Toolbar/GoBack"});
    // The destination is the path of the page gone back to, without its host, while the feature is
    // the title of the page that was left.
    EXPECT_EQ(tracker->segments()[0].get("destination").stringValue(), "/app/plain");
    EXPECT_EQ(tracker->segments()[0].get("feature").stringValue(), "Invoice 12");
}

TEST_F(MessagesTest, ServerUnavailableAlertsTurnEveryOverlayToServerUnavailable) {
    auto first = ready();
    auto second = ready("/app/plain");
    // The texts are recognised whatever their case, and also when they are only part of a longer
    // message, as after "Sorry:".
    for (const char* text : {"sERVER unavailable", "Sorry: an Unexpected Problem Occurred."}) {
        // Both overlays go back to code 0 before each text, so the 4 found below can only come
        // from the alert just sent.
        first->statusViewController()->showStatusView(false, false, true, 0);
        second->statusViewController()->showStatusView(false, false, true, 0);
        first->handleJavaScriptAlert(text);
        EXPECT_EQ(windows[0]->window_->attachedSheet(), nullptr) << text;
        // Only the first container gets the alert, but the second must change as well: an
        // unavailable server concerns them all.
        for (const auto& container : {first, second}) {
            EXPECT_FALSE(container->statusViewController()->isViewHidden());
            EXPECT_EQ(container->statusViewController()->currentStatusCode(), 4);
        }
    }
    const auto names = tracker->names();
    // Two texts give two events: one for each alert, not one for each container that reacts.
    EXPECT_EQ(std::count(names.begin(), names.end(), "ZKWWeb/ServerUnavailable"), 2);

    EXPECT_TRUE(ui::User::shared().records().empty());

    // Any other alert is shown on the window; an error alert is tracked.
    ui::User::shared().willClick("OK");
    // The word is found in capitals too, so this alert is tracked as well as shown.
    first->handleJavaScriptAlert("A script ERROR happened");
    zktest::pumpPending();
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    EXPECT_EQ(ui::User::shared().records()[0].kind, "sheet");
    EXPECT_EQ(ui::User::shared().records()[0].answer, "OK");
    EXPECT_EQ(tracker->names().back(), "ZKWWeb/JavascriptErrorAlertShown");
}

TEST_F(MessagesTest, PresentedErrors) {
    auto container = openContainer();
    // A saved command gives goToPage() something to open. Going there starts the loading timer
    // that the checks below depend on.
    container->restoreSavedNavCommand(route("clients"));
    ASSERT_TRUE(container->goToPage());
    // The error is wrapped in an object because a message can carry only a base::Object.
    auto present = [&](std::int64_t code, base::Dictionary info = {}) {
        return send(*container, kPresentError, std::make_shared<base::ErrorObject>(base::Error("ZKPErrorDomain", code, std::move(info))));
    };
    ASSERT_NE(container->loadingStatusTimer(), nullptr);
    (void)present(55);
    EXPECT_EQ(container->statusViewController()->currentStatusCode(), 2);
    EXPECT_NE(container->loadingStatusTimer(), nullptr);  // the time-out goes on

    // Unlike 55, these codes end the loading. Code 43 is split by its details: with the classic
    // company subtype it gives status 9, without it 11.
    struct Case {
        std::int64_t code;
        base::Dictionary info;
        std::int64_t status;
    } cases[] = {{56, {}, 3},
                 {57, {}, 10},
                 {43, {{"ZKN_SUBTYPE", base::Value("ZKN_CLASSIC_COMPANY_ERROR")}}, 9},
                 {43, {}, 11}};
    for (const auto& c : cases) {
        // Starts a new timer for each case, so finding none afterwards shows that this error
        // stopped it.
        ASSERT_TRUE(container->goToPage());
        (void)present(c.code, c.info);
        EXPECT_EQ(container->statusViewController()->currentStatusCode(), c.status) << c.code;
        EXPECT_EQ(container->loadingStatusTimer(), nullptr) << c.code;
    }
    EXPECT_EQ(tracker->names().back(), "ZKWWeb/PresentError");
}

TEST_F(MessagesTest, MenuActionsCallThePageOrOpenConfiguredPaths) {
    auto container = ready();
    // The tag is turned into the name the page knows, here 22 into zkw_save_send, and passed on as
    // a script. The next menu does the same with 2 and zkw_create_vendor.
    container->trowserActionOfType(22);
    EXPECT_TRUE(evaluated("zkw.embeddedController.trowserAction('zkw_save_send');"));
    container->openCreateMenuItemWithTag(2);
    EXPECT_TRUE(evaluated("zkw.embeddedController.openWhiteBox('zkw_create_vendor');"));
    // No configured path: nothing opens.
    container->openCreateMenuItemWithTag(40);
    container->openCompanyMenuItemWithTag(7);
    EXPECT_TRUE(begun.empty());
}

TEST_F(MessagesTest, NotificationsForTheSessionAndForEveryContainer) {
    auto container = ready();
    auto& center = base::NotificationCenter::defaultCenter();
    // Another session's context changes nothing.
    center.post("ZKPN_APP_IS_OFFLINE", std::make_shared<ZKPUserCompanyContext>());
    // Set after the post but before the run loop is pumped. If the foreign notice were acted on
    // while pumping, it would replace the 3 with a 1.
    container->statusViewController()->showStatusView(true, false, false, 3);
    zktest::pumpPending();
    EXPECT_EQ(container->statusViewController()->currentStatusCode(), 3);
    center.post("ZKPN_APP_IS_OFFLINE", company->userCompanyContext());
    zktest::pumpPending();
    EXPECT_EQ(container->statusViewController()->currentStatusCode(), 1);

    center.post("WEBVIEWS_RELOAD_ON_REFRESH_NOTIFICATION");
    // The notice only leaves a mark; the reload itself waits for the next refresh.
    EXPECT_TRUE(container->mustReloadOnNextRefresh());
    center.post("OAuth_Token_Revoked");
    // A revoked token drops the command that was open and puts the container back to being the
    // home view.
    EXPECT_EQ(container->currentNavCommand(), nullptr);
    EXPECT_TRUE(container->isHomeView());

    center.post("ZKT_CONTEXT_WILL_SWITCH_NOTIFICATION");
    EXPECT_TRUE(container->inZKTSwitch());
    // The page shown belongs to the context being left, so it no longer counts as ready while the
    // switch goes on.
    EXPECT_FALSE(container->isZKWPageReady());
    center.post("ZKT_CONTEXT_DID_SWITCH_NOTIFICATION");
    EXPECT_FALSE(container->inZKTSwitch());

    // Must refresh: for the session only; a full refresh reloads the page.
    center.post("WEBVIEWS_MUST_REFRESH_NOTIFICATION", std::make_shared<ZKPUserCompanyContext>(),
                base::Dictionary{{"FULL_REFRESH_REQUIRED", base::Value(true)}});
    // No load has begun for another session's context, even though a full refresh was asked for.
    EXPECT_FALSE(container->isLoading());
    center.post("WEBVIEWS_MUST_REFRESH_NOTIFICATION", company->userCompanyContext(),
                base::Dictionary{{"FULL_REFRESH_REQUIRED", base::Value(true)}});
    // The reload has already begun when post() returns, with no pumping in between.
    EXPECT_TRUE(container->isLoading());
    // A full refresh also has the cache told to ignore its data, so the page is not simply taken
    // from there again.
    EXPECT_EQ(cache->calls.back(), "ignoreCachedData YES");
    // The load is finished first, so that the closing notice meets an idle container.
    waitForLoad(*container);

    center.post("ZKPN_COMPANY_WILL_CLOSE");
    EXPECT_TRUE(container->isQuitting());
    EXPECT_TRUE(container->hasTerminatedWebOperations());
}

TEST_F(MessagesTest, AClientSwitchCommandStartsTheSwitchAndHandsThePageItsObject) {
    // The section names two things the switch needs: the member of the page's object that holds
    // the link, here href, and the query item that holds the company, here CompanyId.
    installConfiguration({{"app", base::Value("/app/")}},
                         {{"ZKWWebViewController", base::Value(base::Dictionary{{"app", base::Value("/app/")},
                                                                               {"SWITCH_VO_CONTEXT_HREF_KEY", base::Value("href")},
                                                                               {"ZKT_SWITCH_CONTEXT_COMPANY_ID_KEY", base::Value("CompanyId")}})}});
    auto signOn = std::make_shared<zktest::NiceSignOnManager>();
    // Set before the command is sent, as gMock requires for expectations: one switch, to the
    // company named in the link.
    EXPECT_CALL(*signOn, startZKTSwitchRealm("4242")).Times(1);
    ZKNCompanyControllerServices::update([&](ZKNCompanyControllerServices& company) {
        company.makeSignOnManager = [signOn] { return signOn; };
    });
    // Made anew after the configuration and the factory are in place, so that it is built with
    // both, and then registered as the only company.
    company = CompanyController::make<zkwtest::TestCompany>();
    company->setOnline(true);
    ZKNCompaniesManager::sharedInstance()->setCompanyControllers({company});
    auto container = ready();

    auto data = web::ScriptObject::make();
    // The link spells companyid in lower case while the configuration says CompanyId, so the query
    // item is found regardless of case. It gives 4242, and x=1 plays no part.
    ASSERT_TRUE(data->setValue("href", web::ScriptValue(std::string(kBase) + "/app/switch?companyid=4242&x=1")));
    auto command = std::make_shared<SwitchVOContextNavigationCommand>();
    command->setSwitchCompanyData(data);
    EXPECT_EQ(send(*container, kNavigationCommand, command)->responseCode(), kResponseYES);
    // Checks the first expectation here and removes it, so the one set further down starts from
    // nothing.
    testing::Mock::VerifyAndClearExpectations(signOn.get());
    // The same object, by address, that the command carried.
    EXPECT_EQ(switchedWith, data);
    // The history is emptied, so there is no way back to pages shown before the switch.
    EXPECT_TRUE(container->webView()->backForwardList().items().empty());

    // Without a link nothing starts.
    switchedWith.reset();
    // Named without arguments, this forbids a call with any company. As `switchedWith` was reset
    // just above, null at the end shows that the page was not called again either.
    EXPECT_CALL(*signOn, startZKTSwitchRealm).Times(0);
    command->setSwitchCompanyData(web::ScriptObject::make());
    (void)send(*container, kNavigationCommand, command);
    EXPECT_EQ(switchedWith, nullptr);
}

}  // namespace
