#include "features/ZKPTimedSurveyQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "ui/Application.h"
#include "utilities/ZKPCumulativeTimer.h"

namespace {

struct Survey : ZKPTimedSurveyDelegate {
    Survey(std::string name, double duration, std::vector<std::string>* log) : name(std::move(name)), duration(duration), log(log) {}

    std::string surveyName() const override { return name; }
    double surveyDurationUntilActive() const override { return duration; }
    void activateSurvey() override {
        active = true;
        log->push_back("activate " + name);
    }
    bool isEligible() override { return active; }
    void showSurvey() override { log->push_back("show " + name); }
    void surveyDidEnterBackground() override { log->push_back("background " + name); }

    std::string name;
    double duration;
    std::vector<std::string>* log;
    bool active = false;
};

class ZKPTimedSurveyQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        ui::Application::shared().activate();
    }
    void TearDown() override {
        ZKPTimedSurveyQueue::cleanup();
        ui::Application::reset();
    }
    std::shared_ptr<Survey> survey(const std::string& name, double duration) {
        return std::make_shared<Survey>(name, duration, &log_);
    }
    static ZKPTimedSurveyQueue& queue() { return *ZKPTimedSurveyQueue::sharedInstance(); }

    base::Clock::VirtualScope clock_;
    std::vector<std::string> log_;
};

TEST_F(ZKPTimedSurveyQueueTest, SharedInstanceAndCleanup) {
    auto first = ZKPTimedSurveyQueue::sharedInstance();
    EXPECT_EQ(ZKPTimedSurveyQueue::sharedInstance(), first);
    EXPECT_TRUE(first->registeredSurveys().empty());
    EXPECT_TRUE(first->registeredSurveyTimers().empty());
    ZKPTimedSurveyQueue::cleanup();
    EXPECT_NE(ZKPTimedSurveyQueue::sharedInstance(), first);
}

TEST_F(ZKPTimedSurveyQueueTest, ASurveyActivatesAfterItsUseAndAReRegistrationReplacesOnlyTheTimer) {
    auto first = survey("nps", 60);
    queue().registerSurveyWithDelegate(first);
    base::Clock::advance(30);
    auto second = survey("nps", 100);
    queue().registerSurveyWithDelegate(second);
    ASSERT_EQ(queue().registeredSurveys().size(), 1u);
    EXPECT_EQ(queue().registeredSurveys()[0], first);
    EXPECT_EQ(queue().registeredSurveyTimers().at("nps")->timerDuration(), 100);

    base::Clock::advance(99);
    EXPECT_TRUE(log_.empty());
    base::Clock::advance(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"activate nps"}));
    EXPECT_TRUE(second->active);
    EXPECT_FALSE(first->active);
}

TEST_F(ZKPTimedSurveyQueueTest, EachCheckShowsAtMostOneEligibleSurvey) {
    auto a = survey("a", 10);
    auto b = survey("b", 10);
    auto c = survey("c", 1000);
    queue().registerSurveyWithDelegate(a);
    queue().registerSurveyWithDelegate(b);
    queue().registerSurveyWithDelegate(c);
    queue().checkEligibilityOfSurveys();
    base::Clock::advance(10);
    log_.clear();

    queue().checkEligibilityOfSurveys();
    EXPECT_EQ(log_, (std::vector<std::string>{"show a"}));
    queue().checkEligibilityOfSurveys();
    EXPECT_EQ(log_, (std::vector<std::string>{"show a", "show b"}));
    queue().checkEligibilityOfSurveys();
    EXPECT_EQ(log_.size(), 2u);
    ASSERT_EQ(queue().registeredSurveys().size(), 1u);
    EXPECT_EQ(queue().registeredSurveys()[0], c);
    EXPECT_EQ(queue().registeredSurveyTimers().size(), 1u);

    queue().unregisterSurveyWithDelegate(c);
    EXPECT_TRUE(queue().registeredSurveys().empty());
    EXPECT_TRUE(queue().registeredSurveyTimers().empty());
    base::Clock::advance(2000);
    EXPECT_FALSE(c->active);
}

TEST_F(ZKPTimedSurveyQueueTest, TimeInTheBackgroundDoesNotCount) {
    auto a = survey("a", 60);
    auto b = survey("b", 90);
    queue().registerSurveyWithDelegate(a);
    queue().registerSurveyWithDelegate(b);
    base::Clock::advance(20);

    queue().applicationDidEnterBackground();
    ui::Application::shared().deactivate();
    EXPECT_EQ(log_, (std::vector<std::string>{"background a", "background b"}));
    base::Clock::advance(500);
    EXPECT_FALSE(a->active);

    ui::Application::shared().activate();
    queue().applicationDidBecomeActive();
    base::Clock::advance(39);
    EXPECT_FALSE(a->active);
    base::Clock::advance(1);
    EXPECT_TRUE(a->active);
    base::Clock::advance(29);
    EXPECT_FALSE(b->active);
    base::Clock::advance(1);
    EXPECT_TRUE(b->active);
}

TEST_F(ZKPTimedSurveyQueueTest, UseAddsUpOverLaunches) {
    queue().registerSurveyWithDelegate(survey("nps", 60));
    base::Clock::advance(45);
    queue().applicationDidEnterBackground();
    ZKPTimedSurveyQueue::cleanup();  // the process ends
    ASSERT_TRUE(base::UserDefaults::standard().synchronize());
    base::UserDefaults::resetStandardForTesting();
    base::Clock::advance(3600);

    auto relaunched = survey("nps", 60);
    queue().registerSurveyWithDelegate(relaunched);
    base::Clock::advance(14);
    EXPECT_FALSE(relaunched->active);
    base::Clock::advance(1);
    EXPECT_TRUE(relaunched->active);
}

}  // namespace
