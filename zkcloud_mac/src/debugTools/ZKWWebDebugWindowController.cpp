#include "debugTools/ZKWWebDebugWindowController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "debugTools/DebugWebPolicyDelegate.h"
#include "debugTools/DebugWebResourceLoadDelegate.h"
#include "login/ZKNLoginWindowController.h"
#include "net/HTTPCookie.h"
#include "net/LoadingContext.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Menu.h"
#include "ui/PopUpButton.h"
#include "ui/ScrollView.h"
#include "ui/TabView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWWebViewControllerInterface.h"
#include "uiNavigation/ZKWWindowController.h"
#include "web/DataSource.h"
#include "web/Frame.h"
#include "web/ScriptObject.h"
#include "web/WebView.h"
#include "zkw/ZKWAccessoryWindowController.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWPopupWindowControllerInterface.h"

namespace {

// The process-wide delegates of the newest debug window controller.
struct DebugDelegateSlots {
    std::shared_ptr<DebugWebPolicyDelegate> policy;
    std::shared_ptr<DebugWebResourceLoadDelegate> resourceLoad;
};
DebugDelegateSlots& slots() {
    static DebugDelegateSlots s;
    return s;
}

// The controller the current slots are bound to gives its attached view its delegates back.
void releaseSlots() {
    ZK_DCHECK_MAIN_THREAD();
    auto& s = slots();
    std::shared_ptr<ZKWWebDebugWindowController> bound;
    if (s.policy) bound = s.policy->debugWindowController();
    if (!bound && s.resourceLoad) bound = s.resourceLoad->debugWindowController();
    if (bound) bound->restoreSavedWebViewDelegates();
    // The delegates (and with them the controller) are let go after the slots are empty.
    auto policy = std::move(s.policy);
    auto resourceLoad = std::move(s.resourceLoad);
    s = {};
}

std::string urlText(const std::shared_ptr<web::DataSource>& source) {
    return source && source->request().url() ? source->request().url()->absoluteString() : std::string();
}

std::string resultClassName(const web::ScriptValue& value) {
    switch (value.type()) {
        case web::ScriptValue::Type::Undefined: return "WebUndefined";
        case web::ScriptValue::Type::Null: return "nil";
        case web::ScriptValue::Type::Boolean:
        case web::ScriptValue::Type::Number: return "Number";
        case web::ScriptValue::Type::String: return "String";
        case web::ScriptValue::Type::Object: return value.object() ? value.object()->className() : "nil";
    }
    return "nil";
}

std::string resultDescription(const web::ScriptValue& value) {
    switch (value.type()) {
        case web::ScriptValue::Type::Undefined: return "<WebUndefined>";
        case web::ScriptValue::Type::Object: return value.object() ? value.object()->description() : std::string();
        default: return value.evaluationText();
    }
}

std::optional<web::ScriptValue> valueOrNone(const web::ScriptResult& result) {
    // A raised script gives no result.
    if (!result || result->isNull()) return std::nullopt;
    return *result;
}

}  // namespace

ZKWWebDebugWindowController::ZKWWebDebugWindowController(std::shared_ptr<ZKNCompanyController> companyController)
    : ui::WindowController(std::string(kWindowNibName)), defaultCompanyController_(std::move(companyController)) {}

ZKWWebDebugWindowController::~ZKWWebDebugWindowController() = default;

std::shared_ptr<ZKWWebDebugWindowController> ZKWWebDebugWindowController::make(
    const std::shared_ptr<ZKNCompanyController>& companyController) {
    ZK_DCHECK_MAIN_THREAD();
    auto controller = std::make_shared<ZKWWebDebugWindowController>(companyController);
    releaseSlots();
    slots().policy = std::make_shared<DebugWebPolicyDelegate>(controller);
    slots().resourceLoad = std::make_shared<DebugWebResourceLoadDelegate>(controller);
    return controller;
}

void ZKWWebDebugWindowController::cleanup() { releaseSlots(); }

std::shared_ptr<DebugWebPolicyDelegate> ZKWWebDebugWindowController::sharedPolicyDelegate() { return slots().policy; }

std::shared_ptr<DebugWebResourceLoadDelegate> ZKWWebDebugWindowController::sharedResourceLoadDelegate() { return slots().resourceLoad; }

std::shared_ptr<ZKWWebDebugWindowController> ZKWWebDebugWindowController::self() {
    return std::static_pointer_cast<ZKWWebDebugWindowController>(shared_from_this());
}

