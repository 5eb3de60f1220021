#include "net/ZKPHTTPRequestOperation.h"

#include <array>
#include <cmath>

#include "app/ZKPAppContext.h"
#include "app/ZKPSignOnManagerProtocol.h"
#include "base/Ascii.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "config/OAuthManagerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

const WQHTTPRequestOperation::OperationClass& kOperationClass =
    WQHTTPRequestOperation::registerOperationClass<ZKPHTTPRequestOperation>("ZKPHTTPRequestOperation");

// Numbers the operations' timers; operations are made on several threads.
std::atomic<int> operationCounter{0};

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return base::asciiLowercased(text).find(base::asciiLowercased(part)) != std::string::npos;
}

std::string requestURLText(const net::URLRequest& request) {
    return request.url() ? request.url()->absoluteString() : std::string("(null)");
}

// For log lines: secrets of the query masked.
std::string loggedURLText(const net::URLRequest& request) {
    return request.url() ? request.url()->redactedString() : std::string("(null)");
}

}  // namespace

ZKPHTTPRequestOperation::ZKPHTTPRequestOperation(net::URLRequest request)
    : WQHTTPRequestOperation(std::move(request)),
      timer_(std::make_shared<ZKPPerformanceTimer>(
          base::format("ZKPHTTPRequestOperation #%i", operationCounter.fetch_add(1)), false)) {
    timer_->playWithDescription("initialized");
    // The operation decides itself when it ends.
    setRetryEnabled(true);
}

ZKPHTTPRequestOperation::~ZKPHTTPRequestOperation() = default;

std::shared_ptr<ZKPHTTPRequestOperation> ZKPHTTPRequestOperation::self() {
    return std::static_pointer_cast<ZKPHTTPRequestOperation>(shared_from_this());
}

void ZKPHTTPRequestOperation::lap(const std::string& text) {
    std::lock_guard guard(lock());
    timer_->logLapWithDescription(text);
}

// ---- Fields

std::shared_ptr<ZKPRESTServiceDelegate> ZKPHTTPRequestOperation::delegate() const {
    std::lock_guard guard(lock());
    return delegate_.lock();
}

void ZKPHTTPRequestOperation::setDelegate(const std::shared_ptr<ZKPRESTServiceDelegate>& delegate) {
    std::lock_guard guard(lock());
    delegate_ = delegate;
}

std::shared_ptr<ZKPHTTPConnectionDelegate> ZKPHTTPRequestOperation::connectionDelegate() const {
    std::lock_guard guard(lock());
    if (ownConnectionDelegate_)
        return std::static_pointer_cast<ZKPHTTPRequestOperation>(
            std::const_pointer_cast<base::Operation>(shared_from_this()));
    return connectionDelegate_.lock();
}

void ZKPHTTPRequestOperation::setConnectionDelegate(const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate) {
    std::lock_guard guard(lock());
    ownConnectionDelegate_ = delegate.get() == static_cast<ZKPHTTPConnectionDelegate*>(this);
    connectionDelegate_ = ownConnectionDelegate_ ? std::weak_ptr<ZKPHTTPConnectionDelegate>() : delegate;
}

bool ZKPHTTPRequestOperation::isOwnConnectionDelegate() const {
    std::lock_guard guard(lock());
    return ownConnectionDelegate_;
}

std::shared_ptr<ZKPHTTPConnectionDelegate> ZKPHTTPRequestOperation::connectionDelegateTarget() {
    std::lock_guard guard(lock());
    if (ownConnectionDelegate_) return self();
    return connectionDelegate_.lock();
}

std::optional<std::string> ZKPHTTPRequestOperation::fileName() const {
    std::lock_guard guard(lock());
    return fileName_;
}

void ZKPHTTPRequestOperation::setFileName(std::optional<std::string> fileName) {
    std::lock_guard guard(lock());
    fileName_ = std::move(fileName);
    downloadPath_ = fileName_ && !fileName_->empty() ? fileName_ : std::nullopt;
}

std::optional<std::string> ZKPHTTPRequestOperation::authorizationHeader() const {
    std::lock_guard guard(lock());
    return authorizationHeader_;
}

void ZKPHTTPRequestOperation::setAuthorizationHeader(std::optional<std::string> header) {
    std::lock_guard guard(lock());
    authorizationHeader_ = std::move(header);
}

std::optional<base::Date> ZKPHTTPRequestOperation::authenticationTimestamp() const {
    std::lock_guard guard(lock());
    return authenticationTimestamp_;
}

int ZKPHTTPRequestOperation::statusCode() const {
    auto r = response();
    return r ? r->statusCode() : 0;
}

