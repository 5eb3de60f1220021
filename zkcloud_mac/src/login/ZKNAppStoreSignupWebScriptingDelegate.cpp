#include "login/ZKNAppStoreSignupWebScriptingDelegate.h"

#include "base/SequenceChecker.h"
#include "login/ZKNAppStoreCreateAccountViewController.h"
#include "web/ScriptObject.h"

ZKNAppStoreSignupWebScriptingDelegate::ZKNAppStoreSignupWebScriptingDelegate() {
    defineOperation(std::string(kReadyStateSelector), [this](const Arguments& arguments) -> std::optional<base::Value> {
        if (!arguments.empty() && arguments.front()) documentReadyStateChanged(arguments.front()->stringValue());
        return std::nullopt;
    });
}

std::optional<std::string> ZKNAppStoreSignupWebScriptingDelegate::webScriptNameForSelector(std::string_view selector) const {
    ZK_DCHECK_MAIN_THREAD();
    if (selector == kReadyStateSelector) return std::string(kReadyStateScriptName);
    return std::nullopt;
}

void ZKNAppStoreSignupWebScriptingDelegate::didClearWindowObject(web::WebView&, const std::shared_ptr<web::ScriptObject>& windowObject,
                                                                  web::Frame&) {
    ZK_DCHECK_MAIN_THREAD();
    windowScriptObject_ = windowObject;
    if (!windowObject) return;
    // A page that refuses the member never reports ready; the widget's page-ready timer then reloads it.
    (void)windowObject->setValue(kWebScriptKey, web::ScriptValue::native(shared_from_this()));
    (void)windowObject->evaluate(kInstallScript);  // the page answers nothing
}

void ZKNAppStoreSignupWebScriptingDelegate::documentReadyStateChanged(const std::string& state) {
    ZK_DCHECK_MAIN_THREAD();
    if (state != "complete") return;
    auto keep = shared_from_this();
    if (auto parent = parentController()) parent->setWebViewReady(true);
    unload();
}

void ZKNAppStoreSignupWebScriptingDelegate::unload() {
    ZK_DCHECK_MAIN_THREAD();
    parentController_.reset();
    auto window = windowScriptObject();
    if (!window) return;
    (void)window->evaluate(kUninstallScript);  // answers nothing
    (void)window->removeKey(kWebScriptKey);    // a page that refuses keeps a member that no longer answers
}