void ZKWWebDebugWindowController::loadWindow() {
    auto window = ui::Window::make(std::string(kWindowTitle), {0, 0, 900, 700},
                                   ui::kWindowStyleTitled | ui::kWindowStyleClosable | ui::kWindowStyleResizable);
    auto content = ui::View::make({0, 0, 900, 700});
    window->setContentView(content);

    topTabView_ = std::make_shared<ui::TabView>(ui::Rect{0, 0, 900, 700});
    auto webTab = ui::TabViewItem::make("web", std::string(kWebViewTabLabel));
    auto webPane = ui::View::make({0, 0, 900, 660});
    addressBar_ = ui::TextField::make("", {20, 620, 860, 24});
    userAgentTextField_ = ui::TextField::make("", {20, 590, 560, 22});
    userAgentTextField_->setEditable(false);
    sessionIDTextField_ = ui::TextField::make("", {600, 590, 280, 22});
    sessionIDTextField_->setEditable(false);
    defaultWebView_ = web::WebView::make({20, 20, 860, 560}, "", "ZKWWebDebug");
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{addressBar_, userAgentTextField_, sessionIDTextField_, defaultWebView_})
        webPane->addSubview(view);
    webTab->setView(webPane);

    auto debugTab = ui::TabViewItem::make("debug", std::string(kDebugTabLabel));
    auto debugPane = ui::View::make({0, 0, 900, 660});
    selectWindowPopUp_ = ui::PopUpButton::make({20, 620, 400, 26});
    selectWindowPopUp_->setAction("selectWindowTitleAction:");
    logDelegateCallsButton_ = ui::Button::checkbox("Log delegate calls", {440, 620, 200, 22});
    logDelegateCallsButton_->setState(ui::ControlState::On);
    logDelegateCallsButton_->setAction("logDelegateCalsButtonAction:");
    javaScriptEditor_ = SimpleJavaScriptEditorView::make({0, 0, 860, 200});
    auto editorScroll = ui::ScrollView::make({20, 410, 860, 200});
    editorScroll->setDocumentView(javaScriptEditor_);
    stringByEvaluatingButton_ = ui::Button::make("stringByEvaluatingJavaScriptFromString", {20, 375, 280, 26});
    stringByEvaluatingButton_->setAction("webViewStringByEvaluatingJavaScriptFromString:");
    evaluateWebScriptButton_ = ui::Button::make("evaluateWebScript", {310, 375, 200, 26});
    evaluateWebScriptButton_->setAction("windowScriptObjectEvaluateWebScript:");
    callWebFunctionButton_ = ui::Button::make("callWebScriptMethod", {520, 375, 200, 26});
    callWebFunctionButton_->setAction("windowScriptObjectCallWebScriptMethod:");
    setScriptButtonsEnabled(false);
    delegateTranscriptTextField_ = ui::TextView::make({0, 0, 860, 340});
    auto transcriptScroll = ui::ScrollView::make({20, 20, 860, 340});
    transcriptScroll->setDocumentView(delegateTranscriptTextField_);
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{selectWindowPopUp_, logDelegateCallsButton_, editorScroll,
                                                                  stringByEvaluatingButton_, evaluateWebScriptButton_,
                                                                  callWebFunctionButton_, transcriptScroll})
        debugPane->addSubview(view);
    debugTab->setView(debugPane);

    topTabView_->addTabViewItem(webTab);
    topTabView_->addTabViewItem(debugTab);
    topTabView_->selectTabViewItem(webTab);
    content->addSubview(topTabView_);
    setWindow(window);
}

void ZKWWebDebugWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    const auto target = std::static_pointer_cast<ui::ActionTarget>(std::static_pointer_cast<ui::WindowController>(self()));
    auto on = [this, &target](std::string action, const std::shared_ptr<ui::Control>& control, std::function<void()> run) {
        setActionHandler(action, [run = std::move(run)](ui::UserInterfaceItem*) { run(); });
        if (control) control->setTarget(target);
    };
    on("gotoURLAction:", addressBar_, [this] { gotoURLAction(); });
    on("dumpCookiesAction:", nullptr, [this] { dumpCookiesAction(); });
    on("clearTranscriptAction:", nullptr, [this] { clearTranscriptAction(); });
    on("signOutAction:", nullptr, [this] { signOutAction(); });
    on("signInAction:", nullptr, [] {});
    on("logDelegateCalsButtonAction:", logDelegateCallsButton_, [] {});
    on("webViewStringByEvaluatingJavaScriptFromString:", stringByEvaluatingButton_,
       [this] { webViewStringByEvaluatingJavaScriptFromString(); });
    on("windowScriptObjectEvaluateWebScript:", evaluateWebScriptButton_, [this] { windowScriptObjectEvaluateWebScript(); });
    on("windowScriptObjectCallWebScriptMethod:", callWebFunctionButton_, [this] { windowScriptObjectCallWebScriptMethod(); });
    setActionHandler("selectWindowTitleAction:", [this](ui::UserInterfaceItem* sender) {
        if (auto* popUp = dynamic_cast<ui::PopUpButton*>(sender)) selectWindowTitleAction(*popUp);
    });
    selectWindowPopUp_->setTarget(target);
    addressBar_->setAction("gotoURLAction:");
    javaScriptEditor_->setDelegate(std::static_pointer_cast<SimpleJavaScriptEditorViewDelegate>(self()));
    std::weak_ptr<ZKWWebDebugWindowController> weak = self();
    willClose_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kWindowWillCloseNotification, std::static_pointer_cast<void>(window()), [weak](const base::Notification&) {
            if (auto controller = weak.lock()) controller->windowWillClose();
        });

    defaultWebView_->setCustomUserAgent(ZKWCommon::getUserAgent(*defaultWebView_));
    addressBar_->setStringValue(ZKWCommon::getZkwBaseUrl());
    if (selectedTabIs(kWebViewTabLabel)) {
        gotoURLAction();
        base::DispatchQueue::main()->async([weak] {
            if (auto controller = weak.lock()) controller->window()->makeFirstResponder(controller->addressBar_);
        });
    }
    javaScriptEditor_->setUserDefaultKeyForSave(std::string(kSavedScriptKey));
    javaScriptEditor_->restoreContentsWithDefaultString(defaultJavaScriptText());
    javaScriptEditor_->setAutomaticQuoteSubstitutionEnabled(false);
    refreshWindowPopUp();
    if (selectedTabIs(kDebugTabLabel)) {
        base::DispatchQueue::main()->async([weak] {
            if (auto controller = weak.lock()) controller->window()->makeFirstResponder(controller->javaScriptEditor_);
        });
    }
    installDebugDelegates(*defaultWebView_);
    window()->makeKeyAndOrderFront();
}

bool ZKWWebDebugWindowController::selectedTabIs(std::string_view label) const {
    auto selected = topTabView_ ? topTabView_->selectedTabViewItem() : nullptr;
    return selected && selected->label() == label;
}

void ZKWWebDebugWindowController::windowWillClose() {
    javaScriptEditor_->saveContents();
    restoreSavedWebViewDelegates();
}

void ZKWWebDebugWindowController::installDebugDelegates(web::WebView& webView) {
    webView.setPolicyDelegate(std::static_pointer_cast<web::PolicyDelegate>(slots().policy));
    webView.setFrameLoadDelegate(std::static_pointer_cast<web::FrameLoadDelegate>(self()));
    webView.setResourceLoadDelegate(std::static_pointer_cast<web::ResourceLoadDelegate>(slots().resourceLoad));
}

void ZKWWebDebugWindowController::setScriptButtonsEnabled(bool enabled) {
    for (const auto& button : {stringByEvaluatingButton_, evaluateWebScriptButton_, callWebFunctionButton_}) button->setEnabled(enabled);
}

// Actions.

void ZKWWebDebugWindowController::gotoURLAction() {
    auto text = addressBar_->stringValue();
    auto url = net::URL::parse(text);
    if (!url || url->scheme().empty()) url = net::URL::parse("http://" + text);
    if (url) loadURL(*url);
}

void ZKWWebDebugWindowController::loadURL(const net::URL& url) {
    userAgentTextField_->setStringValue(defaultWebView_->userAgentForURL(url));
    defaultWebView_->mainFrame()->loadRequest(net::URLRequest(url, net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kLoadTimeout));
}

void ZKWWebDebugWindowController::dumpCookiesAction() {
    const auto text = addressBar_->stringValue();
    writeToDelegateTranscript("Cookies for URL: " + text);
    const auto url = net::URL::parse(text);
    if (!url) return;
    for (const auto& cookie : net::LoadingContext::shared()->cookieStorage().cookiesForURL(*url))
        writeToDelegateTranscript(describeCookie(cookie));
}

