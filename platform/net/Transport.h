#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"
#include "net/HTTPURLResponse.h"
#include "net/HostAddressOverride.h"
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
    // After a round of events, outside libcurl: a sink that keeps events hands them on now. With
    // `mayRunHere` it may run their receivers on the I/O thread itself; the transport goes on without
    // it if they take long.
    virtual void transferFlush(bool /*mayRunHere*/) {}
};

// What a transfer needs beside its request.
struct TransferOptions {
    // Trusted beside the system's CAs.
    std::shared_ptr<const std::string> extraCAFile;
    // The transfer fails with a time-out at this point, whatever moves meanwhile.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // Where named hosts are really reached (none: every host as it resolves).
    std::shared_ptr<const std::vector<HostAddressOverride>> hostAddresses;
};

// The wire: one libcurl multi handle driven by one internal I/O thread (named "zk.net.io"). It only
// moves bytes: redirects are not followed, cookies and the cache are the loader's, the request's header
// fields are sent as they stand (fields with line breaks dropped). TLS verification is always on,
// content is decoded only when the request carries Accept-Encoding, proxies come from the environment.
class Transport {
public:
    static constexpr const char* kThreadName = "zk.net.io";

    static Transport& shared();

    // Starts a transfer; the sink gets every event until completion unless the transfer is cancelled.
    std::uint64_t start(const URLRequest& request, TransferOptions options, std::shared_ptr<TransferSink> sink);
    // Stops a transfer; its sink gets no further event once the I/O thread has seen the cancel.
    void cancel(std::uint64_t transferId);

private:
    struct Impl;
    Transport();
    Impl* impl_;
};

}  // namespace net
