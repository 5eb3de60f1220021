#pragma once

#include "RequestAccessTokenTransaction.h"

// The refresh: the token request with the grant "refresh_token" and the record's refresh token; the
// reply is handled as a token reply.
class RefreshAccessTokenTransaction : public RequestAccessTokenTransaction {
public:
    using RequestAccessTokenTransaction::RequestAccessTokenTransaction;
    std::string className() const override { return "RefreshAccessTokenTransaction"; }

    base::Data generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                               net::HTTPHeaders& headers, std::string& verb) override;
};
