#pragma once

#include <memory>

#include "net/HTTPHeaders.h"
#include "net/URLResponse.h"

namespace net {

// An HTTP reply: status and header fields; MIME type, text encoding and expected length come from
// Content-Type and Content-Length.
class HTTPURLResponse : public URLResponse {
public:
    HTTPURLResponse(URL url, int statusCode, HTTPHeaders headers);

    int statusCode() const { return statusCode_; }
    const HTTPHeaders& allHeaderFields() const { return headers_; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const { return headers_.value(name); }
    std::string suggestedFilename() const override;

    // Whether the status is a redirect that carries a Location.
    bool isRedirect() const;

    // The standard reason phrase of a status in lower case ("not found"); a status without its own phrase
    // gets the name of its class ("client error", "server error"; "unknown status" outside 100-599).
    static std::string localizedStringForStatusCode(int statusCode);

private:
    int statusCode_;
    HTTPHeaders headers_;
};

// The reply as an HTTP response, null for other replies.
inline std::shared_ptr<HTTPURLResponse> asHTTP(const std::shared_ptr<URLResponse>& response) {
    return std::dynamic_pointer_cast<HTTPURLResponse>(response);
}

}  // namespace net
