/*
 * Checks the overlay that covers a web container's page while it loads or has failed. A test takes
 * the overlay from a freshly opened container, gives it a status code or a show request, then
 * reads back text, picture, buttons, opacity and hidden flags. Fades and the logo animation follow
 * a clock that the tests move by hand, so steps that take time are read after advancing it. The
 * button tests click and then look at what reached the container, the company, the sign-in object
 * or the list of begun commands.
 */
#include "zkw/ZKWStatusViewController.h"

#include <gtest/gtest.h>

#include "uiNavigation/SignOutNavigationCommand.h"
#include "webContainerTestSupport.h"

namespace {

using zkwtest::WebContainerTest;

class ZKWStatusViewControllerTest : public WebContainerTest {
protected:
    void SetUp() override {
        WebContainerTest::SetUp();
        container = openContainer();
    }
    // Looked up again at each call and dereferenced unchecked. The reference depends on the
    // container member, so don't keep it once that container has been replaced or released.
    ZKWStatusViewController& overlay() { return *container->statusViewController(); }

    // What a code shows: message, picture name (when shown), visible buttons with the centre one's action.
    struct Look {
        std::string message;
        std::string picture;
        // The centre button reads as title(action); Back and Continue each add a leading space.
        // With the centre button hidden, code 14 therefore gives " Back Continue", space included.
        std::string buttons;
    };
    // Changes the overlay as well as reading it: the code stays set after the call, so successive
    // calls test the passage from one code to the next.
    Look lookOf(std::int64_t code) {
        overlay().setStatusCode(code);
        auto& o = overlay();
        std::string buttons;
        if (!o.statusCenterButton()->isHidden())
            buttons += o.statusCenterButton()->title() + "(" + o.statusCenterButton()->action() + ")";
        if (!o.statusBackButton()->isHidden()) buttons += " Back";
        if (!o.statusRehydrateButton()->isHidden()) buttons += " Continue";
        // A hidden image view counts as no picture, even if it still holds an image name.
        return {o.statusMsgField()->stringValue(), o.statusImageView()->isHidden() ? "" : o.statusImageView()->imageName(), buttons};
    }

