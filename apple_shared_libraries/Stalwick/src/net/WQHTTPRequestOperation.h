#pragma once

#include <atomic>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/WQURLConnectionOperation.h"

// The HTTP package's request operation: a connection operation whose reply counts as a success for the
// status codes 200 to 299, with completion callbacks delivered on the main queue. Its subclasses are the
// operation classes an HTTP client can be told to create (WQHTTPClient::registerHTTPOperationClass).
class WQHTTPRequestOperation : public WQURLConnectionOperation {
public:
    using SuccessBlock = std::function<void(WQHTTPRequestOperation& operation, const std::optional<base::Data>& body)>;
    using FailureBlock = std::function<void(WQHTTPRequestOperation& operation, const base::Error& error)>;

    // One operation class: its name, whether it takes a request, and how it is made for one.
    struct OperationClass {
        std::string name;
        std::function<bool(const net::URLRequest&)> canProcessRequest;
        std::function<std::shared_ptr<WQHTTPRequestOperation>(net::URLRequest)> make;
    };

    explicit WQHTTPRequestOperation(net::URLRequest request);

    std::string className() const override { return "WQHTTPRequestOperation"; }

    // Every request.
    static bool canProcessRequest(const net::URLRequest&) { return true; }
    static bool isAcceptableStatusCode(int statusCode) { return statusCode >= 200 && statusCode <= 299; }
    bool hasAcceptableStatusCode() const;
    // The connection's error, else for an unacceptable status an error of WQNetworkingErrorDomain with
    // code -1011 (bad server response); none for a success.
    std::optional<base::Error> httpError() const;

    // When the operation finishes: on the main queue, `failure` with httpError() when there is one, else
    // `success` with the body. A cancelled operation calls neither.
    void setCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failure);
    // Set once a success block that reads the body is given.
    bool completionReadsBody() const { return completionReadsBody_.load(); }

    // The process-wide table of operation classes, by name. An entry is added once per class.
    template <class T>
        requires std::derived_from<T, WQHTTPRequestOperation> && std::constructible_from<T, net::URLRequest>
    static const OperationClass& registerOperationClass(std::string name) {
        return addOperationClass(OperationClass{
            std::move(name), [](const net::URLRequest& request) { return T::canProcessRequest(request); },
            [](net::URLRequest request) -> std::shared_ptr<WQHTTPRequestOperation> {
                return std::make_shared<T>(std::move(request));
            }});
    }
    // Null when no HTTP request operation class of that name is known.
    static const OperationClass* operationClassNamed(std::string_view name);

private:
    static const OperationClass& addOperationClass(OperationClass operationClass);

    std::atomic<bool> completionReadsBody_{false};
};
