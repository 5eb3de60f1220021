#include "debugTools/DebugWebResourceLoadDelegate.h"

#include "base/SequenceChecker.h"
#include "debugTools/ZKWWebDebugWindowController.h"

namespace {

// Touched on the main thread only.
std::int32_t gResourceCounter = 0;

}  // namespace

DebugWebResourceLoadDelegate::DebugWebResourceLoadDelegate(const std::shared_ptr<ZKWWebDebugWindowController>& controller)
    : controller_(controller) {}

std::int32_t DebugWebResourceLoadDelegate::resourceCounter() { return gResourceCounter; }

std::shared_ptr<web::ResourceLoadDelegate> DebugWebResourceLoadDelegate::saved() const {
    auto controller = debugWindowController();
    return controller ? controller->savedResourceLoadDelegate() : nullptr;
}

base::Value DebugWebResourceLoadDelegate::identifierForInitialRequest(web::WebView& webView, const net::URLRequest& request,
                                                                      web::DataSource& dataSource) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto delegate = saved()) return delegate->identifierForInitialRequest(webView, request, dataSource);
    return base::Value(static_cast<std::int64_t>(gResourceCounter++));
}

std::optional<net::URLRequest> DebugWebResourceLoadDelegate::willSendRequest(web::WebView& webView, const base::Value& identifier,
                                                                             net::URLRequest request,
                                                                             const std::shared_ptr<net::URLResponse>& redirectResponse,
                                                                             web::DataSource& dataSource) {
    if (auto delegate = saved()) return delegate->willSendRequest(webView, identifier, std::move(request), redirectResponse, dataSource);
    return request;
}

void DebugWebResourceLoadDelegate::didReceiveResponse(web::WebView& webView, const base::Value& identifier,
                                                      const std::shared_ptr<net::URLResponse>& response, web::DataSource& dataSource) {
    if (auto delegate = saved()) delegate->didReceiveResponse(webView, identifier, response, dataSource);
}

void DebugWebResourceLoadDelegate::didReceiveContentLength(web::WebView& webView, const base::Value& identifier, std::int64_t length,
                                                           web::DataSource& dataSource) {
    if (auto delegate = saved()) delegate->didReceiveContentLength(webView, identifier, length, dataSource);
}

void DebugWebResourceLoadDelegate::didFinishLoadingFromDataSource(web::WebView& webView, const base::Value& identifier,
                                                                  web::DataSource& dataSource) {
    if (auto delegate = saved()) delegate->didFinishLoadingFromDataSource(webView, identifier, dataSource);
}

void DebugWebResourceLoadDelegate::didFailLoadingWithError(web::WebView& webView, const base::Value& identifier, const base::Error& error,
                                                           web::DataSource& dataSource) {
    if (auto delegate = saved()) delegate->didFailLoadingWithError(webView, identifier, error, dataSource);
}
