/*
 * Checks company windows through their real controllers: loading and framing, titles, the command
 * chain, closing, toolbar and menus, notifications and, in a second fixture, favourites. Most
 * tests open a window, change the state it reads (page URL, accountant status, UI lock, held
 * keys), then trigger a refresh by notification, status message or validate call and look at the
 * result. Commands that a window starts are captured in lists such as begun and started, so tests
 * can examine them. Windows are collected in made and closed at tear-down. Shared objects such as
 * the application delegate and the command starter are process-wide, so each fixture puts back
 * what it replaced.
 */
#include "uiNavigation/ZKWWindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ZKPUserCompanyContext.h"
#include "favorites/ZKNFavorites.h"
#include "favorites/ZKNFavoritesController.h"
#include "reusable/ZKNTableView.h"
#include "reusable/ZKNWindow.h"
#include "ui/Application.h"
#include "ui/Event.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/PopUpButton.h"
#include "ui/Popover.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"
#include "ui/Toolbar.h"
#include "ui/User.h"
#include "uiNavigation/CloseWindowNavigationCommand.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKNBackForwardToolbarItem.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNStringObject.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "web/HistoryItem.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"
#include "zkcloud_mac/uiNavigation/CompanyWindowTestSupport.h"
#include "zkw/ZKTContext.h"
#include "zkw/ZKWStatusNotification.h"
#include "zkw/ZKWWebStatusRequest.h"

namespace {

using zktest::TestService;
using zktest::WebPages;

// Company windows of one signed-in, hydrated session ("agent-1", realm 9130) whose favourites store and
// windows are the real ones, over the web application of the local test service. The "usermgt" page
// offers the content title the test sets.
class ZKWWindowControllerTest : public windowtest::CompanyWindowTest {
protected:
    // The realm name and the auth id are set before a window exists because windows show them: the
    // name heads the switch-company menu and the id ends the navigation URL.
    void SetUp() override {
        CompanyWindowTest::SetUp();
        company->userCompanyContext()->currentRealm()->setName(std::string("Acme Books"));
        company->userCompanyContext()->setCurrentAuthId(std::string("agent-1"));
        service.reply("GET", "/app/usermgt", TestService::Reply::text(WebPages::page("Users", "usermgt"), 200, "text/html"));
        usermgtModel = web::PageModel::registerNamed("usermgt", [this] {
            auto page = std::make_shared<web::PageModel>();
            // contentTitle is read afresh on each call, so a test can rename a page that is
            // already loaded.
            page->setScriptHandler([this](web::PageModel&, std::string_view script) -> std::optional<web::ScriptResult> {
                if (script == "typeof zkw.embeddedController") return web::ScriptValue("object");
                if (script == "zkw.embeddedController.contentTitle()") return web::ScriptValue(contentTitle);
                return web::ScriptValue();
            });
            return page;
        });
        // Counts announcements of changed favourites. The callback captures this, so the token is
        // dropped at the start of TearDown, before the windows close.
        changes = base::NotificationCenter::defaultCenter().addObserver(kFavoritesChangedNotification, nullptr,
                                                                        [this](const base::Notification&) { ++announced; });
    }
    // Pending work is pumped after the windows close and before the base fixture goes, since
    // closing may leave work queued.
    void TearDown() override {
        changes = {};
        for (const auto& window : made) window->close();
        made.clear();
        zktest::pumpPending();
        ui::Application::shared().setDelegate(nullptr);
        CompanyWindowTest::TearDown();
    }

    // A window of the session, loaded and shown.
    std::shared_ptr<ZKWWindowController> openWindow() {
        auto window = std::dynamic_pointer_cast<ZKWWindowController>(company->createZKWWindowController());
        EXPECT_TRUE(window);
        window->loadMyWindowWithFrame({}, std::nullopt, true, true);
        made.push_back(window);
        return window;
    }
    // Waits for the load to end before signalling readiness, so that on return the page can
    // already be asked for its content title.
    void load(const std::shared_ptr<ZKWWindowController>& window, const std::string& path) {
        auto container = window->webContainer();
        container->loadWebpage(net::URLRequest(*net::URL::parse(std::string(kBase) + path)));
        waitForLoad(*container);
        container->zkwPageIsReady();
    }
    static void postStatus(const std::string& message) {
        base::NotificationCenter::defaultCenter().post(kZKWStatusNotification, std::make_shared<ZKWWebStatusRequest>(message));
    }
    // Builds the smallest main menu with a company list: an item tagged kCompanyMenuTag whose
    // submenu holds one tagged kSwitchCompanyMenuItemTag, whose own submenu lists the companies.
    // The tags matter more than the titles, as the lookup goes by tag.
    static void installMainMenu(std::vector<std::string> companies) {
        auto main = ui::Menu::make("Main");
        auto companyItem = ui::MenuItem::make("Company");
        companyItem->setTag(kCompanyMenuTag);
        companyItem->setSubmenu(ui::Menu::make("Company"));
        auto list = ui::MenuItem::make("Switch Company");
        list->setTag(kSwitchCompanyMenuItemTag);
        list->setSubmenu(ui::Menu::make("Companies"));
        for (auto& name : companies) list->submenu()->addItem(std::move(name), "prepareForSwitchCompany:");
        companyItem->submenu()->addItem(list);
        main->addItem(companyItem);
        ui::Application::shared().setMainMenu(main);
    }
    // Separators become "---" so that a menu's whole order fits in one comparison.
    static std::vector<std::string> titles(const ui::Menu& menu) {
        std::vector<std::string> out;
        for (const auto& item : menu.items()) out.push_back(item->isSeparatorItem() ? "---" : item->title());
        return out;
    }

