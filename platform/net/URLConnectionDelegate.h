#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/Data.h"
#include "base/Error.h"
#include "net/AuthenticationChallenge.h"
#include "net/CachedURLResponse.h"
#include "net/ProtectionSpace.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"

namespace net {

class URLConnection;

// The receiver of a connection's events, all on the run loop of the thread that scheduled it. Order:
// will-send-request (first request, then each redirect), body-sent progress, the response, data chunks,
// will-cache-response, then finish or failure. An authentication challenge comes in place of a 401/407
// response. Every operation has a default.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;

    // Before each send; redirectResponse is null for the first request. Return the request to send (the
    // proposed one, or a changed one) or absent to refuse: a refused redirect delivers the redirect
    // reply itself as the response.
    virtual std::optional<URLRequest> willSendRequest(URLConnection&, URLRequest request,
                                                      const std::shared_ptr<URLResponse>& /*redirectResponse*/) {
        return request;
    }
    virtual void didSendBodyData(URLConnection&, std::int64_t /*bytesWritten*/, std::int64_t /*totalWritten*/,
                                 std::int64_t /*totalExpected*/) {}
    virtual void didReceiveResponse(URLConnection&, const std::shared_ptr<URLResponse>&) {}
    virtual void didReceiveData(URLConnection&, const base::Data&) {}
    // The reply about to be cached; absent keeps it out of the cache.
    virtual std::optional<CachedURLResponse> willCacheResponse(URLConnection&, CachedURLResponse proposed) {
        return proposed;
    }
    // False for server-trust and client-certificate spaces, true for the others.
    virtual bool canAuthenticateAgainstProtectionSpace(URLConnection&, const ProtectionSpace& space);
    // Default: the request URL's user and password, else the stored credential, else continue without
    // (the 401 reply is then the response). After a failed attempt: continue without.
    virtual void didReceiveAuthenticationChallenge(URLConnection&, const std::shared_ptr<AuthenticationChallenge>& challenge) {
        challenge->performDefaultHandling();
    }
    virtual void didFinishLoading(URLConnection&) {}
    virtual void didFailWithError(URLConnection&, const base::Error&) {}
};

}  // namespace net
