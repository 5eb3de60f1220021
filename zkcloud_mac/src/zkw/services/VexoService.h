#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/Value.h"
#include "net/URLResponse.h"
#include "net/URLRequest.h"
#include "zkw/services/VexoServiceDelegate.h"
#include "zkw/services/VexoServiceResponse.h"

inline constexpr std::string_view VexoServiceErrorDomain = "VexoServiceErrorDomain";
inline constexpr std::int64_t kVexoServiceNoEndpointError = -12345;
inline constexpr std::int64_t kVexoServiceDecodeError = -1000;
inline constexpr std::int64_t kVexoServiceProcessingError = -1001;
// The configured gateway is not an https host of the maker: nothing is sent.
inline constexpr std::int64_t kVexoServiceUntrustedGatewayError = -1002;
// User info of -1001: {"name", "reason"} of what the processing block threw.
inline constexpr std::string_view VexoServiceProcessingExceptionErrorKey = "VexoServiceProcessingExceptionErrorKey";
// User info of a status error: the status code and the response's URL (kFailingURLStringKey).
inline constexpr std::string_view VexoServiceHTTPStatusCodeKey = "VexoServiceHTTPStatusCodeKey";

// What a processing block throws on a JSON value of the wrong shape (and what the guard turns into -1001).
class VexoServiceException : public std::runtime_error {
public:
    VexoServiceException(std::string name, const std::string& reason)
        : std::runtime_error(reason), name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// Base client of the services platform behind the API gateway. A subclass names its endpoint and, where
// it needs more than the JSON object, a processing block. The base sends the request with the session
// and tracking headers, checks the status, decodes and parses the body, runs the block under a guard,
// keeps the answer in an encrypted cache file per user, company and class, and answers the delegate on
// the main queue. A service object keeps itself (and its delegate) alive until it has answered.
class VexoService : public base::Object, public std::enable_shared_from_this<VexoService> {
public:
    // Turns the response into the model (null allowed); may throw VexoServiceException.
    using ProcessorBlock = std::function<base::Value(const VexoServiceResponse&)>;

    static constexpr std::string_view kCacheFileFormat = "VexoServiceResponse.archive.%@";
    static constexpr std::string_view kMockConfigurationName = "MockDataConfiguration";
    static constexpr std::string_view kPersonalMockConfigurationFormat = "%@PersonalMockDataConfiguration.plist";
    static constexpr std::string_view kMockDataExtension = "mockdata";
    // Every request gives up after this long without an answer.
    static constexpr double kRequestTimeout = 60.0;

    VexoService() = default;
    ~VexoService() override = default;
    std::string className() const override { return "VexoService"; }

    // The cached answer when asked for and present, else the network call.
    virtual void callServiceWithDelegate(const std::shared_ptr<VexoServiceDelegate>& delegate, bool useCache);
    void callServiceWithDelegate(const std::shared_ptr<VexoServiceDelegate>& delegate,
                                 const std::optional<base::Data>& httpBody,
                                 const std::optional<std::string>& httpMethod,
                                 const std::optional<base::Dictionary>& newHeaders, bool useCache);
    // The network call; returns at once.
    void callServiceWithDelegate(const std::shared_ptr<VexoServiceDelegate>& delegate,
                                 const std::optional<base::Data>& httpBody,
                                 const std::optional<std::string>& httpMethod,
                                 const std::optional<base::Dictionary>& newHeaders);
    // Answers from the mock data, synchronously (errors through the main queue).
    void callMockService(const std::shared_ptr<VexoServiceDelegate>& delegate);

    // Path and query below the gateway; none in the base.
    virtual std::optional<std::string> getEndpoint();
    // The gateway URL followed by the endpoint; "" when either is missing or empty.
    std::string getRequestURLString();
    // The base block: the JSON as a dictionary.
    virtual ProcessorBlock getProcessorBlock();
    // The HTTP statuses whose body is an answer; any other is a failure with the status as its code.
    virtual bool isSuccessStatusCode(std::int64_t statusCode) const { return statusCode == 200; }

    [[nodiscard]] std::expected<std::shared_ptr<VexoServiceResponse>, base::Error>
    processResponse(const std::shared_ptr<VexoServiceResponse>& response);
    // What the block makes of the object; null for no block; -1001 when it throws.
    [[nodiscard]] static std::expected<base::Value, base::Error>
    processObject(const VexoServiceResponse& object, const ProcessorBlock& block);
    // The value itself when it is an array (a dictionary); throws "InvalidCollectionFromIdException" else.
    static const base::Array& arrayFromObject(const base::Value& object);
    static const base::Dictionary& dictionaryFromObject(const base::Value& object);

    // "<user and company folder>/VexoServiceResponse.archive.<class>"; none (logged) before sign-in.
    std::optional<std::string> cachePath();
    // Stamps the cache date and writes the record encrypted; a failure only logs.
    void cacheServiceResponse(const std::shared_ptr<VexoServiceResponse>& response);
    std::shared_ptr<VexoServiceResponse> loadCachedServiceResponse();
    // Deletes the cache file of the response's class when it holds an equal answer. Only the classes of
    // the services-platform clients are made.
    static void clearCacheOfResponse(const std::shared_ptr<VexoServiceResponse>& response);
    // A new service of one of the client classes; null for any other name.
    static std::shared_ptr<VexoService> serviceForClassName(std::string_view className);

    std::optional<std::string> getMockDataPath();

    // Both hand the delegate to the main thread, so its last reference is not dropped on the network's.
    void returnError(const base::Error& error, std::shared_ptr<VexoServiceDelegate> delegate);
    void returnData(const std::shared_ptr<VexoServiceResponse>& response, std::shared_ptr<VexoServiceDelegate> delegate,
                    bool async = true);

    static std::string tavrik_tid();
    static std::string request_id();
    static net::URLRequest addTavrikTrackingHeaders(const net::URLRequest& request);

    // The gateway URL must be https on one of the maker's hosts: session headers go nowhere else.
    static bool isTrustedGateway(const std::string& url);

private:
    void handleCompletion(std::shared_ptr<VexoServiceDelegate> delegate, const base::Data& data,
                          const std::shared_ptr<net::URLResponse>& response, std::optional<base::Error> error);
    [[nodiscard]] std::expected<base::Value, base::Error> parseBody(std::string_view text) const;
};
