/*
 * Declares the content area of the companion window: a container controller and the intro,
 * signed-out and empty controllers that it creates when needed, next to a feed controller from
 * another header. Each builds its view in loadView, so view fields are null until the view has
 * been asked for. The container controller listens for notifications and decides which view is up;
 * the intro reports its dismissal by notification and does not call the container.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "base/Value.h"
#include "sidelook/window/contents/StatusNotificationsViewController.h"
#include "ui/TableView.h"
#include "uiNavigation/ZKNViewController.h"

namespace base {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class TextField;
}  // namespace ui
class ColorView;

// Key in the user defaults. A key that was never stored reads as false, so the intro shows on
// first use.
inline constexpr std::string_view INTRO_STATE_IS_DISMISSED = "IntroStateIsDismissed";
// Object: a boolean number, YES.
inline constexpr std::string_view SidelookIntroStateDismissedNotification = "SIDELOOK_INTRO_STATE_DISMISSED_NOTIFICATION";

// The first-use intro: title, two promotion texts, the table of benefits and the button that dismisses it.
class IntroStateViewController : public ZKNViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public std::enable_shared_from_this<IntroStateViewController> {
public:
    static constexpr std::string_view kBenefitsTextKey = "BenefitsTextKey";
    static constexpr std::string_view kBenefitsImageKey = "BenefitsImageKey";  // the image's name
    static constexpr std::string_view kBenefitsColumn = "BenefitsColumn";

    // The name goes to the base class, but the views are built by the loadView override.
    IntroStateViewController() : ZKNViewController("IntroStateView", nullptr) {}
    void loadView() override;
    // Stores the dismissal and then posts it; the container controller does the visible change.
    void okButtonClicked();

    std::int64_t numberOfRowsInTableView(ui::TableView& tableView) override;
    std::shared_ptr<ui::View> viewForTableColumn(ui::TableView& tableView, const ui::TableColumn* column,
                                                 std::int64_t row) override;

    const std::shared_ptr<ColorView>& mainView() const { return mainView_; }
    // This and the accessors below lock weak pointers, so they return null before the view is
    // loaded and after the control is gone.
    std::shared_ptr<ui::TextField> titleTextField() const { return titleTextField_.lock(); }
    std::shared_ptr<ui::TextField> promoTextField1() const { return promoTextField1_.lock(); }
    std::shared_ptr<ui::TextField> promoTextField2() const { return promoTextField2_.lock(); }
    std::shared_ptr<ui::TableView> benefitsTableView() const { return benefitsTableView_.lock(); }
    std::shared_ptr<ui::Button> okButton() const { return okButton_.lock(); }

private:
    // Called at the end of loadView and relies on the fields set there.
    void awakeFromNib();

    // One dictionary for each table row, with the row number as index. Each holds a text and an
    // image name under the keys above.
    std::vector<base::Dictionary> benefitsTableData_;
    std::shared_ptr<ColorView> mainView_;
    // The controls live in the view tree under mainView_; these fields only refer to them.
    std::weak_ptr<ui::TextField> titleTextField_;
    std::weak_ptr<ui::TextField> promoTextField1_;
    std::weak_ptr<ui::TextField> promoTextField2_;
    std::weak_ptr<ui::TableView> benefitsTableView_;
    std::weak_ptr<ui::Button> okButton_;
};

// The signed-out view with its sign-in button (hidden while a sign-in is under way).
class SignedOutStateViewController : public ZKNViewController,
                                     public std::enable_shared_from_this<SignedOutStateViewController> {
public:
    // Use this and not the constructor: it also registers the observers that hide the button when
    // a company is about to switch or has opened.
    static std::shared_ptr<SignedOutStateViewController> make();
    SignedOutStateViewController() : ZKNViewController("SignedOutStateView", nullptr) {}
    void loadView() override;
    // Loads the view if that has not happened yet. True hides the button, false shows it.
    void setSigningInState(bool signingIn);
    void signInButtonClicked();
    const std::shared_ptr<ColorView>& mainView() const { return mainView_; }
    const std::shared_ptr<ui::Button>& signInButton() const { return signInButton_; }

private:
    std::shared_ptr<ColorView> mainView_;
    std::shared_ptr<ui::Button> signInButton_;
    // The tokens belong to the controller, so they go when the container drops it on hiding the
    // view.
    std::vector<base::ObserverToken> observations_;
};

// Shown when the feed has no rows.
class EmptyStateViewController : public ZKNViewController {
public:
    EmptyStateViewController() : ZKNViewController("EmptyStateView", nullptr) {}
    void loadView() override;
    const std::shared_ptr<ColorView>& mainView() const { return mainView_; }
    std::shared_ptr<ui::TextField> noActivityTextField() const { return noActivityTextField_.lock(); }
    std::shared_ptr<ui::TextField> informtationTextField() const { return informtationTextField_.lock(); }
    std::shared_ptr<ui::ImageView> emptyImage() const { return emptyImage_.lock(); }

private:
    std::shared_ptr<ColorView> mainView_;
    // Weak for the same reason as in the intro controller: the controls sit in the view tree under
    // mainView_.
    std::weak_ptr<ui::TextField> noActivityTextField_;
    std::weak_ptr<ui::TextField> informtationTextField_;
    std::weak_ptr<ui::ImageView> emptyImage_;
};

// The companion window's content area: places exactly one of the intro, signed-out, empty and feed views,
// from whether the intro is dismissed, whether a sign-in is under way and whether the feed has rows.
// Main thread.
class MainContainerViewController : public ZKNViewController,
                                    public std::enable_shared_from_this<MainContainerViewController> {
public:
    // Creates the controller and registers its observers, which the constructor cannot do because
    // it has no weak pointer to itself yet.
    static std::shared_ptr<MainContainerViewController> make();
    MainContainerViewController() : ZKNViewController("MainContainerView", nullptr) {}
    void loadView() override;

    // Chooses the first view from the login state.
    void setupView();
    // For the four show methods, true replaces whatever is in the container and false takes the
    // view down. After false, this one also chooses the next view; the other three leave the
    // container as it is.
    void showSignedOutView(bool show);
    void showIntroStateView(bool show);
    void showEmptyStateView(bool show);
    void showNotificationsView(bool show);
    // Safe to repeat: a view that is already in place is not placed again.
    void showAppropriateView();

    const std::shared_ptr<ui::View>& activityContainerView() const { return activityContainerView_; }
    bool isSigningIn() const { return isSigningIn_; }
    // These four accessors create their controller on first use and so do not return null.
    std::shared_ptr<StatusNotificationsViewController> statusNotificationsViewController();
    std::shared_ptr<IntroStateViewController> introStateViewController();
    std::shared_ptr<SignedOutStateViewController> signedOutStateViewController();
    std::shared_ptr<EmptyStateViewController> emptyStateViewController();
    // The controller whose view is placed; none before the first choice.
    std::shared_ptr<ui::View> placedView() const;

    // Notification handlers.
    void signingIn(const base::Notification& notification);
    void sidelookAppStateChanged(const base::Notification& notification);
    // Expects a boolean object; anything but true leads to setupView without animation.
    void introStateDismissed(const base::Notification& notification);

private:
    void registerForNotifications();
    // Empties the container before adding the view, unless the view is already in it.
    void place(const std::shared_ptr<ui::View>& view);

    // Null until loadView has run. Methods that use it ask for view() first.
    std::shared_ptr<ui::View> activityContainerView_;
    // Stays once created, also while its view is hidden, because its notification list decides
    // between the feed and the empty view.
    std::shared_ptr<StatusNotificationsViewController> statusNotificationsViewController_;
    // This and the two controllers below are dropped when their view is hidden through its show
    // method and are made anew for the next show.
    std::shared_ptr<IntroStateViewController> introStateViewController_;
    std::shared_ptr<SignedOutStateViewController> signedOutStateViewController_;
    std::shared_ptr<EmptyStateViewController> emptyStateViewController_;
    // True from the start of a sign-in or company switch until a login, a logout or an opened
    // company. Change it before calling a show method, since the choice of view and the state of
    // the button both read it.
    bool isSigningIn_ = false;
    std::vector<base::ObserverToken> observations_;
};
