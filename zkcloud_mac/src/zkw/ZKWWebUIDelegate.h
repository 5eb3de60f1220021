#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "zkw/ZKNWebUISuppressContextMenuDelegate.h"

class ZKWWebUIDelegateParent;

// The user-interface delegate of the web view of a web container or a popup window: windows the page
// opens (popups from the company session, modal dialogs of their own with their modal loop), script
// panels, printing, the file-upload panel, drag masks and saving a frame as a PDF file in the Downloads
// folder. What differs between owners goes to the parent. Main thread.
class ZKWWebUIDelegate : public ZKNWebUISuppressContextMenuDelegate {
public:
    static constexpr std::string_view kNotImplemented = "not implemented";

    std::string className() const override { return "ZKWWebUIDelegate"; }

    // Not owned; the owner sets it after making the delegate.
    std::shared_ptr<ZKWWebUIDelegateParent> webViewController() const { return webViewController_.lock(); }
    void setWebViewController(const std::shared_ptr<ZKWWebUIDelegateParent>& parent) { webViewController_ = parent; }

    std::shared_ptr<web::WebView> createWebViewWithRequest(web::WebView& webView, const std::optional<net::URLRequest>& request) override;
    std::shared_ptr<web::WebView> createWebViewModalDialogWithRequest(web::WebView& webView,
                                                                      const std::optional<net::URLRequest>& request) override;
    void webViewShow(web::WebView& webView) override;
    // Runs the modal session of the view's window until its popup window ends the loop.
    void webViewRunModal(web::WebView& webView) override;
    void runJavaScriptAlertPanelWithMessage(web::WebView& webView, const std::string& message, web::Frame& frame) override;
    bool runJavaScriptConfirmPanelWithMessage(web::WebView& webView, const std::string& message, web::Frame& frame) override;
    std::optional<std::string> runJavaScriptTextInputPanelWithPrompt(web::WebView& webView, const std::string& prompt,
                                                                     const std::string& defaultText, web::Frame& frame) override;
    bool runBeforeUnloadConfirmPanelWithMessage(web::WebView& webView, const std::string& message, web::Frame& frame) override;
    void printFrameView(web::WebView& webView, web::Frame& frame) override;
    void runOpenPanelForFileButtonWithResultListener(web::WebView& webView, const std::shared_ptr<web::OpenPanelResultListener>& listener,
                                                     bool allowMultipleFiles) override;
    std::uint64_t dragDestinationActionMaskForDraggingInfo(web::WebView& webView, const base::Dictionary& draggingInfo) override;
    std::uint64_t dragSourceActionMaskForPoint(web::WebView& webView, ui::Point point) override;
    void saveFrameView(web::WebView& webView, web::Frame& frame, bool showingPanel) override;

    // "Zelkara <date> at <time>.pdf" for the moment given, with the localized word for "at".
    static std::string savedFrameFileName(base::Date date);

private:
    std::weak_ptr<ZKWWebUIDelegateParent> webViewController_;
};
