#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Date.h"
#include "base/SequenceChecker.h"

namespace base {
class Bundle;
class Timer;
}  // namespace base

namespace sys {

class BasicUpdateDriver;
class UpdateHost;
class UpdaterDelegate;

// The appcast-driven software updater of the application: holds the feed URL (https only), runs one driver
// at a time and keeps the check cycle (a background check every day while automatic checks are on).
// Main thread, except that checkForUpdatesWithDriver probes reachability on a thread of its own.
class SoftwareUpdater : public std::enable_shared_from_this<SoftwareUpdater> {
public:
    static constexpr double kCheckInterval = 86400;

    // The updater of the main bundle; none while the updater is switched off (setAvailable).
    static std::shared_ptr<SoftwareUpdater> sharedUpdater();
    // Drops the shared updater (joining its threads); `available` NO makes sharedUpdater answer none.
    static void resetShared(bool available = true);

    explicit SoftwareUpdater(std::shared_ptr<const base::Bundle> bundle);
    ~SoftwareUpdater();

    const std::shared_ptr<UpdateHost>& host() const { return host_; }
    std::shared_ptr<UpdaterDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UpdaterDelegate>& delegate) { delegate_ = delegate; }  // weakly

    const std::optional<std::string>& feedURL() const { return feedURL_; }
    // Only an https address is taken; answers whether it was.
    bool setFeedURL(const std::optional<std::string>& url);

    // A check with the updater's own windows.
    void checkForUpdates();
    // A silent check: installs on quit when updates download automatically, else asks when one is found.
    void checkForUpdatesInBackground();
    // Finds the newest valid item and tells the delegate; nothing else.
    void checkForUpdateInformation();
    // Probes reachability on a new thread, then runs the driver's check on the main thread (a driver
    // that cannot reach the network ends with an error).
    void checkForUpdatesWithDriver(const std::shared_ptr<BasicUpdateDriver>& driver);

    bool updateInProgress() const { return driver_ != nullptr; }
    const std::shared_ptr<BasicUpdateDriver>& driver() const { return driver_; }
    bool automaticallyDownloadsUpdates() const;
    std::optional<base::Date> lastUpdateCheckDate() const;
    // Restarts the check cycle: the next background check comes kCheckInterval from now while automatic
    // checks are on.
    void resetUpdateCycle();
    bool hasScheduledCheck() const { return scheduledCheck_ != nullptr; }

    // Called by a driver when it ends.
    void driverFinished(const BasicUpdateDriver& driver);

private:
    void startDriver(const std::shared_ptr<BasicUpdateDriver>& driver);
    void joinProbes();

    std::shared_ptr<UpdateHost> host_;
    std::weak_ptr<UpdaterDelegate> delegate_;
    std::optional<std::string> feedURL_;
    std::shared_ptr<BasicUpdateDriver> driver_;
    std::shared_ptr<base::Timer> scheduledCheck_;
    base::Mutex probesLock_;
    std::vector<std::thread> probes_;
};

}  // namespace sys
