#pragma once

#include <memory>
#include <string>

#include "web/ExportedObject.h"

class ZKNAnalyticsWebTracker;
namespace web {
class ScriptObject;
}

// The script object of the analytics page: installed as the window's "ZKNAnalyticsWebTracker", it hears
// the document's ready state and tells the tracker when the page is "complete". The page sees only
// "documentReadyStateChanged". Main thread.
class ZKNAnalyticsWebTrackerScriptingDelegate : public web::ExportedObject,
                                                public std::enable_shared_from_this<ZKNAnalyticsWebTrackerScriptingDelegate> {
public:
    static constexpr std::string_view kWindowPropertyName = "ZKNAnalyticsWebTracker";
    static constexpr std::string_view kReadyStateSelector = "documentReadyStateChanged:";
    static constexpr std::string_view kReadyStateScriptName = "documentReadyStateChanged";
    static constexpr std::string_view kInstallScript =
        "        document.onreadystatechange = function() {        if (ZKNAnalyticsWebTracker) {            "
        "ZKNAnalyticsWebTracker.documentReadyStateChanged(document.readyState);        }     };";

    ZKNAnalyticsWebTrackerScriptingDelegate();
    std::string className() const override { return "ZKNAnalyticsWebTrackerScriptingDelegate"; }

    std::shared_ptr<ZKNAnalyticsWebTracker> parentController() const { return parentController_.lock(); }
    void setParentController(const std::shared_ptr<ZKNAnalyticsWebTracker>& parent) { parentController_ = parent; }
    std::shared_ptr<web::ScriptObject> windowScriptObject() const { return windowScriptObject_.lock(); }

    // The main frame cleared its window object: keep it, install this object and the ready-state hook.
    void didClearWindowObject(const std::shared_ptr<web::ScriptObject>& windowObject);
    void documentReadyStateChanged(const std::string& state);

    bool isSelectorExcludedFromWebScript(std::string_view selector) const override { return selector != kReadyStateSelector; }
    std::optional<std::string> webScriptNameForSelector(std::string_view selector) const override;

private:
    std::weak_ptr<ZKNAnalyticsWebTracker> parentController_;
    std::weak_ptr<web::ScriptObject> windowScriptObject_;
};
