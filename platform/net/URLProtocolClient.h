#pragma once

#include <memory>

#include "base/Data.h"
#include "base/Error.h"
#include "net/CachedURLResponse.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"

namespace net {

// What a protocol handler tells the load it serves. Callable from any thread; the events reach the
// load's delegate in the order they were made.
class URLProtocolClient {
public:
    virtual ~URLProtocolClient() = default;
    virtual void wasRedirectedToRequest(const URLRequest& request, std::shared_ptr<URLResponse> redirectResponse) = 0;
    virtual void didReceiveResponse(std::shared_ptr<URLResponse> response, URLCacheStoragePolicy policy) = 0;
    virtual void didLoadData(const base::Data& data) = 0;
    virtual void didFinishLoading() = 0;
    virtual void didFailWithError(const base::Error& error) = 0;
};

}  // namespace net
