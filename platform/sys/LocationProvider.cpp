/*
 * Passes scripted location events to a delegate on the main thread. The three deliver operations
 * wrap their event in a call and hand it to onMain, which picks the thread and checks, when the
 * call runs, that provider and delegate still exist. A mutex guards the settings of each provider,
 * while the services switch is one atomic shared by the whole process.
 */
#include "sys/LocationProvider.h"

#include <atomic>

#include "base/RunLoop.h"
#include "base/Thread.h"

namespace sys {

namespace {
// Only reported to callers; the deliver operations do not consult it.
std::atomic<bool> gServicesEnabled{false};
}  // namespace

bool LocationProvider::locationServicesEnabled() { return gServicesEnabled.load(); }
void LocationProvider::setLocationServicesEnabled(bool enabled) { gServicesEnabled.store(enabled); }

void LocationProvider::setDelegate(std::weak_ptr<LocationProviderDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

LocationAccuracy LocationProvider::desiredAccuracy() const {
    std::lock_guard lock(mutex_);
    return desiredAccuracy_;
}

void LocationProvider::setDesiredAccuracy(LocationAccuracy accuracy) {
    std::lock_guard lock(mutex_);
    desiredAccuracy_ = accuracy;
}

void LocationProvider::startUpdatingLocation() {
    std::lock_guard lock(mutex_);
    updating_ = true;
}

void LocationProvider::stopUpdatingLocation() {
    std::lock_guard lock(mutex_);
    updating_ = false;
}

bool LocationProvider::isUpdating() const {
    std::lock_guard lock(mutex_);
    return updating_;
}

// The strong pointer keeps the delegate alive during the call, which happens after the mutex is
// released, so the delegate may call back into the provider.
std::shared_ptr<LocationProviderDelegate> LocationProvider::heldDelegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

// The provider must be owned by a shared_ptr, or the weak pointer is empty and nothing is
// delivered. Updating is checked when the call runs, so fixes still queued when updating stops are
// dropped.
void LocationProvider::onMain(std::function<void(LocationProviderDelegate&)> call, bool onlyWhileUpdating) {
    std::weak_ptr<LocationProvider> weakSelf = weak_from_this();
    auto run = [weakSelf, call = std::move(call), onlyWhileUpdating] {
        auto self = weakSelf.lock();
        if (!self || (onlyWhileUpdating && !self->isUpdating())) return;
        if (auto delegate = self->heldDelegate()) call(*delegate);
    };
    if (base::Thread::isMainThread()) {
        run();
    } else {
        base::RunLoop::performOnMainThread(std::move(run), false);
    }
}

void LocationProvider::deliverLocations(std::vector<Location> locations) {
    if (locations.empty()) return;
    onMain([locations = std::move(locations)](LocationProviderDelegate& d) { d.locationProviderDidUpdateLocations(locations); },
           true);
}

void LocationProvider::deliverFailure(base::Error error) {
    onMain([error = std::move(error)](LocationProviderDelegate& d) { d.locationProviderDidFail(error); }, false);
}

void LocationProvider::deliverAuthorizationChange(LocationAuthorizationStatus status) {
    onMain([status](LocationProviderDelegate& d) { d.locationProviderDidChangeAuthorization(status); }, false);
}

}  // namespace sys