    std::string contentTitle;
    web::PageModel::Registration usermgtModel;
    std::vector<std::shared_ptr<ZKWWindowController>> made;
    base::ObserverToken changes;
    // Never reset, so tests take a reading first and compare the difference.
    int announced = 0;
};

TEST_F(ZKWWindowControllerTest, LoadsItsWindowOnceInTheDefaultFrame) {
    ui::Screen::setFrames({{100, 50, 2000, 1500}});
    auto window = openWindow();
    auto shown = window->window();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKNWindow>(shown));
    EXPECT_EQ(shown->delegate(), std::static_pointer_cast<ui::WindowDelegate>(window));
    // Centred in the visible frame (the screen less the menu bar).
    EXPECT_EQ(shown->frame(), (ui::Rect{500, 389, 1200, 800}));
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isKeyWindow());
    EXPECT_EQ(shown->title(), "Zelkara");
    EXPECT_EQ(window->webContainer()->contentId(), "main");
    EXPECT_EQ(window->webContainer()->contentType(), "main");
    EXPECT_EQ(shown->contentView(), window->webContainer()->view());
    // The page fills the window.
    EXPECT_EQ(window->webContainer()->webView()->frame(), (ui::Rect{0, 0, 1200, 800}));
    EXPECT_EQ(window->favoritesController(), company->favoritesController());
    EXPECT_EQ(shown->toolbar()->items().size(), ZKWWindowController::toolbarDefaultItemIdentifiers().size());
    EXPECT_EQ(shown->toolbar()->items()[1]->toolTip(), "Back");
    // Loaded already: a new frame and title change nothing.
    window->loadMyWindowWithFrame({1, 2, 300, 400}, std::string("Other"), true, false);
    EXPECT_EQ(shown->frame(), (ui::Rect{500, 389, 1200, 800}));
    EXPECT_EQ(shown->title(), "Zelkara");
    EXPECT_TRUE(shown->isVisible());

    // A screen smaller than the window: the frame keeps to the visible frame's origin.
    ui::Screen::setFrames({{0, 0, 800, 600}});
    // Centring would put x at (800 - 1200) / 2 = -200. The origin is held at 0 instead, and the
    // size is not reduced to fit.
    EXPECT_EQ(window->defaultFrame(), (ui::Rect{0, 0, 1200, 800}));
    auto restored = std::dynamic_pointer_cast<ZKWWindowController>(company->createZKWWindowController());
    made.push_back(restored);
    // Given a frame and a title, the window takes both as they are, and with both flags off it is
    // loaded without being shown.
    restored->loadMyWindowWithFrame({10, 20, 640, 480}, std::string("Invoices"), false, false);
    EXPECT_EQ(restored->window()->frame(), (ui::Rect{10, 20, 640, 480}));
    EXPECT_EQ(restored->webContainer()->webView()->frame(), (ui::Rect{0, 0, 640, 480}));
    EXPECT_EQ(restored->window()->title(), "Invoices");
    EXPECT_FALSE(restored->window()->isVisible());
}

TEST_F(ZKWWindowControllerTest, TitlesFollowTheRouteOfThePage) {
    auto window = openWindow();
    // With a favourite being added, updateWindowTitle also fills in its URLs, which is checked
    // after the loop.
    window->setCurrentNewFav(std::make_shared<ZKNFavorites>());
    struct Case {
        std::string url;
        std::string title;
    };
    const std::string app = std::string(kBase) + "/app/";
    // No URL, another host and the bare application root all give the plain title. A known report
    // id is replaced by its name, and a transaction id becomes a number, as in "Check #5". The
    // last row must stay last, because the checks after the loop read the favourite it leaves
    // behind.
    const std::vector<Case> cases = {
        {"", "Zelkara"},
        {"https://elsewhere.example/app/invoice", "Zelkara"},
        {app, "Zelkara"},
        {app + "report?rptId=PANDL", "Report - Profit and Loss"},
        {app + "check?txnId=5", "Check #5"},
        {app + "usermgt", "Zelkara"},  // not an accountant, no content title
        {"https://beta.app.zelkara-online.example/app/salestax?newWindow=true", "Sales Tax"},
    };
    for (const auto& c : cases) {
        // updateWindowTitle works from this URL and not from a loaded page, so no page has to be
        // loaded for the table.
        window->setCurrentFavoritesURL(c.url);
        window->updateWindowTitle();
        EXPECT_EQ(window->window()->title(), c.title) << c.url;
    }
    // The favourite being added takes the cleaned URL and the route.
    EXPECT_EQ(window->currentNewFav()->fullURL(), app + "salestax");
    EXPECT_EQ(window->currentNewFav()->shortURL(), "salestax");
    // An absent URL is treated like an empty one and gives the plain title.
    window->setCurrentFavoritesURL(std::nullopt);
    EXPECT_EQ(window->shortTitleString(), "Zelkara");
}

TEST_F(ZKWWindowControllerTest, AnAccountantsTeamPageIsTitledTeamUnlessItNamesItself) {
    // Set before the window opens, so the title is already chosen for an accountant when the page
    // loads.
    company->zktContext()->setAccountantStatus(ZKTContext::kStatusAccountant);
    auto window = openWindow();
    contentTitle = "Customers";
    load(window, "/app/usermgt");  // the page's title arrived: the history item changed
    EXPECT_EQ(window->currentFavoritesURL(), std::string(kBase) + "/app/usermgt");
    EXPECT_EQ(window->window()->title(), "Team");
    // A title the code would never choose: if it is gone afterwards, the status message really did
    // rewrite it.
    window->window()->setTitle("marker");
    postStatus("dialog-will-show");  // the page is ready now and names itself "Customers"
    EXPECT_EQ(window->window()->title(), "Team");
    // An accountant sees "Team" in place of "Customers", while a different content title is shown
    // as it is.
    contentTitle = "Firm staff";
    postStatus("dialog-will-show");
    EXPECT_EQ(window->window()->title(), "Firm staff");
    // No notification follows this change, so the next status message shows that the status is
    // read again at each refresh.
    company->zktContext()->setAccountantStatus(ZKTContext::kStatusNotAccountant);
    contentTitle = "Customers";
    postStatus("dialog-will-show");
    EXPECT_EQ(window->window()->title(), "Customers");
}

