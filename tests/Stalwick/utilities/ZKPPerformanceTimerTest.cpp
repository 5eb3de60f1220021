/*
 * Checks the timer against a virtual clock, so durations can be compared with exact numbers and no
 * test has to sleep. Time reaches a timer's total in three ways: laps run by play and stop, laps
 * measured with a cookie that may be used on another thread, and nanoseconds collected in an
 * accumulator that joins the total when it is logged. Log lines depend on a launch argument, and
 * those of the thread-safe calls appear once the main queue has been pumped.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "LogCapture.h"
#include "base/Clock.h"
#include "base/ProcessInfo.h"
#include "support/RunLoopPump.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

// Launches "with" or without -logPerformanceTiming for the timers made meanwhile.
class LaunchArguments {
public:
    // The arguments are shared by the whole process, so this is a scope guard: the destructor
    // takes the override back and later tests do not inherit it. Declare it before the timer it
    // should affect.
    explicit LaunchArguments(bool logging) {
        std::vector<std::string> arguments{"Stalwick_tests"};
        if (logging) arguments.emplace_back(ZKPPerformanceTimer::kLaunchArgument);
        base::ProcessInfo::shared().setArguments(arguments);
    }
    ~LaunchArguments() { base::ProcessInfo::shared().setArguments(std::nullopt); }
};

class ZKPPerformanceTimerTest : public ::testing::Test {
protected:
    // Made anew for each test and gone with it. While it lives, time moves by calls to advance.
    base::Clock::VirtualScope clock_;
};

TEST_F(ZKPPerformanceTimerTest, ClassicLapsAddUpToTheTotal) {
    auto timer = ZKPPerformanceTimer::timer();
    EXPECT_TRUE(timer->isRunning());
    base::Clock::advance(1);
    timer->play();  // already running: the lap goes on
    base::Clock::advance(1);
    EXPECT_DOUBLE_EQ(timer->lapDuration(), 2);
    EXPECT_DOUBLE_EQ(timer->totalDuration(), 2);
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
    EXPECT_DOUBLE_EQ(timer->lapDuration(), 2);
    EXPECT_DOUBLE_EQ(timer->totalDuration(), 2);

    base::Clock::advance(10);  // stopped: nothing counts
    // Playing after a stop opens a new lap at 0 but keeps the total of 2. Three seconds later the
    // total reads 2 + 3 = 5 while still running; the added 0.5 makes 5.5 and leaves the lap at 3.
    timer->play();
    EXPECT_DOUBLE_EQ(timer->lapDuration(), 0);
    base::Clock::advance(3);
    EXPECT_DOUBLE_EQ(timer->totalDuration(), 5);
    timer->addSecondsToTotal(0.5);
    timer->stop();
    EXPECT_DOUBLE_EQ(timer->lapDuration(), 3);
    EXPECT_DOUBLE_EQ(timer->totalDuration(), 5.5);

    // Leaves 7 ns waiting in the accumulator. Logging would move them into the total, so the 0
    // read after the last log call shows that reset cleared them as well.
    timer->threadSafeAccumulateNanoseconds(7);
    timer->reset();
    EXPECT_FALSE(timer->isRunning());
    EXPECT_DOUBLE_EQ(timer->lapDuration(), 0);
    EXPECT_DOUBLE_EQ(timer->totalDuration(), 0);
    timer->logThreadSafeAccumulatedNanosecondsWithDescription(std::nullopt);
    EXPECT_DOUBLE_EQ(timer->totalDuration(), 0);  // the accumulator went with the reset
}

TEST_F(ZKPPerformanceTimerTest, NamedTimerStartsOnlyWhenAsked) {
    ZKPPerformanceTimer stopped("Sync", false);
    EXPECT_FALSE(stopped.isRunning());
    // Time that passes before the first play belongs to no lap, so both durations stay at 0.
    base::Clock::advance(4);
    EXPECT_DOUBLE_EQ(stopped.lapDuration(), 0);
    EXPECT_DOUBLE_EQ(stopped.totalDuration(), 0);

    ZKPPerformanceTimer started("Sync", true);
    base::Clock::advance(4);
    EXPECT_TRUE(started.isRunning());
    EXPECT_DOUBLE_EQ(started.lapDuration(), 4);
}

TEST_F(ZKPPerformanceTimerTest, WithoutTheLaunchArgumentNothingIsLogged) {
    zktest::LogCapture log;
    LaunchArguments arguments(false);
    ZKPPerformanceTimer timer("Sync", true);
    EXPECT_FALSE(timer.logPerformanceTiming());
    base::Clock::advance(1);
    timer.logLapWithDescription("fetch", true, "save");
    timer.log(std::nullopt);
    // A cookie comes back even with logging off, and the next line dereferences it. Measuring does
    // not depend on the launch argument.
    auto cookie = timer.startThreadSafeLapWithDescription("lap");
    (void)timer.logThreadSafeLap(*cookie, "lap", false, std::nullopt);  // no next lap wanted
    timer.logThreadSafeAccumulatedNanosecondsWithDescription("acc");
    // Thread-safe lines are put out by the main queue. Without this pump the text would be empty
    // even if such lines were waiting.
    zktest::pumpPending();
    EXPECT_EQ(log.text(), "");
}

TEST_F(ZKPPerformanceTimerTest, LogLinesAndTheirLabels) {
    zktest::LogCapture log;
    LaunchArguments arguments(true);
    ZKPPerformanceTimer named("Sync", true);
    ASSERT_TRUE(named.logPerformanceTiming());
    base::Clock::advance(2);
    named.stop();
    // With no description the label falls back to Task. The timer is stopped, so this line and the
    // next both report the same lap of 2 seconds.
    named.log(std::nullopt);
    named.logLapWithDescription("fetch", true, "save");
    ZKPPerformanceTimer unnamed;
    base::Clock::advance(0.5);
    unnamed.logLapWithDescription("parse", false);
    // An unnamed timer leaves its name blank, hence the two spaces in "Starting  (again)". Its lap
    // line above drops the parentheses as well and reads "parse lap took".
    unnamed.playWithDescription("again");

    const std::string text = log.text();
    EXPECT_NE(text.find("Starting Sync\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Sync (Task) lap took 2 seconds (total time 2)."), std::string::npos) << text;
    EXPECT_NE(text.find("Sync (fetch) lap took 2 seconds (total time 2)."), std::string::npos) << text;
    EXPECT_NE(text.find("Starting Sync (save)"), std::string::npos) << text;
    EXPECT_NE(text.find("parse lap took 0.5 seconds (total time 0.5)."), std::string::npos) << text;
    EXPECT_NE(text.find("Starting  (again)"), std::string::npos) << text;
}

TEST_F(ZKPPerformanceTimerTest, ThreadSafeLapsLogOnTheMainQueue) {
    zktest::LogCapture log;
    LaunchArguments arguments(true);
    auto timer = std::make_shared<ZKPPerformanceTimer>("Report", false);
    std::shared_ptr<ZKPTimerCookie> next;
    std::thread worker([&] {
        auto cookie = timer->startThreadSafeLapWithDescription("rows");
        base::Clock::advance(0.25);
        next = timer->logThreadSafeLap(*cookie, "rows", true, "totals");
        timer->threadSafeAccumulateNanoseconds(1'500'000'000);
        // The free function takes the timer as a raw pointer and feeds the same accumulator: 1.5 s
        // + 0.5 s = 2 s.
        threadSafeAccumulateNanosecondsForTimer(nullptr, timer.get(), 500'000'000);
        timer->logThreadSafeAccumulatedNanosecondsWithDescription("cells");
    });
    // The join must come before next is read, since the worker writes it without a lock.
    worker.join();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->lapDescription(), "totals");
    // 0.25 s from the lap plus 2 s from the accumulator, which the worker's last call moved into
    // the total.
    EXPECT_DOUBLE_EQ(timer->totalDuration(), 2.25);
    EXPECT_EQ(log.text(), "");  // formed on the main queue
    zktest::pumpPending();

    const std::string text = log.text();
    EXPECT_NE(text.find("Starting Lap of Report (rows)"), std::string::npos) << text;
    // The lap itself ended at 0.25, yet its line shows a total of 2.25: the text is formed during
    // the pump, after the accumulator was added.
    EXPECT_NE(text.find("Report (rows) lap took 0.25 seconds (total time 2.25)."), std::string::npos) << text;
    EXPECT_NE(text.find("Starting Lap of Report (totals)"), std::string::npos) << text;
    EXPECT_NE(text.find("lap Report (cells) accumulated 2 seconds (total time 2.25)."), std::string::npos) << text;

    ZKPPerformanceTimer anonymous(std::nullopt, false);
    (void)anonymous.startThreadSafeLapWithDescription(std::nullopt);  // only the log line matters
    zktest::pumpPending();
    const std::string after = log.text();
    std::size_t starts = 0;
    // Counts occurrences, searching on from one past each hit. The two found belong to rows and
    // totals, so a timer with neither name nor description announces no start.
    for (auto at = after.find("Starting Lap of"); at != std::string::npos; at = after.find("Starting Lap of", at + 1)) ++starts;
    EXPECT_EQ(starts, 2u) << after;
}

TEST_F(ZKPPerformanceTimerTest, ConcurrentLapsAndAccumulationLoseNothing) {
    auto timer = std::make_shared<ZKPPerformanceTimer>("Fetch", false);
    constexpr int kLaps = 1000;
    // Backdating the cookie makes each lap last exactly the given nanoseconds. The two threads add
    // 1 ms and 3 ms a thousand times each, so the laps sum to 1000 * 0.004 = 4 s.
    auto laps = [&](std::uint64_t nanoseconds) {
        for (int i = 0; i < kLaps; ++i) {
            // The virtual clock stands still: each lap lasts exactly the cookie's head start.
            ZKPTimerCookie cookie(get_absolute_nanoseconds() - nanoseconds, "lap");
            (void)timer->logThreadSafeLap(cookie, "lap", false, std::nullopt);  // no next lap wanted
            timer->threadSafeAccumulateNanoseconds(nanoseconds);
        }
    };
    std::thread first(laps, 1'000'000);
    std::thread second(laps, 3'000'000);
    first.join();
    second.join();
    // The accumulator holds another 4 s that are not in the total yet; logging it below brings the
    // total to 8 s. The tolerance absorbs the rounding of many small additions, while a single
    // lost lap would miss by at least 0.001.
    EXPECT_NEAR(timer->totalDuration(), kLaps * 0.004, 1e-9);
    timer->logThreadSafeAccumulatedNanosecondsWithDescription(std::nullopt);
    EXPECT_NEAR(timer->totalDuration(), 2 * kLaps * 0.004, 1e-9);
}

}  // namespace
