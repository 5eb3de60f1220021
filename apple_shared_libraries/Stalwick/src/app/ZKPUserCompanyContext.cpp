/*
 * Presents the shared application context as a per-company object: each realm, user and status
 * accessor forwards to it, so a value set here changes the whole application and not just this
 * object. The object's own state is the weak controller reference, which has its own mutex. The
 * folder and data methods work out the company folder from the current auth id and realm id at
 * each call, so the same key reaches a different file once either id changes. Reading treats a
 * missing folder as a missing value, while writing returns the folder's error.
 */
#include "app/ZKPUserCompanyContext.h"

#include "app/ZKPAppContext.h"
#include "base/Format.h"
#include "oauth/OAuthRealmInfo.h"

namespace {

// Asked for again in each method and not stored, so this object holds no reference to the context
// between calls.
std::shared_ptr<ZKPAppContext> shared() { return ZKPAppContext::sharedInstance(); }

}  // namespace

ZKPUserCompanyContext::ZKPUserCompanyContext(const std::shared_ptr<base::Object>& controller)
    : controller_(controller) {}

std::string ZKPUserCompanyContext::description() const {
    auto realm = currentRealm();
    return base::format("<#ZKPUserCompanyContext %p; username=%@; authID=%@; loginStatus=%d; realm: %@>",
                        static_cast<const void*>(this), currentUserName(), currentAuthId(), loginStatus(),
                        realm);
}

std::shared_ptr<base::Object> ZKPUserCompanyContext::controller() const {
    std::lock_guard lock(mutex_);
    // The caller gets an owning reference that keeps the controller alive while it is used, or
    // null when none was set or it is already gone.
    return controller_.lock();
}

void ZKPUserCompanyContext::setController(const std::shared_ptr<base::Object>& controller) {
    std::lock_guard lock(mutex_);
    // Stored weakly, so this context does not extend the controller's life; passing null clears
    // it.
    controller_ = controller;
}

std::shared_ptr<OAuthRealmInfo> ZKPUserCompanyContext::currentRealm() const {
    return shared()->currentRealm();
}

void ZKPUserCompanyContext::setCurrentRealm(std::shared_ptr<OAuthRealmInfo> realm) {
    shared()->setCurrentRealm(std::move(realm));
}

std::optional<std::string> ZKPUserCompanyContext::currentUserName() const {
    return shared()->currentUserName();
}

void ZKPUserCompanyContext::setCurrentUserName(std::optional<std::string> name) {
    shared()->setCurrentUserName(std::move(name));
}

std::optional<std::string> ZKPUserCompanyContext::currentAuthId() const { return shared()->currentAuthId(); }

void ZKPUserCompanyContext::setCurrentAuthId(std::optional<std::string> authId) {
    shared()->setCurrentAuthId(std::move(authId));
}

bool ZKPUserCompanyContext::isRunningDemo() const { return shared()->isRunningDemo(); }

void ZKPUserCompanyContext::setIsRunningDemo(bool running) { shared()->setIsRunningDemo(running); }

std::int64_t ZKPUserCompanyContext::loginStatus() const { return shared()->loginStatus(); }

void ZKPUserCompanyContext::setLoginStatus(std::int64_t status) { shared()->setLoginStatus(status); }

std::int64_t ZKPUserCompanyContext::currentLoginExpirationTime() const {
    return shared()->currentLoginExpirationTime();
}

void ZKPUserCompanyContext::setCurrentLoginExpirationTime(std::int64_t time) {
    shared()->setCurrentLoginExpirationTime(time);
}

bool ZKPUserCompanyContext::isDataInConflict() const { return shared()->isDataInConflict(); }

void ZKPUserCompanyContext::setIsDataInConflict(bool conflict) { shared()->setIsDataInConflict(conflict); }

std::string ZKPUserCompanyContext::stringIdForAuthId(const std::optional<std::string>& authId,
                                                     const std::optional<std::string>& realmId) {
    // Auth id "12" and realm id "34" give "12/34".
    return base::format("%@/%@", authId, realmId);
}

std::string ZKPUserCompanyContext::stringId() const {
    return stringIdForAuthId(currentAuthId(), shared()->currentRealmId());
}

std::string ZKPUserCompanyContext::realmOfferingHash() const { return shared()->realmOfferingHash(); }

std::optional<std::string> ZKPUserCompanyContext::supportDirectory() const {
    // The error is dropped here; writeUserCompanyData() asks for the folder itself because it has
    // to return that error.
    auto path = ZKPAppContext::supportDirectoryForAuthIdRealmId(currentAuthId(), shared()->currentRealmId());
    if (!path) return std::nullopt;
    return *path;
}

std::optional<std::string> ZKPUserCompanyContext::userCompanyDataPath() const {
    auto folder = supportDirectory();
    if (!folder) return std::nullopt;
    return *folder + "/" + std::string(kAppDataFileName);
}

std::expected<void, base::Error> ZKPUserCompanyContext::writeUserCompanyData(const base::Value& value,
                                                                             std::string_view key) const {
    auto folder =
        ZKPAppContext::supportDirectoryForAuthIdRealmId(currentAuthId(), shared()->currentRealmId());
    if (!folder) return std::unexpected(folder.error());
    return ZKPAppContext::writeAppDataAtPath(*folder + "/" + std::string(kAppDataFileName), value, key);
}

base::Value ZKPUserCompanyContext::readUserCompanyData(std::string_view key) const {
    auto path = userCompanyDataPath();
    // Null stands for a missing folder as well as for a missing file or key, so a caller cannot
    // tell these cases apart.
    return path ? ZKPAppContext::readAppDataAtPath(*path, key) : base::Value();
}
