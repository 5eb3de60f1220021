/*
 * Keeps a ticket's name, expiration block, timer and expired flag behind one mutex. The accessors
 * copy values out under the lock, and the block and the timer's invalidation run after it is
 * released. expireTicket is the path that sets the flag and runs the block.
 */
#include "utilities/ZKPBackgroundTaskTicket.h"

#include "base/Timer.h"

ZKPBackgroundTaskTicket::~ZKPBackgroundTaskTicket() {
    killTimer();
    releaseTicket();
}

std::optional<std::string> ZKPBackgroundTaskTicket::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void ZKPBackgroundTaskTicket::setName(std::optional<std::string> name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

ZKPBackgroundTaskTicket::ExpirationBlock ZKPBackgroundTaskTicket::expirationBlock() const {
    std::lock_guard lock(mutex_);
    return expirationBlock_;
}

void ZKPBackgroundTaskTicket::setExpirationBlock(ExpirationBlock block) {
    std::lock_guard lock(mutex_);
    expirationBlock_ = std::move(block);
}

std::shared_ptr<base::Timer> ZKPBackgroundTaskTicket::timer() const {
    std::lock_guard lock(mutex_);
    return timer_;
}

void ZKPBackgroundTaskTicket::setTimer(std::shared_ptr<base::Timer> timer) {
    std::lock_guard lock(mutex_);
    timer_ = std::move(timer);
}

bool ZKPBackgroundTaskTicket::expired() const {
    std::lock_guard lock(mutex_);
    return wasExpired_;
}

void ZKPBackgroundTaskTicket::expireTicket() {
    {
        std::lock_guard lock(mutex_);
        wasExpired_ = true;
    }
    if (const ExpirationBlock block = expirationBlock()) block(*this);
    releaseTicket();
}

void ZKPBackgroundTaskTicket::timerFired() {
    if (!nearlyExpired()) return;
    if (const ExpirationBlock block = expirationBlock()) block(*this);
}

void ZKPBackgroundTaskTicket::killTimer() {
    std::shared_ptr<base::Timer> timer;
    {
        std::lock_guard lock(mutex_);
        // The move leaves timer_ null, so a second call finds nothing to invalidate.
        timer = std::move(timer_);
    }
    if (timer) timer->invalidate();
}
