#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/ExportedObject.h"
#include "web/FrameLoadDelegate.h"
#include "zkw/ZKWHandleViewRequest.h"

class ZKWLocalStorage;
class ZKWWebViewController;

// The page's scripting object "ZKWMacApp" of a web container or a popup window: view requests, the report
// and detached-window questions, new windows, sign-out, quit, the accountant's client switch and the
// frame's local storage. It is put on the window object of every frame that shows an https page of the
// maker, with a fresh local storage for that window; other frames get nothing. The page sees only the
// eight operations and "localStorage". Main thread.
class ZKWWebScriptingDelegate : public web::ExportedObject,
                                public web::FrameLoadDelegate,
                                public std::enable_shared_from_this<ZKWWebScriptingDelegate> {
public:
    static constexpr std::string_view kWindowPropertyName = "ZKWMacApp";
    static constexpr std::string_view kLocalStorageKey = "localStorage";

    ZKWWebScriptingDelegate();
    std::string className() const override { return "ZKWWebScriptingDelegate"; }

    // The owning web container; none in a popup window.
    std::shared_ptr<ZKWWebViewController> parentWebViewController() const { return parentWebViewController_.lock(); }
    void setParentWebViewController(const std::shared_ptr<ZKWWebViewController>& container) { parentWebViewController_ = container; }
    const ZKWHandleViewRequest& handleViewRequest() const { return handleViewRequest_; }
    const std::shared_ptr<ZKWLocalStorage>& localStorage() const { return localStorage_; }

    // From the owner's frame-load delegate role.
    void didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject,
                              web::Frame& frame) override;

    // The operations, with the page's arguments (none: not passed).
    bool canHandleViewRequest(const std::optional<base::Value>& request);
    bool isWindowDetached() const { return false; }
    bool isWindowReport() const;
    bool supportsNewWindow() const { return true; }
    void signOut();
    void quit(const std::optional<base::Value>& force);
    void switchVOContext(const std::optional<base::Value>& clientSwitch);
    void openNewWindow(const std::optional<base::Value>& request);

    bool isSelectorExcludedFromWebScript(std::string_view selector) const override;
    std::optional<std::string> webScriptNameForSelector(std::string_view selector) const override;
    bool isKeyExcludedFromWebScript(std::string_view key) const override { return key != kLocalStorageKey; }
    std::optional<std::string> webScriptNameForKey(std::string_view key) const override;

private:
    std::weak_ptr<ZKWWebViewController> parentWebViewController_;
    ZKWHandleViewRequest handleViewRequest_;
    std::shared_ptr<ZKWLocalStorage> localStorage_;
};
