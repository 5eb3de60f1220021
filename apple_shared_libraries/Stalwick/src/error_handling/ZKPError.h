#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"

namespace base {
class Bundle;
}
namespace ui {
class Alert;
}

// The framework's error: one domain, a client code and, where the service sent one, its server code.
// Every text the user reads is looked up by code in the localization tables ("ZKP.ERROR.<code>",
// "ZKP.ERROR.REASON.<code>", ... ), tried first with the class-wide key suffix.
class ZKPError : public base::Error {
public:
    // The text types of the keys.
    static constexpr std::string_view kReason = "REASON";
    static constexpr std::string_view kSuggestion = "SUGGESTION";
    static constexpr std::string_view kOptions = "OPTIONS";
    static constexpr std::string_view kShort = "SHORT";

    static constexpr std::int64_t kServerErrorCode = 8;

    ZKPError() : ZKPError(0) {}
    explicit ZKPError(std::int64_t code, std::int64_t serverCode = 0);
    virtual ~ZKPError() = default;

    static std::shared_ptr<ZKPError> errorWithCode(std::int64_t code) { return std::make_shared<ZKPError>(code); }
    static std::shared_ptr<ZKPError> errorWithCode(std::int64_t code, std::int64_t serverCode) {
        return std::make_shared<ZKPError>(code, serverCode);
    }

    static const std::string& zkpErrorDomain();
    // The localization table of the lookups; none: the default table.
    static std::optional<std::string> errorCodesTable();
    static void setErrorCodesTable(std::optional<std::string> table);
    // A variant suffix tried first for every key.
    static std::optional<std::string> errorKeySuffix();
    static void setErrorKeySuffix(std::optional<std::string> suffix);

    std::int64_t serverCode() const { return serverCode_; }
    void setServerCode(std::int64_t code) { serverCode_ = code; }
    bool shouldCacheStrings() const { return shouldCacheStrings_; }
    void setShouldCacheStrings(bool cache) { shouldCacheStrings_ = cache; }
    // The string cache is not consulted by the lookups.
    void loadAndCacheErrorStrings() {}

    // "ZKP.ERROR.<type>.<code>", or "ZKP.ERROR.<code>" without a type.
    std::string getErrorKeyWithType(const std::optional<std::string_view>& type) const;
    // The text of the type; the key itself when missing (isEqualToKey then tells so).
    std::optional<std::string> getErrorStringWithType(const std::optional<std::string_view>& type,
                                                      bool* isEqualToKey = nullptr) const;
    std::optional<std::string> getErrorStringWithType(const std::optional<std::string_view>& type,
                                                      const std::optional<std::string>& table,
                                                      std::shared_ptr<const base::Bundle> bundle,
                                                      bool* isEqualToKey = nullptr) const;

    // The text without type; when missing, the localized "ALERT.TITLE.ERROR".
    virtual std::string localizedDescription() const;
    // The REASON text (its key when missing); codes 9600 to 9613 append the server code.
    virtual std::string localizedFailureReason() const;
    // The SUGGESTION text; none when missing.
    virtual std::optional<std::string> localizedRecoverySuggestion() const;
    // The OPTIONS text split at ";"; one localized "ALERT.OK" when missing.
    virtual std::vector<std::string> localizedRecoveryOptions() const;
    // The SHORT text, else the code; code 8 appends the server code.
    virtual std::string shortDescription() const;

    // Alerts (main thread), shown through ZKPUtilities::showInfoAlertWithTitle.
    std::shared_ptr<ui::Alert> showAlert() const;
    std::shared_ptr<ui::Alert> showAlertWithTitle(const std::string& title) const;
    std::shared_ptr<ui::Alert> showAlertWithDelegate(const std::shared_ptr<void>& delegate,
                                                     const std::string& cancelButtonTitle,
                                                     const std::optional<std::string>& otherButtonTitle = std::nullopt) const;
    std::shared_ptr<ui::Alert> showAlertWithTitle(const std::string& title, const std::string& message,
                                                  const std::shared_ptr<void>& delegate,
                                                  const std::string& cancelButtonTitle,
                                                  const std::vector<std::string>& otherButtonTitles) const;
    std::shared_ptr<ui::Alert> autoShowAlert() const { return autoShowAlertWithDelegate(nullptr); }
    std::shared_ptr<ui::Alert> autoShowAlertWithDelegate(const std::shared_ptr<void>& delegate) const;
    // The message of autoShowAlert.
    std::string autoAlertMessage() const;

private:
    std::int64_t serverCode_ = 0;
    bool shouldCacheStrings_ = false;
};

// A service that refuses work for a while (HTTP 503): the reply's Retry-After and Location headers.
class ZKPServiceUnavailableError : public ZKPError {
public:
    static constexpr std::int64_t kNoHeaders = 23;
    static constexpr std::int64_t kRetryAfter = 24;
    static constexpr std::int64_t kLocation = 25;
    static constexpr std::int64_t kRetryAfterAndLocation = 26;
    static constexpr std::string_view kTable = "ZKPErrorCodes";

    using ZKPError::ZKPError;
    static std::shared_ptr<ZKPServiceUnavailableError> errorWithCode(std::int64_t code) {
        return std::make_shared<ZKPServiceUnavailableError>(code);
    }
    static std::shared_ptr<ZKPServiceUnavailableError> errorWithCode(std::int64_t code, std::int64_t serverCode) {
        return std::make_shared<ZKPServiceUnavailableError>(code, serverCode);
    }

    const std::string& retryAfter() const { return retryAfter_; }
    void setRetryAfter(std::string value) { retryAfter_ = std::move(value); }
    const std::string& location() const { return location_; }
    void setLocation(std::string value) { location_ = std::move(value); }

    // The REASON text of table "ZKPErrorCodes", filled with the hours until Retry-After when it is an
    // HTTP date.
    std::string localizedFailureReason() const override;
    // Whole hours from now until the Retry-After date, a started hour counting as one; none when the
    // header is absent or no HTTP date.
    std::optional<std::int64_t> retryHours() const;

private:
    std::string retryAfter_;
    std::string location_;
};
