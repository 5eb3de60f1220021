/*
 * Checks which of four views the container of the drop-down window places: the signed-out view,
 * the intro, the empty state or the feed. The choice depends on the sign-in, on the stored flag
 * that the intro was dismissed and on whether the feed has rows. The tests set these up, post the
 * notifications the container reacts to and read placedView(). The flag lives in the user
 * defaults, so a test that depends on it sets it before making the companion.
 */
#include "sidelook/window/contents/MainContainerViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "login/ZKNSingleSignOnManager.h"
#include "sidelook/activity/FeedItem.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/window/StatusItemWindowController.h"
#include "support/RunLoopPump.h"
#include "reusable/ColorView.h"
#include "reusable/VrlButtonCell.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "utilities/Color+Helpers.h"
#include "utilities/ZKPUtilities.h"
#include "ui/View.h"
#include "zkcloud_mac/sidelook/menubar/menubarTestSupport.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"

namespace {

using menubartest::advance;

// The companion (state 2) with its real window; the container is the window's.
class MainContainerViewControllerTest : public menubartest::CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        // The container belongs to the real window controller, so this has to precede
        // makeCompanion(); with another kind of controller the cast in makeContainer() would give
        // null.
        menubartest::installRealDropDown();
    }
    std::shared_ptr<MainContainerViewController> makeContainer(bool signedIn) {
        // The company window is opened before the companion is made, so that the container already
        // finds the sign-in when it picks its first view.
        if (signedIn) openWindow();
        auto window = std::dynamic_pointer_cast<StatusItemWindowController>(makeCompanion(2)->statusItemWindowController());
        return window->mainContainerViewController();
    }
    // The feed gets a row and says so (the feed table reads it then).
    void addRow() {
        companion->notificationsController()->setNotificationsArray({std::make_shared<FeedItem>()});
        post(ZKN_NOTIFICATIONS_DID_SYNC);
    }
    // Posts, then lets the main queue run what the observers put on it.
    static void post(std::string_view name, std::shared_ptr<void> object = {}) {
        base::NotificationCenter::defaultCenter().post(name, std::move(object));
        zktest::pumpPending();
    }
    static bool dismissed() { return base::UserDefaults::standard().boolForKey(INTRO_STATE_IS_DISMISSED); }
    static void setDismissed(bool value) { base::UserDefaults::standard().setBool(value, INTRO_STATE_IS_DISMISSED); }
    // A controller that does not exist gives null instead of a crash, so a wrong choice shows up
    // as a failed comparison.
    static std::shared_ptr<ui::View> viewOf(const std::shared_ptr<ZKNViewController>& c) { return c ? c->view() : nullptr; }
};

TEST_F(MainContainerViewControllerTest, FirstUseSignedInShowsTheIntroWhoseButtonSlidesTheFeedIn) {
    // Both passes share the animation: the feed view slides in even without rows, and the empty
    // state then takes its place.
    for (bool rows : {false, true}) {
        SCOPED_TRACE(rows);
        setDismissed(false);
        auto container = makeContainer(true);
        post(ZKN_NOTIFICATIONS_DID_SYNC);
        auto intro = container->introStateViewController();
        EXPECT_EQ(container->placedView(), intro->view());
        if (rows) addRow();

        intro->okButtonClicked();
        EXPECT_TRUE(dismissed());
        auto feed = container->statusNotificationsViewController()->view();
        EXPECT_EQ(feed->superview(), container->activityContainerView());
        EXPECT_EQ(feed->frame().y, container->activityContainerView()->frame().height);  // just above
        advance(0.2);
        EXPECT_TRUE(intro->view()->superview());  // still fading
        // The animation ends between 0.2 and 0.4 seconds after the click. The intro stays in its
        // superview while it fades and has left it by the second check, fully transparent.
        advance(0.2);
        EXPECT_EQ(intro->view()->alphaValue(), 0);
        EXPECT_FALSE(intro->view()->superview());
        if (rows) EXPECT_EQ(container->placedView(), feed);
        else EXPECT_EQ(container->placedView(), viewOf(container->emptyStateViewController()));
        // The next pass needs a first use again, so the companion is taken down and the sign-in
        // undone here, while the flag is cleared at the top of the loop.
        companion->cleanup();
        companion.reset();
        front->setLoggedIn(false);
    }
}

TEST_F(MainContainerViewControllerTest, FirstUseSignedOutPlacesTheSignedOutViewThenTheIntro) {
    setDismissed(false);
    auto container = makeContainer(false);
    auto signedOut = container->signedOutStateViewController();
    EXPECT_EQ(container->placedView(), signedOut->view());
    EXPECT_FALSE(signedOut->signInButton()->isHidden());
    // A sync moves on from the signed-out view even though nobody has signed in, because the intro
    // has not been dismissed yet.
    post(ZKN_NOTIFICATIONS_DID_SYNC);
    EXPECT_EQ(container->placedView(), viewOf(container->introStateViewController()));
}

TEST_F(MainContainerViewControllerTest, ASignInUnderWayHidesTheButtonUntilTheCompanyOpens) {
    setDismissed(true);
    auto container = makeContainer(false);
    // From this post until a company opens the container counts as signing in. A sync in between
    // must not move it: the signed-out view stays, with its button hidden so that it offers no
    // second sign-in.
    post(kOAuthLoginWillStartNotification);
    EXPECT_TRUE(container->isSigningIn());
    auto signedOut = container->signedOutStateViewController();
    EXPECT_EQ(container->placedView(), signedOut->view());
    EXPECT_TRUE(signedOut->signInButton()->isHidden());
    post(ZKN_NOTIFICATIONS_DID_SYNC);
    EXPECT_EQ(container->placedView(), signedOut->view());

    // With the sign-in over, the intro dismissed earlier and no rows in the feed, the empty state
    // is what remains.
    post(kCompanyOpenedNotification, front);
    EXPECT_FALSE(container->isSigningIn());
    EXPECT_EQ(container->placedView(), viewOf(container->emptyStateViewController()));
}

