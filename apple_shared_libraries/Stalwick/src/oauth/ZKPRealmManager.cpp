#include "oauth/ZKPRealmManager.h"

#include <mutex>
#include <utility>

#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Unarchiver.h"
#include "error_handling/ZKPError.h"
#include "oauth/OAuthAuthorization.h"
#include "oauth/ZKPRealmService.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

base::Mutex gSharedLock;
std::shared_ptr<ZKPRealmManager> gShared;

std::optional<std::string> supportFile(std::string_view name) {
    auto folder = ZKPAppContext::applicationSupportDirectory();
    if (!folder) return std::nullopt;
    return *folder + "/" + std::string(name);
}

bool nameMatches(const std::shared_ptr<OAuthMobileApp>& app, ZKPRealmManager::Name name) {
    return !name || app->name() == *name;
}

}  // namespace

ZKPRealmManager::ZKPRealmManager() : zkwUser_(readArchivedUser()) {}

std::string ZKPRealmManager::description() const {
    std::lock_guard lock(mutex_);
    return base::format("<ZKPRealmManager zkwUser=%@; realmsFetched=%d>",
                        zkwUser_ ? zkwUser_->description() : "(null)", realmsFetched_ ? 1 : 0);
}

std::shared_ptr<ZKPRealmManager> ZKPRealmManager::sharedInstance() {
    std::lock_guard lock(gSharedLock);
    if (!gShared) gShared = std::make_shared<ZKPRealmManager>();
    return gShared;
}

void ZKPRealmManager::cleanup() {
    std::shared_ptr<ZKPRealmManager> dropped;
    std::lock_guard lock(gSharedLock);
    dropped = std::exchange(gShared, nullptr);
}

std::shared_ptr<OAuthZKWUser> ZKPRealmManager::zkwUser() const {
    std::lock_guard lock(mutex_);
    return zkwUser_;
}

bool ZKPRealmManager::realmsFetched() const {
    std::lock_guard lock(mutex_);
    return realmsFetched_;
}

// ---- Storing -------------------------------------------------------------------------------------------

void ZKPRealmManager::realmsListFetched(const std::shared_ptr<OAuthZKWUser>& user) {
    bool taken = false;
    {
        std::lock_guard lock(mutex_);
        taken = storeLocked(user);
    }
    if (taken) base::NotificationCenter::defaultCenter().post(ZKPN_REALMS_LIST_UPDATED);
}

bool ZKPRealmManager::storeLocked(const std::shared_ptr<OAuthZKWUser>& user) {
    ZK_DCHECK_HELD(mutex_);
    if (!user || user->realmList().empty()) return false;

    // The document never carries the ticket.
    auto written = std::make_shared<OAuthZKWUser>(*user);
    written->setTicket(std::nullopt);
    const std::string document = getXMLString(written);
    const auto path = getRealmsListFileName();
    if (!path) {
        ZKP_LOG_ERROR("No application support folder: the companies list is not stored.");
        return false;
    }
    if (auto saved = base::Files::writeAtomically(*path, base::Data::fromString(document)); !saved) {
        ZKP_LOG_ERROR(base::format("Unable to write the companies list %@: %@", *path, saved.error().description()));
        return false;
    }
    (void)ZKPUtilities::addSkipBackupAttributeToFile(*path);  // logged there; the file is written either way

    if (user == zkwUser_) return false;
    zkwUser_ = user;
    if (auto archived = archiveLocked(); !archived)
        ZKP_LOG_ERROR(base::format("Unable to archive the signed-in user: %@", archived.error().description()));
    realmsFetched_ = true;
    return true;
}

ZKPRealmManager::Realms ZKPRealmManager::getAllRealms() const {
    auto user = zkwUser();
    return user ? user->realmList() : Realms();
}

std::shared_ptr<OAuthRealmInfo> ZKPRealmManager::getRealmWithId(const std::optional<std::string>& realmId) const {
    if (!realmId) return nullptr;
    for (const auto& realm : getAllRealms())
        if (realm && realm->id() == *realmId) return realm;
    return nullptr;
}

