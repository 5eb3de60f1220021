#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Value.h"
#include "net/URLRequest.h"
#include "web/PolicyDecisionListener.h"

namespace web {

class Frame;
class WebView;

// Why a navigation happens.
enum class NavigationType : int { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, FormResubmitted = 4, Other = 5 };

// Keys of a navigation's action dictionary.
inline constexpr std::string_view kActionNavigationTypeKey = "NavigationType";  // integer, NavigationType
inline constexpr std::string_view kActionElementKey = "Element";                // dictionary (Element::dictionary)
inline constexpr std::string_view kActionOriginalURLKey = "OriginalURL";        // the URL text
inline constexpr std::string_view kActionModifierFlagsKey = "ModifierFlags";    // integer
inline constexpr std::string_view kActionButtonKey = "Button";                  // integer, 0 for none

// Decides every navigation of a web view: in a frame, into a new window, and what to do with content of a
// MIME type. Every call ends with exactly one decision on its listener. Main thread.
class PolicyDelegate {
public:
    virtual ~PolicyDelegate() = default;
    // `frame` is where the navigation lands; `initiator` the frame whose page started it, null when no
    // frame's page did or the engine cannot tell (the application's own loads, redirects, history, and
    // WebKit's navigations other than those of the main frame's bridge channel, WebView::setBridgeChannel).
    // Default: use.
    virtual void decidePolicyForNavigationAction(WebView&, const base::Dictionary& /*action*/, const net::URLRequest&, Frame& /*frame*/,
                                                 Frame* /*initiator*/, const std::shared_ptr<PolicyDecisionListener>& listener) {
        listener->use();
    }
    // Default: use (the UI delegate then makes the window).
    virtual void decidePolicyForNewWindowAction(WebView&, const base::Dictionary& /*action*/, const net::URLRequest&,
                                                const std::string& /*frameName*/, const std::shared_ptr<PolicyDecisionListener>& listener) {
        listener->use();
    }
    // Default: use for what a web view shows (WebView::canShowMIMEType), download anything else.
    virtual void decidePolicyForMIMEType(WebView&, const std::string& type, const net::URLRequest&, Frame&,
                                         const std::shared_ptr<PolicyDecisionListener>& listener);
    virtual void unableToImplementPolicyWithError(WebView&, const base::Error&, Frame&) {}
};

}  // namespace web
