#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"

namespace base {

// A run loop timer: one-shot or repeating, firing on the thread of the run loop it was added to. Fire
// dates are read from base::Clock, so timers follow the virtual clock in tests. Thread-safe, but a timer
// fires only on its run loop's thread.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    // A timer firing `interval` seconds from now, not yet on any run loop.
    static std::shared_ptr<Timer> make(double interval, bool repeats, Callback callback);
    static std::shared_ptr<Timer> make(Date fireDate, double interval, bool repeats, Callback callback);
    // A timer added to the current thread's run loop in the default mode.
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Callback callback);

    // Runs `task` on the current run loop after `delay` seconds unless `owner` is gone by then or
    // `cancelPreviousPerformRequests(owner)` was called on this thread. Default mode unless `modes` given.
    static std::shared_ptr<Timer> performAfterDelay(std::weak_ptr<const void> owner, double delay,
                                                    std::function<void()> task,
                                                    const std::vector<std::string>& modes = {});
    // Cancels the current run loop's pending `performAfterDelay` requests of `owner`.
    static void cancelPreviousPerformRequests(const std::weak_ptr<const void>& owner);

    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    Date fireDate() const;
    // Moves the next firing (also of a repeating timer: later firings count from the new date).
    void setFireDate(Date date);
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // Leeway the timer may fire late by; kept for callers, timers here fire at their fire date.
    double tolerance() const;
    void setTolerance(double seconds);
    // Stops the timer for good and removes it from its run loop; the callback is released.
    void invalidate();
    bool isValid() const;
    // Runs the callback now; a one-shot timer is then invalid; a repeating timer keeps its schedule.
    void fire();

    // The owner of a perform request; none for plain timers.
    bool hasOwner() const { return owner_.has_value(); }

private:
    friend class RunLoop;
    friend struct RunLoopDriver;
    Timer(Date fireDate, double interval, bool repeats, Callback callback);
    // Called by the run loop: fires and reschedules or invalidates. Answers false when nothing ran.
    bool fireFromRunLoop(Date now);
    bool ownerGone() const;
    void attach(const std::shared_ptr<RunLoop>& loop);

    const double interval_;
    const bool repeats_;
    std::atomic<double> fireDate_;
    std::atomic<double> tolerance_{0};
    std::atomic<bool> valid_{true};
    std::atomic<std::uint64_t> fireDateGeneration_{0};
    std::optional<std::weak_ptr<const void>> owner_;
    mutable base::Mutex mutex_;  // guards callback_ and loop_
    Callback callback_;
    std::weak_ptr<RunLoop> loop_;
};

}  // namespace base
