#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Value.h"
#include "net/HTTPURLResponse.h"
#include "ServerErrorResponse.h"
#include "TavrikAuthorizationExport.h"

// The error domains of the authorization client; compare them by text.
TAVRIK_EXPORT extern const std::string_view AuthorizationClientErrorDomain;
TAVRIK_EXPORT extern const std::string_view NetworkCommunicationErrorDomain;
TAVRIK_EXPORT extern const std::string_view AuthorizationServerErrorDomain;

// Codes of AuthorizationClientErrorDomain (a failed keychain function uses its keychain status instead).
inline constexpr std::int64_t kAuthorizationClientUnknownError = 0;
inline constexpr std::int64_t kAuthorizationClientInvalidOperationError = 1;
inline constexpr std::int64_t kAuthorizationClientInsecureURLError = 2;
inline constexpr std::int64_t kAuthorizationClientMissingResponseValueError = 3;
inline constexpr std::int64_t kAuthorizationClientNoPendingRequestError = 4;

// Codes of NetworkCommunicationErrorDomain.
inline constexpr std::int64_t kNetworkCommunicationUnknownError = 0;
inline constexpr std::int64_t kNetworkCommunicationMissingContentTypeError = 2;
inline constexpr std::int64_t kNetworkCommunicationUnexpectedContentTypeError = 3;
inline constexpr std::int64_t kNetworkCommunicationUnexpectedContentLengthError = 4;
inline constexpr std::int64_t kNetworkCommunicationContentLengthMismatchError = 5;
inline constexpr std::int64_t kNetworkCommunicationUnexpectedContentError = 6;

// Server error number of "invalid_grant".
inline constexpr std::int64_t kAuthorizationServerInvalidGrant = 4;

// Every failure the library reports: an error with what a failed exchange left behind (the reply, the
// parsed error body, a browser redirect's error parameters) and the text a host can show.
class TAVRIK_EXPORT TavrikAuthorizationError : public base::Error {
public:
    TavrikAuthorizationError() = default;
    // errorWithDomain:code:userInfo: — the added fields stay unset.
    TavrikAuthorizationError(std::string domain, std::int64_t code, base::Dictionary userInfo = {});
    // initWithDomain:code:descriptionText:userInfo:
    TavrikAuthorizationError(std::string domain, std::int64_t code, std::optional<std::string> descriptionText,
                             base::Dictionary userInfo);
    // A plain error with the same domain, code and user info.
    explicit TavrikAuthorizationError(const base::Error& error);

    // Client domain, code = the keychain status, text "Keychain error: %ld, '%@' in %@".
    static TavrikAuthorizationError makeWithKeychainError(std::string_view functionName, std::int32_t status);
    // Server domain, code = the HTTP status, user info = the reply's header fields.
    static TavrikAuthorizationError makeWithHttpUrlResponse(std::shared_ptr<const net::HTTPURLResponse> response);
    // Server domain, code = the server error number.
    static TavrikAuthorizationError makeWithServerErrorResponse(std::shared_ptr<const ServerErrorResponse> body,
                                                                std::int64_t authorizationServerError,
                                                                base::Dictionary userInfo);
    // Server domain, code = the server error number, no user info.
    static TavrikAuthorizationError makeWithHttpUrlResponse(std::shared_ptr<const net::HTTPURLResponse> response,
                                                            std::shared_ptr<const ServerErrorResponse> body,
                                                            std::int64_t authorizationServerError);
    // From the error parameters of a browser redirect; user info holds "errorUrl" and "state" when not
    // empty.
    static TavrikAuthorizationError makeWithServerError(std::optional<std::string> error,
                                                        std::optional<std::string> errorDescription,
                                                        std::optional<std::string> errorUrl,
                                                        std::optional<std::string> state);

    // The texts a sign-in screen shows: same domain, code and user info, the other added fields dropped.
    static TavrikAuthorizationError invalidSignInError(const TavrikAuthorizationError& error);
    // `error` should pass isAccountLockoutError (the wait is read from its error reason detail).
    static TavrikAuthorizationError accountLockoutError(const TavrikAuthorizationError& error);
    // The wait text of the lockout description for a wait in seconds ("2 hours and 2 minutes").
    static std::string lockoutWaitText(std::int64_t seconds);

    bool isInvalidGrantError() const;
    bool isAccountLockoutError() const;

    // The error's text; absent when its domain and code have no table text and it carries none of the
    // server fields. The user info is never consulted.
    std::optional<std::string> description() const;
    std::optional<std::string> localizedDescription() const { return description(); }

    const std::optional<std::string>& serverErrorText() const { return serverErrorText_; }
    void setServerErrorText(std::optional<std::string> v) { serverErrorText_ = std::move(v); }
    const std::optional<std::string>& serverErrorDescription() const { return serverErrorDescription_; }
    void setServerErrorDescription(std::optional<std::string> v) { serverErrorDescription_ = std::move(v); }
    std::int64_t authorizationServerError() const { return authorizationServerError_; }
    void setAuthorizationServerError(std::int64_t v) { authorizationServerError_ = v; }
    const std::optional<std::string>& descriptionText() const { return descriptionText_; }
    void setDescriptionText(std::optional<std::string> v) { descriptionText_ = std::move(v); }
    const std::shared_ptr<const net::HTTPURLResponse>& httpUrlResponse() const { return httpUrlResponse_; }
    void setHttpUrlResponse(std::shared_ptr<const net::HTTPURLResponse> v) { httpUrlResponse_ = std::move(v); }
    const std::shared_ptr<const ServerErrorResponse>& serverErrorResponse() const { return serverErrorResponse_; }
    void setServerErrorResponse(std::shared_ptr<const ServerErrorResponse> v) { serverErrorResponse_ = std::move(v); }

private:
    std::optional<std::string> serverErrorText_;
    std::optional<std::string> serverErrorDescription_;
    std::int64_t authorizationServerError_ = 0;
    std::optional<std::string> descriptionText_;
    std::shared_ptr<const net::HTTPURLResponse> httpUrlResponse_;
    std::shared_ptr<const ServerErrorResponse> serverErrorResponse_;
};
