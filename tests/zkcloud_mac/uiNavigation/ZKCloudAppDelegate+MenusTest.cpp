#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "favorites/ZKNFavorites.h"
#include "support/TestBundle.h"
#include "support/TestService.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "web/PageModel.h"
#include "zkw/ZKWCommon.h"
#include "utilities/URLDataFetchManager.h"

namespace {

using delegatetest::DelegateTest;

class MenusTest : public DelegateTest {
protected:
    // A menu item of the action and tag, in a menu of its own.
    static std::shared_ptr<ui::MenuItem> item(const std::string& action, std::int64_t tag = 0) {
        auto made = ui::MenuItem::make("Item", action);
        made->setTag(tag);
        ui::Menu::make("Menu")->addItem(made);
        return made;
    }
    // Create, Company and Navigate menus in the main menu.
    std::shared_ptr<ui::Menu> installMainMenu() {
        auto main = ui::Menu::make("Main");
        for (const char* title : {"Create", "Company", "Navigate"}) {
            auto top = ui::MenuItem::make(title);
            top->setSubmenu(ui::Menu::make(title));
            main->addItem(top);
        }
        ui::Application::shared().setMainMenu(main);
        return main;
    }
    static void setCountry(const char* country) {
        ZKPAppConfig::sharedInstance()->setConfigurationWithPath(
            ZKPPlatformConfigurationPath::pathWithDatasource("V3", std::string(country)));
    }
    // The five tag sets through a configuration change.
    void installTagSets(base::Dictionary accountant, base::Dictionary notPayroll) {
        installConfiguration({{"ZKPAccountantMenu", std::move(accountant)}, {"ZKPNotPayrollMenu", std::move(notPayroll)}});
        delegate->configurationChanged();
    }
};

// ---- Validation -----------------------------------------------------------------------------------

TEST_F(MenusTest, ValidationTable) {
    installTagSets({{"500", "x"}, {"211", "x"}, {"600", "x"}}, {{"600", "x"}, {"700", "x"}});
    struct Case {
        const char* name;
        std::function<void(MenusTest&)> setUp;
        std::string action;
        std::int64_t tag;
        bool enabled;
    };
    auto none = [](MenusTest&) {};
    auto unhydrated = [](MenusTest& t) { t.auth->hydrated = false; };
    auto signedOut = [](MenusTest& t) {
        t.auth->hydrated = false;
        t.front->setLoggedIn(false);
    };
    auto locked = [](MenusTest& t) { t.front->setIsUiLocked(true); };
    auto setup = [](MenusTest& t) { t.window->inSetup = true; };
    auto accountant = [](MenusTest& t) { t.delegate->setIsAccountant(true); };
    const std::vector<Case> cases = {
        {"quit always", setup, "tarskQuitAction:", 0, true},
        {"setup: sign out stays", setup, "signOut:", 0, true},
        {"setup: about stays", setup, "openAboutBox:", 0, true},
        {"setup: new window off", setup, "newWindow:", 0, false},
        {"setup: global off", setup, "globalAction:", 0, false},
        {"global usable", none, "globalAction:", 0, true},
        {"global not hydrated", unhydrated, "globalAction:", 0, false},
        {"global locked", locked, "globalAction:", 0, false},
        {"create menu with window", none, "openCreateMenuAction:", 0, true},
        {"sign out: hydration error", [](MenusTest& t) {
             t.auth->hydrated = false;
             t.front->setLoggedIn(false);
             t.front->setPresentingHydrationError(true);
         }, "signOut:", 0, true},
        {"sign out: relogin", [](MenusTest& t) {
             t.auth->hydrated = false;
             t.front->setLoggedIn(false);
             t.signOn->relogging = true;
         }, "signOut:", 0, true},
        {"switch company: relogin alone", [](MenusTest& t) {
             t.auth->hydrated = false;
             t.front->setLoggedIn(false);
             t.signOn->relogging = true;
         }, "prepareForSwitchCompany:", 0, false},
        {"sign out: nothing", signedOut, "signOut:", 0, false},
        {"new window signed in", none, "newWindow:", 0, true},
        {"new window signed out", signedOut, "newWindow:", 0, false},
        {"refresh", none, "syncNowAction:", 125, true},
        {"refresh while signing in", [](MenusTest& t) { t.signOn->signingIn = true; }, "syncNowAction:", 125, false},
        {"accountant item, no accountant", none, "globalAction:", 500, false},
        {"accountant item, accountant", accountant, "globalAction:", 500, true},
        {"client item of an accountant", [](MenusTest& t) {
             t.delegate->setIsAccountant(true);
             t.window->clientCompany = true;
         }, "globalAction:", 211, false},
        {"client item, own company", accountant, "globalAction:", 211, true},
        {"accountant and not-payroll: not-payroll wins", none, "globalAction:", 600, true},
        {"not-payroll item of a payroll company", [](MenusTest& t) { t.window->payroll = true; }, "globalAction:", 700, false},
        {"print by the page", [](MenusTest& t) { t.window->handles = {"trowserPrint:"}; }, "trowserPrint:", 0, true},
        {"save by the page", [](MenusTest& t) { t.window->handles = {"trowserPrint:"}; }, "trowserSaveClose:", 0, false},
        {"form action locked", [](MenusTest& t) {
             t.window->handles = {"trowserPrint:"};
             t.front->setIsUiLocked(true);
         }, "trowserPrint:", 0, false},
        {"favourite popover on a company window", none, "makeNewFavoriteAction:", 0, true},
        {"other action", none, "performClose:", 0, true},
        {"other action locked", locked, "performClose:", 0, false},
    };
    openWindow();
    for (const auto& c : cases) {
        window->inSetup = false;
        window->clientCompany = window->payroll = false;
        window->handles.clear();
        auth->hydrated = true;
        front->setLoggedIn(true);
        front->setIsUiLocked(false);
        front->setPresentingHydrationError(false);
        signOn->relogging = signOn->signingIn = false;
        delegate->setIsAccountant(false);
        c.setUp(*this);
        auto made = item(c.action, c.tag);
        EXPECT_EQ(delegate->validateMenuItem(*made), std::optional<bool>(c.enabled)) << c.name;
    }
}

TEST_F(MenusTest, ToolTipsNameWhyAnItemIsOff) {
    installTagSets({{"500", "x"}}, {{"700", "x"}});
    openWindow();
    auto accountantItem = item("globalAction:", 500);
    EXPECT_EQ(delegate->validateMenuItem(*accountantItem), false);
    EXPECT_EQ(accountantItem->toolTip(), "To Enable this menu, you must an Accountant account");
    delegate->setIsAccountant(true);
    EXPECT_EQ(delegate->validateMenuItem(*accountantItem), true);
    EXPECT_EQ(accountantItem->toolTip(), "");
    window->payroll = true;
    auto payrollItem = item("globalAction:", 700);
    EXPECT_EQ(delegate->validateMenuItem(*payrollItem), false);
    EXPECT_EQ(payrollItem->toolTip(), "This menu only works for non-payroll companies");
}

TEST_F(MenusTest, FormActionsFollowTheKeyWindow) {
    openWindow();
    auto sub = std::make_shared<zktest::NiceSubWindow>();
    sub->start();  // a popup is the key window now
    EXPECT_EQ(delegate->validateMenuItem(*item("trowserPrint:")), true);
    EXPECT_EQ(delegate->validateMenuItem(*item("trowserSaveNew:")), false);
    EXPECT_EQ(delegate->validateMenuItem(*item("makeNewFavoriteAction:")), false);
    sub->window_->close();
}

TEST_F(MenusTest, CountryRulesHideAndShowAgain) {
    auto main = installMainMenu();
    auto create = main->itemWithTitle("Create")->submenu();
    auto first = create->addItem("Invoice", "openCreateMenuAction:");
    first->setTag(33);
    auto second = create->addItem("Estimate", "openCreateMenuAction:");
    second->setTag(33);
    auto company = main->itemWithTitle("Company")->submenu()->addItem("Budgets", "openCompanyMenuAction:");
    company->setTag(42);
    openWindow();

    setCountry("GB");
    (void)delegate->validateMenuItem(*first);
    EXPECT_TRUE(first->isHidden());
    EXPECT_TRUE(second->isHidden());  // every item of the tag in that menu
    (void)delegate->validateMenuItem(*company);
    EXPECT_TRUE(company->isHidden());

    setCountry("US");
    (void)delegate->validateMenuItem(*first);
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(second->isHidden());  // until it is validated itself
    (void)delegate->validateMenuItem(*second);
    EXPECT_FALSE(second->isHidden());
}

TEST_F(MenusTest, SpecialEditionItemsHideWhileTheRulesMatch) {
    openWindow();
    auto search = item("openNavItemAction:", 60);
    delegate->setHasSpecialSkuOrRole(true);
    (void)delegate->validateMenuItem(*search);
    EXPECT_TRUE(search->isHidden());
    delegate->setHasSpecialSkuOrRole(false);
    (void)delegate->validateMenuItem(*search);
    EXPECT_FALSE(search->isHidden());
}

// ---- Edition and role rules -----------------------------------------------------------------------

TEST_F(MenusTest, SkuRulesRunOnThePageAndSplicePlainIdentifiersOnly) {
    zktest::TestService service;
    net::TrustSettings::shared().setExtraCAFile(service.caFile());
    service.reply("GET", "/app", zktest::TestService::Reply::text(zktest::WebPages::page("Home", "sku"), 200, "text/html"));
    std::vector<std::string> scripts;
    auto registration = web::PageModel::registerNamed("sku", [&scripts] {
        auto page = std::make_shared<web::PageModel>();
        page->setScriptHandler([&scripts](web::PageModel&, std::string_view script) -> std::optional<web::ScriptResult> {
            scripts.emplace_back(script);
            if (script == "zkw.user.role") return web::ScriptValue(std::string("accountant"));
            return web::ScriptValue(std::string("other"));
        });
        return page;
    });
    openWindow();
    window->view = web::WebView::make();
    window->view->loadRequest(net::URLRequest(*net::URL::parse(service.url("/app"))));
    ASSERT_TRUE(zktest::pumpUntil([&] { return !window->view->isLoading(); }));

    auto rule = [](const char* type, const char* basedOn, const char* value) {
        return base::Value(base::Dictionary{{"RuleType", type},
                                            {"RuleDetails", base::Dictionary{{"BasedOn", basedOn}, {"value", value}}}});
    };
    auto createItem = ui::MenuItem::make("Create");
    auto reportsItem = ui::MenuItem::make("Reports");
    delegate->setMenuOutlets({createItem, {}, {}, reportsItem});

    installConfiguration({{"ZKCloudAppDelegate",
                           base::Dictionary{{"MENU_UPDATE_SKU_RULES",
                                             base::Array{rule("user;alert(1)//", "role", "accountant"),
                                                         rule("sku", "name", "none"), rule("user", "role", "accountant")}}}}});
    base::NotificationCenter::defaultCenter().post(kZKWStatusNotification,
                                                   std::make_shared<ZKWWebStatusRequest>("Embedded-Controller-Did-Initialize"));
    delegate->registerForNotifications();
    base::NotificationCenter::defaultCenter().post(kZKWStatusNotification,
                                                   std::make_shared<ZKWWebStatusRequest>("Embedded-Controller-Did-Initialize"));
    EXPECT_TRUE(delegate->isSpecialSkuOrRole());
    EXPECT_TRUE(createItem->isHidden());
    EXPECT_TRUE(reportsItem->isHidden());
    // The rule whose type is not a plain identifier never reaches the page.
    EXPECT_EQ(std::count(scripts.begin(), scripts.end(), "zkw.sku.name"), 1);
    EXPECT_EQ(std::count(scripts.begin(), scripts.end(), "zkw.user.role"), 1);
    for (const auto& script : scripts) EXPECT_EQ(script.find("alert"), std::string::npos) << script;

    installConfiguration({});
    delegate->checkRolesAndSku();
    delegate->hideOrUnhideMenuItems();
    EXPECT_FALSE(delegate->isSpecialSkuOrRole());
    EXPECT_FALSE(createItem->isHidden());
    window->view.reset();
    net::TrustSettings::shared().setExtraCAFile(std::nullopt);
}

// ---- Actions ---------------------------------------------------------------------------------------

TEST_F(MenusTest, ActionsReachTheFrontCompany) {
    openWindow();
    auto send = [&](const std::string& action, std::int64_t tag) {
        auto made = item(action, tag);
        return ui::Application::shared().sendAction(action, nullptr, made.get());
    };
    EXPECT_TRUE(send("globalAction:", 310));
    EXPECT_TRUE(send("globalAddAction:", 5));
    EXPECT_TRUE(send("trowserSaveClose:", 2));
    EXPECT_EQ(window->actions, (std::vector<std::string>{"global 310", "create 5", "trowser 2"}));

    EXPECT_TRUE(send("makeNewFavoriteAction:", 0));
    EXPECT_EQ(window->favoritePopovers, 1);
    EXPECT_TRUE(send("signOut:", 0));
    EXPECT_TRUE(lastStarted<SignOutNavigationCommand>());
    EXPECT_TRUE(send("openEditFavorites:", 0));
    EXPECT_TRUE(send("openPreferencesWindow:", 0));
    EXPECT_EQ(preferences->opened, (std::vector<std::string>{"favorites", "general"}));
}

TEST_F(MenusTest, NewWindowOpensTheAccountantsClientList) {
    openWindow();
    ui::Application::shared().sendAction("newWindow:", nullptr, nullptr);
    auto command = lastStarted<OpenZKWWindowNavigationCommand>();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->zkwSmartLink(), "homepage");
    EXPECT_EQ(command->windowInitiator(), "FileMenu");