void ZKWWebDebugWindowController::clearTranscriptAction() {
    delegateTranscriptTextField_->setString("");
    delegateTranscriptTextField_->setNeedsDisplay();
}

void ZKWWebDebugWindowController::signOutAction() {
    if (auto company = defaultCompanyController()) company->signOut();
}

void ZKWWebDebugWindowController::selectWindowTitleAction(const ui::PopUpButton& popUp) {
    restoreSavedWebViewDelegates();
    const auto titles = popUp.itemTitles();
    const auto index = popUp.indexOfSelectedItem();
    if (index < 0 || index >= static_cast<std::int64_t>(titles.size())) return;
    const auto& title = titles[static_cast<std::size_t>(index)];
    if (title.find(kRefreshItemTitle) != std::string::npos) {
        refreshWindowPopUp();
        setScriptButtonsEnabled(false);
        return;
    }
    attach(title);
}

void ZKWWebDebugWindowController::selectWindowTitleAction(const std::string& title) {
    restoreSavedWebViewDelegates();
    attach(title);
}

void ZKWWebDebugWindowController::attach(const std::string& title) {
    std::shared_ptr<ui::Window> chosen;
    for (const auto& window : ui::Application::shared().windows()) {
        if (window->title() == title) {
            chosen = window;
            break;
        }
    }
    if (!chosen) return;
    selectedWebView_.reset();
    if (title == window()->title()) {
        selectedCompanyController_ = defaultCompanyController_;
        installDebugDelegates(*defaultWebView_);
        return;
    }
    std::shared_ptr<web::WebView> webView;
    const auto controller = chosen->windowController();
    if (auto company = std::dynamic_pointer_cast<ZKWWindowController>(controller)) {
        if (auto container = company->zkwWebViewController()) webView = container->webView();
    } else if (auto popup = std::dynamic_pointer_cast<ZKWPopupWindowControllerInterface>(controller)) {
        webView = popup->webView();
    } else if (auto login = std::dynamic_pointer_cast<ZKNLoginWindowController>(controller)) {
        webView = login->webView();
    }
    if (!webView) return;
    selectedWebView_ = webView;
    savedPolicyDelegate_ = webView->policyDelegate();
    savedFrameLoadDelegate_ = webView->frameLoadDelegate();
    savedResourceLoadDelegate_ = webView->resourceLoadDelegate();
    swappedIn_ = true;
    installDebugDelegates(*webView);
    setScriptButtonsEnabled(true);
}

void ZKWWebDebugWindowController::refreshWindowPopUp() {
    std::vector<std::string> titles;
    for (const auto& window : ui::Application::shared().windows()) {
        const auto controller = window->windowController();
        const bool attachable = std::dynamic_pointer_cast<ZKWWindowController>(controller) ||
                                std::dynamic_pointer_cast<ZKWAccessoryWindowController>(controller) ||
                                std::dynamic_pointer_cast<ZKNLoginWindowController>(controller);
        if (!attachable || window->title().empty()) continue;
        // A title listed already moves to the end.
        std::erase(titles, window->title());
        titles.push_back(window->title());
    }
    selectWindowPopUp_->menu()->removeAllItems();
    selectWindowPopUp_->addItemWithTitle(std::string(kRefreshItemTitle));
    selectWindowPopUp_->addItemWithTitle(std::string(kSeparatorItemTitle));
    for (auto& title : titles) selectWindowPopUp_->addItemWithTitle(std::move(title));
}

void ZKWWebDebugWindowController::restoreSavedWebViewDelegates() {
    auto webView = selectedWebView();
    if (!webView || !std::exchange(swappedIn_, false)) return;
    // Every slot goes back to what the view had, none included: a debug delegate left behind would outlive
    // the window that answers for it.
    webView->setPolicyDelegate(savedPolicyDelegate_);
    webView->setFrameLoadDelegate(savedFrameLoadDelegate_);
    webView->setResourceLoadDelegate(savedResourceLoadDelegate_);
    savedPolicyDelegate_.reset();
    savedFrameLoadDelegate_.reset();
    savedResourceLoadDelegate_.reset();
}

// Scripts.

