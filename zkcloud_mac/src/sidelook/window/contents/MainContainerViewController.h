#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "sidelook/window/contents/StatusNotificationsViewController.h"
#include "uiNavigation/ZKNViewController.h"

namespace base {
struct Notification;
}
namespace ui {
class Button;
}

inline constexpr std::string_view INTRO_STATE_IS_DISMISSED = "IntroStateIsDismissed";
// Object: a boolean number, YES.
inline constexpr std::string_view SidelookIntroStateDismissedNotification = "SIDELOOK_INTRO_STATE_DISMISSED_NOTIFICATION";

// The first-use intro with its button.
class IntroStateViewController : public ZKNViewController {
public:
    IntroStateViewController() : ZKNViewController("IntroStateView", nullptr) {}
    void loadView() override;
    void okButtonClicked();
};

// The signed-out view with its sign-in button (hidden while a sign-in is under way).
class SignedOutStateViewController : public ZKNViewController {
public:
    SignedOutStateViewController() : ZKNViewController("SignedOutStateView", nullptr) {}
    void loadView() override;
    void setSigningInState(bool signingIn);
    void signInButtonClicked();
    const std::shared_ptr<ui::Button>& signInButton() const { return signInButton_; }

private:
    std::shared_ptr<ui::Button> signInButton_;
};

// Shown when the feed has no rows.
class EmptyStateViewController : public ZKNViewController {
public:
    EmptyStateViewController() : ZKNViewController("EmptyStateView", nullptr) {}
    void loadView() override;
};

// The companion window's content area: places exactly one of the intro, signed-out, empty and feed views,
// from whether the intro is dismissed, whether a sign-in is under way and whether the feed has rows.
// Main thread.
class MainContainerViewController : public ZKNViewController,
                                    public std::enable_shared_from_this<MainContainerViewController> {
public:
    static std::shared_ptr<MainContainerViewController> make();
    MainContainerViewController() : ZKNViewController("MainContainerView", nullptr) {}
    void loadView() override;

    void setupView();
    void showSignedOutView(bool show);
    void showIntroStateView(bool show);
    void showEmptyStateView(bool show);
    void showNotificationsView(bool show);
    void showAppropriateView();

    const std::shared_ptr<ui::View>& activityContainerView() const { return activityContainerView_; }
    bool isSigningIn() const { return isSigningIn_; }
    std::shared_ptr<StatusNotificationsViewController> statusNotificationsViewController();
    std::shared_ptr<IntroStateViewController> introStateViewController();
    std::shared_ptr<SignedOutStateViewController> signedOutStateViewController();
    std::shared_ptr<EmptyStateViewController> emptyStateViewController();
    // The controller whose view is placed; none before the first choice.
    std::shared_ptr<ui::View> placedView() const;

    // Notification handlers.
    void signingIn(const base::Notification& notification);
    void sidelookAppStateChanged(const base::Notification& notification);
    void introStateDismissed(const base::Notification& notification);

private:
    void registerForNotifications();
    void place(const std::shared_ptr<ui::View>& view);

    std::shared_ptr<ui::View> activityContainerView_;
    std::shared_ptr<StatusNotificationsViewController> statusNotificationsViewController_;
    std::shared_ptr<IntroStateViewController> introStateViewController_;
    std::shared_ptr<SignedOutStateViewController> signedOutStateViewController_;
    std::shared_ptr<EmptyStateViewController> emptyStateViewController_;
    bool isSigningIn_ = false;
    std::vector<base::ObserverToken> observations_;
};