TEST_F(ZKWWindowControllerTest, HistoryChangesRefreshTheTitleOncePerTitleAndURL) {
    auto window = openWindow();
    auto& center = base::NotificationCenter::defaultCenter();
    // The first notice is acted on and its title and URL are remembered, so the identical second
    // one is skipped and leaves the marker alone.
    center.post(web::kWebHistoryItemChangedNotification);
    EXPECT_EQ(window->window()->title(), "Zelkara");
    window->window()->setTitle("marker");
    center.post(web::kWebHistoryItemChangedNotification);  // same title and URL
    EXPECT_EQ(window->window()->title(), "marker");
    // The new page replaces the marker. The title is the plain one because this company is not an
    // accountant's and contentTitle is empty.
    load(window, "/app/usermgt");  // a new title
    EXPECT_EQ(window->window()->title(), "Zelkara");
}

TEST_F(ZKWWindowControllerTest, PageStatusRefreshesTheTitleAndReloadsFavouritesWhereAsked) {
    auto window = openWindow();
    window->setCurrentFavoritesURL(std::string(kBase) + "/app/report?rptId=PANDL");
    // Opening the window may already have announced favourites, so the counts below are relative
    // to this reading.
    const int before = announced;
    postStatus("dialog-will-show");
    EXPECT_EQ(window->window()->title(), "Report - Profit and Loss");
    // A dialog refreshes the title but does not reload the favourites.
    EXPECT_EQ(announced, before);
    EXPECT_EQ(window->skipCount(), 0);
    // Mixed case is accepted, and this message reloads the favourites once.
    postStatus("Embedded-Controller-Did-Initialize");
    EXPECT_EQ(announced, before + 1);

    // After a transaction form closes the title follows on the third surface sync.
    postStatus("trowser-will-hide");
    EXPECT_EQ(announced, before + 2);
    // Two surface syncs are to be let pass. The title is set on the third, after which the window
    // stops observing, so a fourth leaves the marker in place.
    EXPECT_EQ(window->skipCount(), 2);
    window->window()->setTitle("marker");
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(ui::kSurfaceShouldSyncNotification);
    center.post(ui::kSurfaceShouldSyncNotification);
    EXPECT_EQ(window->window()->title(), "marker");
    ui::Event flags;
    flags.type = ui::EventType::FlagsChanged;
    // Supplies the third sync through ordinary event handling instead of a direct post.
    ui::Application::shared().dispatchEvent(flags);  // its display pass syncs the surfaces
    EXPECT_EQ(window->window()->title(), "Report - Profit and Loss");
    window->window()->setTitle("marker");
    center.post(ui::kSurfaceShouldSyncNotification);  // no longer observed
    EXPECT_EQ(window->window()->title(), "marker");
}

TEST_F(ZKWWindowControllerTest, ChainLinkAnswersForItsWindow) {
    auto window = openWindow();
    // The path is the realm id followed by the auth id.
    EXPECT_EQ(window->createNavigationURL(), "zelkara://9130/agent-1/");
    // A null message gets a null answer, where a message that cannot be carried out gets a NO
    // response.
    EXPECT_FALSE(window->parentToChild(nullptr));
    // A navigation record without a command is refused and names the window.
    auto empty = window->parentToChild(ZKNMessage::make(kNavigationCommand));
    EXPECT_EQ(empty->responseCode(), kResponseNO);
    // The answer names its controller, which lets the sender tell which window refused.
    EXPECT_EQ(empty->respondingController(), std::static_pointer_cast<ZKNCommandChain>(window));
    auto up = window->childToParent(ZKNMessage::make(kZKWPageURLChanged, std::make_shared<ZKNStringObject>("x")));
    EXPECT_EQ(up->responseCode(), kResponseYES);
    // A close command closes the window.
    auto close = std::make_shared<CloseWindowNavigationCommand>();
    auto closing = window->parentToChild(ZKNMessage::make(kNavigationCommand, close));
    // The close happens while the message is being answered: no pumping is needed before the
    // window is hidden and cleaned up.
    EXPECT_EQ(closing->responseCode(), kResponseYES);
    EXPECT_FALSE(window->window()->isVisible());
    EXPECT_TRUE(window->cleanUpDone());
}

TEST_F(ZKWWindowControllerTest, TheCloseButtonAsksFirstUnlessTheAppIsTurnedAway) {
    auto delegate = std::make_shared<ZKCloudAppDelegate>();
    ui::Application::shared().setDelegate(delegate);
    auto window = openWindow();
    // False means the window stays open for now. A close command that carries this window is
    // started instead, and it decides what happens next.
    EXPECT_FALSE(window->window()->performClose());
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<CloseWindowNavigationCommand>(begun[0]));
    EXPECT_EQ(begun[0]->zkwWindowController(), std::static_pointer_cast<ZKWWindowControllerInterface>(window));

    // The turned-away state is set in both the shell and the delegate's properties before the
    // second attempt.
    shell->turnedAway = true;
    delegate->setAppTurnedAwayProperties(base::Dictionary{{"IS_TURN_AWAY_ON", base::Value(true)}});
    EXPECT_TRUE(window->window()->performClose());
    // Still one, from the first attempt: this time the window closes without starting a command.
    EXPECT_EQ(begun.size(), 1u);
    EXPECT_TRUE(ui::Application::shared().isTerminated());  // the quit action ran
}

