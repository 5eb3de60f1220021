#include "sys/SoftwareUpdater.h"

#include "base/Bundle.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "net/URL.h"
#include "sys/Reachability.h"
#include "sys/UpdateDriver.h"
#include "sys/UpdateHost.h"

namespace sys {

namespace {

base::Mutex gSharedLock;
std::shared_ptr<SoftwareUpdater> gShared;
bool gAvailable = true;

}  // namespace

std::shared_ptr<SoftwareUpdater> SoftwareUpdater::sharedUpdater() {
    std::lock_guard lock(gSharedLock);
    if (!gAvailable) return nullptr;
    if (!gShared) gShared = std::make_shared<SoftwareUpdater>(base::Bundle::main());
    return gShared;
}

void SoftwareUpdater::resetShared(bool available) {
    std::shared_ptr<SoftwareUpdater> old;
    {
        std::lock_guard lock(gSharedLock);
        old = std::move(gShared);
        gAvailable = available;
    }
    if (old) old->joinProbes();
}

SoftwareUpdater::SoftwareUpdater(std::shared_ptr<const base::Bundle> bundle)
    : host_(std::make_shared<UpdateHost>(std::move(bundle))) {}

SoftwareUpdater::~SoftwareUpdater() {
    joinProbes();
    if (scheduledCheck_) scheduledCheck_->invalidate();
}

void SoftwareUpdater::joinProbes() {
    std::vector<std::thread> probes;
    {
        std::lock_guard lock(probesLock_);
        probes.swap(probes_);
    }
    for (auto& probe : probes)
        if (probe.joinable()) probe.join();
}

bool SoftwareUpdater::setFeedURL(const std::optional<std::string>& url) {
    if (!url) {
        feedURL_.reset();
        return true;
    }
    auto parsed = net::URL::parse(*url);
    if (!parsed || !parsed->hasScheme("https") || !parsed->host() || parsed->host()->empty()) return false;
    feedURL_ = parsed->absoluteString();
    return true;
}

void SoftwareUpdater::startDriver(const std::shared_ptr<BasicUpdateDriver>& driver) {
    if (updateInProgress()) return;
    driver_ = driver;
    host_->setObjectForUserDefaultsKey(base::Value(base::Date(base::Clock::now())), kUpdaterLastCheckTimeKey);
    driver->checkForUpdatesAtURL(feedURL_.value_or(""), host_);
}

void SoftwareUpdater::checkForUpdates() { startDriver(std::make_shared<UIUpdateDriver>(shared_from_this())); }

void SoftwareUpdater::checkForUpdatesInBackground() {
    if (automaticallyDownloadsUpdates()) startDriver(std::make_shared<AutomaticUpdateDriver>(shared_from_this()));
    else startDriver(std::make_shared<ScheduledUpdateDriver>(shared_from_this()));
}

void SoftwareUpdater::checkForUpdateInformation() { startDriver(std::make_shared<ProbingUpdateDriver>(shared_from_this())); }

void SoftwareUpdater::checkForUpdatesWithDriver(const std::shared_ptr<BasicUpdateDriver>& driver) {
    base::DispatchQueue::main()->async([self = shared_from_this(), driver] {
        if (self->updateInProgress()) return;
        self->driver_ = driver;
        std::weak_ptr<SoftwareUpdater> weak = self;
        std::lock_guard lock(self->probesLock_);
        // The driver goes back to the main thread with the result: its last reference never ends here.
        self->probes_.emplace_back([weak, driver]() mutable {
            const bool reachable = Reachability::forInternetConnection()->currentStatus() != Reachability::kNotReachable;
            base::DispatchQueue::main()->async([weak, driver = std::move(driver), reachable] {
                auto updater = weak.lock();
                if (!updater || updater->driver_ != driver) return;
                if (!reachable) {
                    driver->abortUpdateWithError(BasicUpdateDriver::updaterError(kUpdaterNotReachableError, "The update server cannot be reached."));
                    return;
                }
                updater->host_->setObjectForUserDefaultsKey(base::Value(base::Date(base::Clock::now())), kUpdaterLastCheckTimeKey);
                driver->checkForUpdatesAtURL(updater->feedURL_.value_or(""), updater->host_);
            });
        });
    });
}

bool SoftwareUpdater::automaticallyDownloadsUpdates() const { return host_->boolForUserDefaultsKey(kUpdaterAutomaticallyUpdateKey); }

std::optional<base::Date> SoftwareUpdater::lastUpdateCheckDate() const {
    return host_->objectForUserDefaultsKey(kUpdaterLastCheckTimeKey).asDate();
}

void SoftwareUpdater::resetUpdateCycle() {
    if (scheduledCheck_) scheduledCheck_->invalidate();
    scheduledCheck_.reset();
    if (!host_->boolForUserDefaultsKey(kUpdaterEnableAutomaticChecksKey)) return;
    std::weak_ptr<SoftwareUpdater> weak = shared_from_this();
    scheduledCheck_ = base::Timer::scheduled(kCheckInterval, false, [weak](base::Timer&) {
        if (auto self = weak.lock()) {
            self->scheduledCheck_.reset();
            self->checkForUpdatesInBackground();
        }
    });
}

void SoftwareUpdater::driverFinished(const BasicUpdateDriver& driver) {
    if (driver_.get() == &driver) driver_.reset();
}

}  // namespace sys