void ZKWWebDebugWindowController::webViewStringByEvaluatingJavaScriptFromString() {
    const auto script = javaScriptEditor_->getScriptText();
    auto webView = selectedWebView();
    writeScriptResultToTranscript(webView ? std::optional<web::ScriptValue>(web::ScriptValue(webView->evaluate(script))) : std::nullopt);
}

void ZKWWebDebugWindowController::windowScriptObjectEvaluateWebScript() {
    const auto script = javaScriptEditor_->getScriptText();
    auto webView = selectedWebView();
    auto window = webView ? webView->windowScriptObject() : nullptr;
    writeScriptResultToTranscript(window ? valueOrNone(window->evaluate(script)) : std::nullopt);
}

void ZKWWebDebugWindowController::windowScriptObjectCallWebScriptMethod() {
    const auto name = javaScriptEditor_->getScriptText();
    auto webView = selectedWebView();
    auto window = webView ? webView->windowScriptObject() : nullptr;
    writeScriptResultToTranscript(window ? valueOrNone(window->callMethod(name, {})) : std::nullopt);
}

bool ZKWWebDebugWindowController::keyDownFromEditor(const ui::Event& event) {
    switch (event.keyCode) {
        case kKeyCodeKeypadEnter: {
            const auto script = javaScriptEditor_->getScriptText();
            writeToDelegateTranscript("scriptText: \n" + script);
            auto webView = selectedWebView();
            auto window = webView ? webView->windowScriptObject() : nullptr;
            writeScriptResultToTranscript(window ? valueOrNone(window->evaluate(script)) : std::nullopt);
            return true;
        }
        case kKeyCodeReturn: windowScriptObjectEvaluateWebScript(); return true;
        default: return false;
    }
}

// Transcript.

void ZKWWebDebugWindowController::writeToDelegateTranscript(const std::string& text) {
    if (logDelegateCallsButton_->state() != ui::ControlState::On) return;
    writeToDelegateTranscriptWithPrependedString(text, "\n\n");
}

void ZKWWebDebugWindowController::writeToDelegateTranscriptWithPrependedString(const std::string& text, const std::string& prefix) {
    auto& transcript = *delegateTranscriptTextField_;
    const auto current = transcript.string();
    const auto range = transcript.selectedRange();
    const auto start = base::utf16IndexToOffset(current, range.location).value_or(current.size());
    const auto end = base::utf16IndexToOffset(current, range.location + range.length).value_or(current.size());
    const auto inserted = prefix + text;
    transcript.setString(current.substr(0, start) + inserted + current.substr(end));
    transcript.setSelectedRange({base::offsetToUtf16Index(current, start) + base::utf16Length(inserted), 0});
}

void ZKWWebDebugWindowController::writeScriptResultToTranscript(const std::optional<web::ScriptValue>& result) {
    std::string text = "\n\nscript result ";
    text += base::format("(result class = '%@'):", result ? resultClassName(*result) : std::string("nil"));
    text += "\n";
    if (result) text += resultDescription(*result);
    writeToDelegateTranscriptWithPrependedString(text, "");
}

std::string ZKWWebDebugWindowController::defaultJavaScriptText() {
    return "zkw.embeddedController.showSpinner(true, true);\n"
           "window.setTimeout(function() { zkw.embeddedController.showSpinner(false, true); }, 2000);\n"
           "var snapshot = document.evaluate(\"//input[@name='firstName']\", document, null,\n"
           "                                 XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);\n"
           "var itemCount = snapshot.snapshotLength;\n"
           "itemCount > 0 ? snapshot.snapshotItem(0) : null;\n";
}

// Frame-load delegate.

void ZKWWebDebugWindowController::didStartProvisionalLoadForFrame(web::WebView& webView, web::Frame& frame) {
    writeToDelegateTranscript("WebFrameLoadDelegate: didStartProvisionalLoadForFrame: " + describeFrame(frame));
    if (auto saved = savedFrameLoadDelegate()) saved->didStartProvisionalLoadForFrame(webView, frame);
}

void ZKWWebDebugWindowController::didReceiveServerRedirectForProvisionalLoadForFrame(web::WebView& webView, web::Frame& frame) {
    writeToDelegateTranscript("WebFrameLoadDelegate: didReceiveServerRedirectForProvisionalLoadForFrame: " + describeFrame(frame));
    if (auto saved = savedFrameLoadDelegate()) saved->didReceiveServerRedirectForProvisionalLoadForFrame(webView, frame);
}