    auto realm = apptest::makeRealm("r-42", "Books");
    ZKPAppContext::sharedInstance()->setCurrentRealm(realm);
    base::UserDefaults::standard().setBool(true, "r-42-isAccountant");
    ui::Application::shared().sendAction("newWindow:", nullptr, nullptr);
    EXPECT_EQ(lastStarted<OpenZKWWindowNavigationCommand>()->zkwSmartLink(), "clients");
}

TEST_F(MenusTest, ContextMenuLinkOpensTheRouteOfTheWebApp) {
    openWindow();
    const std::string key(
        URLDataFetchManager::zkwBaseUrlKeyForEnvironment(ZKPAppConfig::sharedInstance()->getServer()));
    installConfiguration({{"ZKCloudAppDelegate", base::Dictionary{{"app", "/app/"}}},
                          {"ZKWCommon", base::Dictionary{{key, "https://app.zelkara-online.example"}}}});
    const std::string base = ZKWCommon::getZkwBaseUrl();
    ASSERT_TRUE(base.starts_with("https://")) << base;
    struct Case {
        std::string link;
        std::optional<std::string> route;  // none: nothing opens
        bool existing;
    };
    const std::vector<Case> cases = {
        {base + "/app/invoice?txnId=12", "invoice?txnId=12", true},
        {base + "/app/homepage", "homepage", false},
        {"https://www.foreign-site.example/page", "", false},
        {"mailto:someone@example.com", std::nullopt, false},
    };
    for (const auto& c : cases) {
        started.clear();
        auto made = item("newAppWindow:");
        made->setRepresentedObject(base::Value(c.link));
        ui::Application::shared().sendAction("newAppWindow:", nullptr, made.get());
        auto command = lastStarted<OpenZKWWindowNavigationCommand>();
        if (!c.route) {
            EXPECT_FALSE(command) << c.link;
            continue;
        }
        ASSERT_TRUE(command) << c.link;
        EXPECT_EQ(command->zkwSmartLink(), c.route) << c.link;
        EXPECT_EQ(command->okToOpenExisting(), c.existing) << c.link;
        EXPECT_EQ(command->windowInitiator(), "ContextualMenu");
    }
}

