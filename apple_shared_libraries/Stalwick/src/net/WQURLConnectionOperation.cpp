#include "net/WQURLConnectionOperation.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

#include "base/Ascii.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "net/URLError.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"

namespace {

std::string_view keyForState(WQURLConnectionOperation::State state) {
    switch (state) {
        case WQURLConnectionOperation::State::Ready: return base::kOperationIsReadyKey;
        case WQURLConnectionOperation::State::Executing: return base::kOperationIsExecutingKey;
        case WQURLConnectionOperation::State::Finished: return base::kOperationIsFinishedKey;
    }
    return "state";
}

// ISO-8859-1 bytes as UTF-8 text.
std::string latin1ToUTF8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

// Hands one connection's events to its operation while the operation still listens to that connection.
// The load keeps it (and so the operation) alive until the load ends.
class WQURLConnectionOperation::ConnectionDelegate : public net::URLConnectionDelegate {
public:
    explicit ConnectionDelegate(std::shared_ptr<WQURLConnectionOperation> operation) : op_(std::move(operation)) {}

    // Called under the operation's lock.
    void deactivate() { active_ = false; }

    void didSendBodyData(net::URLConnection& c, std::int64_t written, std::int64_t total, std::int64_t expected) override {
        UploadProgressBlock progress;
        {
            std::lock_guard lock(op_->lock_);
            if (!active_) return;
            op_->connectionDidSendBodyData(c, written, total, expected);
            progress = op_->uploadProgress_;
        }
        if (progress) progress(written, total, expected);
    }
    void didReceiveResponse(net::URLConnection& c, const std::shared_ptr<net::URLResponse>& response) override {
        std::lock_guard lock(op_->lock_);
        if (active_) op_->connectionDidReceiveResponse(c, response);
    }
    void didReceiveData(net::URLConnection& c, const base::Data& data) override {
        DownloadProgressBlock progress;
        std::int64_t total = 0, expected = -1;
        {
            std::lock_guard lock(op_->lock_);
            if (!active_) return;
            op_->connectionDidReceiveData(c, data);
            if (!active_) return;  // the chunk failed the load
            progress = op_->downloadProgress_;
            total = op_->totalBytesRead_.load();
            if (op_->response_) expected = op_->response_->expectedContentLength();
        }
        if (progress) progress(static_cast<std::int64_t>(data.length()), total, expected);
    }
    std::optional<net::CachedURLResponse> willCacheResponse(net::URLConnection& c, net::CachedURLResponse proposed) override {
        std::lock_guard lock(op_->lock_);
        if (!active_) return std::nullopt;
        return op_->connectionWillCacheResponse(c, proposed);
    }
    bool canAuthenticateAgainstProtectionSpace(net::URLConnection& c, const net::ProtectionSpace& space) override {
        std::lock_guard lock(op_->lock_);
        return active_ && op_->connectionCanAuthenticateAgainstProtectionSpace(c, space);
    }
    void didReceiveAuthenticationChallenge(net::URLConnection& c,
                                           const std::shared_ptr<net::AuthenticationChallenge>& challenge) override {
        std::unique_lock lock(op_->lock_);
        if (!active_) {
            lock.unlock();
            challenge->cancel();
            return;
        }
        op_->connectionDidReceiveAuthenticationChallenge(c, challenge);
    }
    void didFinishLoading(net::URLConnection& c) override {
        std::lock_guard lock(op_->lock_);
        if (active_) op_->connectionDidFinishLoading(c);
    }
    void didFailWithError(net::URLConnection& c, const base::Error& error) override {
        std::lock_guard lock(op_->lock_);
        if (active_) op_->connectionDidFailWithError(c, error);
    }

private:
    std::shared_ptr<WQURLConnectionOperation> op_;
    bool active_ = true;  // guarded by the operation's lock
};

std::size_t WQURLConnectionOperation::bufferCapacityForExpectedLength(std::int64_t expectedLength) {
    std::int64_t length = expectedLength < 0 ? -expectedLength : expectedLength;
    return static_cast<std::size_t>(std::clamp(length, kMinimumBufferCapacity, kMaximumBufferCapacity));
}

WQURLConnectionOperation::WQURLConnectionOperation(net::URLRequest request) : request_(std::move(request)) {}

WQURLConnectionOperation::~WQURLConnectionOperation() {
    if (connection_) connection_->cancel();
    if (outputStream_) outputStream_->close();
}

std::shared_ptr<base::Thread> WQURLConnectionOperation::networkRequestThread() {
    static base::OnceFlag once;
    static std::shared_ptr<base::Thread>* thread = nullptr;
    base::DispatchQueue::once(once, [] {
        thread = new std::shared_ptr<base::Thread>(base::Thread::detach("WQNetworking", [] {
            base::RunLoop& loop = base::RunLoop::current();
            auto keepAlive = loop.addSource();
            for (;;) {
                try {
                    loop.run();
                } catch (const std::exception& e) {
                    ZKPLogError(base::format("Unhandled exception on %@ networking thread: %@, userInfo: %@",
                                             "WQURLConnectionOperation", e.what(), "(null)"),
                                __PRETTY_FUNCTION__);
                }
            }
        }));
    });
    return *thread;
}

std::string WQURLConnectionOperation::description() const {
    std::lock_guard lock(lock_);
    std::string response = "(null)";
    if (response_)
        response = base::format("<HTTPURLResponse: %p> { URL: %@ } { status code: %ld }", response_.get(),
                                response_->url().redactedString(), static_cast<long>(response_->statusCode()));
    std::string request = base::format("<URLRequest: %p> { URL: %@ }", &request_,
                                       request_.url() ? request_.url()->redactedString() : std::string("(null)"));
    return base::format("<%@: %p, state: %@, cancelled: %@ request: %@, response: %@>", className(), this,
                        keyForState(state_.load()), isCancelled() ? "YES" : "NO", request, response);
}

void WQURLConnectionOperation::start() {
    auto self = std::static_pointer_cast<WQURLConnectionOperation>(shared_from_this());
    ZKPNotificationHelper::post(ZKPN_REST_OPERATION_STARTING, self);
    std::lock_guard lock(lock_);
    if (!isReady()) return;
    setState(State::Executing);
    base::RunLoop::performOnThread(networkRequestThread(), [self] { self->operationDidStart(); }, false, runLoopModes());
}

void WQURLConnectionOperation::cancel() {
    std::lock_guard lock(lock_);
    if (isFinished() || isCancelled()) return;
    base::Operation::cancel();
    auto self = std::static_pointer_cast<WQURLConnectionOperation>(shared_from_this());
    base::RunLoop::performOnThread(networkRequestThread(), [self] { self->cancelConnection(); }, false, runLoopModes());
}

bool WQURLConnectionOperation::isReady() const {
    return state_.load() == State::Ready && base::Operation::isReady();
}

void WQURLConnectionOperation::operationDidStart() {
    std::lock_guard lock(lock_);
    if (isCancelled()) {
        finish();
        return;
    }
    abandonConnection();
    auto self = std::static_pointer_cast<WQURLConnectionOperation>(shared_from_this());
    connectionDelegate_ = std::make_shared<ConnectionDelegate>(self);
    responseString_.reset();
    error_.reset();
    connection_ = net::URLConnection::make(request_, connectionDelegate_, false);
    connection_->start();
}

void WQURLConnectionOperation::finish() {
    setState(State::Finished);
    ZKPNotificationHelper::post(ZKPN_REST_OPERATION_COMPLETED,
                                std::static_pointer_cast<WQURLConnectionOperation>(shared_from_this()));
}

void WQURLConnectionOperation::cancelConnection() {
    std::lock_guard lock(lock_);
    if (!connection_) return;
    auto connection = connection_;
    abandonConnection();
    connectionDidFailWithError(*connection, net::URLError::make(net::URLErrorCancelled, request_.url()));
}

void WQURLConnectionOperation::abandonConnection() {
    std::lock_guard lock(lock_);
    if (connectionDelegate_) connectionDelegate_->deactivate();
    connectionDelegate_.reset();
    if (connection_) connection_->cancel();
    connection_.reset();
}

void WQURLConnectionOperation::endConnection() {
    if (connectionDelegate_) connectionDelegate_->deactivate();
    connectionDelegate_.reset();
    connection_.reset();
}

void WQURLConnectionOperation::setState(State state) {
    std::lock_guard lock(lock_);
    const State old = state_.load();
    const bool allowed = (old == State::Ready && state == State::Executing) ||
                         (old == State::Ready && state == State::Finished && isCancelled()) ||
                         (old == State::Executing && state == State::Finished);
    if (!allowed) return;
    const auto newKey = keyForState(state), oldKey = keyForState(old);
    willChangeValueForKey(newKey);
    willChangeValueForKey(oldKey);
    state_ = state;
    didChangeValueForKey(oldKey);
    didChangeValueForKey(newKey);
    auto self = std::static_pointer_cast<WQURLConnectionOperation>(shared_from_this());
    if (state == State::Executing) ZKPNotificationHelper::post(WQNetworkingOperationDidStartNotification, self);
    if (state == State::Finished) ZKPNotificationHelper::post(WQNetworkingOperationDidFinishNotification, self);
}

// ---- Accessors

net::URLRequest WQURLConnectionOperation::request() const {
    std::lock_guard lock(lock_);
    return request_;
}

void WQURLConnectionOperation::setRequest(net::URLRequest request) {
    std::lock_guard lock(lock_);
    request_ = std::move(request);
}

std::shared_ptr<net::BodyStream> WQURLConnectionOperation::inputStream() const {
    std::lock_guard lock(lock_);
    return request_.httpBodyStream();
}

void WQURLConnectionOperation::setInputStream(std::shared_ptr<net::BodyStream> stream) {
    std::lock_guard lock(lock_);
    net::URLRequest copy = request_;
    copy.setHTTPBodyStream(std::move(stream));
    request_ = std::move(copy);
}

std::shared_ptr<net::URLConnection> WQURLConnectionOperation::connection() const {
    std::lock_guard lock(lock_);
    return connection_;
}

std::shared_ptr<net::HTTPURLResponse> WQURLConnectionOperation::response() const {
    std::lock_guard lock(lock_);
    return response_;
}

std::optional<net::HTTPHeaders> WQURLConnectionOperation::responseHeaders() const {
    std::lock_guard lock(lock_);
    if (!response_) return std::nullopt;
    return response_->allHeaderFields();
}

std::optional<base::Error> WQURLConnectionOperation::error() const {
    std::lock_guard lock(lock_);
    return error_;
}

std::optional<base::Data> WQURLConnectionOperation::responseData() const {
    std::lock_guard lock(lock_);
    return responseData_;
}

std::optional<base::Data> WQURLConnectionOperation::takeResponseData() {
    std::lock_guard lock(lock_);
    return std::exchange(responseData_, std::nullopt);
}

bool WQURLConnectionOperation::hasResponseBytes() const {
    std::lock_guard lock(lock_);
    return responseData_ && !responseData_->empty();
}

std::optional<std::string> WQURLConnectionOperation::responseString() {
    std::lock_guard lock(lock_);
    if (!responseString_ && responseData_) {
        std::string encoding;
        if (response_ && response_->textEncodingName()) encoding = base::asciiLowercased(*response_->textEncodingName());
        if (encoding == "iso-8859-1" || encoding == "latin1")
            responseString_ = latin1ToUTF8(responseData_->view());
        else
            responseString_ = responseData_->toString();
    }
    return responseString_;
}

std::shared_ptr<base::OutputStream> WQURLConnectionOperation::outputStream() const {
    std::lock_guard lock(lock_);
    return outputStream_;
}

void WQURLConnectionOperation::setOutputStream(std::shared_ptr<base::OutputStream> stream) {
    std::lock_guard lock(lock_);
    outputStream_ = std::move(stream);
}

std::vector<std::string> WQURLConnectionOperation::runLoopModes() const { return {std::string(base::kCommonRunLoopModes)}; }

void WQURLConnectionOperation::setUploadProgressBlock(UploadProgressBlock block) {
    std::lock_guard lock(lock_);
    uploadProgress_ = std::move(block);
}

void WQURLConnectionOperation::setDownloadProgressBlock(DownloadProgressBlock block) {
    std::lock_guard lock(lock_);
    downloadProgress_ = std::move(block);
}

void WQURLConnectionOperation::setAuthenticationAgainstProtectionSpaceBlock(AuthenticationAgainstProtectionSpaceBlock block) {
    std::lock_guard lock(lock_);
    authenticationAgainstProtectionSpace_ = std::move(block);
}

void WQURLConnectionOperation::setAuthenticationChallengeBlock(AuthenticationChallengeBlock block) {
    std::lock_guard lock(lock_);
    authenticationChallenge_ = std::move(block);
}

void WQURLConnectionOperation::setCacheResponseBlock(CacheResponseBlock block) {
    std::lock_guard lock(lock_);
    cacheResponse_ = std::move(block);
}

void WQURLConnectionOperation::dropResponseBuffer() {
    std::lock_guard lock(lock_);
    dataAccumulator_.reset();
}

void WQURLConnectionOperation::closeOutputStream() {
    std::lock_guard lock(lock_);
    if (outputStream_) outputStream_->close();
}

// ---- Connection callbacks

void WQURLConnectionOperation::connectionDidReceiveResponse(net::URLConnection& connection,
                                                            const std::shared_ptr<net::URLResponse>& response) {
    ZK_DCHECK_HELD(lock_);
    response_ = net::asHTTP(response);
    if (outputStream_) {
        if (!outputStream_->isOpen() && !outputStream_->open()) {
            auto error = net::URLError::make(net::URLErrorCannotWriteToFile, request_.url(), "cannot open the output stream");
            if (auto cause = outputStream_->streamError()) error.setUnderlyingError(*cause);
            abandonConnection();
            connectionDidFailWithError(connection, error);
        }
        return;
    }
    dataAccumulator_.emplace();
    dataAccumulator_->vector().reserve(bufferCapacityForExpectedLength(response ? response->expectedContentLength() : -1));
}

void WQURLConnectionOperation::connectionDidReceiveData(net::URLConnection& connection, const base::Data& data) {
    ZK_DCHECK_HELD(lock_);
    totalBytesRead_ += static_cast<std::int64_t>(data.length());
    if (outputStream_) {
        // A stream closed on purpose (an error reply) takes nothing more; a stream that cannot take the
        // whole chunk fails the load rather than losing bytes of the file.
        if (outputStream_->isOpen() && !outputStream_->write(data)) {
            auto error = net::URLError::make(net::URLErrorCannotWriteToFile, request_.url(), "cannot write the output stream");
            if (auto cause = outputStream_->streamError()) error.setUnderlyingError(*cause);
            abandonConnection();
            connectionDidFailWithError(connection, error);
        }
        return;
    }
    if (dataAccumulator_) dataAccumulator_->append(data);
}

void WQURLConnectionOperation::connectionDidSendBodyData(net::URLConnection&, std::int64_t, std::int64_t, std::int64_t) {
    ZK_DCHECK_HELD(lock_);
}

void WQURLConnectionOperation::connectionDidFinishLoading(net::URLConnection& connection) {
    ZK_DCHECK_HELD(lock_);
    if (outputStream_) {
        const bool wasOpen = outputStream_->isOpen();
        outputStream_->close();
        if (wasOpen && outputStream_->status() == base::OutputStream::Status::Error) {
            auto error = net::URLError::make(net::URLErrorCannotWriteToFile, request_.url(), "cannot write the output stream");
            if (auto cause = outputStream_->streamError()) error.setUnderlyingError(*cause);
            endConnection();
            connectionDidFailWithError(connection, error);
            return;
        }
    } else {
        responseData_ = dataAccumulator_ ? std::move(*dataAccumulator_) : base::Data();
        dataAccumulator_.reset();
    }
    endConnection();
    if (!retryEnabled()) finish();
}

void WQURLConnectionOperation::connectionDidFailWithError(net::URLConnection&, const base::Error& error) {
    ZK_DCHECK_HELD(lock_);
    error_ = error;
    if (outputStream_)
        outputStream_->close();
    else
        dataAccumulator_.reset();
    endConnection();
    if (!retryEnabled()) finish();
}

std::optional<net::CachedURLResponse> WQURLConnectionOperation::connectionWillCacheResponse(
    net::URLConnection& connection, const net::CachedURLResponse& proposed) {
    ZK_DCHECK_HELD(lock_);
    if (cacheResponse_) return cacheResponse_(connection, proposed);
    if (isCancelled()) return std::nullopt;
    return proposed;
}

bool WQURLConnectionOperation::connectionCanAuthenticateAgainstProtectionSpace(net::URLConnection& connection,
                                                                               const net::ProtectionSpace& space) {
    ZK_DCHECK_HELD(lock_);
    if (authenticationAgainstProtectionSpace_) return authenticationAgainstProtectionSpace_(connection, space);
    return net::URLConnectionDelegate().canAuthenticateAgainstProtectionSpace(connection, space);
}

void WQURLConnectionOperation::connectionDidReceiveAuthenticationChallenge(
    net::URLConnection& connection, const std::shared_ptr<net::AuthenticationChallenge>& challenge) {
    ZK_DCHECK_HELD(lock_);
    if (authenticationChallenge_) {
        authenticationChallenge_(connection, challenge);
        return;
    }
    // The platform's default: the request URL's user and password (not stored), else the stored
    // credential of the space, else on without one; after a failed attempt, on without one.
    challenge->performDefaultHandling();
}
