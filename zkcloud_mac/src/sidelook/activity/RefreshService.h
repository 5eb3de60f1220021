#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Object.h"
#include "base/UserDefaults.h"

namespace base {
class Timer;
}

// The companion's repeating refresh timer on the main run loop. It calls an operation on a weakly held
// target every interval: the larger of the companion's "refreshInterval" preference and 600 seconds. A
// change of that preference (or of "minAutoRefreshInterval") restarts it. Main thread.
class RefreshService : public base::Object, public std::enable_shared_from_this<RefreshService> {
public:
    static constexpr double kMinimumRefreshInterval = 600.0;
    static constexpr std::string_view kMinAutoRefreshIntervalKey = "minAutoRefreshInterval";

    ~RefreshService() override;
    std::string className() const override { return "RefreshService"; }

    // Does nothing while running with a target and operation; otherwise keeps them (the target weakly),
    // installs the timer and watches the interval preferences.
    void startServiceForObject(std::weak_ptr<const void> object, std::function<void()> selector);
    // A new timer, whether or not one was running.
    void restartService();
    void stopService();
    bool isServiceActive() const;
    // Fires a running timer on the main thread, without waiting.
    void refreshNow();

    double refreshInterval() const;
    void setRefreshInterval(double seconds);
    // The running timer's fire date; none when it is not running.
    std::optional<base::Date> nextRefreshDate() const;
    // Moves a running timer's fire date; ignored otherwise.
    void setNextRefreshDate(const std::optional<base::Date>& date);

    void installRefreshTimer();
    void uninstallRefreshTimer();
    void refreshTimerFired();
    void setupKVO();
    void cleanupKVO();

private:
    std::shared_ptr<base::Timer> refreshTimer_;
    std::weak_ptr<const void> refreshObject_;
    std::function<void()> refreshSelector_;
    std::unique_ptr<base::UserDefaults::Observation> intervalObservation_;
    std::unique_ptr<base::UserDefaults::Observation> minimumObservation_;
};