TEST_F(MenusTest, FavoriteOpensInTheFrontWindowOrANewOne) {
    auto favorite = std::make_shared<ZKNFavorites>();
    favorite->setFullURL(std::string("https://app.example/app/reports"));
    favorite->setShortURL(std::string("reports"));
    auto made = item("selectFavoriteMenuAction:");
    made->setRepresentedObject(base::Value(std::static_pointer_cast<base::Object>(favorite)));

    ui::Application::shared().sendAction("selectFavoriteMenuAction:", nullptr, made.get());
    ASSERT_TRUE(lastStarted<OpenZKWWindowNavigationCommand>());
    openWindow();
    ui::Application::shared().sendAction("selectFavoriteMenuAction:", nullptr, made.get());
    auto command = lastStarted<OpenZKWNavigationCommand>();
    ASSERT_TRUE(command);
    EXPECT_FALSE(std::dynamic_pointer_cast<OpenZKWWindowNavigationCommand>(command));
    EXPECT_EQ(command->zkwSmartLink(), "reports");
    EXPECT_EQ(command->windowInitiator(), "OpenFavorite");
    EXPECT_TRUE(command->makeWindowKey());
}

TEST_F(MenusTest, ManualRefresh) {
    openWindow();
    window->trackingFeature = "invoices";
    std::vector<base::Dictionary> refreshes;
    int offline = 0;
    auto& centre = base::NotificationCenter::defaultCenter();
    auto a = centre.addObserver("WEBVIEWS_MUST_REFRESH_NOTIFICATION", nullptr,
                                [&](const base::Notification& n) { refreshes.push_back(n.userInfo); });
    auto b = centre.addObserver(kOfflineNavigationFailedNotification, nullptr, [&](const base::Notification&) { ++offline; });
    auto send = [&](std::int64_t tag) {
        auto made = item("syncNowAction:", tag);
        ui::Application::shared().sendAction("syncNowAction:", nullptr, made.get());
    };
    send(125);
    send(1);
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_EQ(refreshes[0].get("FULL_REFRESH_REQUIRED"), base::Value(true));
    EXPECT_EQ(refreshes[1].get("FULL_REFRESH_REQUIRED"), base::Value(false));
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Shortcut/ReloadWebViews", "Shortcut/ReloadWebViews"}));
    EXPECT_EQ(tracker->events[0].segments, (base::Dictionary{{"feature", "invoices"}}));

    auth->hydrated = false;  // synchronisation only
    send(125);
    EXPECT_EQ(refreshes.size(), 2u);
    signOn->signingIn = true;
    send(125);
    EXPECT_EQ(offline, 1);
}

