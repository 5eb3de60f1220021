#pragma once

#include <cstdint>
#include <string>

#include "base/Data.h"
#include "net/HTTPHeaders.h"
#include "net/ZKPHTTPConnection.h"

// A connection that answers at once, on the calling thread, with a status, headers and body set in
// advance instead of going to the network.
class ZKPMockHTTPConnection : public ZKPHTTPConnection {
public:
    std::string className() const override { return "ZKPMockHTTPConnection"; }

    // Ignores the time-out; answers the delegate before returning.
    void asynchCallWithTimeout(std::int64_t timeout, const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate) override;
    // 200: notifyConnectionDone with the data and the "Content-Type" header; any other status:
    // notifyConnectionError with the status and the headers.
    void connectionDidReceiveResponse(net::URLConnection* connection,
                                      const std::shared_ptr<net::URLResponse>& response) override;

    std::int32_t statusCode() const { return statusCode_; }
    void setStatusCode(std::int32_t code) { statusCode_ = code; }
    const net::HTTPHeaders& headers() const { return headers_; }
    void setHeaders(net::HTTPHeaders headers) { headers_ = std::move(headers); }
    const base::Data& data() const { return data_; }
    void setData(base::Data data) { data_ = std::move(data); }

private:
    std::int32_t statusCode_ = 0;
    net::HTTPHeaders headers_;
    base::Data data_;
};