void ZKWWebDebugWindowController::didCommitLoadForFrame(web::WebView& webView, web::Frame& frame) {
    writeToDelegateTranscript("WebFrameLoadDelegate: didCommitLoadForFrame: " + describeFrame(frame));
    if (auto saved = savedFrameLoadDelegate()) saved->didCommitLoadForFrame(webView, frame);
}

void ZKWWebDebugWindowController::didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject,
                                                       web::Frame& frame) {
    writeToDelegateTranscript("WebFrameLoadDelegate: didClearWindowObject: " + (windowObject ? windowObject->description() : "(null)") +
                              " forFrame: " + describeFrame(frame));
    if (auto saved = savedFrameLoadDelegate()) saved->didClearWindowObject(webView, windowObject, frame);
}

void ZKWWebDebugWindowController::didReceiveTitle(web::WebView& webView, const std::string& title, web::Frame& frame) {
    writeToDelegateTranscript("WebFrameLoadDelegate: didReceiveTitle: " + title + " forFrame: " + describeFrame(frame));
    if (auto saved = savedFrameLoadDelegate()) saved->didReceiveTitle(webView, title, frame);
}

void ZKWWebDebugWindowController::didFinishLoadForFrame(web::WebView& webView, web::Frame& frame) {
    writeToDelegateTranscript("WebFrameLoadDelegate: didFinishLoadForFrame: " + describeFrame(frame));
    if (auto url = net::URL::parse(addressBar_->stringValue())) {
        for (const auto& cookie : net::LoadingContext::shared()->cookieStorage().cookiesForURL(*url))
            if (cookie.name() == kSessionCookieName) sessionIDTextField_->setStringValue(cookie.value());
    }
    if (auto saved = savedFrameLoadDelegate()) saved->didFinishLoadForFrame(webView, frame);
}

void ZKWWebDebugWindowController::didFailLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) {
    writeToDelegateTranscript("ERROR! WebFrameLoadDelegate: didFailLoadWithError: " + error.description() + " forFrame: " +
                              describeFrame(frame));
    if (auto saved = savedFrameLoadDelegate()) saved->didFailLoadWithError(webView, error, frame);
}

void ZKWWebDebugWindowController::didFailProvisionalLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) {
    writeToDelegateTranscript("ERROR! WebFrameLoadDelegate: didFailProvisionalLoadWithError: " + error.description() + " forFrame: " +
                              describeFrame(frame));
    if (auto saved = savedFrameLoadDelegate()) saved->didFailProvisionalLoadWithError(webView, error, frame);
}

void ZKWWebDebugWindowController::willCloseFrame(web::WebView& webView, web::Frame& frame) {
    writeToDelegateTranscript("WebFrameLoadDelegate: willCloseFrame: " + describeFrame(frame));
    if (auto saved = savedFrameLoadDelegate()) saved->willCloseFrame(webView, frame);
}

// Descriptions.

std::string ZKWWebDebugWindowController::describeFrame(const web::Frame& frame) {
    auto url = urlText(frame.provisionalDataSource());
    if (url.empty()) url = urlText(frame.dataSource());
    return base::format("<WebFrame name=\"%@\" URL=\"%@\"%@>", frame.name(), url, frame.isMainFrame() ? std::string(" main") : std::string());
}

std::string ZKWWebDebugWindowController::describeRequest(const net::URLRequest& request) {
    return "<URLRequest " + (request.url() ? request.url()->absoluteString() : std::string("(null)")) + ">";
}

std::string ZKWWebDebugWindowController::describeDictionary(const base::Dictionary& dictionary) {
    return base::Value(dictionary).description();
}

std::string ZKWWebDebugWindowController::describeCookie(const net::HTTPCookie& cookie) {
    return base::format("<HTTPCookie name:\"%@\" value:\"%@\" domain:\"%@\" path:\"%@\"%@%@>", cookie.name(), cookie.value(),
                        cookie.domain(), cookie.path(), cookie.isSecure() ? std::string(" secure") : std::string(),
                        cookie.isHTTPOnly() ? std::string(" httpOnly") : std::string());
}

std::string ZKWWebDebugWindowController::describeListener(const web::PolicyDecisionListener& listener) {
    return listener.isDecided() ? "<WebPolicyDecisionListener decided>" : "<WebPolicyDecisionListener>";
}
