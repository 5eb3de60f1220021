/*
 * Declares the drop-down panel and the controller that runs it. Control reaches the controller in
 * three ways: through StatusItemWindowControllerInterface, through the button actions, and through
 * the notification handlers at the end of the public part. It refers back to the status item
 * controller by a weak pointer, so code that goes through the owner has to cope with its absence.
 * The child controllers and most of the controls are held strongly and can be read through plain
 * accessors.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DateFormatter.h"
#include "base/ObserverToken.h"
#include "sidelook/menubar/StatusItemWindowControllerInterface.h"
#include "ui/Window.h"
#include "ui/WindowController.h"

namespace base {
struct Notification;
class Timer;
}  // namespace base
namespace ui {
class View;
class TextField;
class ProgressIndicator;
class PopUpButton;
}  // namespace ui
// Forward declarations are enough here because the class holds these types through shared or weak
// pointers and passes them by reference. Code that calls their methods has to include their own
// headers.
class ColorView;
class FeedItem;
class CompanyPopupMenuController;
class HoverButton;
class MainContainerViewController;
class SidelookMenuController;
class SidelookPreferencesMenuController;
class ZKNCompanyController;

// The companion's drop-down panel: borderless, never hidden with the application, able to become key.
class StatusItemWindow : public ui::Window {
public:
    explicit StatusItemWindow(ui::Rect frame);
    // On macOS a borderless window refuses key status by default. Without this override the panel
    // could not take keyboard input, and hiding on the loss of key status would have nothing to
    // react to.
    bool canBecomeKeyWindow() const override { return true; }
    // Closes at once, without asking.
    void performCloseNow() { close(); }
};

// The drop-down window under the menu-bar status item: shows and fades out, hides itself when it loses
// key status or the menu bar opens, keeps the badge count, and carries the refresh controls and the
// last-updated line. Main thread.
class StatusItemWindowController : public ui::WindowController, public StatusItemWindowControllerInterface {
public:
    static constexpr double kShowDuration = 0.1;
    // The fade-out is a little longer than the fade-in, 0.16 against 0.1.
    static constexpr double kHideDuration = 0.16;
    // The hidden pop-up button opens its menu this long after a button action without a mouse event.
    static constexpr double kHiddenPopUpDelay = 0.000001;

    static std::shared_ptr<StatusItemWindowController> make(const std::string& nibName);
    explicit StatusItemWindowController(std::string nibName);
    ~StatusItemWindowController() override;

    // StatusItemWindowControllerInterface
    std::shared_ptr<ui::Window> window() const override;
    void setStatusItemController(const std::weak_ptr<StatusItemController>& controller) override;
    // Answers from the stored flag and does not ask the window, so code that shows or hides the
    // window has to keep isWindowShowing_ in step.
    bool isWindowShowing() const override { return isWindowShowing_; }
    void toggleDisplay(const std::shared_ptr<void>& sender, ui::Point origin) override;
    void hideWindow() override;
    std::string getLastUpdatedString() const override;
    void showAlert(const std::shared_ptr<FeedItem>& item) override;

    void showWindowUsingFrameOrigin(ui::Point origin, bool animate);
    // Both toggle the window through the owner (showAlert above too); the item is not used.
    void showAlerts();
    void goToSmartLink(const std::optional<std::string>& smartLink);
    // Both links are optional: std::nullopt says that there is no link, which differs from passing
    // an empty string.
    void goToSmartLink(const std::optional<std::string>& smartLink, const std::optional<std::string>& deepLink);
    void showMainContainerView();
    void hideMainContainerView();
    void showCompany();
    void activateCompanyWindow();
    // No field of this class stores the company controller, and none stores a login flag for
    // isLoggedIn either, so neither answer can be read from a member here.
    std::shared_ptr<ZKNCompanyController> companyController() const;
    bool isLoggedIn() const;
    void setupLastUpdatedTextField();
    void startProgressIndicator();
    void stopProgressIndicator();
    void setupProgressIndicator();
    void refreshNowAction();
    // The go-to and settings buttons' actions: the menu pops up at the button.
    void companyButtonAction();
    void preferencesButtonAction();

    std::uint64_t numberOfUnviewedNotifications() const { return numberOfUnviewedNotifications_; }
    // Like the other accessors that return a const reference, this refers to the member itself.
    // Copy the pointer if it has to survive a later change of the field or the end of the
    // controller.
    const std::shared_ptr<base::Timer>& restoreKeyWindowTimer() const { return restoreKeyWindowTimer_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<MainContainerViewController>& mainContainerViewController() const { return mainContainerViewController_; }
    const std::shared_ptr<CompanyPopupMenuController>& companyPopupMenuController() const { return companyPopupMenuController_; }
    const std::shared_ptr<SidelookPreferencesMenuController>& preferencesPopupMenuController() const {
        return preferencesPopupMenuController_;
    }
    // Locks the weak pointer, so the result is null before an owner is set and after the owner is
    // gone. It is returned by value because the locked pointer is a temporary.
    std::shared_ptr<StatusItemController> statusItemController() const { return statusItemController_.lock(); }
    const std::shared_ptr<ui::TextField>& lastUpdatedTextField() const { return lastUpdatedTextField_; }
    const std::shared_ptr<HoverButton>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<HoverButton>& companyButton() const { return companyButton_; }
    const std::shared_ptr<HoverButton>& preferencesButton() const { return preferencesButton_; }
    const std::shared_ptr<ui::ProgressIndicator>& progressIndicator() const { return progressIndicator_; }
    std::shared_ptr<ColorView> backgroundView() const { return backgroundView_.lock(); }
    const std::shared_ptr<ui::PopUpButton>& companyHiddenPopUpButton() const { return companyHiddenPopUpButton_; }
    const std::shared_ptr<ui::PopUpButton>& preferencesHiddenPopUpButton() const { return preferencesHiddenPopUpButton_; }

    // Process-wide: the most recent refresh failed.
    static bool lastSyncFailed();
    // Static, so the flag is shared by all instances: setting it through one controller changes
    // what another one reads.
    static void setLastSyncFailed(bool failed);

    // Notification handlers.
    void sidelookLoginSuccessful(const base::Notification& notification);
    void sidelookLogoutSuccessful(const base::Notification& notification);
    void notificationsDidSync(const base::Notification& notification);
    void notificationsSyncFailed(const base::Notification& notification);
    void unviewedNotificationsCountChanged(const base::Notification& notification);
    void windowDidResignKey(const base::Notification& notification);
    void menuDidBeginTracking(const base::Notification& notification);

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    void registerForNotifications();
    void restoreKeyWindow();
    void observeMenuTracking(bool observe);
    // Serves both menu buttons, so the caller has to pass a matching set: the menu controller, its
    // visible button and its hidden pop-up button. The controller comes by reference, so a null
    // pointer must be ruled out before the call.
    void popUpMenu(SidelookMenuController& controller, const std::shared_ptr<HoverButton>& button,
                   const std::shared_ptr<ui::PopUpButton>& hiddenPopUpButton);
    // Lock once and keep the result for the whole operation, since a second lock may give null.
    std::shared_ptr<StatusItemController> owner() const { return statusItemController_.lock(); }

    // Unsigned, so taking one away from 0 would wrap to a huge count and not give a negative one.
    std::uint64_t numberOfUnviewedNotifications_ = 0;
    std::shared_ptr<MainContainerViewController> mainContainerViewController_;
    std::shared_ptr<CompanyPopupMenuController> companyPopupMenuController_;
    std::shared_ptr<SidelookPreferencesMenuController> preferencesPopupMenuController_;
    // Weak, so this controller does not keep its owner alive.
    std::weak_ptr<StatusItemController> statusItemController_;
    bool isWindowShowing_ = false;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<HoverButton> preferencesButton_;
    std::shared_ptr<ui::TextField> lastUpdatedTextField_;
    std::shared_ptr<HoverButton> refreshButton_;
    std::shared_ptr<ui::ProgressIndicator> progressIndicator_;
    std::shared_ptr<HoverButton> companyButton_;
    // Weak, unlike the other views here: this field alone does not keep the background view alive.
    std::weak_ptr<ColorView> backgroundView_;
    std::shared_ptr<ui::PopUpButton> preferencesHiddenPopUpButton_;
    std::shared_ptr<ui::PopUpButton> companyHiddenPopUpButton_;
    // Mutable so that const methods such as getLastUpdatedString can use the formatter even where
    // that changes its internal state.
    mutable base::DateFormatter lastUpdatedDateFormatter_;
    std::shared_ptr<base::Timer> restoreKeyWindowTimer_;
    // Members are destroyed in reverse order of declaration, so menuTracking_ and then these
    // tokens go before the timer, the views and the child controllers declared above. Keep the
    // tokens last if fields are added.
    std::vector<base::ObserverToken> observations_;
    // Kept apart from observations_ so that menu tracking can be switched on and off by itself. An
    // empty optional means that no token is held.
    std::optional<base::ObserverToken> menuTracking_;
};
