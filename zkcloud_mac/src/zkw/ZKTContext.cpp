/*
 * Tracks whether the signed-in user is an accountant, keeps the realm id that goes with that
 * status, and decides whether accountant features may appear. A change of status updates both
 * fields first and then queues a notification.
 */
#include "zkw/ZKTContext.h"

#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

void ZKTContext::setAccountantStatus(std::int64_t status) {
    ZK_DCHECK_MAIN_THREAD();
    // Setting the same status again neither reads the cookie nor notifies.
    if (status == accountantStatus_) return;
    accountantStatus_ = status;
    base::Dictionary userInfo;  // empty: none
    if (status != kStatusAccountant) {
        savedAccountantRealmId_.reset();
    } else if (!savedAccountantRealmId_) {
        // A realm id already saved is kept, and the notification then carries no user info.
        savedAccountantRealmId_ = ZKWCommon::getAccountantRealmIdFromZKWCookie();
        if (savedAccountantRealmId_)
            userInfo = base::Dictionary{{std::string(kSavedAccountantRealmIdKey), base::Value(*savedAccountantRealmId_)}};
    }
    // Observers hear of it after this returns, also when it runs on the main thread.
    base::DispatchQueue::main()->async([self = shared_from_this(), userInfo = std::move(userInfo)] {
        // The captured self keeps the context alive until the queued block has run.
        base::NotificationCenter::defaultCenter().post(AccountantStatusChangedNotification, self, userInfo);
    });
}

bool ZKTContext::isZKTAllowed() const {
    // The user default wins over both the distribution channel and the remote configuration.
    if (base::UserDefaults::standard().boolForKey(kDisallowAllowZKTKey)) return false;
    if (!ZKWCommon::isAppStoreDistributionChannel()) return true;
    return ZKWConfigurationManager::sharedInstance()
        ->configurationForKey(kSection)
        .get("ALLOW_ZKT_IN_APP_STORE_BUILD")
        .boolValue();
}
