#include "web/server/ZKNWebView.h"

#include "base/Thread.h"

ZKNWebView::ZKNWebView(std::shared_ptr<web::ScriptEvaluator> webView) : webView_(std::move(webView)) {}

std::optional<std::string> ZKNWebView::executeJavaScript(std::string_view script) {
    base::assertMainThread("ZKNWebView");
    if (!webView_) return std::nullopt;
    return webView_->evaluateScript(script);
}

std::optional<net::URL> ZKNWebView::sourceURL() const {
    base::assertMainThread("ZKNWebView");
    if (!webView_) return std::nullopt;
    return webView_->mainFrameURL();
}
