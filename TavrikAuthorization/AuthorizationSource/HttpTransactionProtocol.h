#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Data.h"
#include "net/HTTPHeaders.h"
#include "net/HTTPURLResponse.h"
#include "net/URL.h"
#include "TavrikAuthorizationError.h"

// One exchange with the authorization server: a transaction builds the request and reads the reply.
class HttpTransactionProtocol {
public:
    virtual ~HttpTransactionProtocol() = default;

    // The body of the request against the server's base URL; the complete URL, the header fields and
    // the verb through the out-parameters.
    virtual base::Data generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                                       net::HTTPHeaders& headers, std::string& verb) = 0;
    // The outcome of a reply (no HTTP response when the transport answered without one): none for success.
    virtual std::optional<TavrikAuthorizationError> handleResponse(
        const std::shared_ptr<const net::HTTPURLResponse>& response, const base::Data& content) = 0;

    // Optional: a reply whose status is not the transaction's success, and a body without an HTTP response.
    virtual std::optional<TavrikAuthorizationError> handleResponseError(
        const std::shared_ptr<const net::HTTPURLResponse>& response, const base::Data& content);
    virtual std::optional<TavrikAuthorizationError> handleAuthenticateResponseError(const base::Data& content);
};
