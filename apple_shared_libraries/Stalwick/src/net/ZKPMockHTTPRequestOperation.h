#pragma once

#include <cstdint>
#include <string>

#include "base/Data.h"
#include "net/HTTPHeaders.h"
#include "net/ZKPHTTPRequestOperation.h"

// A request operation that answers its connection delegate with a status, headers and body set in
// advance instead of going to the network.
class ZKPMockHTTPRequestOperation : public ZKPHTTPRequestOperation {
public:
    using ZKPHTTPRequestOperation::ZKPHTTPRequestOperation;

    std::string className() const override { return "ZKPMockHTTPRequestOperation"; }

    // Answers at once, on the calling thread: 200 gives notifyConnectionDone with the data and the
    // "Content-Type" header; any other status notifyConnectionError with the status and the headers.
    void run();

    std::int32_t statusCode() const { return statusCode_; }
    void setStatusCode(std::int32_t code) { statusCode_ = code; }
    const net::HTTPHeaders& headers() const { return headers_; }
    void setHeaders(net::HTTPHeaders headers) { headers_ = std::move(headers); }
    const base::Data& data() const { return data_; }
    void setData(base::Data data) { data_ = std::move(data); }

protected:
    // A real response is answered with the canned reply.
    void connectionDidReceiveResponse(net::URLConnection& connection,
                                      const std::shared_ptr<net::URLResponse>& response) override;

private:
    std::int32_t statusCode_ = 0;
    net::HTTPHeaders headers_;
    base::Data data_;
};
