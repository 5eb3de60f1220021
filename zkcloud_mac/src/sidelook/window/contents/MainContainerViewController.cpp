#include "sidelook/window/contents/MainContainerViewController.h"

#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
#include "config/ZKPAppConfig.h"
#include "login/ZKNSingleSignOnManager.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "ui/AnimationContext.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/View+LayerHelp.h"  // kZKNDefaultFadeDuration

namespace {

constexpr double kWidth = 320, kHeight = 348;

std::string localized(const std::string& key, const std::string& fallback) {
    return ZKPAppConfig::sharedInstance()->localizedStringForKey(key, fallback, std::nullopt).value_or(fallback);
}

std::shared_ptr<ZKNNotificationsController> feedController() {
    auto companion = StatusItemController::sharedMenuBarController();
    return companion ? companion->notificationsController() : nullptr;
}

}  // namespace

void IntroStateViewController::loadView() {
    auto view = ui::View::make({0, 0, kWidth, kHeight});
    view->addSubview(ui::TextField::make(localized("SIDELOOK_INTRO_STATE_TITLE_TEXT", "Welcome to Sidelook!"), {20, 290, 280, 30}));
    auto ok = ui::Button::make(localized("SIDELOOK_INTRO_STATE_OK_BUTTON_TITLE", "Got it"), {110, 20, 100, 30});
    view->addSubview(ok);
    setView(view);
}

void IntroStateViewController::okButtonClicked() {
    base::UserDefaults::standard().setBool(true, INTRO_STATE_IS_DISMISSED);
    base::NotificationCenter::defaultCenter().post(SidelookIntroStateDismissedNotification, std::make_shared<base::Value>(true));
}

void SignedOutStateViewController::loadView() {
    auto view = ui::View::make({0, 0, kWidth, kHeight});
    signInButton_ = ui::Button::make(localized("LOGIN.LOGIN.BUTTON.TITLE", "Sign In"), {110, 160, 100, 30});
    signInButton_->setToolTip(localized("LOGIN.BUTTON.SIGNIN.TOOLTIP", "Sign into your Zelkara account."));
    signInButton_->setHidden(true);
    view->addSubview(signInButton_);
    setView(view);
}

void SignedOutStateViewController::setSigningInState(bool signingIn) {
    (void)view();
    signInButton_->setHidden(signingIn);
}

void SignedOutStateViewController::signInButtonClicked() {
    if (auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController()) front->showCompany();
}

void EmptyStateViewController::loadView() {
    auto view = ui::View::make({0, 0, kWidth, kHeight});
    view->addSubview(ui::TextField::make(localized("SIDELOOK_EMPTY_STATE_NO_ACTIVITY", "No activity yet!"), {20, 200, 280, 30}));
    view->addSubview(ui::TextField::make(
        localized("SIDELOOK_EMPTY_STATE_INFORMATION", "Get started by connecting\nto your bank."), {20, 150, 280, 40}));
    setView(view);
}

std::shared_ptr<MainContainerViewController> MainContainerViewController::make() {
    auto controller = std::make_shared<MainContainerViewController>();
    controller->registerForNotifications();
    return controller;
}

void MainContainerViewController::loadView() {
    auto view = ui::View::make({0, 0, kWidth, kHeight});
    activityContainerView_ = ui::View::make({0, 0, kWidth, kHeight});
    view->addSubview(activityContainerView_);
    setView(view);
}

void MainContainerViewController::registerForNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<MainContainerViewController> weak = weak_from_this();
    auto on = [&](std::string_view name, std::function<void(MainContainerViewController&, const base::Notification&)> handler) {
        observations_.push_back(center.addObserver(name, nullptr, [weak, handler](const base::Notification& n) {
            if (auto self = weak.lock()) handler(*self, n);
        }));
    };
    on(SidelookLoggedOutNotification, [](auto& self, const auto&) {
        self.isSigningIn_ = false;
        self.showSignedOutView(true);
    });
    on(SidelookLoggedInNotification, [](auto& self, const auto&) {
        self.isSigningIn_ = false;
        self.showSignedOutView(false);
    });
    on(ZKPN_COMPANY_WILL_SWITCH, [](auto& self, const auto& n) { self.signingIn(n); });
    on(kOAuthLoginWillStartNotification, [](auto& self, const auto& n) { self.signingIn(n); });
    on(SidelookAppStateChangedNotification, [](auto& self, const auto& n) { self.sidelookAppStateChanged(n); });
    // After the turn, so that the feed table has read the feed first.
    on(ZKN_NOTIFICATIONS_DID_SYNC, [weak](auto&, const auto&) {
        base::DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock()) self->showAppropriateView();
        });
    });
    on(SidelookIntroStateDismissedNotification, [](auto& self, const auto& n) { self.introStateDismissed(n); });
    on(kCompanyOpenedNotification, [](auto& self, const auto&) {
        self.isSigningIn_ = false;
        self.showSignedOutView(false);
        self.showAppropriateView();
    });
    on(kZKTContextWillSwitchNotification, [](auto& self, const auto&) {
        if (auto feed = feedController()) feed->closeFeed();
        self.showAppropriateView();
    });
    on(kZKTContextDidSwitchNotification, [](auto& self, const auto&) {
        if (auto feed = feedController()) feed->refreshNotificationsNow();
        self.showAppropriateView();
    });
}

