#pragma once

#include <memory>

#include "net/HTTPHeaders.h"
#include "net/LoadingContext.h"
#include "net/URLRequest.h"

namespace net {

// Settings every request of a session gets (a request's own header fields win over the additional ones).
class URLSessionConfiguration {
public:
    static constexpr double kDefaultTimeoutIntervalForResource = 7 * 24 * 3600.0;

    static URLSessionConfiguration defaultConfiguration() { return {}; }

    const HTTPHeaders& httpAdditionalHeaders() const { return additionalHeaders_; }
    void setHTTPAdditionalHeaders(HTTPHeaders headers) { additionalHeaders_ = std::move(headers); }
    bool httpShouldSetCookies() const { return setCookies_; }
    void setHTTPShouldSetCookies(bool value) { setCookies_ = value; }
    // The longest a task may take, redirects and authentication included, however steadily bytes arrive.
    double timeoutIntervalForResource() const { return resourceTimeout_; }
    void setTimeoutIntervalForResource(double seconds) { resourceTimeout_ = seconds; }
    // The stores and trust the session's loads use; the shared context unless set.
    const std::shared_ptr<LoadingContext>& loadingContext() const { return context_; }
    void setLoadingContext(std::shared_ptr<LoadingContext> context) {
        context_ = context ? std::move(context) : LoadingContext::shared();
    }

private:
    HTTPHeaders additionalHeaders_;
    bool setCookies_ = true;
    double resourceTimeout_ = kDefaultTimeoutIntervalForResource;
    std::shared_ptr<LoadingContext> context_ = LoadingContext::shared();
};

}  // namespace net