bool ZKPHTTPRequestOperation::mayHaveEmptyBody() const {
    const int status = statusCode();
    return status > 200 && isAcceptableStatusCode(status);
}

bool ZKPHTTPRequestOperation::claimOutcome() { return !outcomeReported_.exchange(true); }

// ---- Steps

void ZKPHTTPRequestOperation::operationDidStart() {
    if (isFinished()) return;  // its outcome is told: a late re-login success sends nothing
    if (authorized() && ZKPAppContext::sharedInstance()->isRunningDemo()) {
        cancel();
        handleCancellation();
        return;
    }
    // Before the lock: the sign-in manager may wait for the main thread, which may want the lock.
    prepareConnection();
    std::lock_guard guard(lock());
    lap(base::format("(done waiting in queue) starting connection to %@", loggedURLText(request())));
    timer_->reset();
    timer_->play();
    errorReceivingData_ = false;
    processErrorResponseData_ = false;
    // A resend of a download writes its file again from the start.
    if (auto stream = outputStream(); stream && downloadPath_ && stream->status() != base::OutputStream::Status::NotOpen) {
        setOutputStream(base::OutputStream::toFile(*downloadPath_, false, 0600));
        fileName_ = downloadPath_;
    }
    if (isCancelled())
        handleCancellation();
    else
        WQHTTPRequestOperation::operationDidStart();
    if (auto d = delegate()) d->operationDidStart();
}

void ZKPHTTPRequestOperation::prepareConnection() {
    std::optional<net::URLRequest> withSession;
    if (auto manager = OAuthManagerInterface::shared())
        withSession = manager->addWebAuthorizationHeaders(request(), std::string());
    std::lock_guard guard(lock());
    if (withSession) {
        net::URLRequest current = request();
        // The session headers go to the service's origin only: a redirect elsewhere drops them.
        for (const auto& [name, value] : withSession->allHTTPHeaderFields().fields())
            if (current.valueForHTTPHeaderField(name) != value) current.bindHeaderFieldToOrigin(name);
        for (const auto& name : withSession->originBoundHeaderFields()) current.bindHeaderFieldToOrigin(name);
        current.setAllHTTPHeaderFields(withSession->allHTTPHeaderFields());
        setRequest(std::move(current));
    }
    authenticationTimestamp_ = base::Clock::now();
}

void ZKPHTTPRequestOperation::finish() {
    lap(base::format("finish connection to %@", loggedURLText(request())));
    WQHTTPRequestOperation::finish();
}

void ZKPHTTPRequestOperation::handleError(int code, const std::optional<net::HTTPHeaders>& headers) {
    switch (code) {
        case 400: {
            auto manager = OAuthManagerInterface::shared();
            if (manager && manager->hasOAuthToken()) {
                giveUp(code, headers);
                return;
            }
            base::NotificationCenter::defaultCenter().post(ZKPN_OAUTH_TOKEN_REVOKED, self(),
                                                           headers ? headers->dictionary() : base::Dictionary());
            auto me = self();
            base::DispatchQueue::main()->async([me] { me->askForRelogin(); });
            return;
        }
        case 401:
        case 403:
        case 503:
            giveUp(code, headers);
            return;
        case 404:
            ZKPLogError(base::format("Trying to access possibly invalid endpoint: %@", loggedURLText(request())),
                        __PRETTY_FUNCTION__);
            giveUp(code, headers);
            return;
        default:
            retry(code);
    }
}

void ZKPHTTPRequestOperation::askForRelogin() {
    if (auto manager = ZKPAppContext::sharedInstance()->signOnManager()) {
        manager->relogin(self());
        return;
    }
    // Nobody can sign the user in again: the re-login has failed.
    loginFailed();
}

void ZKPHTTPRequestOperation::retry(int code) {
    if (retryCount_.load() > 0) {
        giveUp(code, std::nullopt);
        return;
    }
    retryCount_ = 1;
    const auto bits = static_cast<std::uint32_t>(base::Clock::randomBits());
    const float r = static_cast<float>(bits % 2147483647u) * 0x1.0p-31f;
    const double delay = 2.0 * static_cast<double>(r) + 2.0 * retryCount_.load();
    // Held until the resend: an operation waiting for its retry still owes its delegate an outcome.
    auto me = self();
    base::DispatchQueue::global(base::DispatchQueue::Priority::Background)->after(delay, [me] {
        base::DispatchQueue::main()->async([me] { me->operationDidStart(); });
    });
}

