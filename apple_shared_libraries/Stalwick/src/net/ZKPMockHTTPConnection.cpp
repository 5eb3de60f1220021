#include "net/ZKPMockHTTPConnection.h"

#include "net/ZKPHTTPConnectionDelegate.h"

void ZKPMockHTTPConnection::asynchCallWithTimeout(std::int64_t, const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate) {
    setDelegate(delegate);
    connectionDidReceiveResponse(nullptr, nullptr);
}

void ZKPMockHTTPConnection::connectionDidReceiveResponse(net::URLConnection*, const std::shared_ptr<net::URLResponse>&) {
    auto target = delegate();
    if (!target) return;
    if (statusCode_ == 200)
        target->notifyConnectionDone(data_, headers_.value("Content-Type").value_or(""));
    else
        target->notifyConnectionError(statusCode_, headers_);
}
