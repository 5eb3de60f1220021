#include "TavrikAuthorizationError.h"

#include <utility>

#include "AuthorizationServerErrorParser.h"
#include "base/Bundle.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "base/StringsTable.h"
#include "Redaction.h"
#include "security/Keychain.h"

const std::string_view AuthorizationClientErrorDomain = "com.zelkara.tavrik.AuthorizationClientErrorDomain";
const std::string_view NetworkCommunicationErrorDomain = "com.zelkara.tavrik.NetworkCommunicationErrorDomain";
const std::string_view AuthorizationServerErrorDomain = "com.zelkara.tavrik.AuthorizationServerErrorDomain";

namespace {

constexpr std::string_view kInvalidSignInText = "Your User ID or password was entered incorrectly. Please try again.";
constexpr std::string_view kLockoutFormat = "This account has been temporarily locked out. Please try again in %@.";

std::optional<std::string_view> tableText(std::string_view domain, std::int64_t code) {
    if (domain == AuthorizationClientErrorDomain) {
        switch (code) {
            case 0: return "Unknown error";
            case 1: return "Invalid operation";
            case 2: return "Insecure URL provided as parameter";
            case 3: return "Missing response value";
            default: return std::nullopt;
        }
    }
    if (domain == NetworkCommunicationErrorDomain) {
        switch (code) {
            case 0: return "Unknown network error";
            case 2: return "Missing 'Content-Type'";
            case 3: return "Unexpected 'Content-Type'";
            case 4: return "Unexpected 'Content-Length'";
            case 5: return "Response data length did not match advertised content length";
            case 6: return "Unexpected response content'";
            default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// The host's translation of a table text from the main bundle's default string table; the key itself
// when the host has none.
std::string localizedText(std::string_view key) {
    auto bundle = base::Bundle::main();
    if (!bundle) return std::string(key);
    auto path = bundle->pathForResource("Localizable", "strings");
    if (!path) return std::string(key);
    auto bytes = base::Files::readFile(*path);
    if (!bytes) return std::string(key);
    auto table = base::StringsTable::parse(*bytes);
    if (!table) return std::string(key);
    const base::Value* v = table->find(key);
    if (!v || !v->isString() || v->asString()->empty()) return std::string(key);
    return *v->asString();
}

bool presentAndNotEmpty(const std::optional<std::string>& s) { return s && !s->empty(); }

}  // namespace

TavrikAuthorizationError::TavrikAuthorizationError(std::string domain, std::int64_t code, base::Dictionary userInfo)
    : base::Error(std::move(domain), code, std::move(userInfo)) {}

TavrikAuthorizationError::TavrikAuthorizationError(std::string domain, std::int64_t code,
                                                   std::optional<std::string> descriptionText,
                                                   base::Dictionary userInfo)
    : base::Error(std::move(domain), code, std::move(userInfo)), descriptionText_(std::move(descriptionText)) {}

TavrikAuthorizationError::TavrikAuthorizationError(const base::Error& error) : base::Error(error) {}

TavrikAuthorizationError TavrikAuthorizationError::makeWithKeychainError(std::string_view functionName,
                                                                         std::int32_t status) {
    const std::string message = security::Keychain::messageForStatus(status);
    return TavrikAuthorizationError(
        std::string(AuthorizationClientErrorDomain), status,
        base::format("Keychain error: %ld, '%@' in %@", static_cast<std::int64_t>(status), message, functionName),
        {});
}

TavrikAuthorizationError TavrikAuthorizationError::makeWithHttpUrlResponse(
    std::shared_ptr<const net::HTTPURLResponse> response) {
    const std::int64_t status = response ? response->statusCode() : 0;
    // Cookies and credentials stay out of the user info, which hosts log and show.
    base::Dictionary headers =
        response ? Redaction::maskedHeaderFields(response->allHeaderFields()) : base::Dictionary{};
    TavrikAuthorizationError e(std::string(AuthorizationServerErrorDomain), status, std::move(headers));
    e.httpUrlResponse_ = std::move(response);
    return e;
}

TavrikAuthorizationError TavrikAuthorizationError::makeWithServerErrorResponse(
    std::shared_ptr<const ServerErrorResponse> body, std::int64_t authorizationServerError, base::Dictionary userInfo) {
    TavrikAuthorizationError e(std::string(AuthorizationServerErrorDomain), authorizationServerError,
                               std::move(userInfo));
    e.serverErrorResponse_ = std::move(body);
    e.authorizationServerError_ = authorizationServerError;
    return e;
}

TavrikAuthorizationError TavrikAuthorizationError::makeWithHttpUrlResponse(
    std::shared_ptr<const net::HTTPURLResponse> response, std::shared_ptr<const ServerErrorResponse> body,
    std::int64_t authorizationServerError) {
    TavrikAuthorizationError e(std::string(AuthorizationServerErrorDomain), authorizationServerError);
    e.httpUrlResponse_ = std::move(response);
    e.serverErrorResponse_ = std::move(body);
    e.authorizationServerError_ = authorizationServerError;
    return e;
}

TavrikAuthorizationError TavrikAuthorizationError::makeWithServerError(std::optional<std::string> error,
                                                                       std::optional<std::string> errorDescription,
                                                                       std::optional<std::string> errorUrl,
                                                                       std::optional<std::string> state) {
    const std::int64_t number = AuthorizationServerErrorParser::parse(error);
    base::Dictionary userInfo;
    if (presentAndNotEmpty(errorUrl)) userInfo.set("errorUrl", *errorUrl);
    if (presentAndNotEmpty(state)) userInfo.set("state", *state);
    TavrikAuthorizationError e(std::string(AuthorizationServerErrorDomain), number, std::move(userInfo));
    e.authorizationServerError_ = number;
    e.serverErrorText_ = std::move(error);
    e.serverErrorDescription_ = std::move(errorDescription);
    return e;
}

TavrikAuthorizationError TavrikAuthorizationError::invalidSignInError(const TavrikAuthorizationError& error) {
    return TavrikAuthorizationError(error.domain(), error.code(), std::string(kInvalidSignInText), error.userInfo());
}

std::string TavrikAuthorizationError::lockoutWaitText(std::int64_t seconds) {
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = (seconds % 3600) / 60;
    std::string text;
    if (hours >= 2) {
        text = base::format("%ld hours", hours);
    } else if (hours == 1) {
        text = "1 hour";
    }
    if (hours > 0 && minutes > 0) text += " and ";
    if (minutes >= 2) {
        text += base::format("%ld minutes", minutes);
    } else if (minutes == 1) {
        text += "1 minute";
    }
    if (text.empty()) text = "1 minute";
    return text;
}

TavrikAuthorizationError TavrikAuthorizationError::accountLockoutError(const TavrikAuthorizationError& error) {
    std::int64_t wait = 0;
    if (error.serverErrorResponse_ && error.serverErrorResponse_->errorReasonDetail()) {
        wait = base::Value(*error.serverErrorResponse_->errorReasonDetail()).integerValue();
    }
    return TavrikAuthorizationError(error.domain(), error.code(), base::format(kLockoutFormat, lockoutWaitText(wait)),
                                    error.userInfo());
}

bool TavrikAuthorizationError::isInvalidGrantError() const {
    return authorizationServerError_ == kAuthorizationServerInvalidGrant;
}

bool TavrikAuthorizationError::isAccountLockoutError() const {
    if (!isInvalidGrantError() || !serverErrorResponse_) return false;
    const auto& reason = serverErrorResponse_->errorReason();
    return reason && base::equalsCaseInsensitive(*reason, "account_lockout") &&
           serverErrorResponse_->errorReasonDetail().has_value();
}

std::optional<std::string> TavrikAuthorizationError::description() const {
    if (descriptionText_) return descriptionText_;
    if (auto text = tableText(domain(), code())) return localizedText(*text);
    if (serverErrorResponse_) {
        const ServerErrorResponse& body = *serverErrorResponse_;
        std::string text = base::format("Server error: '%@'", body.error());
        if (presentAndNotEmpty(body.errorDescription()))
            text += base::format(", Description: '%@'", *body.errorDescription());
        if (presentAndNotEmpty(body.errorReason())) text += base::format(", Error reason: '%@'", *body.errorReason());
        if (presentAndNotEmpty(body.errorReasonDetail()))
            text += base::format(", Error reason detail: '%@'", *body.errorReasonDetail());
        return text;
    }
    if (httpUrlResponse_) {
        const int status = httpUrlResponse_->statusCode();
        return base::format("Server error status code: %ld '%@'", static_cast<std::int64_t>(status),
                            net::HTTPURLResponse::localizedStringForStatusCode(status));
    }
    if (serverErrorText_) {
        std::string text = base::format("Server error: '%@'", *serverErrorText_);
        if (presentAndNotEmpty(serverErrorDescription_))
            text += base::format(", Description: '%@'", *serverErrorDescription_);
        return text;
    }
    return std::nullopt;
}