TEST_F(ZKWWindowControllerTest, ZoomAndRefreshFollowTheHeldKeys) {
    auto delegate = std::make_shared<ZKCloudAppDelegate>();
    ui::Application::shared().setDelegate(delegate);
    auto window = openWindow();
    auto shown = window->window();
    window->performAction("toggleZoomState:", nullptr);
    EXPECT_TRUE(shown->isFullScreen());
    window->performAction("toggleZoomState:", nullptr);
    EXPECT_FALSE(shown->isFullScreen());
    // With Option held, the same action zooms the window and does not enter full screen. Held
    // flags belong to the shared application and last until they are set again, hence the reset to
    // 0 before the refresh checks.
    ui::Application::shared().setHeldModifierFlags(ui::kEventModifierFlagOption);
    window->performAction("toggleZoomState:", nullptr);
    EXPECT_FALSE(shown->isFullScreen());
    EXPECT_TRUE(shown->isZoomed());
    std::vector<std::string> fullScreen;
    for (const auto& event : tracker->events) {
        // Other events may be recorded along the way, so only the full-screen ones are compared.
        if (!event.name().starts_with("General/FullScreen")) continue;
        fullScreen.push_back(event.name());
        EXPECT_TRUE(event.segments && event.segments->find("feature"));
    }
    // Three toggles but two events: the zoom made with Option held is not counted as a full-screen
    // change.
    EXPECT_EQ(fullScreen, (std::vector<std::string>{"General/FullScreenEnabled", "General/FullScreenDisabled"}));

    std::vector<bool> refreshes;
    // The token has to stay in scope for the three refreshes, as the callback writes to the local
    // vector.
    auto observed = base::NotificationCenter::defaultCenter().addObserver(
        "WEBVIEWS_MUST_REFRESH_NOTIFICATION", nullptr,
        [&](const base::Notification& n) { refreshes.push_back(n.userInfo.get("FULL_REFRESH_REQUIRED").boolValue()); });
    auto item = ui::MenuItem::make("Refresh", "refreshData:");
    ui::Application::shared().setHeldModifierFlags(0);
    window->refreshData(item.get());
    ui::Application::shared().setHeldModifierFlags(ui::kEventModifierFlagShift);
    window->refreshData(item.get());
    ui::Application::shared().setHeldModifierFlags(0);
    // The tag asks for a full refresh by itself, with no key held.
    item->setTag(kFullRefreshMenuItemTag);
    window->refreshData(item.get());
    // In order: plain click, Shift held, tagged item.
    EXPECT_EQ(refreshes, (std::vector<bool>{false, true, true}));
}

TEST_F(ZKWWindowControllerTest, SwitchCompanyMenuCopiesTheCompanyListAndEndsWithSignOut) {
    // The menu has to exist before the window opens, since the window copies its company list from
    // there.
    installMainMenu({"Acme", "Beta Books"});
    auto window = openWindow();
    // A reference to the window's own menu, so the later changes are seen without fetching it
    // again.
    auto& menu = *window->switchCompanyMenu();
    // The first title is the realm name given in SetUp, which stands for the current company. The
    // copied names, a separator and the sign-out item follow.
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"Acme Books", "Acme", "Beta Books", "---", "Sign Out"}));
    EXPECT_EQ(menu.itemAtIndex(4)->action(), "signOut:");
    window->clearToolbarSwitchCompanyMenu();
    EXPECT_EQ(titles(menu), std::vector<std::string>{"Acme Books"});
    // The first item is kept whatever happens, so clearing twice does no more than clearing once.
    window->clearToolbarSwitchCompanyMenu();  // one item stays
    EXPECT_EQ(menu.numberOfItems(), 1u);
    // Hidden for an accountant's client company; the menu's switch item follows.
    EXPECT_TRUE(window->switchCompanyButton()->isHidden());
    // Found through the main menu by tag, because it is the application's item and not the
    // toolbar's copy that has to be disabled.
    auto list = ui::Application::shared().mainMenu()->itemWithTag(kCompanyMenuTag)->submenu()->itemWithTag(kSwitchCompanyMenuItemTag);
    EXPECT_FALSE(list->isEnabled());
    window->setHideNativeSwitchCompany(false);
    // Makes the window bring the button and the menu item up to date with the flag set just
    // before.
    base::NotificationCenter::defaultCenter().post(kCompanyOpenedNotification);
    EXPECT_FALSE(window->switchCompanyButton()->isHidden());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(window->toolbarItem(kZKNToolbarChangeItem)->toolTip(), "Switch Company");
    EXPECT_TRUE(window->favoritesItems()->isEnabledForSegment(1));
    // Confined under the switch item, on screen.
    const ui::Rect screen{0, 0, 1440, 900};
    // A menu other than the switch-company one gets an empty rectangle.
    EXPECT_EQ(window->confinementRectForMenu(*ui::Menu::make(), screen), ui::Rect{});
    const ui::Rect r = window->confinementRectForMenu(menu, screen);
    EXPECT_EQ(r.height, 900);
    EXPECT_EQ(r.x, window->window()->frame().x - 4);
    // The offset from 600 is doubled: a window at y = 650 gives 100, and one at y = 50 gives
    // -1100.
    EXPECT_EQ(r.y, (window->window()->frame().y - 600) * 2);
}

TEST_F(ZKWWindowControllerTest, BackIsDisabledInCompanySetUpAndWithoutASession) {
    auto window = openWindow();
    // Two loads leave one page to go back to and none to go forward to, which the first two checks
    // rely on.
    load(window, "/app/homepage");
    load(window, "/app/usermgt");
    auto back = std::dynamic_pointer_cast<ZKNBackForwardToolbarItem>(window->toolbarItem(kZKNToolbarBackItem));
    auto forward = std::dynamic_pointer_cast<ZKNBackForwardToolbarItem>(window->toolbarItem(kZKNToolbarForwardItem));
    ASSERT_TRUE(back && forward);
    // Enabled states are worked out in validate, so each change of state below is followed by
    // another call before the check.
    back->validate();
    forward->validate();
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    window->webContainer()->setIsInCompanySetup(true);
    back->validate();
    EXPECT_FALSE(back->isEnabled());
    window->webContainer()->setIsInCompanySetup(false);
    // Locking the UI disables back, the favourites item and the star segment together.
    company->setIsUiLocked(true);
    back->validate();
    EXPECT_FALSE(back->isEnabled());
    auto favorites = window->toolbarItem(kZKNToolbarFavoritesItem);
    favorites->validate();
    EXPECT_FALSE(favorites->isEnabled());
    EXPECT_FALSE(window->favoritesItems()->isEnabledForSegment(0));
    company->setIsUiLocked(false);
    // With no company controllers there is no session to go back in. The favourites item does not
    // depend on them and is enabled again once the lock is lifted.
    ZKNCompaniesManager::sharedInstance()->setCompanyControllers({});
    back->validate();
    EXPECT_FALSE(back->isEnabled());
    favorites->validate();
    EXPECT_TRUE(favorites->isEnabled());
}

