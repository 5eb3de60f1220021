/*
 * Gives a page's script a native object with a fixed set of operations and one key. When a frame's
 * window object is cleared, the object is set on it and a local storage is made for that frame. A
 * call from the page then reaches an operation defined in the constructor, which unpacks the first
 * argument and passes the work to the view request handler, the application's delegate or a
 * navigation command. Page values are read by helpers that turn missing or unfitting members into
 * none.
 */
#include "zkw/ZKWWebScriptingDelegate.h"

#include <array>
#include <utility>

#include "base/SequenceChecker.h"
#include "ui/Application.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/SwitchVOContextNavigationCommand.h"
#include "utilities/ScriptObject+Helpers.h"
#include "web/Frame.h"
#include "web/ScriptObject.h"
#include "web/WebView.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWLocalStorage.h"
#include "zkw/ZKWWebViewController.h"

namespace {

// Native operation and script name of each operation the page sees.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kOperations = {{
    {"canHandleViewRequest:", "canHandleViewRequest"},
    {"isWindowDetached", "isWindowDetached"},
    {"isWindowReport", "isWindowReport"},
    {"supportsNewWindow", "supportsNewWindow"},
    {"signOut", "signOut"},
    {"quit:", "quit"},
    {"switchVOContext:", "switchVOContext"},
    {"openNewWindow:", "openNewWindow"},
}};

// The result is a reference, so the empty case needs a static object that outlives the call.
// Arguments after the first are ignored.
const std::optional<base::Value>& argument(const web::ExportedObject::Arguments& arguments) {
    static const std::optional<base::Value> none;
    return arguments.empty() ? none : arguments.front();
}

// Null for a missing argument and for one that is not a script object; textMember accepts that
// null and gives none.
std::shared_ptr<web::ScriptObject> pageObject(const std::optional<base::Value>& value) {
    return value ? value->asObjectOf<web::ScriptObject>() : nullptr;
}

// A member of a page object as text (numbers in the script's form); none when missing or unreadable.
std::optional<std::string> textMember(const std::shared_ptr<web::ScriptObject>& object, std::string_view key) {
    if (!object) return std::nullopt;
    auto value = getValueSafelyForKey(*object, key);
    if (!value) return std::nullopt;
    // Text is passed on unchanged and a number is converted, so an id may be given as "42" or 42.
    // Other kinds of value count as missing.
    if (value->isString()) return value->string();
    if (value->isNumber()) return web::ScriptValue::numberText(value->number());
    return std::nullopt;
}

// The page's truth of an argument: numbers (booleans arrive as numbers) and texts by the platform's
// reading; a missing one is false and logged.
bool truth(const std::optional<base::Value>& value) {
    if (!value) return boolValue(std::nullopt);
    return value->boolValue();
}

std::optional<base::Value> boolResult(bool value) { return base::Value(value); }

}  // namespace

// The names defined here must match the native names in kOperations. One that is defined but not
// listed there is reported as excluded from script and has no script name.
ZKWWebScriptingDelegate::ZKWWebScriptingDelegate() {
    defineOperation("canHandleViewRequest:",
                    [this](const Arguments& arguments) { return boolResult(canHandleViewRequest(argument(arguments))); });
    defineOperation("isWindowDetached", [this](const Arguments&) { return boolResult(isWindowDetached()); });
    defineOperation("isWindowReport", [this](const Arguments&) { return boolResult(isWindowReport()); });
    defineOperation("supportsNewWindow", [this](const Arguments&) { return boolResult(supportsNewWindow()); });
    // The operations without a result return none; those that answer a question wrap their bool
    // with boolResult.
    defineOperation("signOut", [this](const Arguments&) -> std::optional<base::Value> {
        signOut();
        return std::nullopt;
    });
    defineOperation("quit:", [this](const Arguments& arguments) -> std::optional<base::Value> {
        quit(argument(arguments));
        return std::nullopt;
    });
    defineOperation("switchVOContext:", [this](const Arguments& arguments) -> std::optional<base::Value> {
        switchVOContext(argument(arguments));
        return std::nullopt;
    });
    defineOperation("openNewWindow:", [this](const Arguments& arguments) -> std::optional<base::Value> {
        openNewWindow(argument(arguments));
        return std::nullopt;
    });
    defineKey(std::string(kLocalStorageKey), [this] {
        // Looked up at each read, so the page gets the storage made last, or an empty value before
        // there is one.
        return localStorage_ ? base::Value(std::static_pointer_cast<base::Object>(localStorage_)) : base::Value();
    });
}

