#include "net/WQHTTPClient.h"

#include <algorithm>
#include <cctype>

#include "base/Base64.h"
#include "base/BlockOperation.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/OperationQueue.h"
#include "base/PropertyList.h"
#include "base/NotificationCenter.h"
#include "net/WQQueryString.h"
#include "sys/Reachability.h"

namespace {

// The query's bytes that a URL cannot hold as they are (the brackets of nested keys, ...), escaped;
// escapes already in it stay.
std::string escapedForURLQuery(std::string_view query) {
    static constexpr std::string_view kKept = "-._~!$&'()*+,;=:@/?%";
    std::string out;
    for (unsigned char c : query) {
        if (std::isalnum(c) || kKept.find(static_cast<char>(c)) != std::string_view::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<WQHTTPClient> WQHTTPClient::clientWithBaseURL(std::optional<net::URL> baseURL) {
    return std::make_shared<WQHTTPClient>(std::move(baseURL));
}

WQHTTPClient::WQHTTPClient(std::optional<net::URL> baseURL)
    : baseURL_(std::move(baseURL)), operationQueue_(base::OperationQueue::make("WQHTTPClient")) {
    operationQueue_->setMaxConcurrentOperationCount(kMaxConcurrentOperationCount);
}

WQHTTPClient::~WQHTTPClient() { stopMonitoringNetworkReachability(); }

std::string WQHTTPClient::description() const {
    std::string headers, classes;
    for (const auto& [name, value] : defaultHeaders_.fields())
        headers += (headers.empty() ? "" : ", ") + name + " = " + value;
    for (const auto& name : registeredClassNames_) classes += (classes.empty() ? "" : ", ") + name;
    return base::format("<%@: %p, baseURL: %@, defaultHeaders: %@, registeredOperationClasses: %@, operationQueue: %@>",
                        className(), this, baseURL_ ? baseURL_->redactedString() : std::string("(null)"),
                        "{" + headers + "}", "(" + classes + ")",
                        base::format("<OperationQueue: %p>{name = '%@'}", operationQueue_.get(), operationQueue_->name()));
}

// ---- Default headers

void WQHTTPClient::setDefaultHeader(std::string_view header, std::optional<std::string> value) {
    if (value)
        defaultHeaders_.set(header, std::move(*value));
    else
        defaultHeaders_.remove(header);
}

std::optional<std::string> WQHTTPClient::defaultValueForHeader(std::string_view header) const {
    return defaultHeaders_.value(header);
}

void WQHTTPClient::setAuthorizationHeaderWithUsername(std::string_view username, std::string_view password) {
    std::string credentials = base::format("%@:%@", username, password);
    setDefaultHeader("Authorization", base::format("Basic %@", base::base64Encode(credentials)));
}

void WQHTTPClient::setAuthorizationHeaderWithToken(std::string_view token) {
    setDefaultHeader("Authorization", base::format("Token token=\"%@\"", token));
}

// ---- Requests

net::URLRequest WQHTTPClient::requestWithMethod(std::string_view method, std::string_view path,
                                                const std::optional<base::Dictionary>& parameters) {
    std::optional<net::URL> url = baseURL_ ? net::URL::parse(path, *baseURL_) : net::URL::parse(path);
    net::URLRequest request;
    if (url) request = net::URLRequest(*url, net::URLRequestCachePolicy::UseProtocolCachePolicy, defaultTimeout_);
    request.setTimeoutInterval(defaultTimeout_);
    request.setHTTPMethod(std::string(method));
    request.setAllHTTPHeaderFields(defaultHeaders_);
    if (!parameters) return request;

    if (method == "GET" || method == "HEAD" || method == "DELETE") {
        if (request.url()) {
            const bool hasQuery = path.find('?') != std::string_view::npos;
            const std::string query = WQQueryStringFromParametersWithEncoding(*parameters);
            const std::string prefix = request.url()->absoluteString() + (hasQuery ? "&" : "?");
            auto url = net::URL::parse(prefix + query);
            if (!url) url = net::URL::parse(prefix + escapedForURLQuery(query));
            request.setURL(std::move(url));
        }
        return request;
    }

    switch (parameterEncoding_) {
        case WQFormURLParameterEncoding:
            request.setValue(base::format("application/x-www-form-urlencoded; charset=%@", kStringEncodingName),
                             "Content-Type");
            request.setHTTPBody(base::Data::fromString(WQQueryStringFromParametersWithEncoding(*parameters)));
            break;
        case WQJSONParameterEncoding:
            request.setValue("application/json", "Content-Type");
            if (auto json = base::JSON::write(base::Value(*parameters))) request.setHTTPBody(base::Data::fromString(*json));
            break;
        case WQPropertyListParameterEncoding:
            request.setValue(base::format("application/x-plist; charset=%@", kStringEncodingName), "Content-Type");
            if (auto plist = base::PropertyList::write(base::Value(*parameters), base::PropertyList::Format::XML))
                request.setHTTPBody(std::move(*plist));
            break;
        case WQRawParameterEncoding:
            if (const auto* text = parameters->get("postData").asString())
                request.setHTTPBody(base::Data::fromString(*text));
            else if (const auto* data = parameters->get("postData").asData())
                request.setHTTPBody(*data);
            break;
        default:
            break;
    }
    return request;
}

net::URLRequest WQHTTPClient::multipartFormRequestWithMethod(std::string_view method, std::string_view path,
                                                             const std::optional<base::Dictionary>& parameters,
                                                             const std::function<void(WQMultipartFormData&)>& build) {
    net::URLRequest request = requestWithMethod(method, path, std::nullopt);
    WQMultipartFormData formData;
    if (parameters) {
        for (const auto& [key, value] : WQQueryStringComponentsFromKeyAndValue({}, base::Value(*parameters))) {
            if (const auto* data = value.asData())
                formData.appendPartWithFormData(*data, key);
            else
                formData.appendPartWithFormData(base::Data::fromString(value.stringValue()), key);
        }
    }
    if (build) build(formData);
    base::Data body = formData.data();
    request.setValue(base::format("multipart/form-data; boundary=%@", WQMultipartFormBoundary), "Content-Type");
    request.setValue(base::format("%ld", static_cast<long>(body.length())), "Content-Length");
    request.setHTTPBody(std::move(body));
    return request;
}

// ---- Operations

bool WQHTTPClient::registerHTTPOperationClass(std::string_view className) {
    if (!WQHTTPRequestOperation::operationClassNamed(className)) return false;
    unregisterHTTPOperationClass(className);
    registeredClassNames_.insert(registeredClassNames_.begin(), std::string(className));
    return true;
}

void WQHTTPClient::unregisterHTTPOperationClass(std::string_view className) {
    std::erase(registeredClassNames_, className);
}

std::shared_ptr<WQHTTPRequestOperation> WQHTTPClient::HTTPRequestOperationWithRequest(net::URLRequest request,
                                                                                     SuccessBlock success,
                                                                                     FailureBlock failure) {
    std::shared_ptr<WQHTTPRequestOperation> operation;
    for (auto name = registeredClassNames_.rbegin(); name != registeredClassNames_.rend() && !operation; ++name) {
        const auto* operationClass = WQHTTPRequestOperation::operationClassNamed(*name);
        if (operationClass && operationClass->canProcessRequest(request)) operation = operationClass->make(request);
    }
    if (!operation) operation = std::make_shared<WQHTTPRequestOperation>(std::move(request));
    operation->setCompletionBlockWithSuccess(std::move(success), std::move(failure));
    return operation;
}

void WQHTTPClient::enqueueHTTPRequestOperation(const std::shared_ptr<WQHTTPRequestOperation>& operation) {
    operationQueue_->addOperation(operation);
}

void WQHTTPClient::cancelAllHTTPOperationsWithMethod(const std::optional<std::string>& method, std::string_view path) {
    for (const auto& queued : operationQueue_->operations()) {
        auto operation = std::dynamic_pointer_cast<WQHTTPRequestOperation>(queued);
        if (!operation) continue;
        net::URLRequest request = operation->request();
        const bool methodMatches = !method || request.httpMethod() == *method;
        const bool pathMatches = request.url() && request.url()->path() == path;
        if (methodMatches && pathMatches) operation->cancel();
    }
}

void WQHTTPClient::enqueueBatchOfHTTPRequestOperationsWithRequests(const std::vector<net::URLRequest>& requests,
                                                                   BatchProgressBlock progress,
                                                                   BatchCompletionBlock completion) {
    std::vector<std::shared_ptr<WQHTTPRequestOperation>> operations;
    operations.reserve(requests.size());
    for (const auto& request : requests) operations.push_back(HTTPRequestOperationWithRequest(request, {}, {}));
    enqueueBatchOfHTTPRequestOperations(operations, std::move(progress), std::move(completion));
}

void WQHTTPClient::enqueueBatchOfHTTPRequestOperations(
    const std::vector<std::shared_ptr<WQHTTPRequestOperation>>& operations, BatchProgressBlock progress,
    BatchCompletionBlock completion) {
    // The progress observers live until the batch's own operation has run.
    auto observers = std::make_shared<std::vector<base::ObserverToken>>();
    auto batchOperation = base::BlockOperation::make([operations, observers, completion = std::move(completion)]() mutable {
        observers->clear();
        base::DispatchQueue::main()->async([operations, completion] {
            if (completion) completion(operations);
        });
    });
    std::weak_ptr<base::BlockOperation> weakBatch = batchOperation;
    const auto total = static_cast<std::uint64_t>(operations.size());
    for (const auto& operation : operations) {
        if (progress) {
            observers->push_back(operation->addStateObserver(
                [weakBatch, progress, total](base::Operation& op, std::string_view key, bool prior) {
                    if (prior || key != base::kOperationIsFinishedKey || !op.isFinished()) return;
                    std::uint64_t finished = 0;
                    if (auto batch = weakBatch.lock())
                        for (const auto& dependency : batch->dependencies()) finished += dependency->isFinished() ? 1 : 0;
                    base::DispatchQueue::main()->async([progress, finished, total] { progress(finished, total); });
                }));
        }
        batchOperation->addDependency(operation);
    }
    for (const auto& operation : operations) operationQueue_->addOperation(operation);
    operationQueue_->addOperation(batchOperation);
}

std::shared_ptr<WQHTTPRequestOperation> WQHTTPClient::enqueue(std::string_view method, std::string_view path,
                                                              const std::optional<base::Dictionary>& parameters,
                                                              SuccessBlock success, FailureBlock failure) {
    auto operation = HTTPRequestOperationWithRequest(requestWithMethod(method, path, parameters), std::move(success),
                                                     std::move(failure));
    enqueueHTTPRequestOperation(operation);
    return operation;
}

std::shared_ptr<WQHTTPRequestOperation> WQHTTPClient::getPath(std::string_view path,
                                                              const std::optional<base::Dictionary>& parameters,
                                                              SuccessBlock success, FailureBlock failure) {
    return enqueue("GET", path, parameters, std::move(success), std::move(failure));
}

std::shared_ptr<WQHTTPRequestOperation> WQHTTPClient::postPath(std::string_view path,
                                                               const std::optional<base::Dictionary>& parameters,
                                                               SuccessBlock success, FailureBlock failure) {
    return enqueue("POST", path, parameters, std::move(success), std::move(failure));
}

std::shared_ptr<WQHTTPRequestOperation> WQHTTPClient::putPath(std::string_view path,
                                                              const std::optional<base::Dictionary>& parameters,
                                                              SuccessBlock success, FailureBlock failure) {
    return enqueue("PUT", path, parameters, std::move(success), std::move(failure));
}

std::shared_ptr<WQHTTPRequestOperation> WQHTTPClient::deletePath(std::string_view path,
                                                                 const std::optional<base::Dictionary>& parameters,
                                                                 SuccessBlock success, FailureBlock failure) {
    return enqueue("DELETE", path, parameters, std::move(success), std::move(failure));
}

std::shared_ptr<WQHTTPRequestOperation> WQHTTPClient::patchPath(std::string_view path,
                                                                const std::optional<base::Dictionary>& parameters,
                                                                SuccessBlock success, FailureBlock failure) {
    return enqueue("PATCH", path, parameters, std::move(success), std::move(failure));
}

// ---- Reachability

void WQHTTPClient::startMonitoringNetworkReachability() {
    stopMonitoringNetworkReachability();
    if (!baseURL_ || !baseURL_->host()) return;
    networkReachability_ = sys::Reachability::withHostName(*baseURL_->host());
    if (!networkReachability_) return;
    std::weak_ptr<ReachabilityStatusBlock> block = networkReachabilityStatusBlock_;
    const bool watching = networkReachability_->startNotifier([block](const std::shared_ptr<sys::Reachability>& handle) {
        const std::uint32_t flags = handle->flags().value_or(0);
        const bool reachable = (flags & sys::kReachabilityReachable) && !(flags & sys::kReachabilityConnectionRequired);
        if (auto callback = block.lock(); callback && *callback) (*callback)(reachable);
        base::NotificationCenter::defaultCenter().post(WQNetworkingReachabilityDidChangeNotification,
                                                       std::make_shared<base::Value>(reachable));
    });
    if (!watching) networkReachability_.reset();
}

void WQHTTPClient::stopMonitoringNetworkReachability() {
    if (networkReachability_) networkReachability_->stopNotifier();
    networkReachability_.reset();
}

void WQHTTPClient::setReachabilityStatusChangeBlock(ReachabilityStatusBlock block) {
    networkReachabilityStatusBlock_ = std::make_shared<ReachabilityStatusBlock>(std::move(block));
    startMonitoringNetworkReachability();
}