TEST_F(ZKWWindowControllerTest, ValidatesMenuActions) {
    auto window = openWindow();
    // Only the action and the tag vary between the cases, so the title is a filler.
    auto item = [](const char* action, std::int64_t tag = 0) {
        auto made = ui::MenuItem::make("x", action);
        made->setTag(tag);
        return made;
    };
    // The result is dereferenced because it is optional. No page has been loaded in this window,
    // and printing is refused.
    EXPECT_FALSE(*window->validateUserInterfaceItem(*item("print:")));
    EXPECT_TRUE(*window->validateUserInterfaceItem(*item("selectFavoriteMenuAction:")));
    EXPECT_TRUE(*window->validateUserInterfaceItem(*item("feedbackAction:")));
    // An action the window does not know is allowed.
    EXPECT_TRUE(*window->validateUserInterfaceItem(*item("anything:")));
    // The lock refuses picking a favourite, switching company and feedback, but not
    // prepareForSwitchCompany:, the action carried by the entries of the company list.
    company->setIsUiLocked(true);
    EXPECT_FALSE(*window->validateUserInterfaceItem(*item("selectFavoriteMenuAction:")));
    EXPECT_FALSE(*window->validateUserInterfaceItem(*item("switchCompany:")));
    EXPECT_TRUE(*window->validateUserInterfaceItem(*item("prepareForSwitchCompany:")));
    EXPECT_FALSE(*window->validateUserInterfaceItem(*item("feedbackAction:")));
    // Items of special editions and roles hide and show again.
    auto delegate = std::make_shared<ZKCloudAppDelegate>();
    ui::Application::shared().setDelegate(delegate);
    auto feedback = item("globalAction:", 300);
    // The flag is read at each validation, and the effect checked is the item's hidden state and
    // not the returned value.
    delegate->setHasSpecialSkuOrRole(true);
    (void)window->validateMenuItem(*feedback);
    EXPECT_TRUE(feedback->isHidden());
    delegate->setHasSpecialSkuOrRole(false);
    (void)window->validateMenuItem(*feedback);
    EXPECT_FALSE(feedback->isHidden());
}

TEST_F(ZKWWindowControllerTest, RestoresAndOpensRoutesThroughItsContainer) {
    // Not made with openWindow, because the restorable settings must be in place before the window
    // is loaded.
    auto window = std::dynamic_pointer_cast<ZKWWindowController>(company->createZKWWindowController());
    made.push_back(window);
    window->setRestorableWindowSettings(base::Dictionary{{"ZKWDeepLink", base::Value("invoice?txnId=3")},
                                                         {"ZKWSmartLink", base::Value("")}});
    window->loadMyWindowWithFrame({}, std::string("Invoice #3"), false, false);
    window->restoreWindowContents();
    auto restored = window->webContainer()->currentNavCommand();
    // A fatal check, since the lines below dereference the command.
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->zkwDeepLink(), "invoice?txnId=3");
    // Restoring must not take the focus from another window, so the command does not ask for key
    // status.
    EXPECT_FALSE(restored->makeWindowKey());
    EXPECT_TRUE(restored->okToOpenExisting());
    EXPECT_EQ(restored->zkwWindowController(), std::static_pointer_cast<ZKWWindowControllerInterface>(window));
    // The settings are used up by the restore, so a second one would not repeat the route.
    EXPECT_FALSE(window->restorableWindowSettings());

    // An open command brings the loaded window forward and lets it become key again.
    window->lockUIForModal(true);
    EXPECT_TRUE(company->isUiLocked());
    EXPECT_FALSE(window->favoritesItems()->isEnabledForSegment(0));
    EXPECT_FALSE(window->window()->canBecomeKeyWindow());
    auto open = route("homepage");
    // Differs from the frame in use on purpose: a window that is already loaded keeps its own
    // frame and title, and only the route in its container changes.
    open->setWindowFrame({1, 2, 300, 400});
    auto answer = window->parentToChild(ZKNMessage::make(kNavigationCommand, open));
    EXPECT_EQ(answer->responseCode(), kResponseYES);
    EXPECT_TRUE(window->window()->isVisible());
    EXPECT_TRUE(window->window()->canBecomeKeyWindow());  // cleared after it was brought forward
    window->window()->makeKeyAndOrderFront();
    EXPECT_TRUE(window->window()->isKeyWindow());
    EXPECT_EQ(window->window()->title(), "Invoice #3");
    EXPECT_NE(window->window()->frame(), (ui::Rect{1, 2, 300, 400}));
    // The container now holds this very command, not the one from the restore.
    EXPECT_EQ(window->webContainer()->currentNavCommand(), open);
}

TEST_F(ZKWWindowControllerTest, FollowsAccountantSwitchAndTurnAwayNotifications) {
    auto window = openWindow();
    // Opened second, so it is the front window, which the turn-away part depends on.
    auto other = openWindow();
    auto& center = base::NotificationCenter::defaultCenter();
    auto& defaults = base::UserDefaults::standard();
    company->zktContext()->setAccountantStatus(ZKTContext::kStatusAccountant);
    center.post(AccountantStatusChangedNotification, company->zktContext());
    // The key starts with the realm id, so each company has its own entry.
    EXPECT_TRUE(defaults.boolForKey("9130-isAccountant"));
    company->zktContext()->setAccountantStatus(ZKTContext::kStatusNotAccountant);
    center.post(AccountantStatusChangedNotification, company->zktContext());
    // Losing the status removes the entry; false is not stored.
    EXPECT_TRUE(defaults.objectForKey("9130-isAccountant").isNull());

    // The button is hidden by default here, so it has to be made visible first for the switch
    // notifications to show an effect.
    window->setHideNativeSwitchCompany(false);
    center.post(kCompanyOpenedNotification);
    EXPECT_TRUE(window->favoritesItems()->isEnabledForSegment(0));
    center.post("ZKT_CONTEXT_WILL_SWITCH_NOTIFICATION");
    // While the company is being switched the button and the star are out of reach; the button
    // returns when the switch is done.
    EXPECT_TRUE(window->switchCompanyButton()->isHidden());
    EXPECT_FALSE(window->favoritesItems()->isEnabledForSegment(0));
    center.post("ZKT_CONTEXT_DID_SWITCH_NOTIFICATION");
    EXPECT_FALSE(window->switchCompanyButton()->isHidden());

    // Turned away: the front window shows the turn-away page, the others close; turned back: sign-out.
    ASSERT_EQ(company->frontZKWWindowController(), std::static_pointer_cast<ZKWWindowControllerInterface>(other));
    center.post("APP_TURN_AWAY_DID_CHANGE_NOTIFICATION", nullptr, base::Dictionary{{"IS_TURN_AWAY_ON", base::Value(true)}});
    EXPECT_FALSE(window->window()->isVisible());
    EXPECT_TRUE(other->window()->isVisible());
    // Hidden but not cleaned up: the window still takes part in the next notification, which is
    // why two commands are counted below.
    EXPECT_FALSE(window->cleanUpDone());
    // Drops whatever was started so far, so the count covers the turn back alone.
    begun.clear();
    center.post("APP_TURN_AWAY_DID_CHANGE_NOTIFICATION", nullptr, base::Dictionary{{"IS_TURN_AWAY_ON", base::Value(false)}});
    ASSERT_EQ(begun.size(), 2u);  // one per window
    EXPECT_TRUE(std::dynamic_pointer_cast<SignOutNavigationCommand>(begun[0]));

    // Clean-up is immediate, but the window itself goes only when pending work runs, so it is
    // still visible until the pump.
    other->doSignOut();
    EXPECT_TRUE(other->cleanUpDone());
    EXPECT_TRUE(other->window()->isVisible());
    zktest::pumpPending();
    EXPECT_FALSE(other->window()->isVisible());
    EXPECT_TRUE(other->debugDescription().ends_with(" isVisible:NO")) << other->debugDescription();
}

}  // namespace

