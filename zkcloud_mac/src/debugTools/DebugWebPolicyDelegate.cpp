/*
 * Answers a web view's policy questions while a debug window watches it. The three decide methods
 * share one path: load the controller once, write the call to its transcript, fetch the saved
 * delegate from it, then either forward the unchanged arguments or answer the listener here. With
 * no controller there is no transcript and no saved delegate, so the default answer applies. The
 * error callback carries no listener, so it only logs and forwards.
 */
#include "debugTools/DebugWebPolicyDelegate.h"

#include "base/Ascii.h"
#include "debugTools/ZKWWebDebugWindowController.h"
#include "net/URL.h"

// Keeps a strong reference, so the controller stays alive until another one, or null, is set or
// this delegate goes away.
DebugWebPolicyDelegate::DebugWebPolicyDelegate(const std::shared_ptr<ZKWWebDebugWindowController>& controller) : controller_(controller) {}

void DebugWebPolicyDelegate::decidePolicyForNavigationAction(web::WebView& webView, const base::Dictionary& action,
                                                              const net::URLRequest& request, web::Frame& frame, web::Frame* initiator,
                                                              const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    // The local shared pointer keeps the controller alive through the call, even if
    // setDebugWindowController replaces it meanwhile.
    auto controller = debugWindowController();
    std::shared_ptr<web::PolicyDelegate> saved;
    if (controller) {
        // Logged before forwarding, so the entry is written even if the saved delegate answers at
        // once. The listener is dereferenced here and must not be null.
        controller->writeToDelegateTranscript(
            "WebPolicyDelegate: decidePolicyForNavigationAction: " + ZKWWebDebugWindowController::describeDictionary(action) +
            " request: " + ZKWWebDebugWindowController::describeRequest(request) +
            " frame: " + ZKWWebDebugWindowController::describeFrame(frame) +
            " decisionListener: " + ZKWWebDebugWindowController::describeListener(*listener));
        saved = controller->savedPolicyDelegate();
    }
    if (saved) {
        saved->decidePolicyForNavigationAction(webView, action, request, frame, initiator, listener);
        // The saved delegate now owns the decision; falling through would answer the same listener
        // a second time.
        return;
    }
    // The URL is tested first because a request may have none, and such a request is used. The
    // scheme comparison ignores case, so a scheme written all in capitals is still ignored.
    if (request.url() && base::asciiEqualsIgnoringCase(request.url()->scheme(), ZKWWebDebugWindowController::kIgnoredScheme))
        listener->ignore();
    else
        listener->use();
}

void DebugWebPolicyDelegate::decidePolicyForNewWindowAction(web::WebView& webView, const base::Dictionary& action,
                                                             const net::URLRequest& request, const std::string& frameName,
                                                             const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    auto controller = debugWindowController();
    std::shared_ptr<web::PolicyDelegate> saved;
    if (controller) {
        controller->writeToDelegateTranscript(
            "WebPolicyDelegate: decidePolicyForNewWindowAction: " + ZKWWebDebugWindowController::describeDictionary(action) +
            " request: " + ZKWWebDebugWindowController::describeRequest(request) + " newFrameName: " + frameName +
            " decisionListener: " + ZKWWebDebugWindowController::describeListener(*listener));
        saved = controller->savedPolicyDelegate();
    }
    // Unlike navigation, no scheme is checked here: without a saved delegate every new window
    // request is used.
    if (saved)
        saved->decidePolicyForNewWindowAction(webView, action, request, frameName, listener);
    else
        listener->use();
}

void DebugWebPolicyDelegate::decidePolicyForMIMEType(web::WebView& webView, const std::string& type, const net::URLRequest& request,
                                                      web::Frame& frame, const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    auto controller = debugWindowController();
    std::shared_ptr<web::PolicyDelegate> saved;
    if (controller) {
        controller->writeToDelegateTranscript("WebPolicyDelegate: decidePolicyForMIMEType: " + type +
                                              " request: " + ZKWWebDebugWindowController::describeRequest(request) +
                                              " frame: " + ZKWWebDebugWindowController::describeFrame(frame) +
                                              " decisionListener: " + ZKWWebDebugWindowController::describeListener(*listener));
        saved = controller->savedPolicyDelegate();
    }
    // The default accepts whatever the MIME type is; type only reaches the transcript and the
    // saved delegate.
    if (saved)
        saved->decidePolicyForMIMEType(webView, type, request, frame, listener);
    else
        listener->use();
}

void DebugWebPolicyDelegate::unableToImplementPolicyWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) {
    auto controller = debugWindowController();
    // The saved delegate is reachable only through the controller, so without one the error goes
    // nowhere.
    if (!controller) return;
    controller->writeToDelegateTranscript("WebPolicyDelegate: unableToImplementPolicyWithError: " + error.description() +
                                          " frame: " + ZKWWebDebugWindowController::describeFrame(frame));
    if (auto saved = controller->savedPolicyDelegate()) saved->unableToImplementPolicyWithError(webView, error, frame);
}
