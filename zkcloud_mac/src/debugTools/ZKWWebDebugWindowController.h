#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "debugTools/SimpleJavaScriptEditorView.h"
#include "ui/WindowController.h"
#include "base/ObserverToken.h"
#include "web/FrameLoadDelegate.h"
#include "web/ScriptValue.h"

class DebugWebPolicyDelegate;
class DebugWebResourceLoadDelegate;
class ZKNCompanyController;
namespace net {
class HTTPCookie;
class URL;
class URLRequest;
}  // namespace net
namespace ui {
class Button;
class PopUpButton;
class TabView;
class TextField;
class TextView;
}  // namespace ui
namespace web {
class PolicyDecisionListener;
class PolicyDelegate;
class ResourceLoadDelegate;
class WebView;
}  // namespace web

// A developer window that loads addresses in its own web view, attaches to the web view of another
// window (a company, popup, PDF or sign-in window) with logging delegates that write every policy and
// frame-load call to a transcript before handing it to the view's own delegates, runs the script editor's
// text in the attached view and dumps the cookies of an address.
//
// The process keeps one debug policy and one debug resource-load delegate, bound to the newest window
// controller; they keep it alive. The attached view gets its own delegates back when another window is
// chosen, when the window closes and when a newer debug window takes the delegates over. Main thread.
class ZKWWebDebugWindowController : public ui::WindowController,
                                    public web::FrameLoadDelegate,
                                    public SimpleJavaScriptEditorViewDelegate {
public:
    static constexpr std::string_view kWindowNibName = "ZKWWebDebugWindow";
    static constexpr std::string_view kWindowTitle = "Web View Debug";
    static constexpr std::string_view kWebViewTabLabel = "Web View";
    static constexpr std::string_view kDebugTabLabel = "Debug";
    static constexpr std::string_view kRefreshItemTitle = "Refresh";
    static constexpr std::string_view kSeparatorItemTitle = "-";
    static constexpr std::string_view kSavedScriptKey = "savedZKWWebDebugJavaScript";
    static constexpr std::string_view kSessionCookieName = "JSESSIONID";
    static constexpr std::string_view kIgnoredScheme = "TavrikNative";
    static constexpr std::uint16_t kKeyCodeKeypadEnter = 76;
    static constexpr std::uint16_t kKeyCodeReturn = 36;
    static constexpr double kLoadTimeout = 20;

    // initWithCompanyController: fills the process-wide delegate slots with delegates bound to the new
    // controller (the window controller they were bound to gives its attached view its delegates back).
    static std::shared_ptr<ZKWWebDebugWindowController> make(const std::shared_ptr<ZKNCompanyController>& companyController);
    ZKWWebDebugWindowController(std::shared_ptr<ZKNCompanyController> companyController);
    ~ZKWWebDebugWindowController() override;
    // Empties the process-wide slots, giving the attached view its delegates back first.
    static void cleanup();
    static std::shared_ptr<DebugWebPolicyDelegate> sharedPolicyDelegate();
    static std::shared_ptr<DebugWebResourceLoadDelegate> sharedResourceLoadDelegate();

    // Actions.
    void gotoURLAction();
    void dumpCookiesAction();
    void clearTranscriptAction();
    // From the pop-up: its selected item's title ("Refresh" rebuilds the list).
    void selectWindowTitleAction(const ui::PopUpButton& popUp);
    // From a text: the title of the window to attach to.
    void selectWindowTitleAction(const std::string& title);
    void signOutAction();
    void webViewStringByEvaluatingJavaScriptFromString();
    void windowScriptObjectEvaluateWebScript();
    void windowScriptObjectCallWebScriptMethod();

    void loadURL(const net::URL& url);
    bool keyDownFromEditor(const ui::Event& event) override;
    void writeToDelegateTranscript(const std::string& text);
    void writeToDelegateTranscriptWithPrependedString(const std::string& text, const std::string& prefix);
    // None is a missing result ("nil").
    void writeScriptResultToTranscript(const std::optional<web::ScriptValue>& result);
    void refreshWindowPopUp();
    void restoreSavedWebViewDelegates();
    static std::string defaultJavaScriptText();

    // Frame-load delegate: one transcript line per call, then the attached view's own delegate.
    void didStartProvisionalLoadForFrame(web::WebView& webView, web::Frame& frame) override;
    void didReceiveServerRedirectForProvisionalLoadForFrame(web::WebView& webView, web::Frame& frame) override;
    void didCommitLoadForFrame(web::WebView& webView, web::Frame& frame) override;
    void didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject, web::Frame& frame) override;
    void didReceiveTitle(web::WebView& webView, const std::string& title, web::Frame& frame) override;
    void didFinishLoadForFrame(web::WebView& webView, web::Frame& frame) override;
    void didFailLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;
    void didFailProvisionalLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;
    void willCloseFrame(web::WebView& webView, web::Frame& frame) override;

    // The window closes: the editor saves its text and the attached view gets its delegates back.
    void windowWillClose();

    // Descriptions written to the transcript.
    static std::string describeFrame(const web::Frame& frame);
    static std::string describeRequest(const net::URLRequest& request);
    static std::string describeDictionary(const base::Dictionary& dictionary);
    static std::string describeCookie(const net::HTTPCookie& cookie);
    static std::string describeListener(const web::PolicyDecisionListener& listener);

    // State.
    std::shared_ptr<ZKNCompanyController> defaultCompanyController() const { return defaultCompanyController_.lock(); }
    std::shared_ptr<ZKNCompanyController> selectedCompanyController() const { return selectedCompanyController_.lock(); }
    std::shared_ptr<web::WebView> selectedWebView() const { return selectedWebView_.lock(); }
    std::shared_ptr<web::PolicyDelegate> savedPolicyDelegate() const { return savedPolicyDelegate_.lock(); }
    std::shared_ptr<web::FrameLoadDelegate> savedFrameLoadDelegate() const { return savedFrameLoadDelegate_.lock(); }
    std::shared_ptr<web::ResourceLoadDelegate> savedResourceLoadDelegate() const { return savedResourceLoadDelegate_.lock(); }

    // Outlets.
    const std::shared_ptr<ui::TabView>& topTabView() const { return topTabView_; }
    const std::shared_ptr<web::WebView>& defaultWebView() const { return defaultWebView_; }
    const std::shared_ptr<ui::TextField>& addressBar() const { return addressBar_; }
    const std::shared_ptr<ui::TextField>& userAgentTextField() const { return userAgentTextField_; }
    const std::shared_ptr<ui::TextField>& sessionIDTextField() const { return sessionIDTextField_; }
    const std::shared_ptr<ui::TextView>& delegateTranscriptTextField() const { return delegateTranscriptTextField_; }
    const std::shared_ptr<ui::PopUpButton>& selectWindowPopUp() const { return selectWindowPopUp_; }
    const std::shared_ptr<SimpleJavaScriptEditorView>& javaScriptEditor() const { return javaScriptEditor_; }
    const std::shared_ptr<ui::Button>& stringByEvaluatingJavaScriptStringButton() const { return stringByEvaluatingButton_; }
    const std::shared_ptr<ui::Button>& evaluateWebScriptButton() const { return evaluateWebScriptButton_; }
    const std::shared_ptr<ui::Button>& callWebFunctionButton() const { return callWebFunctionButton_; }
    const std::shared_ptr<ui::Button>& logDelegateCallsButton() const { return logDelegateCallsButton_; }

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    std::shared_ptr<ZKWWebDebugWindowController> self();
    void installDebugDelegates(web::WebView& webView);
    void setScriptButtonsEnabled(bool enabled);
    void attach(const std::string& title);
    bool selectedTabIs(std::string_view label) const;
    std::string sessionCookieForAddressBar() const;

    std::weak_ptr<ZKNCompanyController> defaultCompanyController_;
    std::weak_ptr<ZKNCompanyController> selectedCompanyController_;
    std::weak_ptr<web::WebView> selectedWebView_;
    std::weak_ptr<web::PolicyDelegate> savedPolicyDelegate_;
    std::weak_ptr<web::FrameLoadDelegate> savedFrameLoadDelegate_;
    std::weak_ptr<web::ResourceLoadDelegate> savedResourceLoadDelegate_;
    bool swappedIn_ = false;  // the selected view carries the debug delegates in place of the saved ones

    std::shared_ptr<ui::TabView> topTabView_;
    std::shared_ptr<web::WebView> defaultWebView_;
    std::shared_ptr<ui::TextField> addressBar_;
    std::shared_ptr<ui::TextField> userAgentTextField_;
    std::shared_ptr<ui::TextField> sessionIDTextField_;
    std::shared_ptr<ui::TextView> delegateTranscriptTextField_;
    std::shared_ptr<ui::PopUpButton> selectWindowPopUp_;
    std::shared_ptr<SimpleJavaScriptEditorView> javaScriptEditor_;
    std::shared_ptr<ui::Button> stringByEvaluatingButton_;
    std::shared_ptr<ui::Button> evaluateWebScriptButton_;
    std::shared_ptr<ui::Button> callWebFunctionButton_;
    std::shared_ptr<ui::Button> logDelegateCallsButton_;
    base::ObserverToken willClose_;
};
