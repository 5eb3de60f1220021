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
#include "ui/Button.h"
#include "ui/View.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"

namespace {

// The companion (state 2) with its real window; the container is the window's.
class MainContainerViewControllerTest : public delegatetest::DelegateTest {
protected:
    void SetUp() override {
        DelegateTest::SetUp();
        StatusItemWindowControllerInterface::setMaker([](const std::string& nib) {
            return std::static_pointer_cast<StatusItemWindowControllerInterface>(StatusItemWindowController::make(nib));
        });
    }
    void TearDown() override {
        if (companion) companion->cleanup();
        companion.reset();
        StatusItemWindowControllerInterface::setMaker({});
        DelegateTest::TearDown();
    }
    std::shared_ptr<MainContainerViewController> makeContainer(bool signedIn) {
        if (signedIn) openWindow();
        base::UserDefaults::standard().setInteger(2, kSidelookAppStateKey);
        companion = StatusItemController::make();
        auto window = std::dynamic_pointer_cast<StatusItemWindowController>(companion->statusItemWindowController());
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
    static void advance(double seconds) {
        base::Clock::advance(seconds);
        zktest::pumpPending();
    }
    static bool dismissed() { return base::UserDefaults::standard().boolForKey(INTRO_STATE_IS_DISMISSED); }
    static void setDismissed(bool value) { base::UserDefaults::standard().setBool(value, INTRO_STATE_IS_DISMISSED); }
    static std::shared_ptr<ui::View> viewOf(const std::shared_ptr<ZKNViewController>& c) { return c ? c->view() : nullptr; }

    std::shared_ptr<StatusItemController> companion;
};

TEST_F(MainContainerViewControllerTest, FirstUseSignedInShowsTheIntroWhoseButtonSlidesTheFeedIn) {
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
        advance(0.2);
        EXPECT_EQ(intro->view()->alphaValue(), 0);
        EXPECT_FALSE(intro->view()->superview());
        if (rows) EXPECT_EQ(container->placedView(), feed);
        else EXPECT_EQ(container->placedView(), viewOf(container->emptyStateViewController()));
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
    post(ZKN_NOTIFICATIONS_DID_SYNC);
    EXPECT_EQ(container->placedView(), viewOf(container->introStateViewController()));
}

TEST_F(MainContainerViewControllerTest, ASignInUnderWayHidesTheButtonUntilTheCompanyOpens) {
    setDismissed(true);
    auto container = makeContainer(false);
    post(kOAuthLoginWillStartNotification);
    EXPECT_TRUE(container->isSigningIn());
    auto signedOut = container->signedOutStateViewController();
    EXPECT_EQ(container->placedView(), signedOut->view());
    EXPECT_TRUE(signedOut->signInButton()->isHidden());
    post(ZKN_NOTIFICATIONS_DID_SYNC);
    EXPECT_EQ(container->placedView(), signedOut->view());

    post(kCompanyOpenedNotification, front);
    EXPECT_FALSE(container->isSigningIn());
    EXPECT_EQ(container->placedView(), viewOf(container->emptyStateViewController()));
}

TEST_F(MainContainerViewControllerTest, AppStateOneBringsTheIntroBackOverRows) {
    setDismissed(true);
    auto container = makeContainer(true);
    addRow();
    post(ZKN_NOTIFICATIONS_DID_SYNC);
    EXPECT_EQ(container->placedView(), container->statusNotificationsViewController()->view());
    for (auto ignored : {std::make_shared<base::Value>(2), std::make_shared<base::Value>("1")}) {
        post(SidelookAppStateChangedNotification, ignored);
        EXPECT_TRUE(dismissed());
    }
    post(SidelookAppStateChangedNotification, std::make_shared<base::Value>(1));
    EXPECT_FALSE(dismissed());
    EXPECT_EQ(container->placedView(), viewOf(container->introStateViewController()));
}

TEST_F(MainContainerViewControllerTest, TheAccountantSwitchEmptiesTheFeedBeforeChoosing) {
    setDismissed(true);
    auto container = makeContainer(true);
    addRow();
    post(ZKN_NOTIFICATIONS_DID_SYNC);
    auto feed = container->statusNotificationsViewController();
    EXPECT_EQ(container->placedView(), feed->view());
    post(kZKTContextWillSwitchNotification);
    EXPECT_EQ(container->placedView(), viewOf(container->emptyStateViewController()));
    EXPECT_EQ(container->statusNotificationsViewController(), feed);  // kept
}

}  // namespace
