#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/ExportedObject.h"

class ZKNAppStoreCreateAccountViewController;
namespace web {
class Frame;
class ScriptObject;
class WebView;
}

// The account widget's script bridge for one main-frame document: set on the page's window under its own
// class name, it hears the document's ready state and, on "complete", tells the widget and unloads itself.
// The page sees only "documentReadyStateChanged". Main thread.
class ZKNAppStoreSignupWebScriptingDelegate : public web::ExportedObject,
                                              public std::enable_shared_from_this<ZKNAppStoreSignupWebScriptingDelegate> {
public:
    static constexpr std::string_view kWebScriptKey = "ZKNAppStoreSignupWebScriptingDelegate";
    static constexpr std::string_view kReadyStateSelector = "documentReadyStateChanged:";
    static constexpr std::string_view kReadyStateScriptName = "documentReadyStateChanged";
    static constexpr std::string_view kInstallScript =
        "document.onreadystatechange = function() { if (window.ZKNAppStoreSignupWebScriptingDelegate) { "
        "ZKNAppStoreSignupWebScriptingDelegate.documentReadyStateChanged(document.readyState); } };";
    static constexpr std::string_view kUninstallScript = "document.onreadystatechange = null;";

    ZKNAppStoreSignupWebScriptingDelegate();
    std::string className() const override { return std::string(kWebScriptKey); }

    std::shared_ptr<ZKNAppStoreCreateAccountViewController> parentController() const { return parentController_.lock(); }
    void setParentController(const std::shared_ptr<ZKNAppStoreCreateAccountViewController>& parent) { parentController_ = parent; }
    std::shared_ptr<web::ScriptObject> windowScriptObject() const { return windowScriptObject_.lock(); }
    std::string_view webScriptKey() const { return kWebScriptKey; }

    // The main frame has a new window object: keep it, set this object on it and hook the ready state.
    void didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject, web::Frame& frame);
    // From the page: only "complete" counts.
    void documentReadyStateChanged(const std::string& state);
    // Lets go of the widget and takes the hook and this object off the page.
    void unload();

    bool isSelectorExcludedFromWebScript(std::string_view selector) const override { return selector != kReadyStateSelector; }
    std::optional<std::string> webScriptNameForSelector(std::string_view selector) const override;

private:
    std::weak_ptr<ZKNAppStoreCreateAccountViewController> parentController_;
    std::weak_ptr<web::ScriptObject> windowScriptObject_;
};
