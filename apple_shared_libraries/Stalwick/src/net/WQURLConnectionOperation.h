#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/Operation.h"
#include "base/OutputStream.h"
#include "base/RecursiveLock.h"
#include "net/AuthenticationChallenge.h"
#include "net/BodyStream.h"
#include "net/CachedURLResponse.h"
#include "net/HTTPURLResponse.h"
#include "net/ProtectionSpace.h"
#include "net/URLConnection.h"
#include "net/URLRequest.h"

namespace base {
class Thread;
}

// Posted (object: the operation) when a service operation's start is called and when it finishes.
inline constexpr std::string_view ZKPN_REST_OPERATION_STARTING = "ZKPN_REST_OPERATION_STARTING";
inline constexpr std::string_view ZKPN_REST_OPERATION_COMPLETED = "ZKPN_REST_OPERATION_COMPLETED";
// Posted (object: the operation) when a connection operation enters executing and finished.
inline constexpr std::string_view WQNetworkingOperationDidStartNotification = "WQNetworkingOperationDidStartNotification";
inline constexpr std::string_view WQNetworkingOperationDidFinishNotification = "WQNetworkingOperationDidFinishNotification";
// The HTTP package's error domain.
inline constexpr std::string_view WQNetworkingErrorDomain = "WQNetworkingErrorDomain";

// One URL request run as a concurrent operation. The first connection of every operation runs on the one
// process-wide network thread; the reply is kept in memory, or written to an output stream when one is
// set. With retryEnabled the end of a connection leaves the operation executing: a subclass then starts
// it again (operationDidStart) or finishes it itself.
//
// State changes, start, cancel and the connection callbacks are serialised by the operation's recursive
// lock; a connection that the operation has replaced or cancelled is heard no more. base::Object comes
// first so that the operation and its Object part share one address: notification senders compare by it.
class WQURLConnectionOperation : public base::Object, public base::Operation {
public:
    enum class State : std::uint16_t { Ready = 1, Executing = 2, Finished = 3 };

    using UploadProgressBlock = std::function<void(std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                                                   std::int64_t totalBytesExpectedToWrite)>;
    using DownloadProgressBlock =
        std::function<void(std::int64_t bytesRead, std::int64_t totalBytesRead, std::int64_t totalBytesExpectedToRead)>;
    using AuthenticationAgainstProtectionSpaceBlock =
        std::function<bool(net::URLConnection&, const net::ProtectionSpace&)>;
    using AuthenticationChallengeBlock =
        std::function<void(net::URLConnection&, const std::shared_ptr<net::AuthenticationChallenge>&)>;
    using CacheResponseBlock =
        std::function<std::optional<net::CachedURLResponse>(net::URLConnection&, const net::CachedURLResponse&)>;

    // The memory buffer's capacity: the absolute expected length within these bounds.
    static constexpr std::int64_t kMinimumBufferCapacity = 1024;
    static constexpr std::int64_t kMaximumBufferCapacity = 26214400;
    [[nodiscard]] static std::size_t bufferCapacityForExpectedLength(std::int64_t expectedLength);

    explicit WQURLConnectionOperation(net::URLRequest request);
    ~WQURLConnectionOperation() override;

    std::string className() const override { return "WQURLConnectionOperation"; }
    // "<Class: 0x…, state: isExecuting, cancelled: NO request: …, response: …>"
    std::string description() const override;

    // The process-wide thread whose run loop carries the first connection of every operation.
    static std::shared_ptr<base::Thread> networkRequestThread();

    // Posts ZKPN_REST_OPERATION_STARTING, then (when ready) enters executing and hands the connection's
    // start to the network thread.
    void start() override;
    // Once: marks the operation cancelled and has the network thread end its connection with -999.
    void cancel() override;
    bool isReady() const override;
    bool isExecuting() const override { return state_.load() == State::Executing; }
    bool isFinished() const override { return state_.load() == State::Finished; }
    bool isConcurrent() const override { return true; }
    State state() const { return state_.load(); }

    // Runs on the thread that starts (or resends) the request, under the lock: finishes a cancelled
    // operation, else starts a new connection on the calling thread's run loop.
    virtual void operationDidStart();
    // Enters finished (when the move is allowed) and posts ZKPN_REST_OPERATION_COMPLETED.
    virtual void finish();
    // Ends a running connection with an error of the URL loading domain, code -999.
    virtual void cancelConnection();

    // The request; a subclass changes it before a (re)start.
    net::URLRequest request() const;
    void setRequest(net::URLRequest request);
    std::shared_ptr<net::BodyStream> inputStream() const;
    void setInputStream(std::shared_ptr<net::BodyStream> stream);