TEST_F(MenusTest, WindowNumbers) {
    EXPECT_EQ(delegate->newWindowNumberForType("Invoice"), "");
    EXPECT_EQ(delegate->newWindowNumberForType("Invoice"), "2");
    EXPECT_EQ(delegate->newWindowNumberForType("Invoice"), "3");
    EXPECT_EQ(delegate->newWindowNumberForType("Bill"), "");
    delegate->resetWindowNumberCounterForType("Invoice");
    EXPECT_EQ(delegate->newWindowNumberForType("Invoice"), "");
}

TEST_F(MenusTest, AboutPanelShowsTheVersionText) {
    zktest::TestBundle bundle{{{"CFBundleShortVersionString", "3.1"}, {"CFBundleVersion", "310"}, {"Channel", "Retail"}}};
    ui::Application::shared().sendAction("openAboutBox:", nullptr, nullptr);
    ASSERT_TRUE(ui::Application::shared().aboutPanel());
    // No web engine bundle here: the standard panel without options.
    EXPECT_TRUE(ui::Application::shared().aboutPanel()->empty());
}

TEST_F(MenusTest, DebugMenuStartsCommandsByName) {
    auto made = item("startNavigationCommand:");
    made->setTitle("SignOut");
    EXPECT_EQ(delegate->validateMenuItem(*made), true);
    ui::Application::shared().sendAction("startNavigationCommand:", nullptr, made.get());
    EXPECT_TRUE(lastStarted<SignOutNavigationCommand>());
    started.clear();
    made->setTitle("Nonexistent");
    ui::Application::shared().sendAction("startNavigationCommand:", nullptr, made.get());
    EXPECT_TRUE(started.empty());

    ui::User::shared().willClick("Cancel");
    ui::Application::shared().sendAction("crashTheApp:", nullptr, nullptr);
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    EXPECT_EQ(ui::User::shared().records()[0].buttons, (std::vector<std::string>{"Cancel", "CRASH"}));
}

}  // namespace

