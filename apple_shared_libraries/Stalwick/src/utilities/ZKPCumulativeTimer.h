#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Object.h"

namespace base {
class Timer;
}

inline constexpr std::string_view ZKP_TIMER_TIME_LEFT_ = "ZKP_TIMER_TIME_LEFT_";
inline constexpr std::string_view ZKP_TIMER_FIRED_IN_PAST_ = "ZKP_TIMER_FIRED_IN_PAST_";
inline constexpr std::string_view ZKP_TIMER_PAUSED_IN_PAST_ = "ZKP_TIMER_PAUSED_IN_PAST_";

// A one-shot timer whose duration counts across launches: its time left and whether it fired or was
// paused are kept in the persistent store under the timer's name. When it fires it tells its client
// (held strongly), but only while the application is active. Main thread only.
class ZKPCumulativeTimer : public base::Object {
public:
    // With `resume`, a timer that was paused and has not fired since its last reset continues with the
    // time that was left; otherwise it is reset to `duration`. Either way it is scheduled.
    template <class T>
    ZKPCumulativeTimer(std::shared_ptr<T> client, void (T::*selector)(), std::string name, double duration,
                       bool resume)
        : ZKPCumulativeTimer(client, [raw = client.get(), selector] { (raw->*selector)(); }, std::move(name),
                             duration, resume) {}
    ZKPCumulativeTimer(std::shared_ptr<void> client, std::function<void()> clientSelector, std::string name,
                       double duration, bool resume);
    ~ZKPCumulativeTimer() override;
    ZKPCumulativeTimer(const ZKPCumulativeTimer&) = delete;
    ZKPCumulativeTimer& operator=(const ZKPCumulativeTimer&) = delete;

    std::string className() const override { return "ZKPCumulativeTimer"; }

    // Time left = `seconds`, fired and paused flags cleared, all persisted. Schedules nothing.
    void reset(double seconds);
    // Persists the time until the pending timer fires and the paused flag; the timer keeps running.
    void pause();
    // Schedules the timer for the persisted time left.
    void resume();
    // Replaces the pending timer by a one-shot timer on the current run loop.
    void scheduleTimerIn(double seconds);
    void cancelTimer();
    void timerFired();

    [[nodiscard]] bool timerFiredInPast() const;
    [[nodiscard]] bool timerPausedInPast() const;
    [[nodiscard]] std::string timerTimeLeftKeyName() const;
    [[nodiscard]] std::string timerFiredInPastKeyName() const;
    [[nodiscard]] std::string timerPausedInPastKeyName() const;

    double timeLeft() const { return timeLeft_; }
    const std::string& timerName() const { return timerName_; }
    double timerDuration() const { return timerDuration_; }
    void setTimerDuration(double seconds) { timerDuration_ = seconds; }
    // The pending platform timer; null when none.
    const std::shared_ptr<base::Timer>& timer() const { return timer_; }

private:
    std::shared_ptr<void> client_;
    std::function<void()> clientSelector_;
    std::string timerName_;
    double timerDuration_;
    double timeLeft_ = 0;
    std::shared_ptr<base::Timer> timer_;
};
