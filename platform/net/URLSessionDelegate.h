#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Data.h"
#include "base/Error.h"
#include "net/AuthenticationChallenge.h"
#include "net/HTTPURLResponse.h"
#include "net/URLRequest.h"

namespace net {

class URLSession;
class URLSessionTask;

// Session events, on the session's delegate queue. Tasks made with a completion handler report their
// response, data and download file through it instead of the data/download/complete operations here.
class URLSessionDelegate {
public:
    virtual ~URLSessionDelegate() = default;
    // Absent refuses the redirect: the task completes with the redirect reply.
    virtual std::optional<URLRequest> willPerformHTTPRedirection(URLSession&, URLSessionTask&,
                                                                 const std::shared_ptr<HTTPURLResponse>&, URLRequest request) {
        return request;
    }
    virtual void didReceiveChallenge(URLSession&, URLSessionTask&, const std::shared_ptr<AuthenticationChallenge>& challenge) {
        challenge->performDefaultHandling();
    }
    virtual void didSendBodyData(URLSession&, URLSessionTask&, std::int64_t /*sent*/, std::int64_t /*totalSent*/,
                                 std::int64_t /*totalExpected*/) {}
    virtual void didReceiveResponse(URLSession&, URLSessionTask&, const std::shared_ptr<URLResponse>&) {}
    virtual void didReceiveData(URLSession&, URLSessionTask&, const base::Data&) {}
    // A download task wrote bytes to its file: this time, so far, and the announced total (-1: unknown).
    virtual void didWriteData(URLSession&, URLSessionTask&, std::int64_t /*written*/, std::int64_t /*totalWritten*/,
                              std::int64_t /*totalExpected*/) {}
    // The file is removed when this returns.
    virtual void didFinishDownloading(URLSession&, URLSessionTask&, const std::string& /*path*/) {}
    virtual void didCompleteWithError(URLSession&, URLSessionTask&, const std::optional<base::Error>&) {}
    virtual void didBecomeInvalid(URLSession&) {}
};

}  // namespace net