// ---- Favourites

namespace {

// Adds a window with an unlocked UI, its favourites store, and recorders for navigation commands
// and web tracker events. Tests put favourites in the store, set the page URL, click segments of
// the toolbar control and then look at the popovers, the store and the recorders.
class ZKWWindowControllerFavoritesTest : public ZKWWindowControllerTest {
protected:
    void SetUp() override {
        ZKWWindowControllerTest::SetUp();
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        // Commands are kept instead of being carried out, so choosing a favourite does not
        // navigate. Both this and the tracker are installed before the window opens.
        ZKPNavigationCommand::setStarter([this](const std::shared_ptr<ZKPNavigationCommand>& command) { started.push_back(command); });
        ui::Screen::setFrames({{0, 0, 1440, 900}});
        window = openWindow();
        window->unlockUI();
        store = window->favoritesController();
        ASSERT_TRUE(store);
        // Two distinct images, white for filled and black for empty, so the star's state can be
        // read by comparing its image.
        store->setFavoritesOnImage(on);
        store->setFavoritesOffImage(off);
    }
    // The shared starter captures this and must be cleared before the fixture ends. Dropping the
    // window here does not close it: the base TearDown does that through made.
    void TearDown() override {
        ZKPNavigationCommand::setStarter({});
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        window.reset();
        ZKWWindowControllerTest::TearDown();
    }
    // The full URL is built from the route. Tests that need the two to disagree change one of them
    // afterwards.
    std::shared_ptr<ZKNFavorites> favourite(const std::string& title, const std::string& route) {
        auto f = std::make_shared<ZKNFavorites>();
        f->setTitle(title);
        f->setShortURL(route);
        f->setFullURL(std::string(kBase) + "/app/" + route);
        return f;
    }
    // The list is put straight into the store, so the window has to be told to redraw.
    void setFavourites(ZKNFavoritesController::List list) {
        store->setFavoritesList(std::move(list));
        window->updateFavoritesUI();
    }
    // Segment 0 is the star and segment 1 opens the list.
    void clickStar() {
        window->favoritesItems()->clickSegment(0);
    }
    std::shared_ptr<ZKWWindowController> window;
    std::shared_ptr<ZKNFavoritesController> store;
    // Hides the member of the same name that the base tests use. Events checked in this fixture
    // are those sent through the shared web tracker.
    std::shared_ptr<delegatetest::Tracker> tracker = std::make_shared<delegatetest::Tracker>();
    std::vector<std::shared_ptr<ZKPNavigationCommand>> started;
    ui::Image on = ui::Image::filled(2, 2, ui::Color::white());
    ui::Image off = ui::Image::filled(2, 2, ui::Color::black());
};

TEST_F(ZKWWindowControllerFavoritesTest, SavesANewFavouriteOnOneLineAndAnnouncesIt) {
    // One favourite is there already, for another page, so the star starts a new entry and not a
    // rename.
    setFavourites({favourite("Invoices", "invoices")});
    window->setCurrentFavoritesURL(std::string(kBase) + "/app/report?rptId=PANDL");
    clickStar();
    ASSERT_TRUE(window->addFavPopover()->isShown());
    EXPECT_EQ(window->favoriteSaveAsEditLabel()->stringValue(), "Save As");
    // The suggested name is the title worked out from the page's route.
    EXPECT_EQ(window->favoriteNameEntry()->stringValue(), "Report - Profit and Loss");
    EXPECT_TRUE(window->saveFavButton()->isEnabled());
    EXPECT_TRUE(window->favoritesItems()->isSelectedForSegment(0));
    EXPECT_FALSE(window->editingExistingFav());
    // Setting the value in code does not stand for typing, so the change is reported by hand. An
    // empty name disables saving.
    window->favoriteNameEntry()->setStringValue("");
    window->controlTextDidChange(*window->favoriteNameEntry());
    EXPECT_FALSE(window->saveFavButton()->isEnabled());
    window->favoriteNameEntry()->setStringValue("Profit\tand\nLoss\r");
    window->controlTextDidChange(*window->favoriteNameEntry());
    EXPECT_TRUE(window->saveFavButton()->isEnabled());
    const int before = announced;
    window->saveNewFavorite();
    ASSERT_EQ(store->favoritesList()->size(), 2U);
    const auto& saved = store->favoritesList()->back();
    // The name is forced onto one line: the tab becomes two spaces, and the line feed and the
    // carriage return become one space each.
    EXPECT_EQ(saved->title(), "Profit  and Loss ");
    EXPECT_EQ(saved->fullURL(), std::string(kBase) + "/app/report?rptId=PANDL");
    EXPECT_EQ(saved->shortURL(), "report?rptId=PANDL");
    // Equal to the number of favourites before the save, here 1. The rename test shows the same
    // with 3.
    EXPECT_EQ(saved->getMenuPosition(), 1);
    EXPECT_GT(announced, before);
    ASSERT_EQ(tracker->events.size(), 1U);
    EXPECT_EQ(tracker->events[0].action, "SaveNewFavorite");
    // Counted after the new entry is added: one before, two now.
    EXPECT_EQ(tracker->events[0].segments->get("favoritesCount").integerValue(), 2);
    EXPECT_FALSE(window->addFavPopover()->isShown());
    EXPECT_FALSE(window->favoritesItems()->isSelectedForSegment(0));
    // The pending favourite is released once saved, so the next click on the star starts afresh.
    EXPECT_FALSE(window->currentNewFav());
    // The star is filled for the saved page.
    EXPECT_EQ(window->favoritesItems()->imageForSegment(0), on);
}

TEST_F(ZKWWindowControllerFavoritesTest, RenamingKeepsThePlaceAndSendsNoEvent) {
    setFavourites({favourite("Invoices", "invoices"), favourite("Bills", "bills"), favourite("Taxes", "salestax")});
    // The URL matches the second favourite, which turns the click into an edit of that entry.
    window->setCurrentFavoritesURL(std::string(kBase) + "/app/bills");
    clickStar();
    EXPECT_EQ(window->favoriteSaveAsEditLabel()->stringValue(), "Rename");
    EXPECT_TRUE(window->editingExistingFav());
    // Filled from the stored title, not from the page's route.
    EXPECT_EQ(window->favoriteNameEntry()->stringValue(), "Bills");
    window->favoriteNameEntry()->setStringValue("Vendor bills");
    window->saveNewFavorite();
    ASSERT_EQ(store->favoritesList()->size(), 3U);
    // Same index as before, although the stored menu position changes to 3. Order in the list
    // therefore cannot be read from the position alone.
    EXPECT_EQ((*store->favoritesList())[1]->title(), "Vendor bills");
    EXPECT_EQ((*store->favoritesList())[1]->getMenuPosition(), 3);
    EXPECT_TRUE(tracker->events.empty());
}

TEST_F(ZKWWindowControllerFavoritesTest, TheStarTogglesItsPopoverAndTheListClosesIt) {
    setFavourites({favourite("Invoices", "invoices")});
    window->setCurrentFavoritesURL(std::string(kBase) + "/app/invoices");
    clickStar();
    ASSERT_TRUE(window->addFavPopover()->isShown());
    // A second click cancels, so the favourite keeps its title and nothing is left pending.
    clickStar();
    EXPECT_FALSE(window->addFavPopover()->isShown());
    EXPECT_FALSE(window->currentNewFav());
    EXPECT_EQ(store->favoritesList()->front()->title(), "Invoices");
    // The list segment cancels the save popover and opens the list; again, it closes.
    clickStar();
    // The two popovers are not open together: asking for the list gives up the unsaved name first.
    window->favoritesItems()->clickSegment(1);
    EXPECT_FALSE(window->addFavPopover()->isShown());
    EXPECT_TRUE(window->favoritesMenuPopover()->isShown());
    window->favoritesItems()->clickSegment(1);
    EXPECT_FALSE(window->favoritesMenuPopover()->isShown());
    // An empty page URL: the star does nothing.
    window->setCurrentFavoritesURL(std::string());
    clickStar();
    EXPECT_FALSE(window->addFavPopover()->isShown());
}

TEST_F(ZKWWindowControllerFavoritesTest, HistoryChangesMoveTheStarExceptForNewWindowPages) {
    auto& center = base::NotificationCenter::defaultCenter();
    load(window, "/app/usermgt");
    // Set after the load, so the star is drawn for a page that is already showing.
    setFavourites({favourite("Users", "usermgt")});
    center.post(web::kWebHistoryItemChangedNotification);
    EXPECT_EQ(window->lastCheckedFavoritesURL(), std::string(kBase) + "/app/usermgt");
    EXPECT_EQ(window->favoritesItems()->imageForSegment(0), on);
    // The query is part of the route the service matches, so this address needs a reply of its
    // own.
    service.reply("GET", "/app/usermgt?newWindow=true", TestService::Reply::text(WebPages::page("Users", "usermgt"), 200, "text/html"));
    load(window, "/app/usermgt?newWindow=true");
    EXPECT_EQ(window->currentFavoritesURL(), std::string(kBase) + "/app/usermgt?newWindow=true");
    // The page address moves on, but the last checked one does not: a page meant for a new window
    // skips the check, and the star keeps its image.
    EXPECT_EQ(window->lastCheckedFavoritesURL(), std::string(kBase) + "/app/usermgt");
    EXPECT_EQ(window->favoritesItems()->imageForSegment(0), on);
    // Without favourites the star stays empty whatever the page.
    setFavourites({});
    EXPECT_EQ(window->favoritesItems()->imageForSegment(0), off);
}

TEST_F(ZKWWindowControllerFavoritesTest, OpensOnlyWebFavouritesAndAlwaysClosesTheList) {
    auto local = favourite("Local", "local");
    // Keeps its route, so it is the file scheme of the full URL that gets it refused.
    local->setFullURL("file:///tmp/page");
    auto bare = favourite("Bare", "");
    // No route at all, but still a web address, which is enough for it to count as a web favourite
    // when clicked.
    bare->setShortURL(std::nullopt);
    setFavourites({favourite("Invoices", "invoices"), local, bare});
    window->favoritesItems()->clickSegment(1);
    ASSERT_TRUE(window->favoritesMenuPopover()->isShown());
    auto table = window->favoritesTableView();
    ASSERT_EQ(table->numberOfRows(), 3);
    auto cell = std::dynamic_pointer_cast<ui::TableCellView>(table->viewAtColumn(0, 0, true));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textField()->stringValue(), "Invoices");
    // The image is drawn at a fixed 16 by 16 points, whatever the size of the 2 by 2 source.
    EXPECT_EQ(cell->imageView()->frame().size(), (ui::Size{16, 16}));
    ui::User::shared().clickRow(table, 1);
    EXPECT_TRUE(started.empty());
    // Closing and deselecting happen even when nothing was opened, so the list looks untouched the
    // next time it is shown.
    EXPECT_FALSE(window->favoritesMenuPopover()->isShown());
    EXPECT_EQ(table->selectedRow(), -1);
    window->favoritesItems()->clickSegment(1);
    ui::User::shared().clickRow(table, 0);
    ASSERT_EQ(started.size(), 1U);
    auto open = std::dynamic_pointer_cast<OpenZKWNavigationCommand>(started[0]);
    ASSERT_TRUE(open);
    // The route travels as the smart link, and the deep link is left unset.
    EXPECT_EQ(open->zkwSmartLink(), "invoices");
    EXPECT_FALSE(open->zkwDeepLink());
    ASSERT_EQ(tracker->events.size(), 1U);
    EXPECT_EQ(tracker->events[0].action, "SelectFavorite");
    EXPECT_EQ(tracker->events[0].segments->get("feature").stringValue(), "invoices");
    window->favoritesItems()->clickSegment(1);
    ui::User::shared().clickRow(table, 2);
    ASSERT_EQ(tracker->events.size(), 2U);
    // The choice is counted, but with no route there is no feature to report, so the event has no
    // segments.
    EXPECT_FALSE(tracker->events[1].segments);
}

