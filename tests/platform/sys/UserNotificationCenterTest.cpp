#include "sys/UserNotificationCenter.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "ui/Application.h"

namespace {

using namespace sys;

class Delegate : public UserNotificationCenterDelegate {
public:
    void userNotificationCenterDidDeliverNotification(UserNotificationCenter&, const std::shared_ptr<UserNotification>& n) override {
        log.push_back("delivered " + n->title);
    }
    void userNotificationCenterDidActivateNotification(UserNotificationCenter&, const std::shared_ptr<UserNotification>& n) override {
        log.push_back("clicked " + n->title);
    }
    bool userNotificationCenterShouldPresentNotification(UserNotificationCenter&, const std::shared_ptr<UserNotification>&) override {
        return present;
    }
    std::vector<std::string> log;
    bool present = true;
};

class UserNotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        centre.reset();
        centre.setDelegate(delegate);
    }
    void TearDown() override {
        centre.reset();
        ui::Application::reset();
    }
    base::Clock::VirtualScope clock;
    UserNotificationCenter& centre = UserNotificationCenter::defaultCenter();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(UserNotificationCenterTest, DeliveredAndScheduledAreListedAndRemoved) {
    auto first = UserNotification::make("1 New Alert", "A new or updated alert is now in Zelkara.");
    first->userInfo.set("AlertCount", base::Value(std::int64_t{1}));
    auto item = UserNotification::make("Invoice paid");
    centre.deliverNotification(first);
    centre.deliverNotification(item);
    ASSERT_EQ(centre.deliveredNotifications().size(), 2u);
    EXPECT_EQ(centre.deliveredNotifications()[0]->userInfo["AlertCount"].integerValue(), 1);
    EXPECT_TRUE(first->presented) << "the application is not in front";

    auto later = UserNotification::make("Later");
    later->deliveryDate = base::Date(base::Clock::now().timeIntervalSince1970() + 60);
    centre.scheduleNotification(later);
    EXPECT_EQ(centre.scheduledNotifications().size(), 1u);
    base::Clock::advance(59);
    EXPECT_EQ(centre.deliveredNotifications().size(), 2u);
    base::Clock::advance(1);
    EXPECT_TRUE(centre.scheduledNotifications().empty());
    EXPECT_EQ(centre.deliveredNotifications().back(), later);

    auto never = UserNotification::make("Never");
    never->deliveryDate = base::Date(base::Clock::now().timeIntervalSince1970() + 10);
    centre.scheduleNotification(never);
    centre.removeScheduledNotification(never);
    base::Clock::advance(20);
    centre.removeDeliveredNotification(item);
    std::vector<std::string> titles;
    for (const auto& n : centre.deliveredNotifications()) titles.push_back(n->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"1 New Alert", "Later"}));
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"delivered 1 New Alert", "delivered Invoice paid", "delivered Later"}));
    centre.removeAllDeliveredNotifications();
    EXPECT_TRUE(centre.deliveredNotifications().empty());
}

TEST_F(UserNotificationCenterTest, ClicksAndPresentingInFront) {
    ui::Application::shared().activate();
    auto n = UserNotification::make("Alerts");
    delegate->present = false;
    centre.deliverNotification(n);
    EXPECT_FALSE(n->presented);
    delegate->present = true;
    centre.deliverNotification(n);
    EXPECT_TRUE(n->presented);
    EXPECT_EQ(centre.deliveredNotifications().size(), 1u) << "delivered again, listed once";
    EXPECT_TRUE(centre.activate(n));
    EXPECT_FALSE(centre.activate(UserNotification::make("not delivered")));
    EXPECT_EQ(delegate->log.back(), "clicked Alerts");
}

}  // namespace
