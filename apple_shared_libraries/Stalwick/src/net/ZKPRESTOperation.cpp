#include "net/ZKPRESTOperation.h"

#include "base/Ascii.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "base/Timer.h"
#include "net/WQQueryString.h"
#include "net/WQURLConnectionOperation.h"
#include "net/ZKPHTTPConnection.h"
#include "net/ZKPRESTServiceDelegate.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPObjectPair.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

bool contains(const std::string& lower, std::string_view part) { return lower.find(part) != std::string::npos; }

}  // namespace

ZKPRESTOperation::ZKPRESTOperation(const std::string& url, const std::optional<base::Dictionary>& queryParams,
                                   base::Value payload, net::HTTPHeaders headers,
                                   std::shared_ptr<ZKPRESTServiceDelegate> delegate,
                                   std::optional<std::string> fileName)
    : requestURL_(prepareURL(url, queryParams)),
      payloadObject_(std::move(payload)),
      clientDelegate_(std::move(delegate)),
      fileDownload_(fileName.has_value()),
      fileName_(fileName.value_or("")),
      requestHeaders_(std::move(headers)) {}

ZKPRESTOperation::~ZKPRESTOperation() = default;

std::string ZKPRESTOperation::prepareURL(const std::string& url, const std::optional<base::Dictionary>& queryParams) {
    if (!queryParams || queryParams->empty()) return url;
    const char joiner = url.find('?') == std::string::npos ? '?' : '&';
    return url + joiner + WQQueryStringFromParametersWithEncoding(*queryParams);
}

bool ZKPRESTOperation::isResultContentTypeValid(std::string_view contentType, bool fileDownload) {
    if (fileDownload) return true;
    const std::string lower = base::asciiLowercased(contentType);
    return contains(lower, "application/xml") || contains(lower, "text/xml") || contains(lower, "application/json");
}

double ZKPRESTOperation::retryDelay(std::uint32_t random, std::int32_t retryCount) {
    const float r = static_cast<float>(random % 2147483647u) * (1.0f / 2147483648.0f);
    return 2.0 * static_cast<double>(r) + 2.0 * retryCount;
}

// ---- Queue-operation protocol

void ZKPRESTOperation::start() {
    if (!base::Thread::isMainThread()) {
        base::RunLoop::performOnMainThread([self = self()] { self->start(); }, false);
        return;
    }
    starting();
    execute();
}

void ZKPRESTOperation::starting() {
    setExecuting(true);
    ZKPNotificationHelper::post(ZKPN_REST_OPERATION_STARTING, self());
}

void ZKPRESTOperation::setExecuting(bool executing) {
    willChangeValueForKey(base::kOperationIsExecutingKey);
    executing_ = executing;
    didChangeValueForKey(base::kOperationIsExecutingKey);
}

void ZKPRESTOperation::execute() {
    ZK_DCHECK_MAIN_THREAD();
    if (isCancelled()) {
        handleCancellation();
        return;
    }
    if (!setupConnection()) {
        done();
        return;
    }
    if (const std::string* text = payloadObject_.asString()) {
        connection_->setPostData(base::Data::fromString(*text));
        connection_->setMethod("POST");
    } else if (auto object = payloadObject_.asObject()) {
        connection_->setPostData(base::Data::fromString(getXMLString(object)));
        connection_->setMethod("POST");
        connection_->setContentType("text/xml");
    }
    if (!prepareConnection()) {
        handleError(-2, std::nullopt);  // nothing was sent: no usable reply
        return;
    }
    if (fileDownload_)
        connection_->asynchCallForBlobWithTimeout(kTimeoutSeconds, self(), fileName_);
    else
        connection_->asynchCallWithTimeout(kTimeoutSeconds, self());
}

bool ZKPRESTOperation::setupConnection() {
    if (!connection_) {
        connection_ = ZKPHTTPConnection::make();
        connection_->setConnectionUrl(requestURL_);
        connection_->setHandleCookies(false);
        connection_->setBypassVerification(bypassVerification());
    }
    return connection_ != nullptr;
}

bool ZKPRESTOperation::prepareConnection() {
    connection_->addRequestHeaders(requestHeaders_);
    return true;
}

void ZKPRESTOperation::done() {
    if (finished_.load()) return;
    willChangeValueForKey(base::kOperationIsExecutingKey);
    willChangeValueForKey(base::kOperationIsFinishedKey);
    executing_ = false;
    finished_ = true;
    didChangeValueForKey(base::kOperationIsExecutingKey);
    didChangeValueForKey(base::kOperationIsFinishedKey);
    connection_.reset();
    // The outcome on its way to the delegate holds it: an ended operation, wherever it is still held (a
    // queue's worker, a notification), keeps no hold on its delegate.
    clientDelegate_.reset();
    ZKPNotificationHelper::post(ZKPN_REST_OPERATION_COMPLETED, self());
}

// ---- Outcomes

void ZKPRESTOperation::notifyConnectionDone(base::Data body, const std::string& contentType) {
    if (isCancelled()) {
        handleCancellation();
        return;
    }
    if (!isResultContentTypeValid(contentType)) {
        handleError(503, std::nullopt);
        return;
    }
    base::DispatchQueue::main()->async(
        [delegate = clientDelegate_, body = std::optional<base::Data>(std::move(body))]() mutable {
            if (delegate) delegate->operationSucceeded(std::move(body));
        });
    done();
}

void ZKPRESTOperation::notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) {
    if (isCancelled()) {
        handleCancellation();
        return;
    }
    handleError(code, headers);
}

void ZKPRESTOperation::handleError(int code, const std::optional<net::HTTPHeaders>& headers) {
    switch (code) {
        case 401:
        case 403:
        case 500:
        case 503:
            giveUp(code, headers);
            return;
        default:
            connection_.reset();
            retry(code);
    }
}

void ZKPRESTOperation::retry(int code) {
    if (retryCount_ > 0) {
        giveUp(code, std::nullopt);
        return;
    }
    retryCount_ = 1;
    const double delay = retryDelay(static_cast<std::uint32_t>(base::Clock::randomBits()), retryCount_);
    std::weak_ptr<ZKPRESTOperation> weak = self();
    base::Timer::performAfterDelay(weak, delay, [weak] {
        if (auto operation = weak.lock()) operation->execute();
    });
}

void ZKPRESTOperation::giveUp(int code, const std::optional<net::HTTPHeaders>& headers) {
    auto failure = std::make_shared<ZKPObjectPair>(
        base::Value(static_cast<std::int64_t>(code)), headers ? base::Value(headers->dictionary()) : base::Value());
    base::RunLoop::performOnMainThread(
        [delegate = clientDelegate_, failure] { passOperationFailure(delegate, *failure); }, false);
    done();
}

void ZKPRESTOperation::passOperationFailure(const std::shared_ptr<ZKPRESTServiceDelegate>& delegate,
                                            const ZKPObjectPair& failure) {
    if (!delegate) return;
    std::optional<net::HTTPHeaders> headers;
    if (const auto* fields = failure.second().asDictionary()) headers = net::HTTPHeaders::fromDictionary(*fields);
    delegate->operationFailed(static_cast<int>(failure.first().integerValue()), headers);
}

void ZKPRESTOperation::handleCancellation() {
    base::DispatchQueue::main()->async([delegate = clientDelegate_] {
        if (delegate) delegate->operationCancelled();
    });
    done();
}