TEST_F(ZKWWindowControllerFavoritesTest, ListPopoverFitsItsRowsTitlesAndTheScreen) {
    setFavourites({});
    // Without favourites the popover has a fixed size, and the hint takes the place of the
    // preferences button.
    EXPECT_EQ(window->favoritesMenuPopover()->contentSize(), (ui::Size{216, 80}));
    EXPECT_FALSE(window->emptyFavTableView()->isHidden());
    EXPECT_TRUE(window->openFavoritesPreferencesButton()->isHidden());
    EXPECT_EQ(window->favoritesMenuHeaderText()->stringValue(), "Favorites");
    EXPECT_EQ(window->favoritesMenuEmptyText()->stringValue(), "Click the star to add this page to your Favorites.");
    setFavourites({favourite("A", "a"), favourite("B", "b")});
    // Short titles do not narrow it: one character needs 7 + 54 = 61 points, well below the 216 it
    // keeps.
    EXPECT_EQ(window->favoritesMenuPopover()->contentSize(), (ui::Size{216, 92}));
    EXPECT_TRUE(window->emptyFavTableView()->isHidden());
    EXPECT_FALSE(window->openFavoritesPreferencesButton()->isHidden());
    // A long title widens it: 40 characters of 7 points and the 54 of the row, up to the column's maximum.
    setFavourites({favourite(std::string(40, 'x'), "a")});
    // 40 * 7 + 54 = 334.
    EXPECT_EQ(window->favoritesMenuPopover()->contentSize().width, 334);
    setFavourites({favourite(std::string(100, 'x'), "a")});
    // 100 * 7 + 54 = 754, which is cut to the maximum of 400.
    EXPECT_EQ(window->favoritesMenuPopover()->contentSize().width, 400);
    ZKNFavoritesController::List many;
    for (int i = 0; i < 23; ++i) many.push_back(favourite("F", "f"));
    setFavourites(many);
    EXPECT_EQ(window->favoritesMenuPopover()->contentSize().height, 612);
    // Closer to the screen's top: cut there.
    const ui::Rect f = window->window()->frame();
    // Puts the window's origin 300 points below the top of the main screen, so a popover of 612 no
    // longer fits.
    window->window()->setFrame({f.x, ui::Screen::mainFrame().height - 300, f.width, f.height});
    // Called directly, since the list has not changed and the size has to be worked out for the
    // new position.
    window->setFavPopoverSize();
    EXPECT_EQ(window->favoritesMenuPopover()->contentSize().height, 300);
}

