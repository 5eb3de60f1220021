#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/Data.h"
#include "base/Error.h"
#include "net/HTTPURLResponse.h"
#include "net/URLRequest.h"

namespace net {

// Receives the events of one transfer, in order, on the I/O thread.
class TransferSink {
public:
    virtual ~TransferSink() = default;
    virtual void transferDidSendBodyData(std::int64_t bytesSent, std::int64_t totalSent, std::int64_t totalExpected) = 0;
    virtual void transferDidReceiveResponse(std::shared_ptr<HTTPURLResponse> response) = 0;
    virtual void transferDidReceiveData(base::Data data) = 0;
    // Last event: success (no error) or a URL-loading error.
    virtual void transferDidComplete(std::optional<base::Error> error) = 0;
};

// The wire: one libcurl multi handle driven by one internal I/O thread. Redirects are not followed
// (the loader decides), cookies are handled by CookieStorage (sent and stored here when the request
// handles cookies), TLS verification is always on (TrustSettings names an extra CA), content is
// decoded only when the request carries Accept-Encoding, proxies come from the environment.
class Transport {
public:
    static Transport& shared();

    // Starts a transfer; the sink gets every event until completion unless the transfer is cancelled.
    std::uint64_t start(const URLRequest& request, std::shared_ptr<TransferSink> sink);
    // Stops a transfer; its sink gets no further event once the I/O thread has seen the cancel.
    void cancel(std::uint64_t transferId);

    struct Private;

private:
    Transport();
    Private* d_;
};

}  // namespace net
