#pragma once

#include <functional>
#include <memory>

#include "base/SharedSlot.h"
#include "base/Value.h"
#include "net/URL.h"

class ZKNSignupWindowControllerInterface;

// What the sign-in window reaches of the sign-up windows. The application installs them at start; a hook
// left empty makes no window (and the sign-up properties are empty).
struct ZKNLoginWindowControllerServices : base::SharedValue<ZKNLoginWindowControllerServices> {
    // initWithURL: of the web sign-up window.
    std::function<std::shared_ptr<ZKNSignupWindowControllerInterface>(const net::URL&)> makeWebSignupWindowController;
    // initWithURL: of the native sign-up window (App Store channel).
    std::function<std::shared_ptr<ZKNSignupWindowControllerInterface>(const net::URL&)> makeAppStoreSignupWindowController;
    // The web sign-up window's sign-up properties: "hasEmbeddedSignup", "IS_NON_US_LOCALE" and the sign-up
    // URLs by key.
    std::function<base::Dictionary()> getSignupProperties;
};
