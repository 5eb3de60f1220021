/*
 * Counts down only while the application is active and online, driven by four notification
 * observers. Resigning active or going offline leads to stop, which records the elapsed seconds;
 * the opposite events lead to scheduleTimer, which schedules what remains. At most one timer is
 * pending at a time, and timerFired passes the event to the delegate if it still lives.
 */
#include "utilities/ZKPForegroundAppTimer.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "ui/Application.h"
#include "utilities/ZKPConnectivityNotifications.h"
#include "utilities/ZKPUtilities.h"

ZKPForegroundAppTimer::ZKPForegroundAppTimer(std::weak_ptr<void> delegate, std::function<void()> delegateSelector,
                                             double duration)
    : delegate_(std::move(delegate)), delegateSelector_(std::move(delegateSelector)) {
    ZK_DCHECK_MAIN_THREAD();
    setTimerDuration(duration);
    auto& center = base::NotificationCenter::defaultCenter();
    // The tokens end with this object, before its members.
    becameActive_ = center.addObserver(ui::kApplicationDidBecomeActiveNotification, nullptr,
                                       [this](const base::Notification&) { scheduleTimer(); });
    resignedActive_ = center.addObserver(ui::kApplicationDidResignActiveNotification, nullptr,
                                         [this](const base::Notification&) { stop(); });
    offline_ = center.addObserver(ZKPN_APP_IS_OFFLINE, nullptr, [this](const base::Notification&) {
        isOnline_ = false;
        stop();
    });
    online_ = center.addObserver(ZKPN_APP_IS_ONLINE, nullptr, [this](const base::Notification&) {
        // Set before the call, because scheduleTimer returns early while this is false.
        isOnline_ = true;
        scheduleTimer();
    });
}

ZKPForegroundAppTimer::~ZKPForegroundAppTimer() {
    // The observers go first, so that no notification can schedule a new timer after the last one
    // is invalidated.
    becameActive_.reset();
    resignedActive_.reset();
    offline_.reset();
    online_.reset();
    if (timer_) timer_->invalidate();
}

void ZKPForegroundAppTimer::setTimerDuration(double seconds) { timerDuration_ = seconds > 0 ? seconds : kDefaultDuration; }

bool ZKPForegroundAppTimer::isPending() const { return timer_ && timer_->isValid(); }

void ZKPForegroundAppTimer::start() { scheduleTimerIn(timerDuration_); }

void ZKPForegroundAppTimer::stop() {
    ZK_DCHECK_MAIN_THREAD();
    // A second stop, such as going offline after resigning active, returns here and keeps the
    // elapsed time recorded by the first.
    if (!isPending()) return;
    // The countdown stands still while stopped: what had passed is kept, read from the fire date.
    const double left = timer_->fireDate().timeIntervalSince(base::Clock::now());
    // With a duration of 300 and 100 seconds left, 200 is kept; scheduleTimer later schedules 300
    // - 200 = 100.
    elapsedWhenStopped_ = timerDuration_ - left;
    timer_->invalidate();
    timer_.reset();
}

void ZKPForegroundAppTimer::scheduleTimer() {
    ZK_DCHECK_MAIN_THREAD();
    // Both conditions are needed: coming online while inactive schedules nothing, and the next
    // activation does it.
    if (!ZKPUtilities::isAppActive() || !isOnline_) return;
    double elapsed = 0;
    if (elapsedWhenStopped_) elapsed = *elapsedWhenStopped_;
    else if (startTime_) elapsed = base::Clock::now().timeIntervalSince(*startTime_);
    scheduleTimerIn(timerDuration_ - elapsed);
}

void ZKPForegroundAppTimer::scheduleTimerIn(double seconds) {
    ZK_DCHECK_MAIN_THREAD();
    if (isPending()) return;
    // An elapsed time at or beyond the duration gives zero or less here, which becomes a nearly
    // immediate firing.
    seconds = std::max(seconds, 0.001);
    // For 100 seconds left of 300 the start lies 200 seconds in the past, so start plus duration
    // is the fire time.
    startTime_ = base::Clock::now().addingTimeInterval(seconds - timerDuration_);
    elapsedWhenStopped_.reset();
    // Runs on this (main) thread's run loop; the destructor invalidates the timer first.
    timer_ = base::Timer::scheduled(seconds, false, [this](base::Timer&) { timerFired(); });
}

void ZKPForegroundAppTimer::timerFired() {
    ZK_DCHECK_MAIN_THREAD();
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!ZKPUtilities::isAppActive()) return;
    // Copies: the delegate may drop this timer in its callback.
    const std::shared_ptr<void> delegate = delegate_.lock();
    // The selector may hold a raw pointer to the delegate, so it is called only while the locked
    // pointer keeps the delegate alive.
    if (!delegate || !delegateSelector_) return;
    const std::function<void()> send = delegateSelector_;
    send();
}
