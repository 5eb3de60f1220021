/*
 * Keeps two live facts, offline state and accountant status, and hands them out as a dictionary
 * with the A/B test cell added. Notifications arrive through observers set up in make() and end in
 * the setters, which share one mutex with the readers. Objects come from make() alone, because the
 * observers need a weak pointer to a finished shared object.
 */
#include "utilities/ZKNAnalyticsCommonCalculatedProperties.h"

#include "app/ZKPAppContext.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "net/ZKPReachability.h"
#include "utilities/ABTestManager.h"
#include "zkw/ZKTContext.h"

std::shared_ptr<ZKNAnalyticsCommonCalculatedProperties> ZKNAnalyticsCommonCalculatedProperties::make() {
    auto made = std::shared_ptr<ZKNAnalyticsCommonCalculatedProperties>(new ZKNAnalyticsCommonCalculatedProperties());
    // Written without the lock: no observer is registered yet and nobody else has the object.
    made->isOffline_ = !ZKPAppContext::isInternetReachable_synchronous();
    // The observers hold the object weakly, so a registration does not keep it alive, and a
    // notification after its end does nothing.
    std::weak_ptr<ZKNAnalyticsCommonCalculatedProperties> weak = made;
    auto& center = base::NotificationCenter::defaultCenter();
    made->reachabilityObservation_ = center.addObserver(kReachabilityChangedNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->networkStatusChanged();
    });
    made->accountantObservation_ = center.addObserver(AccountantStatusChangedNotification, nullptr, [weak](const base::Notification& n) {
        if (auto self = weak.lock()) self->accountantStatusChanged(n);
    });
    return made;
}

bool ZKNAnalyticsCommonCalculatedProperties::isOffline() const {
    std::lock_guard lock(mutex_);
    return isOffline_;
}

void ZKNAnalyticsCommonCalculatedProperties::setIsOffline(bool offline) {
    std::lock_guard lock(mutex_);
    isOffline_ = offline;
}

std::string ZKNAnalyticsCommonCalculatedProperties::accountantStatus() const {
    std::lock_guard lock(mutex_);
    return accountantStatus_;
}

void ZKNAnalyticsCommonCalculatedProperties::setAccountantStatus(std::string status) {
    std::lock_guard lock(mutex_);
    accountantStatus_ = std::move(status);
}

std::string ZKNAnalyticsCommonCalculatedProperties::accountantStatusText(std::int64_t status) {
    if (status == ZKTContext::kStatusAccountant) return "Accountant";
    if (status == ZKTContext::kStatusUnknown) return "AccountantUnknown";
    return "NotAccountant";
}

void ZKNAnalyticsCommonCalculatedProperties::networkStatusChanged() {
    // Reachability is asked before the setter takes the mutex, so readers are not held up by the
    // check.
    setIsOffline(!ZKPAppContext::isInternetReachable_synchronous());
}

void ZKNAnalyticsCommonCalculatedProperties::accountantStatusChanged(const base::Notification& notification) {
    // The status is read from the sender, not from the notification's contents. A sender of
    // another type, or none, leaves the last known status in place.
    auto context = std::dynamic_pointer_cast<ZKTContext>(notification.senderObject());
    if (!context) return;
    setAccountantStatus(accountantStatusText(context->accountantStatus()));
}

base::Dictionary ZKNAnalyticsCommonCalculatedProperties::getDictionary() {
    base::Dictionary dictionary;
    {
        // One lock covers both reads, so the pair belongs to the same moment. The test
        // configuration is read after the lock is released.
        std::lock_guard lock(mutex_);
        dictionary.set("offline", isOffline_ ? "Yes" : "No");
        dictionary.set("is_accountant", accountantStatus_);
    }
    // Cell 0 counts as no cell. An active test "Button" with cell 2 named "Blue" gives "Button: 2
    // : Blue".
    if (auto test = ABTestManager::sharedInstance()->testConfiguration(); test && test->isActive() && test->testCell() != 0) {
        dictionary.set("test_cell", base::format("%@: %ld : %@", test->testName(), test->testCell(), test->testCellName()));
    }
    return dictionary;
}
