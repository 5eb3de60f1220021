#include "sidelook/activity/RefreshService.h"

#include <algorithm>

#include "base/DispatchQueue.h"
#include "base/Timer.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "utilities/ZKPLogger.h"

RefreshService::~RefreshService() {
    cleanupKVO();
    uninstallRefreshTimer();
}

void RefreshService::startServiceForObject(std::weak_ptr<const void> object, std::function<void()> selector) {
    if (isServiceActive() && refreshSelector_) return;
    refreshObject_ = std::move(object);
    refreshSelector_ = std::move(selector);
    installRefreshTimer();
    setupKVO();
}

void RefreshService::restartService() {
    uninstallRefreshTimer();
    installRefreshTimer();
}

void RefreshService::stopService() {
    if (!isServiceActive()) return;
    cleanupKVO();
    uninstallRefreshTimer();
}

bool RefreshService::isServiceActive() const { return refreshTimer_ && refreshTimer_->isValid(); }

void RefreshService::refreshNow() {
    if (!isServiceActive()) return;
    std::weak_ptr<base::Timer> timer = refreshTimer_;
    base::DispatchQueue::main()->async([timer] {
        if (auto running = timer.lock(); running && running->isValid()) running->fire();
    });
}

double RefreshService::refreshInterval() const {
    return std::max(ConfigurationPreferencesController::refreshInterval(), kMinimumRefreshInterval);
}

void RefreshService::setRefreshInterval(double seconds) { ConfigurationPreferencesController::setRefreshInterval(seconds); }

std::optional<base::Date> RefreshService::nextRefreshDate() const {
    if (!isServiceActive()) return std::nullopt;
    return refreshTimer_->fireDate();
}

void RefreshService::setNextRefreshDate(const std::optional<base::Date>& date) {
    if (!isServiceActive() || !date) return;
    refreshTimer_->setFireDate(*date);
}

void RefreshService::installRefreshTimer() {
    std::weak_ptr<RefreshService> weak = weak_from_this();
    refreshTimer_ = base::Timer::scheduled(refreshInterval(), true, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->refreshTimerFired();
    });
}

void RefreshService::uninstallRefreshTimer() {
    if (refreshTimer_ && refreshTimer_->isValid()) refreshTimer_->invalidate();
    refreshTimer_.reset();
}

void RefreshService::refreshTimerFired() {
    if (auto keep = refreshObject_.lock(); keep && refreshSelector_) {
        refreshSelector_();
        return;
    }
    stopService();
    ZKP_LOG_ERROR("Refresh timer fired but refreshObject or refreshSelector was nil!");
}

void RefreshService::setupKVO() {
    std::weak_ptr<RefreshService> weak = weak_from_this();
    auto restart = [weak](const std::string&, const base::Value&) {
        if (auto self = weak.lock()) self->restartService();
    };
    auto& defaults = base::UserDefaults::standard();
    intervalObservation_ = defaults.observe(std::string(ConfigurationPreferencesController::kRefreshIntervalKey), restart);
    minimumObservation_ = defaults.observe(std::string(kMinAutoRefreshIntervalKey), restart);
}

void RefreshService::cleanupKVO() {
    intervalObservation_.reset();
    minimumObservation_.reset();
}
