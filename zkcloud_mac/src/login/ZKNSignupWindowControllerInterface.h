#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"
#include "login/ZKNLoginWindowControllerInterface.h"

namespace ui {
class Window;
}

// Posted by a sign-up window when the account exists; its object is a ZKNSignupCompletion, or none.
inline constexpr std::string_view kSignUpDidCompleteNotification = "SIGN_UP_DID_COMPLETE_NOTIFICATION";

// The captured credentials of a finished sign-up: "UserID", "Password", "CompanyName", "CompanyId" (texts).
// Its description names no value, so that no password reaches a log.
class ZKNSignupCompletion : public base::Object {
public:
    explicit ZKNSignupCompletion(base::Dictionary credentials) : credentials_(std::move(credentials)) {}
    std::string className() const override { return "ZKNSignupCompletion"; }
    std::string description() const override { return "<ZKNSignupCompletion>"; }
    const base::Dictionary& credentials() const { return credentials_; }

private:
    base::Dictionary credentials_;
};

// What the sign-in window needs of a sign-up window: the web sign-up window, or the native one of the App
// Store channel. Main thread.
class ZKNSignupWindowControllerInterface {
public:
    virtual ~ZKNSignupWindowControllerInterface() = default;

    // Loads the window when it is not loaded yet.
    virtual std::shared_ptr<ui::Window> window() = 0;
    virtual bool isWindowLoaded() const = 0;
    virtual void close() = 0;

    // The native sign-up window: it reports a sign-up in progress, and hands its caught redirect to the
    // sign-in window's callback.
    virtual bool isAppStoreSignupWindow() const { return false; }
    virtual bool signupInProgress() const { return false; }
    virtual void setRedirectURLCallback(ZKNLoginWindowControllerInterface::RedirectCallback /*callback*/) {}
};
