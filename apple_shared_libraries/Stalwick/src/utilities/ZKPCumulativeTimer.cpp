/*
 * Runs a one-shot timer and mirrors its state in the persistent store, so that a later object with
 * the same name can continue it. The constructor chooses between the stored time left and a fresh
 * duration, and both ways end in scheduleTimerIn. pause stores the remaining seconds, and
 * timerFired stores the fired flag before telling the client.
 */
#include "utilities/ZKPCumulativeTimer.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "utilities/ZKPUtilities.h"

ZKPCumulativeTimer::ZKPCumulativeTimer(std::shared_ptr<void> client, std::function<void()> clientSelector,
                                       std::string name, double duration, bool resume)
    : client_(std::move(client)),
      clientSelector_(std::move(clientSelector)),
      timerName_(std::move(name)),
      timerDuration_(duration) {
    ZK_DCHECK_MAIN_THREAD();
    // Example: a 60 second timer paused with 25 seconds left stores 25, and the next object made
    // with `resume` is scheduled for 25. Had it fired meanwhile, it would start again at 60.
    if (resume && !timerFiredInPast() && timerPausedInPast()) {
        // `this->` is needed because the bool parameter hides the method's name.
        this->resume();
    } else {
        reset(duration);
        scheduleTimerIn(duration);
    }
}

ZKPCumulativeTimer::~ZKPCumulativeTimer() { cancelTimer(); }

// The prefix followed by the timer's name, for example "ZKP_TIMER_TIME_LEFT_sync". Timers with
// equal names therefore share their stored state.
std::string ZKPCumulativeTimer::timerTimeLeftKeyName() const {
    return base::format("%@%@", ZKP_TIMER_TIME_LEFT_, timerName_);
}

std::string ZKPCumulativeTimer::timerFiredInPastKeyName() const {
    return base::format("%@%@", ZKP_TIMER_FIRED_IN_PAST_, timerName_);
}

std::string ZKPCumulativeTimer::timerPausedInPastKeyName() const {
    return base::format("%@%@", ZKP_TIMER_PAUSED_IN_PAST_, timerName_);
}

bool ZKPCumulativeTimer::timerFiredInPast() const {
    return ZKPUtilities::getPersistentBoolWithKey(timerFiredInPastKeyName());
}

bool ZKPCumulativeTimer::timerPausedInPast() const {
    return ZKPUtilities::getPersistentBoolWithKey(timerPausedInPastKeyName());
}

void ZKPCumulativeTimer::reset(double seconds) {
    timeLeft_ = seconds;
    ZKPUtilities::addPersistentDoubleWithKey(timerTimeLeftKeyName(), timeLeft_);
    ZKPUtilities::addPersistentBoolWithKey(timerFiredInPastKeyName(), false);
    ZKPUtilities::addPersistentBoolWithKey(timerPausedInPastKeyName(), false);
}

void ZKPCumulativeTimer::pause() {
    ZK_DCHECK_MAIN_THREAD();
    // Without a pending timer (it fired, or was cancelled) nothing is left.
    timeLeft_ = timer_ ? timer_->fireDate().timeIntervalSince(base::Clock::now()) : 0;
    ZKPUtilities::addPersistentDoubleWithKey(timerTimeLeftKeyName(), timeLeft_);
    ZKPUtilities::addPersistentBoolWithKey(timerPausedInPastKeyName(), true);
}

void ZKPCumulativeTimer::resume() {
    timeLeft_ = ZKPUtilities::getPersistentDoubleWithKey(timerTimeLeftKeyName());
    scheduleTimerIn(timeLeft_);
}

void ZKPCumulativeTimer::scheduleTimerIn(double seconds) {
    ZK_DCHECK_MAIN_THREAD();
    cancelTimer();
    // The callback runs on this (main) thread's run loop; the destructor invalidates the timer first.
    timer_ = base::Timer::scheduled(seconds, false, [this](base::Timer&) { timerFired(); });
}

void ZKPCumulativeTimer::cancelTimer() {
    // The move empties timer_, which pause() reads as no time left.
    if (auto timer = std::move(timer_)) timer->invalidate();
}

void ZKPCumulativeTimer::timerFired() {
    ZK_DCHECK_MAIN_THREAD();
    cancelTimer();
    ZKPUtilities::addPersistentBoolWithKey(timerFiredInPastKeyName(), true);
    // The fired flag is already stored here, so a firing while the application is inactive counts
    // as fired although the client is not told.
    if (!ZKPUtilities::isAppActive() || !clientSelector_) return;
    // Copies: the client may drop this timer in its callback.
    const std::shared_ptr<void> client = client_;
    const std::function<void()> send = clientSelector_;
    send();
}
