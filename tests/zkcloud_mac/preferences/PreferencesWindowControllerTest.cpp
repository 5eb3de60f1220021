#include "preferences/PreferencesWindowController.h"

#include <gtest/gtest.h>

#include "base/Error.h"
#include "base/UserDefaults.h"
#include "preferences/FavoritesPreferencesViewController.h"
#include "zkcloud_mac/preferences/PreferencesTestSupport.h"
#include "reusable/ZKNTableView.h"
#include "ui/TextField.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNMessage.h"

namespace {

class PreferencesWindowControllerTest : public preftest::PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        setFavourites({"One", "Two"});
        controller = PreferencesWindowController::make();
    }
    void TearDown() override {
        controller.reset();
        PreferencesTest::TearDown();
    }
    std::shared_ptr<PreferencesWindowController> controller;
};

TEST_F(PreferencesWindowControllerTest, OpeningTwiceKeepsOneWindowAndRecordsEachTime) {
    const auto before = ui::Application::shared().allWindows().size();
    controller->openPreferencesWindow();
    auto window = controller->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(window->title(), "Favorites");
    auto tabs = controller->tabView();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->numberOfTabViewItems(), 2);
    EXPECT_EQ(controller->favoritesTab()->label(), "Favorites");
    EXPECT_EQ(controller->sidelookTab()->label(), "Sidelook");
    EXPECT_EQ(tabs->selectedTabViewItem(), controller->favoritesTab());
    EXPECT_EQ(controller->favoritesTab()->view(), controller->favoritesPreferencesViewController()->view());
    auto other = ui::Window::make("Other", {0, 0, 100, 100});
    other->makeKeyAndOrderFront();
    controller->openPreferencesWindow();
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(ui::Application::shared().allWindows().size(), before + 2);  // the preferences and "Other"
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Preferences/Shown", "Preferences/Shown"}));
    EXPECT_FALSE(tracker->events[0].segments);
}

TEST_F(PreferencesWindowControllerTest, FavoritesOpeningSelectsTheFavoritesTab) {
    controller->openPreferencesWindow();
    controller->tabView()->selectTabViewItem(controller->sidelookTab());
    EXPECT_EQ(controller->window()->title(), "Sidelook");
    controller->window()->close();
    controller->openPreferencesWindow();  // a later opening keeps the last tab
    EXPECT_EQ(controller->tabView()->selectedTabViewItem(), controller->sidelookTab());
    controller->window()->close();
    controller->openFavoritesPreferences();
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_EQ(controller->tabView()->selectedTabViewItem(), controller->favoritesTab());
    EXPECT_EQ(controller->window()->title(), "Favorites");
    auto pane = controller->favoritesPreferencesViewController();
    EXPECT_EQ(controller->window()->firstResponder(), std::static_pointer_cast<ui::Responder>(pane->tableView()));
}

TEST_F(PreferencesWindowControllerTest, ClosingDuringARenameSavesTheName) {
    controller->openFavoritesPreferences();
    auto pane = controller->favoritesPreferencesViewController();
    pane->tableView()->selectRowIndexes({0}, false);
    pane->nameField()->setStringValue("First");
    (void)controller->window()->makeFirstResponder(pane->nameField());
    controller->window()->close();
    EXPECT_EQ(titles(), (std::vector<std::string>{"First", "Two"}));
}

TEST_F(PreferencesWindowControllerTest, ClosingInMenuBarOnlyModeQuitsWithoutTheStatusItem) {
    auto& app = ui::Application::shared();
    auto& defaults = base::UserDefaults::standard();
    struct Case {
        ui::ActivationPolicy policy;
        bool statusItem;
        bool quits;
    };
    for (const Case& c : {Case{ui::ActivationPolicy::Regular, false, false}, Case{ui::ActivationPolicy::Accessory, true, false},
                          Case{ui::ActivationPolicy::Accessory, false, true}}) {
        ui::Application::reset();
        (void)app.setActivationPolicy(c.policy);
        defaults.setBool(c.statusItem, "ShowSidelookInMenuBar");
        auto fresh = PreferencesWindowController::make();
        fresh->openPreferencesWindow();
        fresh->window()->close();
        EXPECT_EQ(app.isTerminated(), c.quits) << static_cast<int>(c.policy) << c.statusItem;
    }
}

TEST_F(PreferencesWindowControllerTest, AgreesInTheChainAndRefusesAMissingRecord) {
    auto message = ZKNMessage::make(kViewCanClose);
    EXPECT_EQ(controller->parentToChild(message), message);
    EXPECT_EQ(message->responseCode(), kResponseYES);
    EXPECT_THROW((void)controller->parentToChild(nullptr), base::InternalInconsistency);
}

}  // namespace