TEST_F(ZKWWindowControllerFavoritesTest, ClosingCancelsThePopoversAndTrimsTheMenu) {
    setFavourites({favourite("Invoices", "invoices")});
    window->setCurrentFavoritesURL(std::string(kBase) + "/app/invoices");
    clickStar();
    window->closeFavorites();
    EXPECT_FALSE(window->addFavPopover()->isShown());
    EXPECT_FALSE(window->currentNewFav());
    // Left as an empty string and not absent, and with an empty address a click on the star does
    // nothing.
    EXPECT_EQ(window->currentFavoritesURL(), std::string());
    window->favoritesItems()->clickSegment(1);
    // A company switch closes the list as well, since it belongs to the company being left.
    window->zktCompanyWillSwitch();
    EXPECT_FALSE(window->favoritesMenuPopover()->isShown());
    // The application's Favorites menu keeps its own two items.
    auto delegate = std::make_shared<ZKCloudAppDelegate>();
    ui::Application::shared().setDelegate(delegate);
    // The menu has to be installed before it is filled, as the two added items stand in for
    // favourites listed after the fixed ones.
    delegate->installMainMenu();
    auto menu = delegate->favoritesMenuItem()->submenu();
    menu->addItem("Invoices", "selectFavoriteMenuAction:");
    menu->addItem("Bills", "selectFavoriteMenuAction:");
    window->closeFavorites();
    // Items from the third on are removed, and the two that belong to the application stay.
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Add to Favorites", "Edit Favorites…"}));
}

}  // namespace

namespace {

// The menu action depends on which window is key, so the test runs it twice: once with another
// window in front and once with its own.
TEST_F(ZKWWindowControllerFavoritesTest, TheMenuItemOpensTheSavePopoverOfAKeyCompanyWindow) {
    window->setCurrentFavoritesURL(std::string(kBase) + "/app/invoices");
    auto other = ui::Window::make("Other", {0, 0, 100, 100});
    // A plain window that does not belong to a company. While it is key, the action must do
    // nothing.
    other->makeKeyAndOrderFront();
    window->makeNewFavoriteAction();
    EXPECT_FALSE(window->addFavPopover()->isShown());
    window->window()->makeKeyAndOrderFront();
    window->makeNewFavoriteAction();
    EXPECT_TRUE(window->addFavPopover()->isShown());
    EXPECT_EQ(window->favoriteSaveAsEditLabel()->stringValue(), "Save As");
    // Closed here because it is not in made, so the shared tear-down would not reach it.
    other->close();
}

}  // namespace
