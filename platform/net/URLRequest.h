#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "net/BodyStream.h"
#include "net/HTTPHeaders.h"
#include "net/URL.h"

namespace net {

// The platform's cache policies, with their numeric values.
enum class URLRequestCachePolicy : int {
    UseProtocolCachePolicy = 0,
    ReloadIgnoringLocalCacheData = 1,
    ReturnCacheDataElseLoad = 2,
    ReturnCacheDataDontLoad = 3,
    ReloadIgnoringLocalAndRemoteCacheData = 4,
    ReloadRevalidatingCacheData = 5,
};

// A URL request; a plain value, changed freely by its owner.
class URLRequest {
public:
    static constexpr double kDefaultTimeoutInterval = 60.0;

    URLRequest() = default;
    explicit URLRequest(URL url, URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy,
                        double timeoutInterval = kDefaultTimeoutInterval)
        : url_(std::move(url)), cachePolicy_(cachePolicy), timeoutInterval_(timeoutInterval) {}

    const std::optional<URL>& url() const { return url_; }
    void setURL(std::optional<URL> url) { url_ = std::move(url); }

    const std::string& httpMethod() const { return method_; }
    void setHTTPMethod(std::string method) { method_ = std::move(method); }

    const HTTPHeaders& allHTTPHeaderFields() const { return headers_; }
    void setAllHTTPHeaderFields(HTTPHeaders headers) { headers_ = std::move(headers); }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const { return headers_.value(name); }
    // An absent value removes the field.
    void setValue(std::optional<std::string> value, std::string_view field);
    void addValue(std::string value, std::string_view field) { headers_.add(field, std::move(value)); }
    // Header fields that, like "Authorization" and "Cookie", go only to the origin (scheme, host and port)
    // they were set for: a redirect to another origin drops them. Names compare without regard to case.
    const std::vector<std::string>& originBoundHeaderFields() const { return originBound_; }
    void bindHeaderFieldToOrigin(std::string_view field);
    bool isHeaderFieldOriginBound(std::string_view field) const;

    // Body bytes or a body stream; setting one clears the other.
    const std::optional<base::Data>& httpBody() const { return body_; }
    void setHTTPBody(std::optional<base::Data> body);
    const std::shared_ptr<BodyStream>& httpBodyStream() const { return bodyStream_; }
    void setHTTPBodyStream(std::shared_ptr<BodyStream> stream);

    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }

    URLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(URLRequestCachePolicy policy) { cachePolicy_ = policy; }

    // Whether cookies of the shared store are sent and the reply's cookies stored.
    bool httpShouldHandleCookies() const { return handleCookies_; }
    void setHTTPShouldHandleCookies(bool handle) { handleCookies_ = handle; }

    // Whether the request may be sent before the reply of an earlier one on the same connection. A hint:
    // the transport sends one request at a time on a connection.
    bool httpShouldUsePipelining() const { return usePipelining_; }
    void setHTTPShouldUsePipelining(bool use) { usePipelining_ = use; }

private:
    std::optional<URL> url_;
    std::string method_ = "GET";
    HTTPHeaders headers_;
    std::vector<std::string> originBound_;
    std::optional<base::Data> body_;
    std::shared_ptr<BodyStream> bodyStream_;
    URLRequestCachePolicy cachePolicy_ = URLRequestCachePolicy::UseProtocolCachePolicy;
    double timeoutInterval_ = kDefaultTimeoutInterval;
    bool handleCookies_ = true;
    bool usePipelining_ = false;
};

}  // namespace net
