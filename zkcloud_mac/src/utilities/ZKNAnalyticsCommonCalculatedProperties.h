#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "base/Notification.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"

// Live properties the tracker merges into every event.
class ZKNAnalyticsCommonCalculatedPropertiesProtocol {
public:
    virtual ~ZKNAnalyticsCommonCalculatedPropertiesProtocol() = default;
    virtual base::Dictionary getDictionary() = 0;
};

// Offline state and accountant status, kept current from the reachability and accountant-status
// notifications, and the A/B test cell. Any thread.
class ZKNAnalyticsCommonCalculatedProperties : public base::Object,
                                               public ZKNAnalyticsCommonCalculatedPropertiesProtocol,
                                               public std::enable_shared_from_this<ZKNAnalyticsCommonCalculatedProperties> {
public:
    // Reads reachability now and starts observing.
    static std::shared_ptr<ZKNAnalyticsCommonCalculatedProperties> make();

    std::string className() const override { return "ZKNAnalyticsCommonCalculatedProperties"; }

    bool isOffline() const;
    void setIsOffline(bool offline);
    std::string accountantStatus() const;
    void setAccountantStatus(std::string status);
    // "Accountant" for 1, "AccountantUnknown" for -1, "NotAccountant" for any other status.
    static std::string accountantStatusText(std::int64_t status);

    // {"offline", "is_accountant"} and, while the A/B test is active with a cell, "test_cell".
    base::Dictionary getDictionary() override;

    void networkStatusChanged();
    void accountantStatusChanged(const base::Notification& notification);

private:
    ZKNAnalyticsCommonCalculatedProperties() = default;

    mutable base::Mutex mutex_;
    bool isOffline_ = false;
    std::string accountantStatus_ = "AccountantUnknown";
    base::ObserverToken reachabilityObservation_;
    base::ObserverToken accountantObservation_;
};
