#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"
#include "net/HTTPHeaders.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "net/WQHTTPRequestOperation.h"
#include "net/WQMultipartFormData.h"

namespace base {
class OperationQueue;
}
namespace sys {
class Reachability;
}

// Posted when the reachability of a monitoring client's host changes; object: the reachable flag as a
// base::Value boolean.
inline constexpr std::string_view WQNetworkingReachabilityDidChangeNotification =
    "WQNetworkingReachabilityDidChangeNotification";

// How parameters of a request other than GET, HEAD and DELETE become its body.
enum WQHTTPClientParameterEncoding : int {
    WQFormURLParameterEncoding = 0,
    WQJSONParameterEncoding = 1,
    WQPropertyListParameterEncoding = 2,
    // The body is the text under the parameter "postData"; no Content-Type is set.
    WQRawParameterEncoding = 3,
};

// Builds URL requests against a base URL with default headers, a default timeout and one of four body
// encodings, builds multipart requests, creates the request operation of a registered operation class
// and runs it on its own queue (at most 6 at once). Text is UTF-8. The settings are plain values: they
// must not change while another thread builds a request. Subclasses override requestWithMethod and
// HTTPRequestOperationWithRequest to add what they need.
class WQHTTPClient : public base::Object {
public:
    static constexpr std::int64_t kMaxConcurrentOperationCount = 6;
    static constexpr double kDefaultTimeout = 60;
    // The IANA name of the string encoding.
    static constexpr std::string_view kStringEncodingName = "utf-8";

    using SuccessBlock = WQHTTPRequestOperation::SuccessBlock;
    using FailureBlock = WQHTTPRequestOperation::FailureBlock;
    using BatchProgressBlock = std::function<void(std::uint64_t finished, std::uint64_t total)>;
    using ReachabilityStatusBlock = std::function<void(bool reachable)>;
    using BatchCompletionBlock = std::function<void(const std::vector<std::shared_ptr<WQHTTPRequestOperation>>&)>;

    static std::shared_ptr<WQHTTPClient> clientWithBaseURL(std::optional<net::URL> baseURL);
    explicit WQHTTPClient(std::optional<net::URL> baseURL);
    ~WQHTTPClient() override;

    std::string className() const override { return "WQHTTPClient"; }
    // "<WQHTTPClient: 0x…, baseURL: …, defaultHeaders: …, registeredOperationClasses: …, operationQueue: …>"
    std::string description() const override;

    const std::optional<net::URL>& baseURL() const { return baseURL_; }
    int parameterEncoding() const { return parameterEncoding_; }
    void setParameterEncoding(int encoding) { parameterEncoding_ = encoding; }
    double defaultTimeout() const { return defaultTimeout_; }
    void setDefaultTimeout(double seconds) { defaultTimeout_ = seconds; }
    const std::vector<std::string>& registeredHTTPOperationClassNames() const { return registeredClassNames_; }
    const std::shared_ptr<base::OperationQueue>& operationQueue() const { return operationQueue_; }

    // ---- Default headers (copied into every request built)
    const net::HTTPHeaders& defaultHeaders() const { return defaultHeaders_; }
    // An absent value removes the header.
    void setDefaultHeader(std::string_view header, std::optional<std::string> value);
    std::optional<std::string> defaultValueForHeader(std::string_view header) const;
    void clearDefaultHeaders() { defaultHeaders_ = {}; }
    // "Authorization: Basic <base64 of user:password>".
    void setAuthorizationHeaderWithUsername(std::string_view username, std::string_view password);
    // "Authorization: Token token="<token>"".
    void setAuthorizationHeaderWithToken(std::string_view token);
    void clearAuthorizationHeader() { setDefaultHeader("Authorization", std::nullopt); }

    // ---- Requests
    // The path resolved against the base URL (an absolute URL wins), the default timeout and headers;
    // parameters go into the query of GET, HEAD and DELETE (a lone "?" for an empty dictionary) and into
    // the body of other methods by the parameter encoding. No parameters: the request as it stands.
    virtual net::URLRequest requestWithMethod(std::string_view method, std::string_view path,
                                              const std::optional<base::Dictionary>& parameters);
    // A multipart/form-data request: the parameters as form parts, then what `build` appends.
    net::URLRequest multipartFormRequestWithMethod(std::string_view method, std::string_view path,
                                                   const std::optional<base::Dictionary>& parameters,
                                                   const std::function<void(WQMultipartFormData&)>& build);

