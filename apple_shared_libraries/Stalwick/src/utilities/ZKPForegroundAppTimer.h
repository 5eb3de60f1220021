#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Object.h"
#include "base/ObserverToken.h"

namespace base {
class Timer;
}

// A one-shot timer whose countdown runs only while the application is active and online: resigning active
// or going offline stops it, becoming active and online again continues it with the time that was left.
// It tells its delegate (held weakly) when it fires while the application is active. Main thread only.
class ZKPForegroundAppTimer : public base::Object {
public:
    static constexpr double kDefaultDuration = 300;

    // Observes the application's activation and the online state; does not start.
    template <class T>
    ZKPForegroundAppTimer(const std::shared_ptr<T>& delegate, void (T::*selector)(), double duration)
        : ZKPForegroundAppTimer(std::weak_ptr<void>(delegate), [raw = delegate.get(), selector] { (raw->*selector)(); },
                                duration) {}
    // `delegateSelector` is called only while `delegate` is alive.
    ZKPForegroundAppTimer(std::weak_ptr<void> delegate, std::function<void()> delegateSelector, double duration);
    ~ZKPForegroundAppTimer() override;
    ZKPForegroundAppTimer(const ZKPForegroundAppTimer&) = delete;
    ZKPForegroundAppTimer& operator=(const ZKPForegroundAppTimer&) = delete;

    std::string className() const override { return "ZKPForegroundAppTimer"; }

    // A full countdown.
    void start();
    // Stops the countdown, keeping the time that was left.
    void stop();
    // When active and online, continues the countdown (the whole duration when it never ran).
    void scheduleTimer();
    // When no timer is pending: a timer in `seconds` (at least 0.001), and the countdown's start moved to
    // match.
    void scheduleTimerIn(double seconds);
    void timerFired();

    double timerDuration() const { return timerDuration_; }
    // 0 or less means kDefaultDuration.
    void setTimerDuration(double seconds);
    bool isOnline() const { return isOnline_; }
    // The virtual start of the countdown: fire time minus the duration.
    std::optional<base::Date> startTime() const { return startTime_; }
    // The pending platform timer; null when none.
    const std::shared_ptr<base::Timer>& timer() const { return timer_; }
    std::weak_ptr<void> delegate() const { return delegate_; }

private:
    bool isPending() const;

    double timerDuration_ = kDefaultDuration;
    std::shared_ptr<base::Timer> timer_;
    std::weak_ptr<void> delegate_;
    std::function<void()> delegateSelector_;
    std::optional<base::Date> startTime_;
    // Seconds of the countdown that had passed when it was stopped with a timer pending.
    std::optional<double> elapsedWhenStopped_;
    bool isOnline_ = true;
    base::ObserverToken becameActive_, resignedActive_, offline_, online_;
};
