#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"
#include "HttpTransactionProtocol.h"
#include "SecureData.h"

// The base of every transaction: the reply checks they share, the server error body and the token
// record clean-up it asks for, and client authentication. A transaction serves one exchange on one thread.
class HttpTransaction : public base::Object, public HttpTransactionProtocol {
public:
    explicit HttpTransaction(std::shared_ptr<SecureData> secureData) : secureData_(std::move(secureData)) {}

    std::string className() const override { return "HttpTransaction"; }
    const std::shared_ptr<SecureData>& secureData() const { return secureData_; }

    // Subclasses override both; the base raises base::InternalInconsistency.
    base::Data generateRequest(const net::URL& baseUrl, std::optional<net::URL>& completeUrl,
                               net::HTTPHeaders& headers, std::string& verb) override;
    std::optional<TavrikAuthorizationError> handleResponse(const std::shared_ptr<const net::HTTPURLResponse>& response,
                                                           const base::Data& content) override;

    // A JSON reply in UTF-8 goes through the content check and the server error path; any other reply is
    // the server domain's error of its HTTP status with the (masked) header fields as user info.
    std::optional<TavrikAuthorizationError> handleResponseError(
        const std::shared_ptr<const net::HTTPURLResponse>& response, const base::Data& content) override;
    // parseAndHandleResponseContent.
    std::optional<TavrikAuthorizationError> handleAuthenticateResponseError(const base::Data& content) override;

    // A JSON object; a body that does not parse is network code 6 with "Parse error detail", another
    // top level (or no UTF-8) is network code 6 too.
    [[nodiscard]] static std::expected<base::Dictionary, TavrikAuthorizationError> parseJsonData(const base::Data& content);
    // The server error body, the clean-up of the token record by its error number, the error.
    TavrikAuthorizationError parseAndHandleResponseContent(const base::Data& content);

    static bool isContentTypeJsonUtf8(std::optional<std::string_view> contentType);
    static std::optional<TavrikAuthorizationError> validateResponseContentTypeIsJsonUtf8(const net::HTTPHeaders& headers);
    static std::optional<TavrikAuthorizationError> validateResponseContent(const net::HTTPHeaders& headers,
                                                                           const base::Data& content);
    // "Basic " and the Base64 of "<client id>:<client secret>".
    std::string clientBasicAuthorizationHeader() const;

    // "application/x-www-form-urlencoded;charset=UTF-8", the content type of every request body.
    static constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded;charset=UTF-8";

protected:
    // The path resolved against the base URL (RFC 3986).
    static std::optional<net::URL> resolve(const net::URL& baseUrl, std::string_view path);
    // A reply that passed the content checks but has a value of the wrong kind.
    static TavrikAuthorizationError unexpectedContentError(const net::HTTPHeaders& headers);

private:
    std::shared_ptr<SecureData> secureData_;
};
