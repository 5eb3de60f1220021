#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Operation.h"
#include "base/Value.h"
#include "net/HTTPHeaders.h"
#include "net/HTTPURLResponse.h"
#include "net/LoadingContext.h"
#include "net/URL.h"
#include "HttpTransaction.h"
#include "SecureData.h"

// The base of the client's operations: one synchronous exchange with the authorization server on the
// worker thread of the client's serial queue, with the fixed headers, the time-out and the masked traces.
// The client sets the fields before it queues the operation.
class ServiceOperation : public base::Operation {
public:
    static constexpr double kTimeoutInterval = 60.0;

    const std::optional<net::URL>& authorizationServerBaseUrl() const { return authorizationServerBaseUrl_; }
    void setAuthorizationServerBaseUrl(std::optional<net::URL> url) { authorizationServerBaseUrl_ = std::move(url); }
    const std::shared_ptr<SecureData>& secureData() const { return secureData_; }
    void setSecureData(std::shared_ptr<SecureData> secureData) { secureData_ = std::move(secureData); }
    // Whole seconds to wait before each request (a knob for simulating a slow network); 0 by default.
    std::uint64_t simulatedNetworkDelayInterval() const { return simulatedNetworkDelayInterval_; }
    void setSimulatedNetworkDelayInterval(std::uint64_t seconds) { simulatedNetworkDelayInterval_ = seconds; }

    // The exchange: the request with the transaction's fields and the fixed ones ("User-Agent",
    // "Accept-Language", "Cache-Control", a fresh "tavrik_tid"), no caches and no cookies, 60 s; the
    // reply body, its HTTP response and a transport error through the out-parameters.
    base::Data sendHttpRequest(std::string_view description, const net::URL& url, const std::string& verb,
                               const net::HTTPHeaders& headers, const base::Data& body,
                               std::shared_ptr<const net::HTTPURLResponse>& response,
                               std::optional<base::Error>& error);

    void logRequest(std::string_view description, const net::URL& url, std::string_view verb,
                    const net::HTTPHeaders& headers, const base::Data& content) const;
    void logResponse(std::string_view description, const std::optional<base::Error>& error,
                     const std::shared_ptr<const net::HTTPURLResponse>& response, const base::Data& content) const;
    // A copy whose "Authorization" field is replaced by "Authorization (Redacted)": "Basic " and
    // asterisks, as long as the removed value.
    static base::Dictionary redactAuthorizationHeader(const base::Dictionary& headers);

    // The library's own loading context: no stored cookies, no cache, the process's TLS trust.
    static const std::shared_ptr<net::LoadingContext>& loadingContext();

protected:
    // What one exchange of a transaction came back with.
    struct Exchange {
        std::shared_ptr<const net::HTTPURLResponse> response;
        base::Data content;
        std::optional<base::Error> error;  // a transport error, unless it is a cancelled
                                           // authentication that brought a body
    };
    // Builds the transaction's request against the base URL and performs it.
    Exchange exchange(HttpTransaction& transaction, std::string_view description);
    // Performs a request that is built already.
    Exchange perform(std::string_view description, const net::URL& url, const std::string& verb,
                     const net::HTTPHeaders& headers, const base::Data& body);
    // The platform's transport error as the library's error: same domain, code and user info, with the
    // platform's text.
    static TavrikAuthorizationError transportError(const base::Error& error);

private:
    std::optional<net::URL> authorizationServerBaseUrl_;
    std::shared_ptr<SecureData> secureData_;
    std::uint64_t simulatedNetworkDelayInterval_ = 0;
};
