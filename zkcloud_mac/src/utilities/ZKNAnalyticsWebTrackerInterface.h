#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"

class ZKNAnalyticsCommonCalculatedPropertiesProtocol;
class ZKNAnalyticsCommonProperties;
class ZKNAnalyticsUser;

// The usage-event tracker as the interface helpers see it; the tracker installs itself at start. Without
// one, events go nowhere.
class ZKNAnalyticsUser;

class ZKNAnalyticsWebTrackerInterface {
public:
    virtual ~ZKNAnalyticsWebTrackerInterface() = default;

    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::optional<base::Dictionary>& segments) = 0;
    // Replaces the tracked user.
    virtual void setUser(const std::shared_ptr<ZKNAnalyticsUser>& user) { (void)user; }
    // The event "General" / "ExceptionRaised" with the exception text, class and operation.
    virtual void trackException(const std::string& exception, const std::string& className,
                                const std::string& selector) = 0;
    // Once YES, queued events are archived but no longer sent.
    virtual void setAppIsTerminating(bool terminating) { (void)terminating; }
    // The user (none: anonymous) and the properties sent with every event.
    virtual void setupUserData(const std::shared_ptr<ZKNAnalyticsUser>& user,
                               const std::shared_ptr<ZKNAnalyticsCommonProperties>& common) {
        (void)user, (void)common;
    }
    // An object whose dictionary is added to every event.
    virtual void setCalculatedProperties(const std::shared_ptr<ZKNAnalyticsCommonCalculatedPropertiesProtocol>& properties) {
        (void)properties;
    }

    static std::shared_ptr<ZKNAnalyticsWebTrackerInterface> shared();
    static void setShared(std::shared_ptr<ZKNAnalyticsWebTrackerInterface> tracker);
};
