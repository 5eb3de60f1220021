/*
 * Runs a sign-out in one of three ways. A new web version or an invalid session shows a one-button
 * alert and then starts navigating directly, while a plain sign-out goes through the base class's
 * checks. A flag shared by all sign-out commands marks that an alert is up, and it makes further
 * forced sign-outs return without doing anything.
 */
#include "uiNavigation/SignOutNavigationCommand.h"

#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "ui/Alert.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"
#include "uiNavigation/ZKNMessage.h"
#include "utilities/String+Helpers.h"

namespace {

// Shared by all commands and not locked, which is why it belongs to the main thread.
bool gAlertIsShowing = false;

std::int64_t runAlert(const std::string& message, const std::optional<std::string>& informative,
                      const std::string& button) {
    auto alert = ui::Alert::make();
    alert->setStyle(ui::AlertStyle::Critical);
    alert->setMessageText(message);
    if (informative) alert->setInformativeText(*informative);
    // Return presses the alert's only button.
    alert->setKeyEquivalent(alert->addButton(button), "\r");
    return alert->runModal();
}

// Clears the flag however the alert's turn ends.
struct AlertTurn {
    AlertTurn() { gAlertIsShowing = true; }
    ~AlertTurn() { gAlertIsShowing = false; }
    // Not copyable, because a copy's destructor would clear the flag while the first turn is still
    // going on.
    AlertTurn(const AlertTurn&) = delete;
    AlertTurn& operator=(const AlertTurn&) = delete;
};

}  // namespace

bool SignOutNavigationCommand::alertIsShowing() { return gAlertIsShowing; }

void SignOutNavigationCommand::validateAndSendToWindow() {
    // Tested first, so with both flags set only the version alert is shown.
    if (zkwVersionUpdate_) {
        if (gAlertIsShowing) return;
        // Lives to the end of this branch, so sign-outs are still dropped while the windows
        // discard their edits and the navigation starts.
        AlertTurn turn;
        (void)showZKWVersionUpdateAlert();  // one button
        ZKCloudAppDelegateInterface::shared()->trackEvent("General", "ZKWVersionChangeAlertShown", std::nullopt);
        stopObservingStatus();
        (void)sendToTop(ZKNMessage::make(kDiscardAllEditing));  // every window lets its edits go
        startNavigating();
        return;
    }
    if (zkwSessionTokenInvalid_) {
        if (gAlertIsShowing) return;
        {
            // The inner block ends this turn before startNavigating(), unlike in the version
            // branch.
            AlertTurn turn;
            (void)showSessionTokenInvalidAlert();  // one button
            ZKCloudAppDelegateInterface::shared()->trackEvent("General", "ZKWSessionInvalidAlertShown", std::nullopt);
        }
        startNavigating();
        return;
    }
    ZKPNavigationCommand::validateAndSendToWindow();
}

std::int64_t SignOutNavigationCommand::showZKWVersionUpdateAlert() {
    return runAlert(errorMessageTextZKWVersionUpdate(), errorInformativeTextZKWVersionUpdate(),
                    localized("APP.ZKW_VERSION_UPDATE.BUTTON.SIGN_OUT", "Sign Out"));
}

std::int64_t SignOutNavigationCommand::showSessionTokenInvalidAlert() {
    std::optional<std::string> informative;
    // The hint about staying signed in is left out for a user who has already chosen it.
    if (!base::UserDefaults::standard().boolForKey("staySignedIn")) {
        informative = localized("APP.ZKW_SESSION_INVALID.INFORMATIVE_MESSAGE",
                                "To avoid session timeout, you can click Stay Signed In when you enter your user ID "
                                "and password.");
    }
    return runAlert(localized("APP.ZKW_SESSION_INVALID.MESSAGE",
                              "The session expired. It may have timed out because of inactivity."),
                    informative, localized("APP.ZKW_SESSION_INVALID.BUTTON.OK", "OK"));
}

std::string SignOutNavigationCommand::errorMessageTextZKWVersionUpdate() {
    return localized("APP.ZKW_VERSION_UPDATE.MESSAGE",
                     "Zelkara has a new update that requires you to sign out and sign in again.");
}

std::string SignOutNavigationCommand::errorInformativeTextZKWVersionUpdate() {
    return localized("APP.ZKW_VERSION_UPDATE.INFORMATIVE_MESSAGE",
                     "If you\u2019re currently filling out a form, you may need to enter your data again.");
}
