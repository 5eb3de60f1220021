#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/server/ZKNWebView.h"

class ZKNWebRequest;
class ZKNWebResponse;

// Calls the page's per-request callback objects: "<callbackPath>.<callbackIndex>.<function>(<argument>);".
// The path, the index and the function are spliced into the script, so each must be a plain identifier
// ([A-Za-z0-9_]+; the path may join several with "."); a call with anything else is refused and logged.
// Argument text goes in as a script string literal, so the page receives exactly the text.
class ZKNJavaScriptBridge : public ZKNWebView {
public:
    ZKNJavaScriptBridge(std::shared_ptr<web::ScriptEvaluator> webView, std::string callbackPath);

    std::string className() const override { return "ZKNJavaScriptBridge"; }

    const std::string& callbackPath() const { return callbackPath_; }

    // Evaluates the call and answers the page's result; absent when refused or when there is no web view.
    [[nodiscard]] std::optional<std::string> sendCallback(std::string_view callbackIndex, std::string_view status,
                                            std::string_view data);
    // The call of the data function, without argument: the page's answer is the request's payload.
    [[nodiscard]] std::optional<std::string> sendDataCallback(std::string_view callbackIndex);
    [[nodiscard]] std::optional<std::string> sendDataCallbackWithRequest(const ZKNWebRequest& request);
    // The call of the function named by the response's status with the response's data as a string.
    [[nodiscard]] std::optional<std::string> sendCallbackWithResponse(const ZKNWebResponse& response);

    // Letters, digits and "_", at least one.
    static bool isPlainIdentifier(std::string_view text);
    // `text` as a double-quoted script string literal that evaluates to the same text.
    static std::string scriptStringLiteral(std::string_view text);
    // The same between `quote` characters (' or "); the other quote character stays as it is.
    static std::string scriptStringLiteral(std::string_view text, char quote);

private:
    std::string callbackPath_;
};
