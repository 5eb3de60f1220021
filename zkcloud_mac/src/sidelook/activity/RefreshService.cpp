#include "sidelook/activity/RefreshService.h"

#include <algorithm>

#include "base/DispatchQueue.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "utilities/ZKPLogger.h"

RefreshService::~RefreshService() {
    cleanupKVO();
    uninstallRefreshTimer();
}

void RefreshService::startServiceForObject(std::weak_ptr<const void> object, std::function<void()> selector) {
    ZK_DCHECK_MAIN_THREAD();
    if (isServiceActive() && refreshSelector_) return;
    refreshObject_ = std::move(object);
    refreshSelector_ = std::move(selector);
    installRefreshTimer();
    setupKVO();
}

void RefreshService::restartService() {
    ZK_DCHECK_MAIN_THREAD();
    uninstallRefreshTimer();
    installRefreshTimer();
}

void RefreshService::stopService() {
    ZK_DCHECK_MAIN_THREAD();
    if (!isServiceActive()) return;
    cleanupKVO();
    uninstallRefreshTimer();
}

bool RefreshService::isServiceActive() const { return refreshTimer_ && refreshTimer_->isValid(); }

void RefreshService::refreshNow() {
    ZK_DCHECK_MAIN_THREAD();
    if (!isServiceActive()) return;
    std::weak_ptr<base::Timer> timer = refreshTimer_;
    base::DispatchQueue::main()->async([timer] {
        if (auto running = timer.lock(); running && running->isValid()) running->fire();
    });
}

double RefreshService::refreshInterval() const {
    ZK_DCHECK_MAIN_THREAD();
    return std::max(ConfigurationPreferencesController::refreshInterval(), kMinimumRefreshInterval);
}

void RefreshService::setRefreshInterval(double seconds) { ConfigurationPreferencesController::setRefreshInterval(seconds); }

std::optional<base::Date> RefreshService::nextRefreshDate() const {
    ZK_DCHECK_MAIN_THREAD();
    if (!isServiceActive()) return std::nullopt;
    return refreshTimer_->fireDate();
}

void RefreshService::setNextRefreshDate(const std::optional<base::Date>& date) {
    ZK_DCHECK_MAIN_THREAD();
    if (!isServiceActive() || !date) return;
    refreshTimer_->setFireDate(*date);
}

void RefreshService::installRefreshTimer() {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<RefreshService> weak = weak_from_this();
    refreshTimer_ = base::Timer::scheduled(refreshInterval(), true, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->refreshTimerFired();
    });
}

void RefreshService::uninstallRefreshTimer() {
    ZK_DCHECK_MAIN_THREAD();
    if (refreshTimer_ && refreshTimer_->isValid()) refreshTimer_->invalidate();
    refreshTimer_.reset();
}

void RefreshService::refreshTimerFired() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto keep = refreshObject_.lock(); keep && refreshSelector_) {
        refreshSelector_();
        return;
    }
    stopService();
    ZKP_LOG_ERROR("Refresh timer fired but refreshObject or refreshSelector was nil!");
}

void RefreshService::setupKVO() {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<RefreshService> weak = weak_from_this();
    auto restart = [weak](const std::string&, const base::Value&) {
        if (auto self = weak.lock()) self->restartService();
    };
    auto& defaults = base::UserDefaults::standard();
    intervalObservation_ = defaults.observe(std::string(ConfigurationPreferencesController::kRefreshIntervalKey), restart);
    minimumObservation_ = defaults.observe(std::string(kMinAutoRefreshIntervalKey), restart);
}

void RefreshService::cleanupKVO() {
    ZK_DCHECK_MAIN_THREAD();
    intervalObservation_.reset();
    minimumObservation_.reset();
}
