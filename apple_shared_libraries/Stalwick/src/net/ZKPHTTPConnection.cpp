#include "net/ZKPHTTPConnection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "net/HTTPURLResponse.h"
#include "net/URL.h"
#include "net/URLConnection.h"
#include "net/URLConnectionDelegate.h"
#include "net/ZKPHTTPConnectionDelegate.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

bool containsXMLType(std::string_view contentType) {
    const std::string lower = base::asciiLowercased(contentType);
    return lower.find("application/xml") != std::string::npos || lower.find("text/xml") != std::string::npos;
}

}  // namespace

// Hands the URL connection's events to the HTTP connection and keeps it alive while the load runs.
class ZKPHTTPConnection::Forwarder : public net::URLConnectionDelegate {
public:
    explicit Forwarder(std::shared_ptr<ZKPHTTPConnection> owner) : owner_(std::move(owner)) {}

    // A load that a newer call on the same connection object replaced is heard no more.
    void didReceiveResponse(net::URLConnection& connection, const std::shared_ptr<net::URLResponse>& response) override {
        if (owner_->isCurrent(connection)) owner_->connectionDidReceiveResponse(&connection, response);
    }
    void didReceiveData(net::URLConnection& connection, const base::Data& data) override {
        if (owner_->isCurrent(connection)) owner_->connectionDidReceiveData(&connection, data);
    }
    void didFailWithError(net::URLConnection& connection, const base::Error& error) override {
        if (owner_->isCurrent(connection)) owner_->connectionDidFailWithError(&connection, error);
    }
    void didFinishLoading(net::URLConnection& connection) override {
        if (owner_->isCurrent(connection)) owner_->connectionDidFinishLoading(&connection);
    }

private:
    std::shared_ptr<ZKPHTTPConnection> owner_;
};

ZKPHTTPConnection::ZKPHTTPConnection() { requestHeaders_.set("User-Agent", ZKPUtilities::getUserAgent()); }

ZKPHTTPConnection::~ZKPHTTPConnection() = default;

net::URLRequest ZKPHTTPConnection::prepareRequestTo(const std::string& url, std::int64_t timeout) {
    net::HTTPHeaders headers;
    if (auto type = contentType()) headers.set("Content-Type", *type);
    headers.set("Accept-Encoding", "gzip");
    auto context = ZKPAppContext::sharedInstance();
    if (std::string language = context->usersAcceptLanguageHeaderValue(); !language.empty())
        headers.set("Accept-Language", std::move(language));
    if (context->loginStatus() == 1) {
        if (auto country = context->companyCountryForQueryParams()) headers.set("X-Tavrik-Company-Country", *country);
    }
    if (auto device = ZKPUtilities::iDeviceIdentifier()) headers.set("X-Tavrik-Device-Id", *device);

    std::lock_guard lock(mutex_);
    connectionUrl_ = url;
    for (const auto& [name, value] : requestHeaders_.fields()) headers.set(name, value);
    net::URLRequest request;
    request.setURL(net::URL::parse(url));
    request.setCachePolicy(net::URLRequestCachePolicy::UseProtocolCachePolicy);
    request.setTimeoutInterval(static_cast<double>(timeout));
    request.setHTTPMethod(method_);
    request.setAllHTTPHeaderFields(std::move(headers));
    request.setHTTPShouldHandleCookies(handleCookies_);
    if (method_ == "POST" && postData_) request.setHTTPBody(postData_);
    urlRequest_ = request;
    return request;
}

std::optional<base::Data> ZKPHTTPConnection::httpCall(const std::string& url, std::int64_t timeout) {
    setError(false);
    net::URLRequest request = prepareRequestTo(url, timeout);
    post(ZKPN_NETWORK_CONNECTION_STARTING);
    net::URLConnection::SynchronousResult result;
    if (request.url()) {
        result = net::URLConnection::sendSynchronousRequest(request);
    }
    post(ZKPN_NETWORK_CONNECTION_FINISHED);
    setUrlResponse(result.response);
    auto http = net::asHTTP(result.response);
    if (http && http->statusCode() == 200 && !result.data.empty()) return std::move(result.data);
    reportError(kZKPConnectionSynchronousFailed, std::nullopt);
    return std::nullopt;
}

