#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "uiNavigation/ZKNCommandChain.h"

class ZKNMessage;

// The top of the controller chain: the application delegate. Navigation commands and menu actions send
// their messages here; it performs what is its own (the menu-bar mode, the preferences window) and hands
// everything else to the companies manager. The application delegate derives from it and fills the
// hooks; until one is installed a plain instance, whose hooks do nothing, stands in. Main thread.
class ZKCloudAppDelegateInterface : public ZKNCommandChain,
                                    public std::enable_shared_from_this<ZKCloudAppDelegateInterface> {
public:
    ~ZKCloudAppDelegateInterface() override = default;

    // The installed delegate, else a plain one.
    static std::shared_ptr<ZKCloudAppDelegateInterface> shared();
    static void setShared(std::shared_ptr<ZKCloudAppDelegateInterface> delegate);

    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override;
    virtual void performNavigationCommand(const std::shared_ptr<ZKNMessage>& message);

    // ---- Hooks
    // Turns the application into the menu-bar companion.
    virtual void transformAppToSidelook() {}
    // Brings the preferences window forward.
    virtual void openPreferencesWindow() {}
    // Turns a menu-bar accessory into a Dock application; the plain one switches the activation policy.
    virtual void transformToForegroundApplication();
    // Forgets the window numbers of the window list.
    virtual void resetWindowNumbers() {}
    // The plain one hands the event to the shared tracker.
    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::optional<base::Dictionary>& segments);
};
