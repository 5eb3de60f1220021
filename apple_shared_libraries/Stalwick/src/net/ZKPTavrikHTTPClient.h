#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Value.h"
#include "net/HTTPHeaders.h"
#include "net/URLRequest.h"
#include "net/WQHTTPClient.h"

class ZKPHTTPConnectionDelegate;
class ZKPHTTPRequestOperation;
class ZKPRESTServiceDelegate;

// The shared client of the service's REST endpoints: turns a parameter dictionary into a request with
// the default headers and runs a ZKPHTTPRequestOperation for it on the client's queue. Service requests
// neither send nor store cookies. Every call keeps its own parameters and headers, so calls may come
// from any thread at once.
class ZKPTavrikHTTPClient : public WQHTTPClient {
public:
    static constexpr double kDefaultTimeoutSeconds = 90;

    // Made on first use, against the entities URL of the realm current then.
    static std::shared_ptr<ZKPTavrikHTTPClient> sharedInstance();
    static void cleanup();

    explicit ZKPTavrikHTTPClient(std::optional<net::URL> baseURL);
    std::string className() const override { return "ZKPTavrikHTTPClient"; }

    // The keys "url", "queryParams", "payload", "headers", "delegate", "connectionDelegate", "authorized",
    // "authorizationHeader", "fileName", "bypassVerification", "timeout" and "sensitive". A payload makes a
    // POST with the payload (a string as it is, a mapped object as XML) as its body; otherwise a GET. With
    // "fileName" the body streams into that file, created private to the user (0600) before the first byte.
    std::shared_ptr<ZKPHTTPRequestOperation> performOperation(const base::Dictionary& parameters);
    // Marks a request whose body carries card or payment data (a true value): its bodies never reach a log.
    static constexpr std::string_view kSensitiveKey = "sensitive";
    // A body as a log line of the request may show it: "<redacted>" for a sensitive request.
    static std::string bodyForLog(const base::Dictionary& parameters, std::string_view body);
    // Multipart upload of an attachment to "<V3 base>/upload", started at once outside the queue.
    std::shared_ptr<ZKPHTTPRequestOperation> uploadFile(const base::Data& data, const std::string& fileName,
                                                        const std::optional<base::Data>& metadata,
                                                        const std::string& mimeType,
                                                        const std::shared_ptr<ZKPRESTServiceDelegate>& delegate);
    // Multipart upload of the company logo, started at once outside the queue.
    std::shared_ptr<ZKPHTTPRequestOperation> uploadCompanyLogo(const base::Data& data, const std::string& fileName,
                                                               const std::shared_ptr<ZKPRESTServiceDelegate>& delegate);
    // The legacy sign-in call: a GET with the payload as its query, or a POST with it as a JSON body; the
    // raw reply goes to the connection delegate. Started at once outside the queue.
    std::shared_ptr<ZKPHTTPRequestOperation> makeOAuthCallWithURL(
        const std::string& url, const std::string& method, const std::optional<base::Dictionary>& payload,
        const std::optional<std::string>& authorizationHeader, double timeout,
        const std::shared_ptr<ZKPHTTPConnectionDelegate>& connectionDelegate);

    // The URL with the pairs appended as "name=value", each value percent-encoded, after "?" or, when the
    // URL already holds a query, after "&"; unchanged for no or an empty dictionary.
    static std::string prepareURL(const std::string& url, const std::optional<base::Dictionary>& queryParams);
    // The default headers of a call: Accept-Encoding, User-Agent, Accept-Language, the company country
    // (signed in) and the device id (when there is one).
    static net::HTTPHeaders initDefaultHeaders();
    // The value under the key; throws base::InternalInconsistency "<key> must be defined." for a required
    // key that is missing and "<key> must be of class <klass>." for a value of another kind. Kinds:
    // "String", "Dictionary", "Number", "Object".
    static base::Value validateParamInDictionary(const base::Dictionary& dictionary, std::string_view key,
                                                 std::string_view klass, bool isRequired);
    void cancelAllOperations();

    // Cookie handling of the requests built: off from creation.
    bool handleCookies() const { return handleCookies_.load(); }
    void setHandleCookies(bool handle) { handleCookies_ = handle; }

    // The core's request with the client's cookie handling.
    net::URLRequest requestWithMethod(std::string_view method, std::string_view path,
                                      const std::optional<base::Dictionary>& parameters) override;

private:
    // What one call brings: its dictionary (none for uploads and the legacy call) and its headers.
    struct Call {
        std::optional<base::Dictionary> parameters;
        net::HTTPHeaders headers;
    };
    // The call's headers over the request's, its cookie handling and its "timeout".
    void setAdditionalClientSpecifiedValuesOnRequest(net::URLRequest& request, const Call& call) const;
    // A request operation for the request with the call's delegate, flags and download file.
    std::shared_ptr<ZKPHTTPRequestOperation> operationForCall(net::URLRequest request, const Call& call);
    std::shared_ptr<ZKPHTTPRequestOperation> startUpload(const std::string& url, const Call& call,
                                                         const std::function<void(WQMultipartFormData&)>& build,
                                                         const std::shared_ptr<ZKPRESTServiceDelegate>& delegate);

    std::atomic<bool> handleCookies_{false};
};