    // ---- Operations
    // Registers a class of the operation table (WQHTTPRequestOperation::registerOperationClass) by name,
    // moving it to the front of the list; false for a name that is not an HTTP request operation class.
    bool registerHTTPOperationClass(std::string_view className);
    // Adds T to the operation table and registers it.
    template <class T>
    bool registerHTTPOperationClass(std::string name) {
        WQHTTPRequestOperation::registerOperationClass<T>(name);
        return registerHTTPOperationClass(std::string_view(name));
    }
    void unregisterHTTPOperationClass(std::string_view className);
    // An operation of the last-registered class that takes the request (else WQHTTPRequestOperation),
    // with the callbacks; not queued.
    virtual std::shared_ptr<WQHTTPRequestOperation> HTTPRequestOperationWithRequest(net::URLRequest request,
                                                                                   SuccessBlock success,
                                                                                   FailureBlock failure);
    void enqueueHTTPRequestOperation(const std::shared_ptr<WQHTTPRequestOperation>& operation);
    // Cancels the queued HTTP request operations of that method (any, when none) and URL path.
    void cancelAllHTTPOperationsWithMethod(const std::optional<std::string>& method, std::string_view path);
    // The operations and, after them all, one that calls `completion` on the main queue; `progress`
    // (finished, total) on the main queue after each.
    void enqueueBatchOfHTTPRequestOperationsWithRequests(const std::vector<net::URLRequest>& requests,
                                                         BatchProgressBlock progress, BatchCompletionBlock completion);
    void enqueueBatchOfHTTPRequestOperations(const std::vector<std::shared_ptr<WQHTTPRequestOperation>>& operations,
                                             BatchProgressBlock progress, BatchCompletionBlock completion);

    // Build the request, create its operation and queue it.
    std::shared_ptr<WQHTTPRequestOperation> getPath(std::string_view path, const std::optional<base::Dictionary>& parameters,
                                                    SuccessBlock success, FailureBlock failure);
    std::shared_ptr<WQHTTPRequestOperation> postPath(std::string_view path, const std::optional<base::Dictionary>& parameters,
                                                     SuccessBlock success, FailureBlock failure);
    std::shared_ptr<WQHTTPRequestOperation> putPath(std::string_view path, const std::optional<base::Dictionary>& parameters,
                                                    SuccessBlock success, FailureBlock failure);
    std::shared_ptr<WQHTTPRequestOperation> deletePath(std::string_view path, const std::optional<base::Dictionary>& parameters,
                                                       SuccessBlock success, FailureBlock failure);
    std::shared_ptr<WQHTTPRequestOperation> patchPath(std::string_view path, const std::optional<base::Dictionary>& parameters,
                                                      SuccessBlock success, FailureBlock failure);

    // ---- Reachability of the base URL's host, told on the calling thread's run loop: reachable is the
    // reachable flag without the connection-required flag.
    void startMonitoringNetworkReachability();
    void stopMonitoringNetworkReachability();
    // Stores the callback and starts monitoring.
    void setReachabilityStatusChangeBlock(ReachabilityStatusBlock block);

private:
    std::shared_ptr<WQHTTPRequestOperation> enqueue(std::string_view method, std::string_view path,
                                                    const std::optional<base::Dictionary>& parameters,
                                                    SuccessBlock success, FailureBlock failure);

    std::optional<net::URL> baseURL_;
    int parameterEncoding_ = WQFormURLParameterEncoding;
    double defaultTimeout_ = kDefaultTimeout;
    std::vector<std::string> registeredClassNames_;
    net::HTTPHeaders defaultHeaders_;
    std::shared_ptr<base::OperationQueue> operationQueue_;
    std::shared_ptr<sys::Reachability> networkReachability_;
    std::shared_ptr<ReachabilityStatusBlock> networkReachabilityStatusBlock_;
};
