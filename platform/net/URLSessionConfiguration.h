#pragma once

#include "net/HTTPHeaders.h"
#include "net/URLRequest.h"

namespace net {

// Settings every request of a session gets (a request's own header fields win over the additional ones).
class URLSessionConfiguration {
public:
    static URLSessionConfiguration defaultConfiguration() { return {}; }

    const HTTPHeaders& httpAdditionalHeaders() const { return additionalHeaders_; }
    void setHTTPAdditionalHeaders(HTTPHeaders headers) { additionalHeaders_ = std::move(headers); }
    bool httpShouldSetCookies() const { return setCookies_; }
    void setHTTPShouldSetCookies(bool value) { setCookies_ = value; }

private:
    HTTPHeaders additionalHeaders_;
    bool setCookies_ = true;
};

}  // namespace net
