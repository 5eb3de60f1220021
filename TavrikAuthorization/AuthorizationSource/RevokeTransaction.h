#pragma once

#include "HttpTransaction.h"

// Revoke: POST "oauth2/v1/tokens/revoke" with the refresh token, else the access token. It stores nothing.
class RevokeTransaction : public HttpTransaction {
public:
    static constexpr std::string_view kPath = "oauth2/v1/tokens/revoke";

    using HttpTransaction::HttpTransaction;
    std::string className() const override { return "RevokeTransaction"; }

    base::Data generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                               net::HTTPHeaders& headers, std::string& verb) override;
    // 200 and 204 are success; the body is not read then.
    std::optional<TavrikAuthorizationError> handleResponse(const std::shared_ptr<const net::HTTPURLResponse>& response,
                                                           const base::Data& content) override;
};
