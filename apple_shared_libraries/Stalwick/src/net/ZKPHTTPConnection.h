#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"
#include "base/FileDescriptor.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "net/HTTPHeaders.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"

namespace net {
class URLConnection;
}
class ZKPHTTPConnectionDelegate;

// Posted with the connection as object: before every call, after a call ended (also with an error
// status), when an asynchronous call could not start, and when the load failed ({"error": the error}).
inline constexpr std::string_view ZKPN_NETWORK_CONNECTION_STARTING = "ZKPN_NETWORK_CONNECTION_STARTING";
inline constexpr std::string_view ZKPN_NETWORK_CONNECTION_FINISHED = "ZKPN_NETWORK_CONNECTION_FINISHED";
inline constexpr std::string_view ZKPN_NETWORK_CONNECTION_FAILED = "ZKPN_NETWORK_CONNECTION_FAILED";
inline constexpr std::string_view ZKPN_NETWORK_CONNECTION_FAILED_WITH_ERROR = "ZKPN_NETWORK_CONNECTION_FAILED_WITH_ERROR";

// Codes told through notifyConnectionError besides HTTP statuses.
enum ZKPHTTPConnectionErrorCode : int {
    // An asynchronous call could not start, or a download file could not be opened.
    kZKPConnectionNotStarted = -1,
    // The load failed.
    kZKPConnectionFailed = -2,
    // A synchronous call got no body or a status other than 200.
    kZKPConnectionSynchronousFailed = -3,
    // asynchHttpCall could not start.
    kZKPConnectionURLNotStarted = -4,
};

// One HTTP call of the older request path: synchronous, or asynchronous with the body in memory or
// streamed into a file. Only a 200 reply is a success. The delegate (held weakly) hears the outcome on
// the run loop of the thread that started the call; while a call runs, the URL connection keeps this
// object alive. Properties may be read and set from any thread.
class ZKPHTTPConnection : public base::Object, public std::enable_shared_from_this<ZKPHTTPConnection> {
public:
    ZKPHTTPConnection();
    ~ZKPHTTPConnection() override;

    std::string className() const override { return "ZKPHTTPConnection"; }

    static std::shared_ptr<ZKPHTTPConnection> make() { return std::make_shared<ZKPHTTPConnection>(); }

    // Stores the URL and builds the request: Content-Type, Accept-Encoding, Accept-Language, the company
    // country (signed in), then the extra headers over them. A URL that does not parse leaves the
    // request without one.
    net::URLRequest prepareRequestTo(const std::string& url, std::int64_t timeout);
    // Blocks the caller; the body of a 200 reply, else -3 to the delegate and none.
    std::optional<base::Data> httpCall(const std::string& url, std::int64_t timeout);
    // Asynchronous call to `url` (stored as connectionUrl), body in memory.
    void asynchHttpCall(const std::string& url, std::int64_t timeout,
                        const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate);
    // Asynchronous call to connectionUrl, body in memory.
    virtual void asynchCallWithTimeout(std::int64_t timeout, const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate);
    // Asynchronous call to connectionUrl, body streamed into the file at `fileName` (created empty).
    void asynchCallForBlobWithTimeout(std::int64_t timeout, const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate,
                                      const std::string& fileName);
    void performAsyncCallWithTimeout(std::int64_t timeout, const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate);
    // Starts the asynchronous call to url; a call that cannot start is reported with notStartedCode.
    void startAsyncCall(const std::string& url, std::int64_t timeout,
                        const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate, int notStartedCode);

    void setHeaderParameter(std::string_view name, std::string value);
    // Later values replace earlier ones.
    void addRequestHeaders(const net::HTTPHeaders& headers);
    net::HTTPHeaders getRequestHeaders() const;
    std::optional<net::HTTPHeaders> getResponseHeaders() const;
    // connectionUrl up to the first "?".
    std::string getBaseUrl() const;
    // The query of connectionUrl as name to value, later items replacing earlier ones, nothing decoded;
    // an item without "=" maps its name to "". None without a query.
    std::optional<base::Dictionary> getParameters() const;

    bool isReceivedDataValid() const;
    void closeBlobFile();
    void removeBlobFile();

    // URL-connection callbacks (the connection is null for a canned reply).
    virtual void connectionDidReceiveResponse(net::URLConnection* connection,
                                              const std::shared_ptr<net::URLResponse>& response);
    virtual void connectionDidReceiveData(net::URLConnection* connection, const base::Data& data);
    virtual void connectionDidFailWithError(net::URLConnection* connection, const base::Error& error);
    virtual void connectionDidFinishLoading(net::URLConnection* connection);

    // Properties.
    bool handleCookies() const;
    void setHandleCookies(bool handle);
    std::optional<std::string> contentType() const;
    void setContentType(std::optional<std::string> type);
    std::string method() const;
    void setMethod(std::string method);
    std::optional<base::Data> postData() const;
    void setPostData(std::optional<base::Data> data);
    std::string connectionUrl() const;
    void setConnectionUrl(std::string url);
    bool bypassVerification() const;
    void setBypassVerification(bool bypass);
    std::shared_ptr<ZKPHTTPConnectionDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate);
    std::optional<net::URLRequest> urlRequest() const;
    std::shared_ptr<net::URLResponse> urlResponse() const;
    bool error() const;
    bool fetchingBlobData() const;
    std::optional<std::string> blobFileFullPath() const;

protected:
    // Reports a code to the delegate (when it is still there).
    void reportError(int code, const std::optional<net::HTTPHeaders>& headers);
    void setUrlResponse(std::shared_ptr<net::URLResponse> response);
    void setError(bool error);

private:
    class Forwarder;
    void post(std::string_view name, base::Dictionary userInfo = {});
    // Starts a load of the request; false when it has no URL.
    bool startConnection(const net::URLRequest& request);
    bool isCurrent(const net::URLConnection& connection) const;
    // mutex_ held.
    void removeBlobFileLocked();

    mutable base::Mutex mutex_;
    std::optional<base::Data> receivedData_;  // none once dropped
    net::HTTPHeaders requestHeaders_;
    std::string connectionUrl_;
    bool handleCookies_ = false;
    std::optional<base::Data> postData_;
    std::optional<std::string> contentType_;
    bool error_ = false;
    bool fetchingBlobData_ = false;
    std::optional<std::string> blobFileFullPath_;
    base::FileDescriptor blobFileHandle_;
    bool bypassVerification_ = false;
    std::string method_ = "GET";
    std::optional<net::URLRequest> urlRequest_;
    std::shared_ptr<net::URLResponse> urlResponse_;
    std::weak_ptr<ZKPHTTPConnectionDelegate> delegate_;
    std::shared_ptr<net::URLConnection> urlConnection_;
};
