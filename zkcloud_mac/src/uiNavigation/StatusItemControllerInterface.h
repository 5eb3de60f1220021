#pragma once

#include <memory>
#include <string_view>

class OpenZKWWindowNavigationCommand;
class ZKNNotificationsController;
class ZKPUserCompanyContext;

// Posted by the companion's controller after a sign-in (object: the user-company context) and after a
// sign-out or relogin.
inline constexpr std::string_view SidelookLoggedInNotification = "SIDELOOK_LOGGED_IN_NOTIFICATION";
inline constexpr std::string_view SidelookLoggedOutNotification = "SIDELOOK_LOGGED_OUT_NOTIFICATION";

// What the company controller and the base view controller need of the menu-bar companion's controller;
// the status-item controller derives from it and registers itself when it is made.
class StatusItemControllerInterface {
public:
    virtual ~StatusItemControllerInterface() = default;

    // Empties the feed, stops its refresh and forgets the user-company context.
    virtual void didLogOut() = 0;
    // YES while a status item exists.
    virtual bool isShowingStatusItem() const { return false; }
    // Unregisters it as the shared controller.
    virtual void cleanup() {}
    // The context of the company the companion works for (held weakly); none by default.
    virtual std::shared_ptr<ZKPUserCompanyContext> userCompanyContext() const { return nullptr; }
    // The companion's feed controller; none by default.
    virtual std::shared_ptr<ZKNNotificationsController> notificationsController() const { return nullptr; }
    // A new command that opens a page in a company window, okToOpenExisting YES; the caller sets the route.
    virtual std::shared_ptr<OpenZKWWindowNavigationCommand> createOpenZKWNavigationCommand();

    // The registered controller; null when none was made.
    static std::shared_ptr<StatusItemControllerInterface> sharedMenuBarController();
    static void setSharedMenuBarController(std::shared_ptr<StatusItemControllerInterface> controller);
};
