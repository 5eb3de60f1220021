#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"

// Nanoseconds of the machine's monotonic clock (virtual in tests).
[[nodiscard]] std::uint64_t get_absolute_nanoseconds();

// The start of one thread-safe lap.
class ZKPTimerCookie : public base::Object {
public:
    ZKPTimerCookie(std::uint64_t startTime, std::optional<std::string> description)
        : startTime_(startTime), description_(std::move(description)) {}
    std::string className() const override { return "ZKPTimerCookie"; }

    std::uint64_t startTime() const { return startTime_; }
    // The description given at the start (description() stays the object's own text).
    const std::optional<std::string>& lapDescription() const { return description_; }

private:
    std::uint64_t startTime_;
    std::optional<std::string> description_;
};

// Measures how long work takes, in laps and in total, and logs the measurements at the info level when
// the process was started with "-logPerformanceTiming". Classic laps (play, stop, log…) belong to one
// thread; totals, the accumulator and thread-safe laps may be used from any thread. Log lines of
// thread-safe laps are written on the main queue.
class ZKPPerformanceTimer : public base::Object, public std::enable_shared_from_this<ZKPPerformanceTimer> {
public:
    static constexpr const char* kLaunchArgument = "-logPerformanceTiming";

    // A running timer without a name.
    ZKPPerformanceTimer();
    // A named timer, stopped; started (playWithDescription with none) when `started`.
    ZKPPerformanceTimer(std::optional<std::string> timerName, bool started);
    static std::shared_ptr<ZKPPerformanceTimer> timer() { return std::make_shared<ZKPPerformanceTimer>(); }

    std::string className() const override { return "ZKPPerformanceTimer"; }

    std::optional<std::string> timerName() const;
    void setTimerName(std::optional<std::string> name);
    bool isRunning() const { return isRunning_; }
    base::Date startTime() const { return base::Date(startTime_); }
    bool logPerformanceTiming() const { return logPerformanceTiming_; }
    void setLogPerformanceTiming(bool log) { logPerformanceTiming_ = log; }

    void play();
    void playWithDescription(const std::optional<std::string>& description);
    void stop();
    void reset();

    // While running, the running lap so far; otherwise the last lap.
    [[nodiscard]] double lapDuration() const;
    // Finished and thread-safe laps, plus the running lap so far.
    [[nodiscard]] double totalDuration() const;
    void addSecondsToTotal(double seconds);

    void log(const std::optional<std::string>& task);
    void logInfo(const std::optional<std::string>& task) { log(task); }
    void logLapWithDescription(const std::optional<std::string>& description);
    void logLapWithDescription(const std::optional<std::string>& description, bool startingNewLap,
                               const std::optional<std::string>& newLapDescription = std::nullopt);

    // Thread-safe laps: the returned cookie marks the start; ending it adds its seconds to the total and
    // answers the cookie of the next lap when one is wanted.
    [[nodiscard]] std::shared_ptr<ZKPTimerCookie> startThreadSafeLapWithDescription(
        const std::optional<std::string>& description);
    std::shared_ptr<ZKPTimerCookie> logThreadSafeLap(const ZKPTimerCookie& cookie,
                                                     const std::optional<std::string>& description,
                                                     bool startingNewLap,
                                                     const std::optional<std::string>& newLapDescription);

    // Lock-free add from any worker.
    void threadSafeAccumulateNanoseconds(std::uint64_t nanoseconds);
    // Moves the accumulated nanoseconds into the total and logs them.
    void logThreadSafeAccumulatedNanosecondsWithDescription(const std::optional<std::string>& description);

    // The start label ("name (description)", or the name alone) and the lap-end label ("name (task)",
    // or the task alone when there is no name; the task is "Task" when there is no description).
    [[nodiscard]] std::string startLabel(const std::optional<std::string>& description) const;
    [[nodiscard]] std::string lapLabel(const std::optional<std::string>& description) const;

private:
    friend void threadSafeAccumulateNanosecondsForTimer(void*, ZKPPerformanceTimer*, std::uint64_t);
    // Writes `line` on the main queue, formed there so that the total is read when it is written.
    void logOnMainQueue(std::string format, std::string label, double seconds);

    mutable base::Mutex nameMutex_;
    std::optional<std::string> timerName_;
    // Atomic only because totals are read on other threads; laps belong to one thread.
    std::atomic<bool> isRunning_{false};
    std::atomic<double> startTime_{0};
    double lapDuration_ = 0;
    double totalDuration_ = 0;  // guarded by the timers' lock
    bool logPerformanceTiming_ = false;
    alignas(64) std::atomic<std::uint64_t> accumulatedNanoseconds_{0};
};

// The plain-function form of threadSafeAccumulateNanoseconds (for callbacks that take a context).
void threadSafeAccumulateNanosecondsForTimer(void* context, ZKPPerformanceTimer* timer, std::uint64_t nanoseconds);
