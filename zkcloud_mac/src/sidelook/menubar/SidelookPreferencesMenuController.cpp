/*
 * Builds the companion's settings menu and carries out its commands. buildLayout ties each action
 * name to a member function and adds the matching item; awakeFromNib sets the fixed titles and
 * ends in rebuildMenus for the one title that follows the login state. That state is not kept here
 * but asked of the shared StatusItemController whenever it is needed. Signing out, opening the
 * preferences and quitting inside a Dock application hide the window first and do the rest from a
 * timer.
 */
#include "sidelook/menubar/SidelookPreferencesMenuController.h"

#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "sidelook/SidelookText.h"
#include "sidelook/SmartLinks.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/window/StatusItemWindowController.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"

namespace {

constexpr const char* kCompanySettingsAction = "gotoCompanySettingsAction:";

// False also when there is no shared controller, so the menu then offers "Sign In" and the company
// settings item is disabled.
bool signedIn() {
    auto companion = StatusItemController::sharedMenuBarController();
    return companion && companion->isLoggedIn();
}

}  // namespace

void SidelookPreferencesMenuController::buildLayout() {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<SidelookMenuController> weak = weak_from_this();
    // The handler holds the menu controller weakly, because the controller itself stores the
    // handler and a strong capture would keep it alive for good. A click after the controller is
    // gone does nothing.
    auto on = [&](const char* action, void (SidelookPreferencesMenuController::*handler)()) {
        setActionHandler(action, [weak, handler](ui::UserInterfaceItem*) {
            if (auto self = std::static_pointer_cast<SidelookPreferencesMenuController>(weak.lock())) ((*self).*handler)();
        });
        return addItem(action);
    };
    signInSignOutMenuItem_ = on("signInSignOutAction:", &SidelookPreferencesMenuController::signInSignOutAction);
    companySettingsMenuItem_ = on(kCompanySettingsAction, &SidelookPreferencesMenuController::gotoCompanySettingsAction);
    applicationSettingsMenuItem_ = on("openPreferencesWindow:", &SidelookPreferencesMenuController::openPreferencesWindow);
    menu()->addItem(ui::MenuItem::separatorItem());
    quitMenuItem_ = on("quitAction:", &SidelookPreferencesMenuController::quitAction);
}

void SidelookPreferencesMenuController::awakeFromNib() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto item = companySettingsMenuItem())
        item->setTitle(sidelook::localized("SIDELOOK.PREFERENCE_MENU.ACCOUNT_SETTINGS.LABEL", "Accounts and Settings"));
    if (auto item = applicationSettingsMenuItem())
        item->setTitle(sidelook::localized("SIDELOOK.PREFERENCE_MENU.APP.LABEL", "Application Settings"));
    if (auto item = quitMenuItem()) item->setTitle(sidelook::localized("SIDELOOK.PREFERENCE_MENU.QUIT.LABEL", "Quit Sidelook"));
    rebuildMenus();
}

void SidelookPreferencesMenuController::rebuildMenus() {
    ZK_DCHECK_MAIN_THREAD();
    // The title can only be set once buildLayout has stored the item; an earlier call is ignored.
    if (!signInSignOutMenuItem_) return;
    signInSignOutMenuItem_->setTitle(signedIn() ? sidelook::localized("SIDELOOK.SIGN_OUT.LABEL", "Sign Out")
                                                : sidelook::localized("LOGIN.LOGIN.BUTTON.TITLE", "Sign In"));
}

std::optional<bool> SidelookPreferencesMenuController::validateUserInterfaceItem(const ui::UserInterfaceItem& item) {
    ZK_DCHECK_MAIN_THREAD();
    if (item.action() == kCompanySettingsAction) return signedIn();
    return true;
}

void SidelookPreferencesMenuController::gotoCompanySettingsAction() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto window = statusItemWindowController())
        window->goToSmartLink(std::string(sidelook::kSmartLinkHome), std::string("settings"));
}

void SidelookPreferencesMenuController::openPreferencesWindow() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto window = statusItemWindowController()) window->hideWindow();
    auto& app = ui::Application::shared();
    app.activateIgnoringOtherApps(true);
    // Only an application delegate of the client opens the preferences window.
    auto delegate = std::dynamic_pointer_cast<ZKCloudAppDelegateInterface>(app.delegate());
    if (!delegate) return;
    // The timer's closure holds the delegate strongly, so it still exists when the half second is
    // over.
    base::Timer::performAfterDelay(delegate, kPreferencesWindowDelay, [delegate] { delegate->openPreferencesWindow(); });
}

void SidelookPreferencesMenuController::quitAction() {
    ZK_DCHECK_MAIN_THREAD();
    auto& app = ui::Application::shared();
    // Without a Dock presence the companion is the whole visible application, so quitting ends the
    // process. In a regular application only the status item is taken away and the client runs on.
    if (app.activationPolicy() != ui::ActivationPolicy::Regular) {
        app.terminate();
        return;
    }
    auto window = statusItemWindowController();
    if (!window) return;
    window->hideWindow();
    if (auto companion = window->statusItemController())
        base::Timer::performAfterDelay(companion, kFadeOutDelay, [companion] { companion->closeAndRelease(); });
}

void SidelookPreferencesMenuController::signInSignOutAction() {
    ZK_DCHECK_MAIN_THREAD();
    // The window is optional here: signing out works without one, while signing in needs it to
    // show the company.
    auto window = statusItemWindowController();
    if (window) window->hideWindow();
    if (signedIn()) {
        auto command = std::make_shared<SignOutNavigationCommand>();
        // Nothing else owns the command, so the closure's copy keeps it alive until the timer
        // fires.
        base::Timer::performAfterDelay(command, kFadeOutDelay, [command] { command->beginNavigation(); });
        sidelook::track("Sidelook", "SignOutClicked");
    } else {
        if (window) window->showCompany();
        sidelook::track("Sidelook", "SignInClicked");
    }
}
