#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/Error.h"
#include "base/Value.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"

namespace web {

class DataSource;
class WebView;

// Every resource a web view loads (main documents and what they load), in this order: identifier, will
// send (the first request, then each redirect with its reply), response, content lengths, then finished
// or failed. The identifier the delegate answers is handed back with every later call. Main thread.
class ResourceLoadDelegate {
public:
    virtual ~ResourceLoadDelegate() = default;
    // Null: the view numbers the resource itself.
    virtual base::Value identifierForInitialRequest(WebView&, const net::URLRequest&, DataSource&) { return {}; }
    // The request to send: the proposed one, another one, or none to stop the resource (and, for a
    // frame's document, the frame's load).
    virtual std::optional<net::URLRequest> willSendRequest(WebView&, const base::Value& /*identifier*/, net::URLRequest request,
                                                           const std::shared_ptr<net::URLResponse>& /*redirectResponse*/, DataSource&) {
        return request;
    }
    virtual void didReceiveResponse(WebView&, const base::Value& /*identifier*/, const std::shared_ptr<net::URLResponse>&, DataSource&) {}
    virtual void didReceiveContentLength(WebView&, const base::Value& /*identifier*/, std::int64_t /*length*/, DataSource&) {}
    virtual void didFinishLoadingFromDataSource(WebView&, const base::Value& /*identifier*/, DataSource&) {}
    virtual void didFailLoadingWithError(WebView&, const base::Value& /*identifier*/, const base::Error&, DataSource&) {}
};

}  // namespace web