    std::shared_ptr<net::URLConnection> connection() const;
    // The last response; null before one (or when the reply was not HTTP).
    std::shared_ptr<net::HTTPURLResponse> response() const;
    std::optional<base::Error> error() const;
    // The body of the last completed load into memory.
    std::optional<base::Data> responseData() const;
    // The body moved out of the operation, which then holds none: for a reader that hands it on.
    std::optional<base::Data> takeResponseData();
    bool hasResponseBytes() const;  // responseData() holds a byte at least
    // The body as text (UTF-8, or ISO-8859-1 when the response names it); made once.
    std::optional<std::string> responseString();
    std::int64_t totalBytesRead() const { return totalBytesRead_.load(); }

    // When set, the body goes to the stream (opened when the response arrives, closed at the end) and a
    // chunk the stream cannot take fails the load.
    std::shared_ptr<base::OutputStream> outputStream() const;
    void setOutputStream(std::shared_ptr<base::OutputStream> stream);

    bool retryEnabled() const { return retryEnabled_.load(); }
    void setRetryEnabled(bool enabled) { retryEnabled_ = enabled; }

    // The run loop modes the network thread runs the start and the cancel in: the common modes.
    std::vector<std::string> runLoopModes() const;

    void setUploadProgressBlock(UploadProgressBlock block);
    void setDownloadProgressBlock(DownloadProgressBlock block);
    void setAuthenticationAgainstProtectionSpaceBlock(AuthenticationAgainstProtectionSpaceBlock block);
    void setAuthenticationChallengeBlock(AuthenticationChallengeBlock block);
    void setCacheResponseBlock(CacheResponseBlock block);

protected:
    // Connection callbacks, on the thread whose run loop carries the connection, under the lock.
    virtual void connectionDidReceiveResponse(net::URLConnection& connection,
                                              const std::shared_ptr<net::URLResponse>& response);
    virtual void connectionDidReceiveData(net::URLConnection& connection, const base::Data& data);
    virtual void connectionDidSendBodyData(net::URLConnection& connection, std::int64_t bytesWritten,
                                           std::int64_t totalBytesWritten, std::int64_t totalBytesExpected);
    virtual void connectionDidFinishLoading(net::URLConnection& connection);
    virtual void connectionDidFailWithError(net::URLConnection& connection, const base::Error& error);
    virtual std::optional<net::CachedURLResponse> connectionWillCacheResponse(net::URLConnection& connection,
                                                                              const net::CachedURLResponse& proposed);
    virtual bool connectionCanAuthenticateAgainstProtectionSpace(net::URLConnection& connection,
                                                                 const net::ProtectionSpace& space);
    virtual void connectionDidReceiveAuthenticationChallenge(
        net::URLConnection& connection, const std::shared_ptr<net::AuthenticationChallenge>& challenge);

    base::RecursiveLock& lock() const { return lock_; }
    // The allowed moves: ready to executing; ready to finished when cancelled; executing to finished.
    void setState(State state);
    // Drops the memory buffer of the reply under way (further chunks are not kept).
    void dropResponseBuffer();
    // Closes the output stream (further chunks are not written).
    void closeOutputStream();
    // The reply's header fields; none before a response.
    std::optional<net::HTTPHeaders> responseHeaders() const;

private:
    class ConnectionDelegate;
    friend class ConnectionDelegate;
    // Stops hearing the current connection and cancels it; it delivers nothing more.
    void abandonConnection();
    void endConnection();

    mutable base::RecursiveLock lock_{"WQURLConnectionOperationLock"};
    std::atomic<State> state_{State::Ready};
    net::URLRequest request_;
    std::shared_ptr<net::URLConnection> connection_;
    std::shared_ptr<ConnectionDelegate> connectionDelegate_;
    std::shared_ptr<net::HTTPURLResponse> response_;
    std::optional<base::Error> error_;
    std::optional<base::Data> responseData_;
    std::optional<std::string> responseString_;
    std::atomic<std::int64_t> totalBytesRead_{0};
    std::optional<base::Data> dataAccumulator_;
    std::shared_ptr<base::OutputStream> outputStream_;
    std::atomic<bool> retryEnabled_{false};
    UploadProgressBlock uploadProgress_;
    DownloadProgressBlock downloadProgress_;
    AuthenticationAgainstProtectionSpaceBlock authenticationAgainstProtectionSpace_;
    AuthenticationChallengeBlock authenticationChallenge_;
    CacheResponseBlock cacheResponse_;
};
