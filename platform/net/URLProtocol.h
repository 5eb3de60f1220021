#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/CachedURLResponse.h"
#include "net/URLProtocolClient.h"
#include "net/URLRequest.h"

namespace net {

// A custom protocol handler, consulted before the wire for every load (connections, sessions and the
// synchronous send; the handler's own loads too, so a handler marks its requests to let them pass).
// startLoading and stopLoading run on the thread that carries the load.
class URLProtocol {
public:
    URLProtocol(URLRequest request, std::optional<CachedURLResponse> cachedResponse, std::shared_ptr<URLProtocolClient> client)
        : request_(std::move(request)), cachedResponse_(std::move(cachedResponse)), client_(std::move(client)) {}
    virtual ~URLProtocol() = default;

    virtual void startLoading() = 0;
    virtual void stopLoading() = 0;

    const URLRequest& request() const { return request_; }
    const std::optional<CachedURLResponse>& cachedResponse() const { return cachedResponse_; }
    const std::shared_ptr<URLProtocolClient>& client() const { return client_; }

    // A registered handler class: whether it takes a request, and how to make one.
    struct Class {
        std::string name;
        std::function<bool(const URLRequest&)> canInit;
        std::function<std::shared_ptr<URLProtocol>(const URLRequest&, std::optional<CachedURLResponse>,
                                                   std::shared_ptr<URLProtocolClient>)>
            make;
    };
    // The most recently registered class is asked first. Registering a name again moves it to the front.
    static void registerClass(Class protocolClass);
    static void unregisterClass(const std::string& name);
    // The first class that takes the request, if any.
    static std::optional<Class> classForRequest(const URLRequest& request);

private:
    URLRequest request_;
    std::optional<CachedURLResponse> cachedResponse_;
    std::shared_ptr<URLProtocolClient> client_;
};

}  // namespace net