void ZKPRealmManager::entitlementAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& reply) {
    ZKPUtilities::removeAllPersistentDataWithKeyPrefix(ZKP_ENTITLEMENT_PREFIX);
    auto received = reply ? reply->getFirstRealm() : nullptr;
    if (!received) return;

    if (auto app = received->getAccountingApp(); app && app->entitlements()) {
        for (const auto& entitlement : *app->entitlements()) {
            if (!entitlement || !entitlement->name()) continue;
            ZKPUtilities::addPersistentDataWithKey(base::format("%@%@", ZKP_ENTITLEMENT_PREFIX, *entitlement->name()),
                                                   entitlement->value() ? base::Value(*entitlement->value())
                                                                        : base::Value());
        }
    }
    {
        std::lock_guard lock(mutex_);
        if (zkwUser_ && received->id()) {
            Realms realms = zkwUser_->realmList();
            for (auto& realm : realms) {
                if (!realm || realm->id() != received->id()) continue;
                realm = received;
                zkwUser_->setRealms(std::move(realms));
                (void)storeLocked(zkwUser_);  // the user already held: the file is rewritten, nothing else
                break;
            }
        }
    }
    base::NotificationCenter::defaultCenter().post(ZKPN_ENTITLEMENTS_UPDATED);
}

// ---- Archive -------------------------------------------------------------------------------------------

std::optional<std::string> ZKPRealmManager::getRealmsListFileName() { return supportFile(kRealmsListFileName); }

std::optional<std::string> ZKPRealmManager::getArchiveFileName() { return supportFile(kRealmManagerArchiveFileName); }

std::expected<void, base::Error> ZKPRealmManager::archiveCurrentUser() {
    std::lock_guard lock(mutex_);
    return archiveLocked();
}

std::expected<void, base::Error> ZKPRealmManager::archiveLocked() {
    ZK_DCHECK_HELD(mutex_);
    const auto path = getArchiveFileName();
    if (!path) return std::unexpected(base::Error(ZKPError::zkpErrorDomain(), 0));
    return base::Archiver::archiveRootObjectToFile(base::Value(std::static_pointer_cast<base::Object>(zkwUser_)), *path);
}

std::shared_ptr<OAuthZKWUser> ZKPRealmManager::readArchivedUser() const {
    const auto path = getArchiveFileName();
    if (path && base::Files::exists(*path)) {
        auto root = base::Unarchiver::unarchivedObjectOfClassFromFile("OAuthZKWUser", *path);
        if (root) {
            if (auto user = root->asObjectOf<OAuthZKWUser>()) return user;
        } else {
            ZKP_LOG_ERROR(base::format("The archived user cannot be read: %@", root.error().description()));
        }
    }
    return std::make_shared<OAuthZKWUser>();
}

void ZKPRealmManager::deleteArchivedUser() {
    const auto path = getArchiveFileName();
    if (path && base::Files::exists(*path)) (void)base::Files::remove(*path);  // errors ignored: a stale archive is harmless
}

void ZKPRealmManager::deleteCurrentUser() {
    std::lock_guard lock(mutex_);
    zkwUser_.reset();
}

std::optional<base::Data> ZKPRealmManager::readRealmsListData() const {
    const auto path = getRealmsListFileName();
    if (!path) return std::nullopt;
    auto data = base::Files::readFile(*path);
    if (!data) return std::nullopt;
    return std::move(*data);
}

// ---- Lookups -------------------------------------------------------------------------------------------

ZKPRealmManager::Realms ZKPRealmManager::realmsWithUsableAccountingApp() const {
    Realms found;
    for (const auto& realm : getAllRealms())
        if (realm && !realm->usableAccountingApps().empty()) found.push_back(realm);
    return found;
}

std::vector<std::shared_ptr<ZKPRealmService>> ZKPRealmManager::realmServicesWithUsableAccountingApp() const {
    std::vector<std::shared_ptr<ZKPRealmService>> found;
    for (const auto& realm : getAllRealms()) {
        if (!realm) continue;
        for (const auto& app : realm->usableAccountingApps()) found.push_back(std::make_shared<ZKPRealmService>(realm, app));
    }
    return found;
}

template <class Test>
bool ZKPRealmManager::anyAccountingApp(Name name, Test test) const {
    for (const auto& realm : getAllRealms()) {
        if (!realm) continue;
        for (const auto& app : realm->getAllAccountingApps())
            if (nameMatches(app, name) && test(*app)) return true;
    }
    return false;
}

bool ZKPRealmManager::hasSampleData() const { return hasSampleDataWithName(std::nullopt); }

bool ZKPRealmManager::hasSampleDataWithName(Name name) const {
    return anyAccountingApp(name, [](const OAuthMobileApp& app) { return app.isSampleFile(); });
}

bool ZKPRealmManager::isSyncEnabledWithName(Name name) const {
    return anyAccountingApp(name, [](const OAuthMobileApp& app) { return app.isSyncEnabled(); });
}

bool ZKPRealmManager::needsDesktopRealmSyncWithName(Name name) const {
    return anyAccountingApp(name, [](const OAuthMobileApp& app) {
        return app.isZkp() && !app.isSyncEnabled() && !app.isSampleFile();
    });
}
