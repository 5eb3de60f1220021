#pragma once

#include <string>

#include "base/Object.h"
#include "web/ResourceLoadDelegate.h"

// Keeps a local page off the network: only file URLs and the bridge's own schemes load; every other
// request is blocked with one error line. No state; main thread.
class ZKNWebRemoteResourceBlockingDelegate : public base::Object, public web::ResourceLoadDelegate {
public:
    std::string className() const override { return "ZKNWebRemoteResourceBlockingDelegate"; }

    std::optional<net::URLRequest> willSendRequest(web::WebView& webView, const base::Value& identifier, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirectResponse,
                                                   web::DataSource& dataSource) override;
};