namespace {

TEST_F(MenusTest, MainMenuCarriesTheFixedTagsAndOutlets) {
    delegate->installMainMenu();
    auto main = ui::Application::shared().mainMenu();
    ASSERT_TRUE(main);
    auto company = main->itemWithTag(kCompanyMenuTag);
    ASSERT_TRUE(company);
    EXPECT_TRUE(company->submenu()->itemWithTag(kSwitchCompanyMenuItemTag));
    EXPECT_EQ(delegate->menuOutlets().companyMenuItem.lock(), company);
    for (const char* title : {"Create", "Company", "Navigate"}) EXPECT_TRUE(main->itemWithTitle(title)) << title;
    EXPECT_TRUE(main->itemWithTitle("Create")->submenu()->itemWithTag(33));
    EXPECT_TRUE(main->itemWithTitle("Navigate")->submenu()->itemWithTag(210));
    // Every action of the menu is answered along the chain (the edit actions by the responders).
    openWindow();
    const std::set<std::string> responderActions = {"undo:", "redo:", "cut:", "copy:", "paste:", "selectAll:",
                                                    "performClose:", "performFindPanelAction:",
                                                    "performMiniaturize:", "performZoom:", "toggleFullScreen:"};
    std::function<void(const ui::Menu&)> walk = [&](const ui::Menu& menu) {
        for (const auto& item : menu.items()) {
            if (item->submenu()) walk(*item->submenu());
            if (item->action().empty() || responderActions.contains(item->action())) continue;
            EXPECT_TRUE(delegate->respondsToAction(item->action())) << item->title();
        }
    };
    walk(*main);
}

}  // namespace
