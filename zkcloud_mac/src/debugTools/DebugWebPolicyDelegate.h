#pragma once

#include <atomic>
#include <memory>

#include "base/Object.h"
#include "web/PolicyDelegate.h"

class ZKWWebDebugWindowController;

// The policy delegate a web debug window installs: writes each call to the window's transcript, then hands
// it to the attached web view's own policy delegate, or decides by default (use; a navigation to a
// "TavrikNative" address is ignored). Main thread.
class DebugWebPolicyDelegate : public base::Object, public web::PolicyDelegate {
public:
    DebugWebPolicyDelegate() = default;
    explicit DebugWebPolicyDelegate(const std::shared_ptr<ZKWWebDebugWindowController>& controller);
    std::string className() const override { return "DebugWebPolicyDelegate"; }

    std::shared_ptr<ZKWWebDebugWindowController> debugWindowController() const { return controller_.load(); }
    void setDebugWindowController(std::shared_ptr<ZKWWebDebugWindowController> controller) { controller_.store(std::move(controller)); }

    void decidePolicyForNavigationAction(web::WebView& webView, const base::Dictionary& action, const net::URLRequest& request,
                                         web::Frame& frame, web::Frame* initiator,
                                         const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    void decidePolicyForNewWindowAction(web::WebView& webView, const base::Dictionary& action, const net::URLRequest& request,
                                        const std::string& frameName,
                                        const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    void decidePolicyForMIMEType(web::WebView& webView, const std::string& type, const net::URLRequest& request, web::Frame& frame,
                                 const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    void unableToImplementPolicyWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;

private:
    std::atomic<std::shared_ptr<ZKWWebDebugWindowController>> controller_;
};
