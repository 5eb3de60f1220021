/*
 * Bridges the analytics page's ready state to the tracker. When the window object is cleared, this
 * object and a script hook are installed in the page; the hook calls back through the operation
 * defined in the constructor, and the state "complete" marks the parent tracker ready. Window and
 * parent are held weakly, so each is checked before use.
 */
#include "utilities/ZKNAnalyticsWebTrackerScriptingDelegate.h"

#include "base/SequenceChecker.h"
#include "utilities/ZKNAnalyticsWebTracker.h"
#include "web/ScriptObject.h"

ZKNAnalyticsWebTrackerScriptingDelegate::ZKNAnalyticsWebTrackerScriptingDelegate() {
    defineOperation(std::string(kReadyStateSelector), [this](const Arguments& arguments) -> std::optional<base::Value> {
        // A call with no argument or a null first one is ignored.
        if (!arguments.empty() && arguments.front()) documentReadyStateChanged(arguments.front()->stringValue());
        return std::nullopt;
    });
}

std::optional<std::string> ZKNAnalyticsWebTrackerScriptingDelegate::webScriptNameForSelector(std::string_view selector) const {
    ZK_DCHECK_MAIN_THREAD();
    if (selector == kReadyStateSelector) return std::string(kReadyStateScriptName);
    return std::nullopt;
}

void ZKNAnalyticsWebTrackerScriptingDelegate::didClearWindowObject(const std::shared_ptr<web::ScriptObject>& windowObject) {
    ZK_DCHECK_MAIN_THREAD();
    windowScriptObject_ = windowObject;
    if (!windowObject) return;
    (void)windowObject->setValue(kWindowPropertyName, web::ScriptValue::native(shared_from_this()));  // a page may refuse; it then never reports ready
    (void)windowObject->evaluate(kInstallScript);  // the page answers nothing
}

void ZKNAnalyticsWebTrackerScriptingDelegate::documentReadyStateChanged(const std::string& state) {
    ZK_DCHECK_MAIN_THREAD();
    if (state != "complete") return;
    // The hook is removed before the tracker is told, so later state changes of this document no
    // longer call back.
    if (auto window = windowScriptObject()) (void)window->evaluate("document.onreadystatechange = null");  // answers nothing
    if (auto parent = parentController()) parent->setWebViewReady(true);
}