// Exclusion is the default: a selector is visible when the table lists it, compared exactly and
// with its colon, so "quit:" is visible and "quit" is not.
bool ZKWWebScriptingDelegate::isSelectorExcludedFromWebScript(std::string_view selector) const {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& [native, script] : kOperations) {
        if (native == selector) return false;
    }
    return true;
}

// The script name drops the native colon: "openNewWindow:" is called as "openNewWindow". None for
// an unlisted selector.
std::optional<std::string> ZKWWebScriptingDelegate::webScriptNameForSelector(std::string_view selector) const {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& [native, script] : kOperations) {
        if (native == selector) return std::string(script);
    }
    return std::nullopt;
}

std::optional<std::string> ZKWWebScriptingDelegate::webScriptNameForKey(std::string_view key) const {
    ZK_DCHECK_MAIN_THREAD();
    if (key == kLocalStorageKey) return std::string(kLocalStorageKey);
    return std::nullopt;
}

void ZKWWebScriptingDelegate::didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject,
                                                   web::Frame& frame) {
    ZK_DCHECK_MAIN_THREAD();
    // Only the service's own pages over https reach the client.
    if (!windowObject || !ZKWWebViewController::isTrustedBridgeFrame(frame)) return;
    // If the object cannot be set on the window, the previous local storage is left in place.
    if (!windowObject->setValue(kWindowPropertyName, web::ScriptValue::native(shared_from_this()))) return;
    // The storage is made from this window object and frame, so it is replaced each time a cleared
    // window passes the checks above.
    localStorage_ = ZKWLocalStorage::make(windowObject, frame.shared_from_this(),
                                          std::static_pointer_cast<web::WebView>(webView.shared_from_this()));
}

bool ZKWWebScriptingDelegate::canHandleViewRequest(const std::optional<base::Value>& request) {
    ZK_DCHECK_MAIN_THREAD();
    // Without an object the type, id and path are none and the new-window flag is read as missing;
    // the handler is still asked and gives the answer.
    auto object = pageObject(request);
    const bool newWindow = object ? getBoolSafelyForKey(*object, "newWindow") : boolValue(std::nullopt);
    return handleViewRequest_.canHandleView(textMember(object, "type"), textMember(object, "id"), textMember(object, "path"),
                                            newWindow, parentWebViewController());
}

bool ZKWWebScriptingDelegate::isWindowReport() const {
    ZK_DCHECK_MAIN_THREAD();
    auto container = parentWebViewController();
    // False when there is no parent container.
    return container && container->isWindowReport();
}

void ZKWWebScriptingDelegate::signOut() {
    ZK_DCHECK_MAIN_THREAD();
    // The action is sent to the application's delegate, with no sender.
    auto& app = ui::Application::shared();
    (void)app.sendAction("signOut:", app.delegate(), nullptr);  // without a delegate there is nobody to sign out
}

void ZKWWebScriptingDelegate::quit(const std::optional<base::Value>& force) {
    ZK_DCHECK_MAIN_THREAD();
    auto& app = ui::Application::shared();
    // A true argument terminates the application directly. False or a missing argument sends the
    // delegate a quit action instead, which leaves the next step to it.
    if (truth(force)) {
        app.terminate();
        return;
    }
    (void)app.sendAction("tarskQuitAction:", app.delegate(), nullptr);  // as above
}

void ZKWWebScriptingDelegate::switchVOContext(const std::optional<base::Value>& clientSwitch) {
    ZK_DCHECK_MAIN_THREAD();
    auto command = std::make_shared<SwitchVOContextNavigationCommand>();
    // Without an argument the command gets null company data and is still started.
    command->setSwitchCompanyData(clientSwitch ? clientSwitch->asObject() : nullptr);
    command->beginNavigation();
}

void ZKWWebScriptingDelegate::openNewWindow(const std::optional<base::Value>& request) {
    ZK_DCHECK_MAIN_THREAD();
    auto object = pageObject(request);
    const auto path = textMember(object, "path");
    std::shared_ptr<web::ScriptObject> params;
    if (object) {
        // Parameters of another kind than an object are dropped, and the initiator read from them
        // below is then none.
        if (auto value = getValueSafelyForKey(*object, "params"); value && value->isObject()) params = value->object();
    }
    auto command = std::make_shared<OpenZKWWindowNavigationCommand>();
    // An open window may be reused when the path names an existing transaction; without a path
    // this is false.
    command->setOkToOpenExisting(path && ZKWCommon::isPathForExistingTransaction(*path));
    command->setZkwDeepLink(path);
    command->setWindowInitiator(textMember(params, "initiator"));
    // Navigation begins last, once the command has its path, initiator and reuse flag.
    command->beginNavigation();
}
