#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "oauth/OAuthZKWUser.h"

class OAuthAuthorization;
class ZKPRealmService;

// Posted (no object) on the storing thread after a new user was taken.
inline constexpr std::string_view ZKPN_REALMS_LIST_UPDATED = "ZKPN_REALMS_LIST_UPDATED";
// Posted (no object) on the storing thread after an entitlement reply was taken.
inline constexpr std::string_view ZKPN_ENTITLEMENTS_UPDATED = "ZKPN_ENTITLEMENTS_UPDATED";
// Files in the application support folder.
inline constexpr std::string_view kRealmsListFileName = "ZKPRealmsList.xml";
inline constexpr std::string_view kRealmManagerArchiveFileName = "RealmManager.archive";

// The process-wide store of the signed-in user and the companies list. The companies call stores from
// the URL session's callback queue while the main thread reads: every operation is thread-safe, and the
// notifications are posted after the store's lock is released.
class ZKPRealmManager : public base::Object {
public:
    using Realms = OAuthZKWUser::Realms;
    using Name = std::optional<std::string_view>;

    // Holds the archived user (companies without apps), or a new empty user.
    ZKPRealmManager();
    std::string className() const override { return "ZKPRealmManager"; }
    std::string description() const override;

    static std::shared_ptr<ZKPRealmManager> sharedInstance();
    static void cleanup();

    std::shared_ptr<OAuthZKWUser> zkwUser() const;
    // A user was stored in this run.
    bool realmsFetched() const;
    bool needsRealmRefresh() const { return !realmsFetched(); }

    // Writes the user's companies document and, for a user not already held, takes it, archives it and
    // posts ZKPN_REALMS_LIST_UPDATED. A missing user or one without companies is ignored; a failed
    // write leaves the store as it was.
    void realmsListFetched(const std::shared_ptr<OAuthZKWUser>& user);
    Realms getAllRealms() const;
    std::shared_ptr<OAuthRealmInfo> getRealmWithId(const std::optional<std::string>& realmId) const;
    // Replaces the stored entitlements with those of the reply's first company's accounting app, puts
    // that company in place of the held one with its id and posts ZKPN_ENTITLEMENTS_UPDATED.
    void entitlementAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& reply);

    [[nodiscard]] std::expected<void, base::Error> archiveCurrentUser();
    // The archived user; a new empty user when there is no archive or it cannot be read.
    std::shared_ptr<OAuthZKWUser> readArchivedUser() const;
    void deleteArchivedUser();
    void deleteCurrentUser();

    // Paths in the application support folder; none when the folder cannot be made.
    static std::optional<std::string> getRealmsListFileName();
    static std::optional<std::string> getArchiveFileName();
    // The bytes of the companies document, read afresh; none when there is no file.
    std::optional<base::Data> readRealmsListData() const;

    Realms realmsWithUsableAccountingApp() const;
    std::vector<std::shared_ptr<ZKPRealmService>> realmServicesWithUsableAccountingApp() const;
    bool hasSampleData() const;
    // With a name, only accounting apps of that name count.
    bool hasSampleDataWithName(Name name) const;
    bool isSyncEnabledWithName(Name name) const;
    bool needsDesktopRealmSyncWithName(Name name) const;

private:
    // Outcome of storing under the lock: whether a new user was taken.
    [[nodiscard]] bool storeLocked(const std::shared_ptr<OAuthZKWUser>& user);
    [[nodiscard]] std::expected<void, base::Error> archiveLocked();
    // Whether any accounting app (of that name, when given) of any company satisfies the test.
    template <class Test>
    bool anyAccountingApp(Name name, Test test) const;

    mutable base::Mutex mutex_;
    std::shared_ptr<OAuthZKWUser> zkwUser_;
    bool realmsFetched_ = false;
};
