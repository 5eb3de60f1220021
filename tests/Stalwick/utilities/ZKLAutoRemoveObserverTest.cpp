#include <gtest/gtest.h>

#include "base/Notification.h"
#include "base/NotificationCenter.h"
#include "utilities/ZKLAutoRemoveObserver.h"

namespace {

constexpr const char* kName = "ZKLTestNotification";

class Watcher : public base::Object {
public:
    explicit Watcher(int* calls) : calls_(calls) {}
    void noticed(const base::Notification& notification) {
        EXPECT_EQ(notification.name, kName);
        ++*calls_;
    }

private:
    int* calls_;
};

class ZKLAutoRemoveObserverTest : public ::testing::Test {
protected:
    base::NotificationCenter& center_ = base::NotificationCenter::defaultCenter();
    const std::size_t before_ = center_.observerCount();
    int calls_ = 0;
};

TEST_F(ZKLAutoRemoveObserverTest, ASelectorObserverGoesWithItsObserver) {
    auto watcher = std::make_shared<Watcher>(&calls_);
    auto sender = std::make_shared<int>(1);
    auto otherSender = std::make_shared<int>(2);
    ZKLAutoRemoveObserver::addObserver(watcher, &Watcher::noticed, kName, sender);
    EXPECT_EQ(center_.observerCount(), before_ + 1);

    center_.post(kName, sender);
    center_.post(kName, otherSender);  // another sender
    center_.post("ZKLOtherNotification", sender);
    EXPECT_EQ(calls_, 1);

    watcher.reset();
    EXPECT_EQ(center_.observerCount(), before_);
    center_.post(kName, sender);
    EXPECT_EQ(calls_, 1);
}

TEST_F(ZKLAutoRemoveObserverTest, ABlockObserverGoesWithItsOwner) {
    auto owner = std::make_shared<base::Object>();
    ZKLAutoRemoveObserver::addObserver(*owner, kName, nullptr, nullptr, [this](const base::Notification&) { ++calls_; });
    ZKLAutoRemoveObserver::addObserver(*owner, kName, nullptr, nullptr, [this](const base::Notification&) { calls_ += 10; });
    EXPECT_EQ(center_.observerCount(), before_ + 2);
    center_.post(kName);
    EXPECT_EQ(calls_, 11);

    owner.reset();
    EXPECT_EQ(center_.observerCount(), before_);
    center_.post(kName);
    EXPECT_EQ(calls_, 11);
}

}  // namespace
