#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Error.h"
#include "net/URLRequest.h"

namespace ui {
class Window;
}

// Error codes the sign-in window shows an alert for.
inline constexpr std::int64_t kLoginWindowErrorURLLoading = 7;
inline constexpr std::int64_t kLoginWindowErrorUnknown = 9;
inline constexpr std::int64_t kLoginWindowErrorNoCompany = 11;

// What the sign-on manager needs of the sign-in window controller. Main thread.
class ZKNLoginWindowControllerInterface {
public:
    using RedirectCallback = std::function<void(const net::URLRequest& redirect)>;
    using RealmCallback = std::function<void(const std::string& realmId)>;

    virtual ~ZKNLoginWindowControllerInterface() = default;

    // None before the window was made.
    virtual std::shared_ptr<ui::Window> window() const = 0;
    virtual bool isWindowLoaded() const = 0;
    // Brings the sign-up window forward when one is loaded, else the sign-in window.
    virtual void showWindow() = 0;
    // Loads (or reloads) the sign-in page; the callback gets the request caught at the redirect prefix.
    virtual void navigateWithRequest(const net::URLRequest& request, RedirectCallback callback) = 0;
    // The native sign-up window reports a sign-up in progress.
    virtual bool appStoreSignupInProgress() const = 0;
    // The company list; the user's choice calls the callback with its realm id.
    virtual void showAvailableRealmsWithCallback(RealmCallback callback) = 0;
    // The retry/quit alert with the message.
    virtual void showErrorString(const std::string& message) = 0;
    virtual void showErrorStringAllowWorkingOffline(const std::string& message, bool allowWorkingOffline) = 0;
    virtual void handleErrorCode(std::int64_t code, const std::optional<base::Error>& error) = 0;
};
