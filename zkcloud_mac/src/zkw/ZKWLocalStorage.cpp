/*
 * Gives a page's script a storage object whose operations are carried out by the shared
 * ZKWLocalStorageController. The constructor registers one operation per native name, and kMembers
 * gives the script name for each of them, so both lists must change together. Each operation works
 * out the origin afresh and passes it on with the page's arguments. The object, frame and web view
 * are held weakly, so origin() has to cope with any of them having gone.
 */
#include "zkw/ZKWLocalStorage.h"

#include <array>
#include <utility>

#include "base/SequenceChecker.h"
#include "web/Frame.h"
#include "web/ScriptObject.h"
#include "web/WebView.h"
#include "zkw/ZKWLocalStorageController.h"

namespace {

// Native operation and script name of each member.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kMembers = {{
    {"length", "length"},
    {"keyWithIndex:", "key"},
    {"getItem:", "getItem"},
    {"setItem:withValue:", "setItem"},
    {"removeItem:", "removeItem"},
    {"clear", "clear"},
    {"allKeys", "allKeys"},
    {"debugDescription", "debugDescription"},
}};

// Lets a script call with too few arguments look like one that passed undefined, which the store
// then refuses. The empty value is static because a reference to it is returned.
const std::optional<base::Value>& argument(const web::ExportedObject::Arguments& arguments, std::size_t index) {
    static const std::optional<base::Value> none;
    return index < arguments.size() ? arguments[index] : none;
}

// Fetched for each call and not kept, so that after the store's cleanup() the next call gets the
// new instance.
std::shared_ptr<ZKWLocalStorageController> store() { return ZKWLocalStorageController::sharedInstance(); }

}  // namespace

std::shared_ptr<ZKWLocalStorage> ZKWLocalStorage::make(const std::shared_ptr<web::ScriptObject>& webScriptObject,
                                                       const std::shared_ptr<web::Frame>& frame,
                                                       const std::shared_ptr<web::WebView>& webView) {
    auto made = std::make_shared<ZKWLocalStorage>(webScriptObject, frame, webView);
    // A page without local storage keeps none; it reaches the store through ZKWMacApp.localStorage.
    if (webScriptObject) (void)webScriptObject->evaluate(kRewireScript);
    return made;
}

ZKWLocalStorage::ZKWLocalStorage(const std::shared_ptr<web::ScriptObject>& webScriptObject, const std::shared_ptr<web::Frame>& frame,
                                 const std::shared_ptr<web::WebView>& webView)
    : webScriptObject_(webScriptObject), frame_(frame), webView_(webView) {
    // The operations capture a raw this, so they must not run once this object is destroyed.
    defineOperation("length", [this](const Arguments&) -> std::optional<base::Value> {
        return base::Value(store()->lengthForOrigin(origin()));
    });
    defineOperation("keyWithIndex:", [this](const Arguments& arguments) -> std::optional<base::Value> {
        // A position beyond the end gives an empty base::Value inside the optional, which differs
        // from the nullopt that the operations without a result return. getItem: does the same for
        // an unknown key.
        return store()->keyWithIndex(argument(arguments, 0), origin());
    });
    defineOperation("getItem:", [this](const Arguments& arguments) -> std::optional<base::Value> {
        return store()->getItem(argument(arguments, 0), origin());
    });
    defineOperation("setItem:withValue:", [this](const Arguments& arguments) -> std::optional<base::Value> {
        store()->setItem(argument(arguments, 0), argument(arguments, 1), origin());
        return std::nullopt;
    });
    defineOperation("removeItem:", [this](const Arguments& arguments) -> std::optional<base::Value> {
        store()->removeItem(argument(arguments, 0), origin());
        return std::nullopt;
    });
    defineOperation("clear", [this](const Arguments&) -> std::optional<base::Value> {
        store()->clearStorageForOrigin(origin());
        return std::nullopt;
    });
    defineOperation("allKeys", [this](const Arguments&) -> std::optional<base::Value> {
        base::Array keys;
        // The store returns its own copy of the keys, so the strings can be moved out without
        // touching what it holds.
        for (auto& key : store()->allKeysForOrigin(origin())) keys.emplace_back(std::move(key));
        return base::Value(std::move(keys));
    });
    defineOperation("debugDescription", [this](const Arguments&) -> std::optional<base::Value> {
        return base::Value(store()->debugDescriptionForOrigin(origin()));
    });
}

bool ZKWLocalStorage::isSelectorExcludedFromWebScript(std::string_view selector) const {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& [native, script] : kMembers) {
        if (native == selector) return false;
    }
    // Anything not listed is hidden, so a new operation stays out of the page's reach until it is
    // added to kMembers.
    return true;
}

std::optional<std::string> ZKWLocalStorage::webScriptNameForSelector(std::string_view selector) const {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& [native, script] : kMembers) {
        // The script name drops the argument labels: "setItem:withValue:" is called as setItem.
        if (native == selector) return std::string(script);
    }
    return std::nullopt;
}

std::string ZKWLocalStorage::origin() const {
    ZK_DCHECK_MAIN_THREAD();
    std::optional<web::ScriptValue> found;
    // Reads window.location.origin of a window object; false when the search ends here.
    auto read = [&found](const std::shared_ptr<web::ScriptObject>& window) {
        // True means keep looking: a window that is gone is passed over, and so is an origin that
        // is empty or not a string. A look-up that yields nothing at all stops the search.
        if (!window) return true;
        auto value = window->valueForKeyPath("location.origin");
        if (!value) return false;
        // Recorded even when unusable, so the end can tell an origin that was read but unusable
        // from one never read.
        found = *value;
        return !(found->isString() && !found->string().empty());
    };
    auto view = webView();
    bool goOn = read(view ? view->windowScriptObject() : nullptr);
    if (goOn) goOn = read(webScriptObject());
    // Climbs from the nearest parent outwards and stops at the first usable origin.
    for (auto parent = frame() ? frame()->parentFrame() : nullptr; goOn && parent; parent = parent->parentFrame())
        goOn = read(parent->windowObject());
    // No window gave any value: "nil_origin". If the last value read was empty or not a string,
    // the result is "undefined_origin". Both serve as ordinary origin keys in the store.
    if (!found) return std::string(kNilOrigin);
    if (found->isString() && !found->string().empty()) return found->string();
    return std::string(kUndefinedOrigin);
}
