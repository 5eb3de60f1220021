#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/ExportedObject.h"

class ZKNLoginWindowController;
namespace web {
class ScriptObject;
}

// The sign-in page's script object: installed as the window's "ZKNLoginWindow" for each new window object
// of the main frame, it hears the document's ready state and tells the sign-in window once the document is
// "complete". The page sees only "documentReadyStateChanged". Main thread.
class ZKNLoginWebScriptingDelegate : public web::ExportedObject,
                                     public std::enable_shared_from_this<ZKNLoginWebScriptingDelegate> {
public:
    static constexpr std::string_view kWindowPropertyName = "ZKNLoginWindow";
    static constexpr std::string_view kReadyStateSelector = "documentReadyStateChanged:";
    static constexpr std::string_view kReadyStateScriptName = "documentReadyStateChanged";
    static constexpr std::string_view kInstallScript =
        "        document.onreadystatechange = function() {        if (ZKNLoginWindow) {            "
        "ZKNLoginWindow.documentReadyStateChanged(document.readyState);        }     };";
    static constexpr std::string_view kUninstallScript = "document.onreadystatechange = null";

    ZKNLoginWebScriptingDelegate();
    std::string className() const override { return "ZKNLoginWebScriptingDelegate"; }

    std::shared_ptr<ZKNLoginWindowController> parentController() const { return parentController_.lock(); }
    void setParentController(const std::shared_ptr<ZKNLoginWindowController>& parent) { parentController_ = parent; }
    std::shared_ptr<web::ScriptObject> windowScriptObject() const { return windowScriptObject_.lock(); }

    // The main frame cleared its window object: keep it, install this object and the ready-state hook.
    void didClearWindowObject(const std::shared_ptr<web::ScriptObject>& windowObject);
    // From the page: only "complete" counts, and it removes the hook.
    void documentReadyStateChanged(const std::string& state);

    bool isSelectorExcludedFromWebScript(std::string_view selector) const override { return selector != kReadyStateSelector; }
    std::optional<std::string> webScriptNameForSelector(std::string_view selector) const override;

private:
    std::weak_ptr<ZKNLoginWindowController> parentController_;
    std::weak_ptr<web::ScriptObject> windowScriptObject_;
};