std::shared_ptr<StatusNotificationsViewController> MainContainerViewController::statusNotificationsViewController() {
    if (!statusNotificationsViewController_) statusNotificationsViewController_ = StatusNotificationsViewController::make();
    return statusNotificationsViewController_;
}
std::shared_ptr<IntroStateViewController> MainContainerViewController::introStateViewController() {
    if (!introStateViewController_) introStateViewController_ = std::make_shared<IntroStateViewController>();
    return introStateViewController_;
}
std::shared_ptr<SignedOutStateViewController> MainContainerViewController::signedOutStateViewController() {
    if (!signedOutStateViewController_) signedOutStateViewController_ = std::make_shared<SignedOutStateViewController>();
    return signedOutStateViewController_;
}
std::shared_ptr<EmptyStateViewController> MainContainerViewController::emptyStateViewController() {
    if (!emptyStateViewController_) emptyStateViewController_ = std::make_shared<EmptyStateViewController>();
    return emptyStateViewController_;
}

std::shared_ptr<ui::View> MainContainerViewController::placedView() const {
    (void)const_cast<MainContainerViewController*>(this)->view();
    const auto& subviews = activityContainerView_->subviews();
    return subviews.empty() ? nullptr : subviews.back();
}

void MainContainerViewController::setupView() {
    (void)statusNotificationsViewController();
    auto companion = StatusItemController::sharedMenuBarController();
    showSignedOutView(!(companion && companion->isLoggedIn()));
}

void MainContainerViewController::place(const std::shared_ptr<ui::View>& child) {
    (void)view();
    if (child->superview() != activityContainerView_) {
        child->setFrame(activityContainerView_->frame());
        for (auto subview : std::vector<std::shared_ptr<ui::View>>(activityContainerView_->subviews())) subview->removeFromSuperview();
        activityContainerView_->addSubview(child);
    }
}

template <class T>
static void removeChild(std::shared_ptr<T>& controller) {
    if (!controller) return;
    if (controller->isViewLoaded()) controller->view()->removeFromSuperview();
    controller.reset();
}

void MainContainerViewController::showSignedOutView(bool show) {
    if (show) {
        place(signedOutStateViewController()->view());
        signedOutStateViewController_->setSigningInState(isSigningIn_);
    } else {
        removeChild(signedOutStateViewController_);
    }
    view()->setNeedsDisplay();
    if (!show) showAppropriateView();
}

void MainContainerViewController::showIntroStateView(bool show) {
    if (show) place(introStateViewController()->view());
    else removeChild(introStateViewController_);
    view()->setNeedsDisplay();
}

void MainContainerViewController::showEmptyStateView(bool show) {
    if (show) place(emptyStateViewController()->view());
    else removeChild(emptyStateViewController_);
    view()->setNeedsDisplay();
}

void MainContainerViewController::showNotificationsView(bool show) {
    if (show) place(statusNotificationsViewController()->view());
    else if (statusNotificationsViewController_ && statusNotificationsViewController_->isViewLoaded())
        statusNotificationsViewController_->view()->removeFromSuperview();
    view()->setNeedsDisplay();
}

void MainContainerViewController::showAppropriateView() {
    if (!base::UserDefaults::standard().boolForKey(INTRO_STATE_IS_DISMISSED)) {
        showNotificationsView(false);
        showEmptyStateView(false);
        showIntroStateView(true);
    } else if (isSigningIn_) {
        showSignedOutView(true);
    } else {
        showIntroStateView(false);
        if (!statusNotificationsViewController()->notificationList().empty()) {
            showEmptyStateView(false);
            showNotificationsView(true);
        } else {
            showEmptyStateView(true);
        }
    }
}

void MainContainerViewController::signingIn(const base::Notification&) {
    isSigningIn_ = true;
    showSignedOutView(true);
}

void MainContainerViewController::sidelookAppStateChanged(const base::Notification& notification) {
    auto number = notification.objectAs<base::Value>();
    if (!number || !number->isNumber() || number->integerValue() != 1) return;
    base::UserDefaults::standard().setBool(false, INTRO_STATE_IS_DISMISSED);
    showIntroStateView(true);
}

void MainContainerViewController::introStateDismissed(const base::Notification& notification) {
    auto flag = notification.objectAs<base::Value>();
    if (!flag || !flag->boolValue()) {
        setupView();
        return;
    }
    (void)view();
    const auto f = activityContainerView_->frame();
    auto feedView = statusNotificationsViewController()->view();
    feedView->setFrame({f.x, f.y + f.height, f.width, f.height});
    activityContainerView_->addSubview(feedView);
    auto intro = introStateViewController_;
    std::weak_ptr<MainContainerViewController> weak = weak_from_this();
    ui::AnimationContext::runAnimationGroup(
        [intro](ui::AnimationContext& context) {
            // The fade is this group's animation, so the slide waits for it.
            context.setDuration(kZKNDefaultFadeDuration);
            if (intro && intro->isViewLoaded()) intro->view()->animator().setAlphaValue(0);
        },
        [weak, f] {
            auto self = weak.lock();
            if (!self) return;
            auto feed = self->statusNotificationsViewController()->view();
            feed->setHidden(false);
            feed->animator().setFrame(f);
            self->showIntroStateView(false);
            self->showAppropriateView();
        });
}
