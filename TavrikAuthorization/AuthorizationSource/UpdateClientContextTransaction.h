/*
 * Keeps one piece of state, the client context, which the setter fills before the transaction runs
 * and which is read when the request body is built. The constructors are those of the base class,
 * so a new object starts with an empty context, and that is sent as an empty field.
 */
#pragma once

#include "HttpTransaction.h"

// Context update: PUT "oauth2/v1/clients" with the client context, answered with 204.
class UpdateClientContextTransaction : public HttpTransaction {
public:
    static constexpr std::string_view kPath = "oauth2/v1/clients";

    using HttpTransaction::HttpTransaction;
    std::string className() const override { return "UpdateClientContextTransaction"; }

    const std::string& authorizationClientContext() const { return authorizationClientContext_; }
    void setAuthorizationClientContext(std::string context) { authorizationClientContext_ = std::move(context); }

    base::Data generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                               net::HTTPHeaders& headers, std::string& verb) override;
    std::optional<TavrikAuthorizationError> handleResponse(const std::shared_ptr<const net::HTTPURLResponse>& response,
                                                           const base::Data& content) override;

private:
    std::string authorizationClientContext_;
};
