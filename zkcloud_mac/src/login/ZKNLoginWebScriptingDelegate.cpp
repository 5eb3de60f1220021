#include "login/ZKNLoginWebScriptingDelegate.h"

#include "base/SequenceChecker.h"
#include "login/ZKNLoginWindowController.h"
#include "web/ScriptObject.h"

ZKNLoginWebScriptingDelegate::ZKNLoginWebScriptingDelegate() {
    defineOperation(std::string(kReadyStateSelector), [this](const Arguments& arguments) -> std::optional<base::Value> {
        if (!arguments.empty() && arguments.front()) documentReadyStateChanged(arguments.front()->stringValue());
        return std::nullopt;
    });
}

std::optional<std::string> ZKNLoginWebScriptingDelegate::webScriptNameForSelector(std::string_view selector) const {
    ZK_DCHECK_MAIN_THREAD();
    if (selector == kReadyStateSelector) return std::string(kReadyStateScriptName);
    return std::nullopt;
}

void ZKNLoginWebScriptingDelegate::didClearWindowObject(const std::shared_ptr<web::ScriptObject>& windowObject) {
    ZK_DCHECK_MAIN_THREAD();
    windowScriptObject_ = windowObject;
    if (!windowObject) return;
    // A page may refuse the member; it then never reports ready and the page-ready watch reloads it.
    (void)windowObject->setValue(kWindowPropertyName, web::ScriptValue::native(shared_from_this()));
    (void)windowObject->evaluate(kInstallScript);  // the page answers nothing
}

void ZKNLoginWebScriptingDelegate::documentReadyStateChanged(const std::string& state) {
    ZK_DCHECK_MAIN_THREAD();
    if (state != "complete") return;
    if (auto window = windowScriptObject()) (void)window->evaluate(kUninstallScript);  // answers nothing
    if (auto parent = parentController()) parent->setWebViewReady(true);
}