TEST_F(MainContainerViewControllerTest, AppStateOneBringsTheIntroBackOverRows) {
    setDismissed(true);
    auto container = makeContainer(true);
    addRow();
    EXPECT_EQ(container->placedView(), container->statusNotificationsViewController()->view());
    // The state has to be the integer 1: neither 2 nor a string with the same digit clears the
    // flag.
    for (auto ignored : {std::make_shared<base::Value>(2), std::make_shared<base::Value>("1")}) {
        post(SidelookAppStateChangedNotification, ignored);
        EXPECT_TRUE(dismissed());
    }
    // Clearing the flag makes the container choose again, and the intro outranks the feed although
    // the feed has a row.
    post(SidelookAppStateChangedNotification, std::make_shared<base::Value>(1));
    EXPECT_FALSE(dismissed());
    EXPECT_EQ(container->placedView(), viewOf(container->introStateViewController()));
}

TEST_F(MainContainerViewControllerTest, TheAccountantSwitchEmptiesTheFeedBeforeChoosing) {
    setDismissed(true);
    auto container = makeContainer(true);
    addRow();
    auto feed = container->statusNotificationsViewController();
    EXPECT_EQ(container->placedView(), feed->view());
    // Were the view chosen before the feed is emptied, the row would still count and the feed
    // would stay in place.
    post(kZKTContextWillSwitchNotification);
    EXPECT_EQ(container->placedView(), viewOf(container->emptyStateViewController()));
    EXPECT_EQ(container->statusNotificationsViewController(), feed);  // kept
}

TEST_F(MainContainerViewControllerTest, StateViewsCarryTheirTextsColoursAndButtons) {
    auto container = makeContainer(false);
    const auto darkText = ZKPUtilities::colorFromHEX(0x404040);

    // view() is called for its effect, with the result dropped: the view is there before its parts
    // are read. The empty state further down is treated the same way.
    auto intro = container->introStateViewController();
    (void)intro->view();
    EXPECT_EQ(intro->mainView()->backgroundColor(), ZKPUtilities::colorFromHEX(0xFFFFFF));
    EXPECT_EQ(intro->titleTextField()->stringValue(), "Welcome to Sidelook!");
    EXPECT_EQ(intro->promoTextField1()->stringValue(),
              "Zelkara has your back!\nWe\u2019ll keep an eye on your business\nand notify you when something\nneeds your attention.");
    EXPECT_EQ(intro->promoTextField1()->textAttributes().foreground, darkText);
    EXPECT_EQ(intro->promoTextField2()->textAttributes().foreground, darkText);
    auto table = intro->benefitsTableView();
    ASSERT_EQ(table->numberOfRows(), 1);
    // The table's delegate method is called directly, without a column. The list has one benefit,
    // so row 0 gives a cell and row 1, one past the end, gives null.
    auto cell = std::dynamic_pointer_cast<ui::TableCellView>(intro->viewForTableColumn(*table, nullptr, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textField()->stringValue(), "Bank transactions need sorting");
    EXPECT_EQ(cell->imageView()->imageName(), "icon_activity_feed_banking");
    EXPECT_FALSE(intro->viewForTableColumn(*table, nullptr, 1));
    auto okCell = std::dynamic_pointer_cast<VrlButtonCell>(intro->okButton()->cell());
    ASSERT_TRUE(okCell);
    EXPECT_EQ(okCell->imagePrefix(), "VrlLightBgBtn");
    EXPECT_EQ(intro->okButton()->title(), "Got it");
    // This click goes through the button, so it also shows that the button is wired to the
    // handler, which the first test calls directly.
    intro->okButton()->performClick();
    EXPECT_TRUE(dismissed());

    auto empty = container->emptyStateViewController();
    (void)empty->view();
    EXPECT_EQ(empty->mainView()->backgroundColor(), rgbColorWithRed(243, 248, 254));
    struct Field {
        std::shared_ptr<ui::TextField> field;
        std::string text;
        double size;
    };
    // The two texts differ in font size, 18 and 16, and share the family, the colour and the
    // centring, so one loop checks both.
    for (const auto& f : {Field{empty->noActivityTextField(), "No activity yet!", 18},
                          Field{empty->informtationTextField(), "Get started by connecting\nto your bank.", 16}}) {
        EXPECT_EQ(f.field->stringValue(), f.text);
        EXPECT_EQ(f.field->font(), ui::Font::named("HelveticaNeue", f.size));
        EXPECT_EQ(f.field->textAttributes().foreground, rgbColorWithRed(181, 188, 195));
        EXPECT_EQ(f.field->textAttributes().alignment, ui::TextAlignment::Center);
    }
    EXPECT_EQ(empty->emptyImage()->imageName(), "empty_example");

    // Signed out: the button shows while no sign-in runs, and a company switch or opening hides it.
    container->setupView();
    auto signedOut = container->signedOutStateViewController();
    auto button = signedOut->signInButton();
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(std::dynamic_pointer_cast<VrlButtonCell>(button->cell())->imagePrefix(), "VrlLightBgBtn");
    EXPECT_EQ(button->toolTip(), "Sign into your Zelkara account.");
    EXPECT_EQ(button->action(), "signInButtonClicked:");
    // This time the notification carries no window as its object, and the button is hidden all the
    // same.
    post(kCompanyOpenedNotification);
    EXPECT_TRUE(signedOut->signInButton()->isHidden());
}

}  // namespace
