#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/Object.h"
#include "web/ResourceLoadDelegate.h"

class ZKWWebDebugWindowController;

// The resource-load delegate a web debug window installs: hands each call to the attached web view's own
// resource-load delegate, else answers by default (identifiers from one process-wide counter, requests
// unchanged). Main thread.
class DebugWebResourceLoadDelegate : public base::Object, public web::ResourceLoadDelegate {
public:
    DebugWebResourceLoadDelegate() = default;
    explicit DebugWebResourceLoadDelegate(const std::shared_ptr<ZKWWebDebugWindowController>& controller);
    std::string className() const override { return "DebugWebResourceLoadDelegate"; }

    std::shared_ptr<ZKWWebDebugWindowController> debugWindowController() const { return controller_.load(); }
    void setDebugWindowController(std::shared_ptr<ZKWWebDebugWindowController> controller) { controller_.store(std::move(controller)); }

    // The next identifier the default answer gives.
    static std::int32_t resourceCounter();

    base::Value identifierForInitialRequest(web::WebView& webView, const net::URLRequest& request, web::DataSource& dataSource) override;
    std::optional<net::URLRequest> willSendRequest(web::WebView& webView, const base::Value& identifier, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirectResponse,
                                                   web::DataSource& dataSource) override;
    void didReceiveResponse(web::WebView& webView, const base::Value& identifier, const std::shared_ptr<net::URLResponse>& response,
                            web::DataSource& dataSource) override;
    void didReceiveContentLength(web::WebView& webView, const base::Value& identifier, std::int64_t length,
                                 web::DataSource& dataSource) override;
    void didFinishLoadingFromDataSource(web::WebView& webView, const base::Value& identifier, web::DataSource& dataSource) override;
    void didFailLoadingWithError(web::WebView& webView, const base::Value& identifier, const base::Error& error,
                                 web::DataSource& dataSource) override;

private:
    std::shared_ptr<web::ResourceLoadDelegate> saved() const;
    std::atomic<std::shared_ptr<ZKWWebDebugWindowController>> controller_;
};
