#pragma once

#include <optional>

#include "base/Data.h"
#include "net/HTTPHeaders.h"

// The outcome of one service request, told on the main queue.
class ZKPRESTServiceDelegate {
public:
    virtual ~ZKPRESTServiceDelegate() = default;

    // The body; absent for a download into a file.
    virtual void operationSucceeded(std::optional<base::Data> body) = 0;
    // An HTTP status code, or -2 for no usable reply; the response headers when there are any.
    virtual void operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) = 0;
    virtual void operationCancelled() = 0;
    // Called on the thread that starts (or resends) the request.
    virtual void operationDidStart() {}
};
