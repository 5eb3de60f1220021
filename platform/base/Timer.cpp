/*
 * Implements the firing rules of run loop timers. The loop enters through fireFromRunLoop(), which
 * moves a repeating timer's date on and then calls fire(); a one-shot timer is invalidated after
 * its callback unless its date was set again meanwhile. Date, validity and the generation count
 * are atomics, while the mutex guards the callback and the weak link to the loop. Setting the date
 * or invalidating wakes the loop.
 */
#include "base/Timer.h"

#include <cmath>

#include "base/Clock.h"
#include "base/Error.h"

namespace base {

// The lower bound for repeating timers also keeps fireFromRunLoop() from dividing by zero; a
// one-shot timer keeps its interval as given.
Timer::Timer(Date fireDate, double interval, bool repeats, Callback callback)
    // Not a number too becomes the shortest interval: a fire date that is not a number is due for ever.
    : interval_(repeats ? (interval > 0.0001 ? interval : 0.0001) : interval),
      repeats_(repeats),
      fireDate_(fireDate.timeIntervalSince1970()),
      callback_(std::move(callback)) {}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::make(double interval, bool repeats, Callback callback) {
    return make(Clock::now().addingTimeInterval(std::max(interval, 0.0)), interval, repeats,
                std::move(callback));
}

std::shared_ptr<Timer> Timer::make(Date fireDate, double interval, bool repeats, Callback callback) {
    return std::shared_ptr<Timer>(new Timer(fireDate, interval, repeats, std::move(callback)));
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Callback callback) {
    auto timer = make(interval, repeats, std::move(callback));
    RunLoop::current().addTimer(timer, kDefaultRunLoopMode);
    return timer;
}

std::shared_ptr<Timer> Timer::performAfterDelay(std::weak_ptr<const void> owner, double delay,
                                                std::function<void()> task,
                                                const std::vector<std::string>& modes) {
    auto timer = make(delay, false, [task = std::move(task)](Timer&) { task(); });
    // Set before the timer is added to a loop, since owner_ is read without the mutex.
    timer->owner_ = std::move(owner);
    auto& loop = RunLoop::current();
    if (modes.empty()) {
        loop.addTimer(timer, kDefaultRunLoopMode);
    } else {
        // One timer serves all the modes, so firing in one of them uses up the request for the
        // others.
        for (const auto& m : modes) loop.addTimer(timer, m);
    }
    return timer;
}

Date Timer::fireDate() const { return Date(fireDate_.load()); }

void Timer::setFireDate(Date date) {
    fireDate_.store(date.timeIntervalSince1970());
    // Tells a fire() in progress that the timer was rescheduled, so a one-shot timer can rearm
    // itself from its callback.
    fireDateGeneration_++;
    std::shared_ptr<RunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        loop = loop_.lock();
    }
    if (loop) loop->wakeUp();
}

double Timer::tolerance() const { return tolerance_.load(); }

void Timer::setTolerance(double seconds) { tolerance_.store(std::max(seconds, 0.0)); }

void Timer::invalidate() {
    valid_.store(false);
    // Declared outside the lock, so the callback's captures are destroyed after the mutex is
    // released and may use the timer again.
    Callback released;
    std::shared_ptr<RunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        released = std::move(callback_);
        loop = loop_.lock();
    }
    if (loop) loop->wakeUp();
}

bool Timer::isValid() const { return valid_.load(); }

void Timer::fire() {
    if (!isValid()) return;
    // Read before the callback: if setFireDate() raises it from 0 to 1 meanwhile, the test below
    // keeps the one-shot timer valid.
    std::uint64_t generation = fireDateGeneration_.load();
    Callback callback;
    {
        std::lock_guard lock(mutex_);
        callback = callback_;  // a copy: the callback may invalidate the timer
    }
    if (callback) callback(*this);
    if (!repeats_ && fireDateGeneration_.load() == generation) invalidate();
}

bool Timer::fireFromRunLoop(Date now) {
    // A perform request's owner is held while it runs, so that it cannot end on another thread meanwhile.
    std::shared_ptr<const void> owner;
    if (owner_ && !(owner = owner_->lock())) return false;
    if (!isValid()) return false;
    if (repeats_) {
        // Negated tests, so that a fire date that is not a number also moves on from now.
        double next = fireDate_.load() + interval_;
        // Missed firings are skipped, not made up for. With fire date 100, interval 10 and now
        // 135, next is 110, missed is 3 and next becomes 140, still in step with the first date.
        if (!(next > now.timeIntervalSince1970())) {
            double missed = std::floor((now.timeIntervalSince1970() - fireDate_.load()) / interval_);
            next = fireDate_.load() + (missed + 1) * interval_;
            if (!(next > now.timeIntervalSince1970())) next = now.timeIntervalSince1970() + interval_;
        }
        // Stored before the callback runs, so a date the callback sets is the one that stays.
        fireDate_.store(next);
    }
    fire();
    return true;
}

bool Timer::ownerGone() const { return owner_ && owner_->expired(); }

void Timer::attach(const std::shared_ptr<RunLoop>& loop) {
    std::lock_guard lock(mutex_);
    // Adding to the same loop again is allowed, as performAfterDelay() does for several modes; a
    // loop that is gone no longer counts.
    if (auto current = loop_.lock(); current && current != loop)
        throw InternalInconsistency("A timer can be added to one run loop only");
    loop_ = loop;
}

}  // namespace base
