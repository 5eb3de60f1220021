/*
 * Times work in two ways that feed one total. Classic laps run on one thread between two dates,
 * and stopping one adds it to the total. Thread-safe laps start from a cookie and count monotonic
 * nanoseconds, so several may overlap without touching the running flag. Workers may also add
 * nanoseconds to an atomic counter, which joins the total only when it is logged. One lock shared
 * by all timers guards the totals, and each timer has its own lock for its name.
 */
#include "utilities/ZKPPerformanceTimer.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/ProcessInfo.h"
#include "base/SequenceChecker.h"
#include "utilities/ZKPLogger.h"

namespace {

// Guards every total and accumulator update and read, of all timers.
base::Mutex& timersLock() {
    static base::Mutex lock;
    return lock;
}

bool launchedWithLogging() {
    const auto arguments = base::ProcessInfo::shared().arguments();
    return std::ranges::find(arguments, ZKPPerformanceTimer::kLaunchArgument) != arguments.end();
}

double secondsSince(base::Date start) { return base::Clock::now().timeIntervalSince(start); }

constexpr const char* kLapLine = "%@ lap took %g seconds (total time %g).";

}  // namespace

// The monotonic clock counts nanoseconds already: no time base to convert with.
std::uint64_t get_absolute_nanoseconds() { return static_cast<std::uint64_t>(base::Clock::monotonicNanos()); }

ZKPPerformanceTimer::ZKPPerformanceTimer()
    : isRunning_(true), startTime_(base::Clock::now().timeIntervalSince1970()), logPerformanceTiming_(launchedWithLogging()) {}

ZKPPerformanceTimer::ZKPPerformanceTimer(std::optional<std::string> timerName, bool started)
    : timerName_(std::move(timerName)), logPerformanceTiming_(launchedWithLogging()) {
    if (started) playWithDescription(std::nullopt);
}

std::optional<std::string> ZKPPerformanceTimer::timerName() const {
    std::lock_guard lock(nameMutex_);
    return timerName_;
}

void ZKPPerformanceTimer::setTimerName(std::optional<std::string> name) {
    std::lock_guard lock(nameMutex_);
    timerName_ = std::move(name);
}

std::string ZKPPerformanceTimer::startLabel(const std::optional<std::string>& description) const {
    const std::string name = timerName().value_or("");
    return description ? base::format("%@ (%@)", name, *description) : name;
}

std::string ZKPPerformanceTimer::lapLabel(const std::optional<std::string>& description) const {
    const std::string task = description.value_or("Task");
    // One copy of the name serves both the test and the text, so a setTimerName() on another
    // thread cannot clear it in between.
    const auto name = timerName();
    return name ? base::format("%@ (%@)", *name, task) : task;
}

void ZKPPerformanceTimer::play() {
    if (isRunning_) return;
    lapDuration_ = 0;
    // The start is stored before the running flag: a thread that sees the flag set in
    // totalDuration() then reads this lap's start, not the previous one's.
    startTime_ = base::Clock::now().timeIntervalSince1970();
    isRunning_ = true;
}

void ZKPPerformanceTimer::playWithDescription(const std::optional<std::string>& description) {
    if (logPerformanceTiming_) {
        const std::string label = startLabel(description);
        ZKPLogInfo(base::format("Starting %@", label), __PRETTY_FUNCTION__);
    }
    // Starts after the line is written, so that logging is not timed. On a running timer the line
    // is still logged, but the lap goes on unchanged.
    play();
}

void ZKPPerformanceTimer::stop() {
    if (!isRunning_) return;
    lapDuration_ = secondsSince(startTime());
    // The flag is cleared before the lap joins the total, or another thread could count it twice.
    // With a total of 5 and a lap of 2, adding first would let totalDuration() answer 7 + 2 = 9.
    isRunning_ = false;
    addSecondsToTotal(lapDuration_);
}

// A running lap is discarded, not added to the total. The name and the logging switch are kept.
void ZKPPerformanceTimer::reset() {
    lapDuration_ = 0;
    {
        std::lock_guard lock(timersLock());
        accumulatedNanoseconds_.store(0);
        totalDuration_ = 0;
    }
    isRunning_ = false;
}

double ZKPPerformanceTimer::lapDuration() const { return isRunning_ ? secondsSince(startTime()) : lapDuration_; }

double ZKPPerformanceTimer::totalDuration() const {
    std::lock_guard lock(timersLock());
    return isRunning_ ? totalDuration_ + secondsSince(startTime()) : totalDuration_;
}

void ZKPPerformanceTimer::addSecondsToTotal(double seconds) {
    std::lock_guard lock(timersLock());
    totalDuration_ += seconds;
}

