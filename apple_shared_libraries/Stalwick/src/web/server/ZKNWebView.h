#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "net/URL.h"
#include "web/ScriptEvaluator.h"

// The one path of page traffic: evaluates scripts in the web view's main frame. Main thread only.
class ZKNWebView : public base::Object {
public:
    // A null web view evaluates nothing.
    explicit ZKNWebView(std::shared_ptr<web::ScriptEvaluator> webView);

    std::string className() const override { return "ZKNWebView"; }

    const std::shared_ptr<web::ScriptEvaluator>& webView() const { return webView_; }

    // The script's string result; absent when there is no web view to evaluate it.
    [[nodiscard]] std::optional<std::string> executeJavaScript(std::string_view script);
    // The URL of the main frame's current request.
    std::optional<net::URL> sourceURL() const;

private:
    std::shared_ptr<web::ScriptEvaluator> webView_;
};
