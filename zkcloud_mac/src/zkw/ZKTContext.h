#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/SequenceChecker.h"

// Posted on the main thread, after the status setter returned, with the context as object and either no
// user info or {kSavedAccountantRealmIdKey: the saved realm id}.
inline constexpr std::string_view AccountantStatusChangedNotification = "ACCOUNTANT_STATUS_CHANGED_NOTIFICATION";
inline constexpr std::string_view kSavedAccountantRealmIdKey = "savedAccountantRealmIdKey";
// User default (boolean, registered as NO at launch): accountant features are never shown.
inline constexpr std::string_view kDisallowAllowZKTKey = "DoNotAllowZKT";

// What a company session knows of the signed-in user as an accountant: the status (-1 unknown, 0 not an
// accountant, 1 accountant) and, while it is 1, the realm id of the accountant's own company from the
// service's cookie. Main thread.
class ZKTContext : public base::Object, public std::enable_shared_from_this<ZKTContext> {
public:
    static constexpr std::int64_t kStatusUnknown = -1;
    static constexpr std::int64_t kStatusNotAccountant = 0;
    static constexpr std::int64_t kStatusAccountant = 1;
    static constexpr std::string_view kSection = "ZKTContext";

    ZKTContext() = default;
    std::string className() const override { return "ZKTContext"; }

    std::int64_t accountantStatus() const { return accountantStatus_; }
    // A change stores the status; a change to 1 reads the accountant realm id from the cookie unless one is
    // saved, any other status drops it; then the notification is handed to the main thread.
    void setAccountantStatus(std::int64_t status);
    std::optional<std::string> getAccountantRealmId() const { return savedAccountantRealmId_; }
    const std::optional<std::string>& savedAccountantRealmId() const { return savedAccountantRealmId_; }
    // Sets the id without notification.
    void setSavedAccountantRealmId(std::optional<std::string> realmId) { savedAccountantRealmId_ = std::move(realmId); }

    // Whether accountant features may be shown.
    bool isZKTAllowed() const;

private:
    std::int64_t accountantStatus_ = kStatusUnknown;
    std::optional<std::string> savedAccountantRealmId_;
};