void ZKPPerformanceTimer::log(const std::optional<std::string>& task) {
    if (!logPerformanceTiming_) return;
    const std::string label = lapLabel(task);
    ZKPLogInfo(base::format(kLapLine, label, lapDuration(), totalDuration()), __PRETTY_FUNCTION__);
}

void ZKPPerformanceTimer::logLapWithDescription(const std::optional<std::string>& description) {
    // Stopping first fixes the lap and puts it in the total before both are logged; the next lap
    // starts after the logging. On a stopped timer this does nothing, so the last lap's length is
    // logged again.
    stop();
    logInfo(description);
    play();
}

void ZKPPerformanceTimer::logLapWithDescription(const std::optional<std::string>& description, bool startingNewLap,
                                                const std::optional<std::string>& newLapDescription) {
    stop();
    logInfo(description);
    if (!startingNewLap) return;
    if (newLapDescription) playWithDescription(newLapDescription);
    else play();
}

std::shared_ptr<ZKPTimerCookie> ZKPPerformanceTimer::startThreadSafeLapWithDescription(
    const std::optional<std::string>& description) {
    auto cookie = std::make_shared<ZKPTimerCookie>(get_absolute_nanoseconds(), description);
    if (logPerformanceTiming_ && (description || timerName())) {
        // The label is formed here, on the calling thread, so the line shows the name the timer
        // had at the start of the lap.
        base::DispatchQueue::main()->async(
            [label = startLabel(description)] { ZKPLogInfo(base::format("Starting Lap of %@", label), "startThreadSafeLap"); });
    }
    return cookie;
}

std::shared_ptr<ZKPTimerCookie> ZKPPerformanceTimer::logThreadSafeLap(const ZKPTimerCookie& cookie,
                                                                       const std::optional<std::string>& description,
                                                                       bool startingNewLap,
                                                                       const std::optional<std::string>& newLapDescription) {
    // Read before locking and logging, so that neither counts in the lap. The cookie is not
    // changed: ending it twice adds the time since its start twice.
    const std::uint64_t now = get_absolute_nanoseconds();
    // The smaller value is subtracted because the numbers are unsigned: a start of 7000 with now
    // at 5000 gives 0 instead of wrapping round. A start of 1000000000 with now at 3500000000
    // gives 2.5 seconds.
    const double seconds = static_cast<double>(now - std::min(now, cookie.startTime())) / 1e9;
    addSecondsToTotal(seconds);
    if (logPerformanceTiming_) logOnMainQueue(kLapLine, lapLabel(description), seconds);
    return startingNewLap ? startThreadSafeLapWithDescription(newLapDescription) : nullptr;
}

void ZKPPerformanceTimer::threadSafeAccumulateNanoseconds(std::uint64_t nanoseconds) {
    // The total does not show these nanoseconds until
    // logThreadSafeAccumulatedNanosecondsWithDescription() moves them; reset() drops those still
    // waiting.
    accumulatedNanoseconds_.fetch_add(nanoseconds);
}

void threadSafeAccumulateNanosecondsForTimer(void*, ZKPPerformanceTimer* timer, std::uint64_t nanoseconds) {
    if (timer) timer->threadSafeAccumulateNanoseconds(nanoseconds);
}

void ZKPPerformanceTimer::logThreadSafeAccumulatedNanosecondsWithDescription(
    const std::optional<std::string>& description) {
    double seconds = 0;
    {
        // The lock covers both steps, so a reset() cannot fall between emptying the counter and
        // adding to the total. The move happens even when logging is off.
        std::lock_guard lock(timersLock());
        // An exchange, so that nanoseconds added meanwhile stay for the next time.
        seconds = static_cast<double>(accumulatedNanoseconds_.exchange(0)) / 1e9;
        totalDuration_ += seconds;
    }
    // The lock is released by now, as logOnMainQueue() may take it again through totalDuration().
    if (logPerformanceTiming_) logOnMainQueue("lap %@ accumulated %g seconds (total time %g).", lapLabel(description), seconds);
}

void ZKPPerformanceTimer::logOnMainQueue(std::string format, std::string label, double seconds) {
    // The line holds the timer until it is written; a timer not owned by a shared_ptr is read now.
    std::shared_ptr<const ZKPPerformanceTimer> self = weak_from_this().lock();
    std::optional<double> total;
    // Filled only when no shared_ptr owns the timer, so the queued block uses either this number
    // or a live `self`.
    if (!self) total = totalDuration();
    base::DispatchQueue::main()->async([self = std::move(self), total, format = std::move(format),
                                        label = std::move(label), seconds] {
        ZKPLogInfo(base::format(format, label, seconds, total ? *total : self->totalDuration()), "logThreadSafeLap");
    });
}
