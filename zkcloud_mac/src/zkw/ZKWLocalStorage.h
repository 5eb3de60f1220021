#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/ExportedObject.h"

namespace web {
class Frame;
class ScriptObject;
class WebView;
}  // namespace web

// The local storage of one frame's window object as the page reaches it ("ZKWMacApp.localStorage"):
// made with the window object, it rewires the page's own local storage to itself and hands every call to
// the process-wide store under the origin of the call (the top page's, else the frame's, else the nearest
// parent's). Holds no values. The page sees only the eight storage members. Main thread.
class ZKWLocalStorage : public web::ExportedObject {
public:
    static constexpr std::string_view kUndefinedOrigin = "undefined_origin";
    static constexpr std::string_view kNilOrigin = "nil_origin";
    static constexpr std::string_view kRewireScript =
        "window.localStorage.length = function() { return ZKWMacApp.localStorage.length(); };"
        "window.localStorage.key = function(keyString) { return ZKWMacApp.localStorage.key(keyString); };"
        "window.localStorage.getItem = function(keyString) { return ZKWMacApp.localStorage.getItem(keyString); };"
        "window.localStorage.setItem = function(keyString, keyedValue) { ZKWMacApp.localStorage.setItem(keyString, keyedValue); };"
        "window.localStorage.removeItem = function(keyString) { ZKWMacApp.localStorage.removeItem(keyString); };"
        "window.localStorage.clear = function() { ZKWMacApp.localStorage.clear(); };";

    // Evaluates the rewiring script in the frame's window.
    static std::shared_ptr<ZKWLocalStorage> make(const std::shared_ptr<web::ScriptObject>& webScriptObject,
                                                 const std::shared_ptr<web::Frame>& frame,
                                                 const std::shared_ptr<web::WebView>& webView);
    ZKWLocalStorage(const std::shared_ptr<web::ScriptObject>& webScriptObject, const std::shared_ptr<web::Frame>& frame,
                    const std::shared_ptr<web::WebView>& webView);
    std::string className() const override { return "ZKWLocalStorage"; }

    std::shared_ptr<web::ScriptObject> webScriptObject() const { return webScriptObject_.lock(); }
    std::shared_ptr<web::Frame> frame() const { return frame_.lock(); }
    std::shared_ptr<web::WebView> webView() const { return webView_.lock(); }

    // The origin of a call, computed anew each time.
    std::string origin() const;

    bool isSelectorExcludedFromWebScript(std::string_view selector) const override;
    std::optional<std::string> webScriptNameForSelector(std::string_view selector) const override;

private:
    std::weak_ptr<web::ScriptObject> webScriptObject_;
    std::weak_ptr<web::Frame> frame_;
    std::weak_ptr<web::WebView> webView_;
};
