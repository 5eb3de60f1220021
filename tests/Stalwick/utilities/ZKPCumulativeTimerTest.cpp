#include <gtest/gtest.h>

#include <memory>

#include "base/Clock.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "ui/Application.h"
#include "utilities/ZKPCumulativeTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

struct Client {
    int fired = 0;
    void timerFired() { ++fired; }
};

class ZKPCumulativeTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        ui::Application::shared().activate();
    }
    void TearDown() override { ui::Application::reset(); }

    std::unique_ptr<ZKPCumulativeTimer> launch(double duration = 120) {
        return std::make_unique<ZKPCumulativeTimer>(client_, &Client::timerFired, "Survey", duration, true);
    }
    // The process ends (the standard defaults are written at exit) and starts again.
    static void relaunch(std::unique_ptr<ZKPCumulativeTimer>& timer) {
        timer.reset();
        ASSERT_TRUE(base::UserDefaults::standard().synchronize());
        base::UserDefaults::resetStandardForTesting();
    }

    base::Clock::VirtualScope clock_;
    std::shared_ptr<Client> client_ = std::make_shared<Client>();
};

TEST_F(ZKPCumulativeTimerTest, KeysAndAFreshCountdown) {
    auto timer = launch(120);
    EXPECT_EQ(timer->timerTimeLeftKeyName(), "ZKP_TIMER_TIME_LEFT_Survey");
    EXPECT_EQ(timer->timerFiredInPastKeyName(), "ZKP_TIMER_FIRED_IN_PAST_Survey");
    EXPECT_EQ(timer->timerPausedInPastKeyName(), "ZKP_TIMER_PAUSED_IN_PAST_Survey");
    EXPECT_EQ(ZKPUtilities::getPersistentDoubleWithKey("ZKP_TIMER_TIME_LEFT_Survey"), 120);
    EXPECT_FALSE(timer->timerFiredInPast());
    EXPECT_FALSE(timer->timerPausedInPast());

    base::Clock::advance(119);
    EXPECT_EQ(client_->fired, 0);
    base::Clock::advance(1);
    EXPECT_EQ(client_->fired, 1);
    EXPECT_TRUE(timer->timerFiredInPast());
    EXPECT_FALSE(timer->timer());
}

TEST_F(ZKPCumulativeTimerTest, APausedCountdownContinuesAfterARelaunch) {
    auto timer = launch(120);
    base::Clock::advance(80);
    timer->pause();
    EXPECT_DOUBLE_EQ(timer->timeLeft(), 40);
    EXPECT_TRUE(timer->timerPausedInPast());
    ASSERT_TRUE(timer->timer());  // keeps running until the process ends
    relaunch(timer);
    base::Clock::advance(3600);  // between launches
    EXPECT_EQ(client_->fired, 0);

    timer = launch(120);
    EXPECT_DOUBLE_EQ(timer->timeLeft(), 40);
    base::Clock::advance(39);
    EXPECT_EQ(client_->fired, 0);
    base::Clock::advance(1);
    EXPECT_EQ(client_->fired, 1);

    // It fired: the next launch starts the whole duration again.
    relaunch(timer);
    timer = launch(120);
    EXPECT_DOUBLE_EQ(timer->timeLeft(), 120);
    EXPECT_FALSE(timer->timerFiredInPast());
    EXPECT_FALSE(timer->timerPausedInPast());
    base::Clock::advance(119);
    EXPECT_EQ(client_->fired, 1);
    base::Clock::advance(1);
    EXPECT_EQ(client_->fired, 2);
}

TEST_F(ZKPCumulativeTimerTest, WithoutResumeOrAPauseALaunchStartsOver) {
    auto timer = launch(120);
    base::Clock::advance(100);
    relaunch(timer);  // not paused
    timer = launch(120);
    EXPECT_DOUBLE_EQ(timer->timeLeft(), 120);

    base::Clock::advance(30);
    timer->pause();
    relaunch(timer);
    timer = std::make_unique<ZKPCumulativeTimer>(client_, &Client::timerFired, "Survey", 120, false);
    EXPECT_DOUBLE_EQ(timer->timeLeft(), 120);
    EXPECT_FALSE(timer->timerPausedInPast());
}

TEST_F(ZKPCumulativeTimerTest, PauseResumeAndCancelWithinALaunch) {
    auto timer = launch(100);
    base::Clock::advance(30);
    timer->pause();
    timer->cancelTimer();
    EXPECT_FALSE(timer->timer());
    base::Clock::advance(500);
    timer->resume();
    base::Clock::advance(69);
    EXPECT_EQ(client_->fired, 0);
    base::Clock::advance(1);
    EXPECT_EQ(client_->fired, 1);

    timer->pause();  // nothing pending: nothing left
    EXPECT_EQ(timer->timeLeft(), 0);
}

TEST_F(ZKPCumulativeTimerTest, FiringWhileInactiveTellsNoOne) {
    auto timer = launch(10);
    ui::Application::shared().deactivate();
    base::Clock::advance(10);
    EXPECT_EQ(client_->fired, 0);
    EXPECT_TRUE(timer->timerFiredInPast());
}

TEST_F(ZKPCumulativeTimerTest, DestroyingTheTimerCancelsIt) {
    auto timer = launch(10);
    const auto platformTimer = timer->timer();
    timer.reset();
    EXPECT_FALSE(platformTimer->isValid());
    base::Clock::advance(10);
    EXPECT_EQ(client_->fired, 0);
}

}  // namespace