void ZKPHTTPRequestOperation::giveUp(int code, const std::optional<net::HTTPHeaders>& headers) {
    if (claimOutcome()) {
        auto me = self();
        base::DispatchQueue::main()->async([me, code, headers] {
            if (auto d = me->delegate()) d->operationFailed(code, headers);
        });
    }
    finish();
}

void ZKPHTTPRequestOperation::handleCancellation() {
    if (claimOutcome()) {
        auto me = self();
        base::DispatchQueue::main()->async([me] {
            if (auto d = me->delegate()) d->operationCancelled();
        });
    }
    finish();
}

// ---- As its own connection delegate

void ZKPHTTPRequestOperation::notifyConnectionDone(base::Data body, const std::string& contentType) {
    lap("notifyConnectionDone");
    if (isCancelled()) {
        handleCancellation();
        return;
    }
    const bool download = outputStream() != nullptr;
    if (isResultContentTypeValid(contentType) || (body.empty() && mayHaveEmptyBody())) {
        if (claimOutcome()) {
            auto me = self();
            std::optional<base::Data> result;
            if (!download) result = std::move(body);
            base::DispatchQueue::main()->async([me, result = std::move(result)]() mutable {
                if (auto d = me->delegate()) d->operationSucceeded(std::move(result));
            });
        }
        finish();
        return;
    }
    handleError(503, std::nullopt);
}

void ZKPHTTPRequestOperation::notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) {
    if (isCancelled()) {
        handleCancellation();
        return;
    }
    if (code == 401 && authorized()) {
        auto manager = OAuthManagerInterface::shared();
        auto timestamp = authenticationTimestamp();
        if (timestamp && manager && manager->wasTokenAcquiredAfterTimestamp(*timestamp)) {
            reloginSuccessful();
            return;
        }
        askForRelogin();
        return;
    }
    handleError(code, headers);
}

// ---- Re-login outcome

void ZKPHTTPRequestOperation::loginSuccessful() { operationDidStart(); }

void ZKPHTTPRequestOperation::reloginSuccessful() { loginSuccessful(); }

void ZKPHTTPRequestOperation::loginFailed() { handleError(401, std::nullopt); }

void ZKPHTTPRequestOperation::loggedOut() {
    cancel();
    handleCancellation();
}

// ---- Connection callbacks

void ZKPHTTPRequestOperation::connectionDidReceiveResponse(net::URLConnection& connection,
                                                           const std::shared_ptr<net::URLResponse>& response) {
    auto http = net::asHTTP(response);
    const int status = http ? http->statusCode() : 0;
    lap(base::format("didReceiveResponse %i", status));
    WQHTTPRequestOperation::connectionDidReceiveResponse(connection, response);
    if (this->connection().get() != &connection) return;  // the output stream failed the load
    if (isAcceptableStatusCode(status)) return;
    auto target = connectionDelegateTarget();
    if ((status == 400 || status == 401 || status == 500) && target && target->receivesErrorResponseData()) {
        processErrorResponseData_ = true;
        return;
    }
    errorReceivingData_ = true;
    ZKPLogError(base::format("********Connection failed! Status code = %d (%@)********", status, description()),
                __PRETTY_FUNCTION__);
    // The partial body is gone before anyone hears of the error.
    dropResponseBuffer();
    closeOutputStream();
    removeBlobFile();
    auto headers = responseHeaders();
    base::DispatchQueue::main()->async([target, status, headers] {
        if (target) target->notifyConnectionError(status, headers);
    });
    if (!isOwnConnectionDelegate()) finish();
}

void ZKPHTTPRequestOperation::connectionDidReceiveData(net::URLConnection& connection, const base::Data& data) {
    auto thread = base::Thread::current();
    lap(base::format("Thread: (name)%@ (pointer)%.8X: didReceiveData (%i bytes)", thread->name(),
                     static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(thread.get())),
                     static_cast<int>(data.length())));
    WQHTTPRequestOperation::connectionDidReceiveData(connection, data);
}

