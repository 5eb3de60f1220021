#include "net/ZKPMockHTTPRequestOperation.h"

void ZKPMockHTTPRequestOperation::run() {
    auto target = connectionDelegate();
    if (!target) return;
    if (statusCode_ == 200)
        target->notifyConnectionDone(data_, headers_.value("Content-Type").value_or(""));
    else
        target->notifyConnectionError(statusCode_, headers_);
}

void ZKPMockHTTPRequestOperation::connectionDidReceiveResponse(net::URLConnection&,
                                                               const std::shared_ptr<net::URLResponse>&) {
    run();
}