void ZKPHTTPConnection::asynchHttpCall(const std::string& url, std::int64_t timeout,
                                       const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate) {
    {
        std::lock_guard lock(mutex_);
        fetchingBlobData_ = false;
    }
    startAsyncCall(url, timeout, delegate, kZKPConnectionURLNotStarted);
}

void ZKPHTTPConnection::asynchCallWithTimeout(std::int64_t timeout,
                                              const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate) {
    {
        std::lock_guard lock(mutex_);
        fetchingBlobData_ = false;
    }
    performAsyncCallWithTimeout(timeout, delegate);
}

void ZKPHTTPConnection::asynchCallForBlobWithTimeout(std::int64_t timeout,
                                                     const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate,
                                                     const std::string& fileName) {
    bool opened = false;
    {
        std::lock_guard lock(mutex_);
        fetchingBlobData_ = true;
        blobFileFullPath_ = fileName;
        blobFileHandle_.reset();
        if (ZKPUtilities::createFileWithDefaultProtection(fileName))
            blobFileHandle_.reset(::open(fileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        opened = blobFileHandle_.valid();
    }
    if (!opened) {
        ZKP_LOG_ERROR("Could not create download file locally.");
        if (delegate) delegate->notifyConnectionError(kZKPConnectionNotStarted, std::nullopt);
        return;
    }
    performAsyncCallWithTimeout(timeout, delegate);
}

void ZKPHTTPConnection::performAsyncCallWithTimeout(std::int64_t timeout,
                                                    const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate) {
    std::string url;
    {
        std::lock_guard lock(mutex_);
        url = connectionUrl_;
    }
    startAsyncCall(url, timeout, delegate, kZKPConnectionNotStarted);
}

void ZKPHTTPConnection::startAsyncCall(const std::string& url, std::int64_t timeout,
                                       const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate,
                                       int notStartedCode) {
    {
        std::lock_guard lock(mutex_);
        receivedData_ = base::Data();
        error_ = false;
        delegate_ = delegate;
    }
    net::URLRequest request = prepareRequestTo(url, timeout);
    post(ZKPN_NETWORK_CONNECTION_STARTING);
    if (!startConnection(request)) {
        {
            std::lock_guard lock(mutex_);
            receivedData_.reset();
        }
        ZKP_LOG_ERROR("Could not open connection to resource");
        reportError(notStartedCode, std::nullopt);
        post(ZKPN_NETWORK_CONNECTION_FAILED);
    }
}

bool ZKPHTTPConnection::isCurrent(const net::URLConnection& connection) const {
    std::lock_guard lock(mutex_);
    return urlConnection_.get() == &connection;
}

bool ZKPHTTPConnection::startConnection(const net::URLRequest& request) {
    if (!request.url()) return false;
    auto connection = net::URLConnection::make(request, std::make_shared<Forwarder>(shared_from_this()), false);
    std::shared_ptr<net::URLConnection> replaced;
    {
        std::lock_guard lock(mutex_);
        replaced = std::exchange(urlConnection_, connection);
    }
    if (replaced) replaced->cancel();
    connection->start();
    return true;
}

// ---- URL-connection callbacks

void ZKPHTTPConnection::connectionDidReceiveResponse(net::URLConnection*,
                                                     const std::shared_ptr<net::URLResponse>& response) {
    setUrlResponse(response);
    auto http = net::asHTTP(response);
    const int status = http ? http->statusCode() : 0;
    if (status == 200) return;
    {
        std::lock_guard lock(mutex_);
        error_ = true;
        receivedData_.reset();
        removeBlobFileLocked();
    }
    // Last: the delegate may start the next call on this object at once.
    reportError(status, http ? std::optional(http->allHeaderFields()) : std::nullopt);
}

void ZKPHTTPConnection::connectionDidReceiveData(net::URLConnection* connection, const base::Data& data) {
    std::unique_lock lock(mutex_);
    if (!fetchingBlobData_) {
        if (receivedData_) receivedData_->append(data);
        return;
    }
    if (blobFileHandle_.valid() && !base::writeAll(blobFileHandle_.get(), data.vector())) {
        // A body that does not reach the file must not end as a successful download.
        const base::Error error = base::Files::posixError(errno, blobFileFullPath_.value_or(""));
        auto running = urlConnection_;
        lock.unlock();
        if (running) running->cancel();
        connectionDidFailWithError(connection, error);
        return;
    }
    auto http = net::asHTTP(urlResponse_);
    if (http && receivedData_ && containsXMLType(http->valueForHTTPHeaderField("Content-Type").value_or("")))
        receivedData_->append(data);
}

void ZKPHTTPConnection::connectionDidFailWithError(net::URLConnection*, const base::Error& error) {
    {
        std::lock_guard lock(mutex_);
        removeBlobFileLocked();
        receivedData_.reset();
        urlConnection_.reset();
    }
    post(ZKPN_NETWORK_CONNECTION_FAILED_WITH_ERROR,
         base::Dictionary{{"error", base::Value(std::make_shared<base::ErrorObject>(error))}});
    reportError(kZKPConnectionFailed, std::nullopt);
}

void ZKPHTTPConnection::connectionDidFinishLoading(net::URLConnection*) {
    closeBlobFile();
    const bool valid = isReceivedDataValid();
    base::Data body;
    std::string type;
    std::shared_ptr<ZKPHTTPConnectionDelegate> delegate;
    {
        // The call's state is let go before the delegate hears of it: it may start the next call at once.
        std::lock_guard lock(mutex_);
        body = std::move(receivedData_).value_or(base::Data());
        receivedData_.reset();
        urlConnection_.reset();
        if (auto http = net::asHTTP(urlResponse_)) type = http->valueForHTTPHeaderField("Content-Type").value_or("");
        delegate = delegate_.lock();
    }
    if (valid && delegate) delegate->notifyConnectionDone(body, type);
    post(ZKPN_NETWORK_CONNECTION_FINISHED);
}

bool ZKPHTTPConnection::isReceivedDataValid() const {
    std::lock_guard lock(mutex_);
    if (error_) return false;
    if (fetchingBlobData_) {
        if (!blobFileFullPath_) return false;
        auto size = base::Files::size(*blobFileFullPath_);
        return size && *size > 0;
    }
    return receivedData_ && !receivedData_->empty();
}

void ZKPHTTPConnection::closeBlobFile() {
    std::lock_guard lock(mutex_);
    if (blobFileHandle_.valid() && blobFileHandle_.close() != 0)
        ZKP_LOG_ERROR(base::format("Could not close download file %@", blobFileFullPath_.value_or("")));
}

void ZKPHTTPConnection::removeBlobFile() {
    std::lock_guard lock(mutex_);
    removeBlobFileLocked();
}

void ZKPHTTPConnection::removeBlobFileLocked() {
    ZK_DCHECK_HELD(mutex_);
    blobFileHandle_.reset();
    if (blobFileFullPath_) {
        (void)base::Files::remove(*blobFileFullPath_);  // it may never have been made
        blobFileFullPath_.reset();
    }
}

// ---- Headers and query

void ZKPHTTPConnection::setHeaderParameter(std::string_view name, std::string value) {
    std::lock_guard lock(mutex_);
    requestHeaders_.set(name, std::move(value));
}

void ZKPHTTPConnection::addRequestHeaders(const net::HTTPHeaders& headers) {
    std::lock_guard lock(mutex_);
    for (const auto& [name, value] : headers.fields()) requestHeaders_.set(name, value);
}

net::HTTPHeaders ZKPHTTPConnection::getRequestHeaders() const {
    std::lock_guard lock(mutex_);
    return requestHeaders_;
}

std::optional<net::HTTPHeaders> ZKPHTTPConnection::getResponseHeaders() const {
    std::lock_guard lock(mutex_);
    if (auto http = net::asHTTP(urlResponse_)) return http->allHeaderFields();
    return std::nullopt;
}

std::string ZKPHTTPConnection::getBaseUrl() const {
    std::lock_guard lock(mutex_);
    return connectionUrl_.substr(0, connectionUrl_.find('?'));
}

std::optional<base::Dictionary> ZKPHTTPConnection::getParameters() const {
    std::string url = connectionUrl();
    const auto mark = url.find('?');
    if (mark == std::string::npos) return std::nullopt;
    base::Dictionary parameters;
    std::string_view query = std::string_view(url).substr(mark + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        std::string_view item = query.substr(0, amp);
        const auto eq = item.find('=');
        if (!item.empty())
            parameters.set(std::string(item.substr(0, eq)),
                           base::Value(eq == std::string_view::npos ? std::string() : std::string(item.substr(eq + 1))));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return parameters;
}

// ---- Properties

bool ZKPHTTPConnection::handleCookies() const {
    std::lock_guard lock(mutex_);
    return handleCookies_;
}
void ZKPHTTPConnection::setHandleCookies(bool handle) {
    std::lock_guard lock(mutex_);
    handleCookies_ = handle;
}
std::optional<std::string> ZKPHTTPConnection::contentType() const {
    std::lock_guard lock(mutex_);
    return contentType_;
}
void ZKPHTTPConnection::setContentType(std::optional<std::string> type) {
    std::lock_guard lock(mutex_);
    contentType_ = std::move(type);
}
std::string ZKPHTTPConnection::method() const {
    std::lock_guard lock(mutex_);
    return method_;
}
void ZKPHTTPConnection::setMethod(std::string method) {
    std::lock_guard lock(mutex_);
    method_ = std::move(method);
}
std::optional<base::Data> ZKPHTTPConnection::postData() const {
    std::lock_guard lock(mutex_);
    return postData_;
}
void ZKPHTTPConnection::setPostData(std::optional<base::Data> data) {
    std::lock_guard lock(mutex_);
    postData_ = std::move(data);
}
std::string ZKPHTTPConnection::connectionUrl() const {
    std::lock_guard lock(mutex_);
    return connectionUrl_;
}
void ZKPHTTPConnection::setConnectionUrl(std::string url) {
    std::lock_guard lock(mutex_);
    connectionUrl_ = std::move(url);
}
bool ZKPHTTPConnection::bypassVerification() const {
    std::lock_guard lock(mutex_);
    return bypassVerification_;
}
void ZKPHTTPConnection::setBypassVerification(bool bypass) {
    std::lock_guard lock(mutex_);
    bypassVerification_ = bypass;
}
std::shared_ptr<ZKPHTTPConnectionDelegate> ZKPHTTPConnection::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}
void ZKPHTTPConnection::setDelegate(const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}
std::optional<net::URLRequest> ZKPHTTPConnection::urlRequest() const {
    std::lock_guard lock(mutex_);
    return urlRequest_;
}
std::shared_ptr<net::URLResponse> ZKPHTTPConnection::urlResponse() const {
    std::lock_guard lock(mutex_);
    return urlResponse_;
}
bool ZKPHTTPConnection::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}
bool ZKPHTTPConnection::fetchingBlobData() const {
    std::lock_guard lock(mutex_);
    return fetchingBlobData_;
}
std::optional<std::string> ZKPHTTPConnection::blobFileFullPath() const {
    std::lock_guard lock(mutex_);
    return blobFileFullPath_;
}

void ZKPHTTPConnection::reportError(int code, const std::optional<net::HTTPHeaders>& headers) {
    if (auto target = delegate()) target->notifyConnectionError(code, headers);
}

void ZKPHTTPConnection::setUrlResponse(std::shared_ptr<net::URLResponse> response) {
    std::lock_guard lock(mutex_);
    urlResponse_ = std::move(response);
}

void ZKPHTTPConnection::setError(bool error) {
    std::lock_guard lock(mutex_);
    error_ = error;
}

void ZKPHTTPConnection::post(std::string_view name, base::Dictionary userInfo) {
    base::NotificationCenter::defaultCenter().post(
        base::Notification(std::string(name), shared_from_this(), std::move(userInfo)));
}
