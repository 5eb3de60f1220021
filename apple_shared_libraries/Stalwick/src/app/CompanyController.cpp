/*
 * Tracks whether one open company works online, from the network state and the user's work-offline
 * choice. The constructor takes a first reading, and later reachability notifications lead through
 * reachabilityChanged to goOnline or goOffline, which announce the change together with the
 * company's context.
 */
#include "app/CompanyController.h"

#include "app/ZKPAppContext.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "net/ZKPReachability.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/ZKPNotificationHelper.h"

CompanyController::CompanyController() {
    // The observer dies with the controller, on the thread the notifications arrive on.
    reachabilityObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        kReachabilityChangedNotification, nullptr,
        [this](const base::Notification& notification) { reachabilityChanged(notification); });
    // Read once here because notifications only report later changes.
    isOnline_ = ZKPAppContext::isInternetReachable_synchronous() && !hasUserSetOffline();
    userCompanyContext_ = std::make_shared<ZKPUserCompanyContext>();
}

CompanyController::~CompanyController() { removeMyObservers(); }

void CompanyController::attachContext() {
    // shared_from_this() needs a shared_ptr that already owns the object, so this cannot run in
    // the constructor; make() calls it afterwards.
    if (userCompanyContext_) userCompanyContext_->setController(shared_from_this());
}

void CompanyController::removeMyObservers() { reachabilityObservation_.reset(); }

void CompanyController::goOffline(const std::optional<std::string>& statusMessage) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    isOnline_ = false;
    if (statusMessage) displayStatusMessage(*statusMessage);
    ZKPNotificationHelper::post(ZKPN_APP_IS_OFFLINE, userCompanyContext_);
}

void CompanyController::goOnline() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!ZKPAppContext::isInternetReachable_synchronous()) return;
    isOnline_ = true;
    ZKPNotificationHelper::post(ZKPN_APP_IS_ONLINE, userCompanyContext_);
}

bool CompanyController::hasUserSetOffline() {
    return base::UserDefaults::standard().boolForKey(kWorkOfflineState);
}

std::optional<std::string> CompanyController::companyName() const {
    auto realm = userCompanyContext_ ? userCompanyContext_->currentRealm() : nullptr;
    return realm ? realm->name() : std::nullopt;
}

void CompanyController::reachabilityChanged(const base::Notification&) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    const bool reachable = ZKPAppContext::isInternetReachable_synchronous();
    // Repeated reports of the same state stop here. While the user works offline, isOnline_ stays
    // false, so each report of a reachable network passes this test and clears the status message
    // again.
    if (reachable == isOnline_) return;
    const bool userSetOffline = hasUserSetOffline();
    if (reachable) {
        displayStatusMessage("");
        isOnline_ = !userSetOffline;
        // When signed out, isOnline_ is already true but ZKPN_APP_IS_ONLINE is not posted.
        if (!userSetOffline && isLoggedIn()) goOnline();
        return;
    }
    isOnline_ = false;
    // A user who chose to work offline gets neither the message nor the notification when the
    // network drops.
    if (userSetOffline) return;
    const auto message = ZKPAppConfig::sharedInstance()->localizedStringForKey(
        std::string(kNetworkNotReachableKey), std::string(kNetworkNotReachableDefault), std::nullopt);
    goOffline(message.value_or(std::string(kNetworkNotReachableDefault)));
}

void CompanyController::setUserCompanyContext(std::shared_ptr<ZKPUserCompanyContext> context) {
    userCompanyContext_ = std::move(context);
}
