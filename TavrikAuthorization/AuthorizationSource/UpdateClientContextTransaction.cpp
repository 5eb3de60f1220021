/*
 * Sends the client context as a single form field and turns the answer into an optional error,
 * where no value means success. The context has to be set before the request is generated.
 */
#include "UpdateClientContextTransaction.h"

#include "HttpUtility.h"

base::Data UpdateClientContextTransaction::generateRequest(const net::URL& baseUrl,
                                                           std::optional<net::URL>& completeUrl,
                                                           net::HTTPHeaders& headers, std::string& verb) {
    completeUrl = resolve(baseUrl, kPath);
    verb = "PUT";
    headers.set("Authorization", clientBasicAuthorizationHeader());
    headers.set("Content-Type", std::string(kFormContentType));
    // Escaping keeps an & or = inside the context from ending the form field early.
    return base::Data::fromString("x_client_context=" + HttpUtility::escapeDataString(authorizationClientContext_));
}

std::optional<TavrikAuthorizationError> UpdateClientContextTransaction::handleResponse(
    const std::shared_ptr<const net::HTTPURLResponse>& response, const base::Data& content) {
    // Without a response there is no status to look at, so the error is made from the content
    // alone.
    if (!response) return handleAuthenticateResponseError(content);
    if (response->statusCode() == 204) return std::nullopt;
    return handleResponseError(response, content);
}
