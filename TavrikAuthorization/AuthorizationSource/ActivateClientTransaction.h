#pragma once

#include "HttpTransaction.h"

// Registration: POST "oauth2/v1/clients" with the app token and the client context; the reply's client
// id and secret go into the token record.
class ActivateClientTransaction : public HttpTransaction {
public:
    static constexpr std::string_view kPath = "oauth2/v1/clients";

    using HttpTransaction::HttpTransaction;
    std::string className() const override { return "ActivateClientTransaction"; }

    base::Data generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                               net::HTTPHeaders& headers, std::string& verb) override;
    std::optional<TavrikAuthorizationError> handleResponse(const std::shared_ptr<const net::HTTPURLResponse>& response,
                                                           const base::Data& content) override;
};