void ZKPHTTPRequestOperation::connectionDidFinishLoading(net::URLConnection& connection) {
    auto headers = responseHeaders();
    const int status = statusCode();
    lap(base::format("connectionDidFinishLoading (status %i, %i bytes)", status, static_cast<int>(totalBytesRead())));
    if (headers) {
        // Observers of a version change are on the main thread.
        base::DispatchQueue::main()->async(
            [dictionary = headers->dictionary()] { (void)ZKPUtilities::saveZKWVersionFromResponseHeaders(dictionary); });
    }
    WQHTTPRequestOperation::connectionDidFinishLoading(connection);
    if (error()) return;  // the download file could not be completed: reported as a failure
    auto target = connectionDelegateTarget();
    const bool own = isOwnConnectionDelegate();
    const bool valid = isReceivedDataValid();  // (it looks at the body: before the body is taken)
    // The body goes on as it is, moved out of the operation unless a completion block reads it too: a reply can
    // be megabytes, and a copy of it is fresh memory to fault in.
    base::Data body = (completionReadsBody() ? responseData() : takeResponseData()).value_or(base::Data());
    if (processErrorResponseData_.load()) {
        base::DispatchQueue::main()->async([target, status, body = std::move(body), headers] {
            if (target) target->notifyConnectionErrorWithResponseData(status, body, headers);
        });
        if (!own) {
            processErrorResponseData_ = false;
            finish();
        }
        return;
    }
    if (valid) {
        const std::string contentType = headers ? headers->value("Content-Type").value_or("") : std::string();
        base::Data delivered = outputStream() ? base::Data() : std::move(body);
        base::DispatchQueue::main()->async([target, delivered = std::move(delivered), contentType]() mutable {
            if (target) target->notifyConnectionDone(std::move(delivered), contentType);
        });
        if (!own) finish();
        return;
    }
    if (!errorReceivingData_.load()) {
        base::DispatchQueue::main()->async([target] {
            if (target) target->notifyConnectionError(kNoUsableReply, std::nullopt);
        });
        // Another connection delegate took the reply: nothing is left for the operation to do.
        if (!own) finish();
    }
}

void ZKPHTTPRequestOperation::connectionDidFailWithError(net::URLConnection& connection, const base::Error& error) {
    lap(base::format("connectionDidFailWithError: %@", error.description()));
    WQHTTPRequestOperation::connectionDidFailWithError(connection, error);
    removeBlobFile();
    base::Dictionary userInfo;
    userInfo.set("error", base::Value(std::static_pointer_cast<base::Object>(std::make_shared<base::ErrorObject>(error))));
    base::NotificationCenter::defaultCenter().post(ZKPN_CONNECTION_DID_FAIL_WITH_ERROR, self(), std::move(userInfo));
    auto target = connectionDelegateTarget();
    base::DispatchQueue::main()->async([target] {
        if (target) target->notifyConnectionError(kNoUsableReply, std::nullopt);
    });
    if (!isOwnConnectionDelegate()) finish();
}

// ---- Reply checks

bool ZKPHTTPRequestOperation::isResultContentTypeValid(std::string_view contentType) const {
    if (outputStream()) return true;
    static constexpr std::array<std::string_view, 5> kTypes = {"application/xml", "text/xml", "application/json",
                                                               "text/json", "application/pdf"};
    for (auto type : kTypes)
        if (containsIgnoringCase(contentType, type)) return true;
    return false;
}

bool ZKPHTTPRequestOperation::isContentTypeXML(std::string_view contentType) {
    return containsIgnoringCase(contentType, "application/xml") || containsIgnoringCase(contentType, "text/xml");
}

bool ZKPHTTPRequestOperation::isReceivedDataValid() const {
    if (errorReceivingData_.load()) return false;
    if (outputStream()) {
        auto name = fileName();
        if (!name || name->empty()) return false;
        auto size = base::Files::size(*name);
        return size && (*size > 0 || mayHaveEmptyBody());
    }
    return hasResponseBytes() || mayHaveEmptyBody();
}

void ZKPHTTPRequestOperation::removeBlobFile() {
    std::lock_guard guard(lock());
    if (fileName_ && !fileName_->empty()) (void)base::Files::remove(*fileName_);  // errors ignored
    fileName_.reset();
}

std::string ZKPHTTPRequestOperation::getMethodString() const { return request().httpMethod(); }

std::string ZKPHTTPRequestOperation::getBaseUrlString() const {
    const std::string text = requestURLText(request());
    return text.substr(0, text.find('?'));
}

std::optional<base::Dictionary> ZKPHTTPRequestOperation::getParameters() const {
    const std::string text = requestURLText(request());
    const auto mark = text.find('?');
    if (mark == std::string::npos) return std::nullopt;
    base::Dictionary parameters;
    std::string_view query(text);
    query.remove_prefix(mark + 1);
    while (!query.empty()) {
        const auto end = query.find('&');
        std::string_view pair = query.substr(0, end);
        const auto equals = pair.find('=');
        if (equals == std::string_view::npos)
            parameters.set(std::string(pair), base::Value(std::string()));
        else
            parameters.set(std::string(pair.substr(0, equals)), base::Value(std::string(pair.substr(equals + 1))));
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return parameters;
}
