#pragma once

#include <optional>
#include <string>

#include "base/Data.h"
#include "net/HTTPHeaders.h"

// The raw reply of one HTTP call, told on the main queue.
class ZKPHTTPConnectionDelegate {
public:
    virtual ~ZKPHTTPConnectionDelegate() = default;

    virtual void notifyConnectionDone(base::Data body, const std::string& contentType) = 0;
    // An HTTP status code, or -2 for no usable reply.
    virtual void notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) = 0;

    // A delegate that answers true receives the bodies of 400, 401 and 500 replies through the call below.
    virtual bool receivesErrorResponseData() const { return false; }
    virtual void notifyConnectionErrorWithResponseData(int status, const base::Data& body,
                                                       const std::optional<net::HTTPHeaders>& headers) {
        (void)status;
        (void)body;
        (void)headers;
    }
};
