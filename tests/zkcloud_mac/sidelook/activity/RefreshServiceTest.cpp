#include "sidelook/activity/RefreshService.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "support/RunLoopPump.h"

namespace {

base::Date later(double seconds) { return base::Date(base::Clock::now().timeIntervalSince1970() + seconds); }

class RefreshServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::UserDefaults::resetStandardForTesting();
        ConfigurationPreferencesController::setSharedPreferencesController(nullptr);
    }
    void TearDown() override {
        service.reset();
        zktest::pumpPending();
        ConfigurationPreferencesController::setSharedPreferencesController(nullptr);
        base::UserDefaults::resetStandardForTesting();
    }
    void start() {
        service->startServiceForObject(target, [this] { ++fired; });
    }

    base::Clock::VirtualScope clock;
    std::shared_ptr<RefreshService> service = std::make_shared<RefreshService>();
    std::shared_ptr<int> target = std::make_shared<int>(0);
    int fired = 0;
};

TEST_F(RefreshServiceTest, IntervalIsThePreferenceButNeverUnderTenMinutes) {
    struct Case {
        double preference, interval;
    };
    for (const auto& c : {Case{300, 600}, Case{900, 900}, Case{600, 600}, Case{0, 600}}) {
        ConfigurationPreferencesController::setRefreshInterval(c.preference);
        EXPECT_EQ(service->refreshInterval(), c.interval) << c.preference;
    }
}

TEST_F(RefreshServiceTest, FiresEachIntervalAndRestartsWhenThePreferenceChanges) {
    ConfigurationPreferencesController::setRefreshInterval(300);
    start();
    EXPECT_TRUE(service->isServiceActive());
    EXPECT_EQ(service->nextRefreshDate(), later(600));
    base::Clock::advance(600);
    zktest::pumpPending();
    EXPECT_EQ(fired, 1);

    base::Clock::advance(100);
    ConfigurationPreferencesController::setRefreshInterval(900);
    EXPECT_EQ(service->nextRefreshDate(), later(900));  // restarted at once
    base::Clock::advance(899);
    zktest::pumpPending();
    EXPECT_EQ(fired, 1);
    base::Clock::advance(1);
    zktest::pumpPending();
    EXPECT_EQ(fired, 2);

    base::UserDefaults::standard().setDouble(1, RefreshService::kMinAutoRefreshIntervalKey);
    EXPECT_EQ(service->nextRefreshDate(), later(900));
}

TEST_F(RefreshServiceTest, StartTwiceKeepsTheFirstTargetAndStopEndsIt) {
    start();
    int other = 0;
    service->startServiceForObject(target, [&] { ++other; });
    base::Clock::advance(600);
    zktest::pumpPending();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(other, 0);
    service->stopService();
    EXPECT_FALSE(service->isServiceActive());
    EXPECT_EQ(service->nextRefreshDate(), std::nullopt);
    ConfigurationPreferencesController::setRefreshInterval(1200);  // no longer watched
    EXPECT_FALSE(service->isServiceActive());
}

TEST_F(RefreshServiceTest, ATimerWhoseTargetIsGoneStopsItself) {
    start();
    target.reset();
    base::Clock::advance(600);
    zktest::pumpPending();
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(service->isServiceActive());
}

TEST_F(RefreshServiceTest, RefreshNowAndMovingTheFireDate) {
    service->refreshNow();  // not running: nothing
    zktest::pumpPending();
    EXPECT_EQ(fired, 0);
    start();
    service->refreshNow();
    zktest::pumpPending();
    EXPECT_EQ(fired, 1);
    service->setNextRefreshDate(later(5));
    base::Clock::advance(5);
    zktest::pumpPending();
    EXPECT_EQ(fired, 2);
}

}  // namespace