    std::shared_ptr<ZKWWebViewController> container;
};

TEST_F(ZKWStatusViewControllerTest, WakesHiddenAndBlankOverTheContainerView) {
    auto& o = overlay();
    EXPECT_TRUE(o.isViewHidden());  // hydrated and online: nothing to show
    EXPECT_EQ(o.currentStatusCode(), 0);
    // The blank message is a single space, not an empty string; unknown codes fall back to the
    // same text.
    EXPECT_EQ(o.statusMsgField()->stringValue(), " ");
    EXPECT_EQ(o.statusInfoField()->stringValue(), "");
    EXPECT_EQ(o.statusView()->superview(), std::static_pointer_cast<ui::View>(container->containerView()));
    EXPECT_EQ(o.statusView()->frame(), container->containerView()->bounds());
    EXPECT_EQ(o.statusBackButton()->title(), "Back");
    EXPECT_EQ(o.statusRehydrateButton()->title(), "Continue");
    EXPECT_EQ(o.statusBackButton()->action(), "statusBackAction:");
    EXPECT_EQ(o.statusRehydrateButton()->action(), "statusRehydrateAction:");
    const ui::Color color = o.statusMsgField()->textAttributes().foreground;
    // Colour channels are fractions of 255, so 52 becomes about 0.2039. The tolerance covers
    // rounding only and would catch a change of one step, about 0.0039.
    EXPECT_NEAR(color.red, 52.0 / 255, 1e-9);
    EXPECT_NEAR(color.green, 49.0 / 255, 1e-9);
    EXPECT_NEAR(color.blue, 49.0 / 255, 1e-9);
}

TEST_F(ZKWStatusViewControllerTest, EachCodeHasItsTextPictureAndButtons) {
    const std::string serverError = "There was a problem loading this content. Please try again later.";
    const std::string slow = "It’s taking longer than usual to get your data. Wait a moment and try again.";
    const std::string signIn = "We’re having some trouble logging you in, please try again later.";
    // Codes 5 and 8 are left out because they start the logo animation, which has tests of its
    // own. 18 and -1 stand for codes without a text.
    struct Case {
        std::int64_t code;
        Look look;
    } cases[] = {
        {1, {"It looks like you’re not connected to the Internet. Check your network connection, and try again.", "error_noconnection", ""}},
        {2, {"Zelkara does not support viewing web pages with this version of Zelkara.", "error_caution_sign", ""}},
        {3, {serverError, "error_caution_sign", "Retry(statusRetryAction:)"}},
        {4, {serverError, "error_caution_sign", "Retry(statusRetryAction:)"}},
        {6, {serverError, "error_caution_sign", ""}},
        {7, {"Please wait while we get your company ready.", "green", ""}},
        {9, {"Sorry for the detour, but you’ll need to access this company from your browser at app.zelkara-online.example.",
             "error_caution_sign", "Sign Out(statusSignOutAction:)"}},
        {10, {serverError, "error_caution_sign", "Sign Out(statusSignOutAction:)"}},
        {11, {slow, "error_slowconnection", "Retry(statusRetryAction:)"}},
        {15, {slow, "error_slowconnection", "Retry(statusRetryAction:)"}},
        {12, {signIn, "error_caution_sign", "Retry(statusRetryAction:)"}},
        {13, {signIn, "error_caution_sign", "Retry(statusRetryAction:)"}},
        {14, {"It looks like you’re using payroll in a different location. \nIf you continue, you’ll close any other payroll "
              "session you have open.",
              "error_caution_sign", " Back Continue"}},
        {16, {"We are sorry for the delay, but it’s taking longer than usual to get your data.", "green", "Retry(statusRetryAction:)"}},
        {17, {"If you are an Accountant and trying to sign in to a client company directly, \nplease sign in to your Accountant "
              "company first, then switch to the client company.",
              "error_caution_sign", "Sign Out(statusSignOutAction:)"}},
        {18, {" ", "error_caution_sign", ""}},
        {-1, {" ", "error_caution_sign", ""}},
    };
    // All rows run on one overlay with no reset between them, so leftovers show up as failures: 14
    // shows Back and Continue, and 16 right after it must have hidden both again.
    for (const auto& c : cases) {
        const Look look = lookOf(c.code);
        EXPECT_EQ(look.message, c.look.message) << c.code;
        EXPECT_EQ(look.picture, c.look.picture) << c.code;
        EXPECT_EQ(look.buttons, c.look.buttons) << c.code;
        // The code is kept as given, even for 18 and -1, which have no message.
        EXPECT_EQ(overlay().currentStatusCode(), c.code);
    }
    overlay().setStatusCode(0);
    // Asks the image view directly, since lookOf() would also give an empty name for a picture
    // that is merely hidden.
    EXPECT_EQ(overlay().statusImageView()->imageName(), "");
    EXPECT_EQ(overlay().statusMsgField()->stringValue(), " ");
}

TEST_F(ZKWStatusViewControllerTest, ShowingFadesOnTheClockAndTheSpinnerAloneShows) {
    auto& o = overlay();
    base::Clock::advance(1.5);  // the set-up's fade-out has ended
    EXPECT_DOUBLE_EQ(o.statusView()->presentationAlphaValue(), 0);
    // The first argument asks for the overlay and the second for the spinner. A spinner alone is
    // enough to bring the view up.
    o.showStatusView(false, true, false);
    EXPECT_FALSE(o.isViewHidden());
    EXPECT_TRUE(o.activityIndicator()->isAnimating());
    EXPECT_TRUE(o.logoMask()->isHidden());
    base::Clock::advance(0.75);
    // The fade lasts 1.5 s, so 0.75 s is its midpoint and the opacity is near 0.5; the next 0.75 s
    // brings it to exactly 1.
    EXPECT_NEAR(o.statusView()->presentationAlphaValue(), 0.5, 0.05);
    base::Clock::advance(0.75);
    EXPECT_DOUBLE_EQ(o.statusView()->presentationAlphaValue(), 1);

    o.showStatusView(false, false, true);
    // The hidden flag changes with the call itself; no clock advance is needed, unlike the
    // opacity.
    EXPECT_TRUE(o.isViewHidden());
    EXPECT_FALSE(container->webView()->isHidden());
    EXPECT_FALSE(o.activityIndicator()->isAnimating());
    EXPECT_FALSE(o.logoMask()->isHidden());
    EXPECT_EQ(o.statusImageView()->imageName(), "green");
}

TEST_F(ZKWStatusViewControllerTest, ATurnedAwayClientNeverShowsTheOverlay) {
    shell->turnedAway = true;
    // Set once, before the loops: the first pass shows that the call clears the flag, the other
    // three that no combination sets it again.
    company->setPresentingHydrationError(true);
    for (bool show : {true, false}) {
        for (bool spinner : {true, false}) {
            overlay().showStatusView(show, spinner, true);
            EXPECT_TRUE(overlay().isViewHidden());
            EXPECT_FALSE(container->webView()->isHidden());
            EXPECT_FALSE(company->presentingHydrationError());
        }
    }
    // The direct way of showing the view has to respect the turned-away state too, not only
    // showStatusView().
    overlay().unhideViewNow();
    EXPECT_TRUE(overlay().isViewHidden());
}

TEST_F(ZKWStatusViewControllerTest, TheLogoAnimationIsSharedByEveryWindow) {
    auto other = openContainer();
    auto& first = overlay();
    auto& second = *other->statusViewController();
    first.showStatusView(true, true, true, 5);
    EXPECT_TRUE(ZKWStatusViewController::isLogoAnimationRunning());
    EXPECT_EQ(first.statusImageView()->imageName(), "gray");
    base::Clock::advance(0.01);  // the fill starts rising
    // The fill starts edge to edge with the white background. With a background at y 10 and height
    // 40, for example, its y would be 50, and no part of it overlaps yet.
    const ui::Rect start = first.logoWhiteBK()->frame();
    EXPECT_EQ(first.animatedGreenFill()->frame().y, start.y + start.height);
    base::Clock::advance(1);
    EXPECT_TRUE(first.animatedGreenFill()->isAnimating());

    // Code 5 or 8 again, here or there, leaves it running; the second window does not start its own.
    first.setStatusCode(5);
    second.showStatusView(true, true, true, 8);
    EXPECT_TRUE(ZKWStatusViewController::isLogoAnimationRunning());
    EXPECT_TRUE(first.animatedGreenFill()->isAnimating());
    // A fill lying exactly on its background was never moved to the starting position, which shows
    // that the second window began no animation.
    EXPECT_TRUE(second.animatedGreenFill()->frame() == second.logoWhiteBK()->frame());

    // Any other code anywhere stops it and hides its own fill, mask and background.
    second.setStatusCode(3);
    // The running flag belongs to the class, so a code set in the second window ends an animation
    // begun in the first.
    EXPECT_FALSE(ZKWStatusViewController::isLogoAnimationRunning());
    EXPECT_TRUE(second.animatedGreenFill()->isHidden());
    EXPECT_TRUE(second.logoMask()->isHidden());
    EXPECT_TRUE(second.logoWhiteBK()->isHidden());
    // Stopping is shared but hiding is not: each controller hides only its own views, so the first
    // window's fill stays visible.
    EXPECT_FALSE(first.animatedGreenFill()->isHidden());
}

TEST_F(ZKWStatusViewControllerTest, FinishAnimationCentresTheFillOrHidesAtOnce) {
    auto& o = overlay();
    o.showStatusView(true, true, true, 8);
    base::Clock::advance(1);
    o.finishAnimation();
    EXPECT_FALSE(o.isViewHidden());  // the fill moves first
    // A quarter of a second is enough for the closing move. The overlay is hidden by work queued
    // at its end, so the run loop is pumped before looking.
    base::Clock::advance(0.25);
    zktest::pumpPending();
    EXPECT_TRUE(o.isViewHidden());
    EXPECT_TRUE(o.animatedGreenFill()->isHidden());
    EXPECT_TRUE(o.statusImageView()->isHidden());
    EXPECT_EQ(o.animatedGreenFill()->frame(), o.logoWhiteBK()->frame());
    EXPECT_FALSE(ZKWStatusViewController::isLogoAnimationRunning());

    // After the 4 s fill has ended, nothing moves: the overlay hides at once.
    o.showStatusView(true, true, true, 8);
    // Just past the end of the 4 s fill. Pumping lets the end of the animation be handled, which
    // clears the running flag before finishAnimation() is called.
    base::Clock::advance(4.02);
    zktest::pumpPending();
    EXPECT_FALSE(ZKWStatusViewController::isLogoAnimationRunning());
    o.finishAnimation();
    EXPECT_TRUE(o.isViewHidden());
}

TEST_F(ZKWStatusViewControllerTest, RetryAsksTheContainerOnlineOrOffline) {
    auto& o = overlay();
    company->setOnline(false);
    company->setPresentingHydrationError(true);
    o.showStatusView(true, false, false, 3);
    o.statusCenterButton()->performClick();
    EXPECT_FALSE(company->presentingHydrationError());
    EXPECT_NE(o.currentStatusCode(), 7);             // no loading state offline
    EXPECT_NE(container->offlineLoadingTimer(), nullptr);  // the container's offline retry
    EXPECT_TRUE(container->isLoading());
    // Lets the offline attempt finish, so that its timer and load don't mix with the online retry
    // below.
    waitForLoad(*container);

    company->setOnline(true);
    // Gives the retry a known destination; the single request counted at the end is for this
    // route.
    container->restoreSavedNavCommand(route("clients"));
    o.showStatusView(true, false, false, 3);
    o.statusCenterButton()->performClick();
    // Online, the click replaces error 3 with loading code 7 and keeps the overlay up with its
    // spinner.
    EXPECT_EQ(o.currentStatusCode(), 7);
    EXPECT_FALSE(o.isViewHidden());
    EXPECT_TRUE(o.activityIndicator()->isAnimating());
    EXPECT_EQ(container->pageLoadRetryCount(), 0);
    waitForLoad(*container);
    EXPECT_EQ(requestsTo("/app/clients"), 1u);
}

TEST_F(ZKWStatusViewControllerTest, SignOutBackAndContinue) {
    auto& o = overlay();
    o.showStatusView(true, false, false, 10);
    // The same centre button serves several codes: with 10 it signs out, with 3 it retries. The
    // code must therefore be set before the click.
    o.statusCenterButton()->performClick();
    // Stops the test if no command was begun, because the next line reads the first element.
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<SignOutNavigationCommand>(begun[0]), nullptr);

    o.showStatusView(true, false, false, 14);
    o.statusRehydrateButton()->performClick();
    EXPECT_EQ(auth->rehydrations, 1);
    EXPECT_TRUE(o.isViewHidden());

    o.showStatusView(true, false, false, 14);
    o.statusBackButton()->performClick();
    EXPECT_TRUE(o.isViewHidden());
    // Back does more than hide the overlay: it also resets the code from 14 to 0.
    EXPECT_EQ(o.currentStatusCode(), 0);

    o.showStatusView(true, false, false, 3);
    o.hideViewNow();
    EXPECT_TRUE(o.isViewHidden());
    EXPECT_FALSE(container->webView()->isHidden());
}

}  // namespace
