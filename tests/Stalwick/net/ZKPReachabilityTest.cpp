/*
 * Tests how network flags are turned into a reachability status and how changes are announced. A
 * scripted backend takes the place of the system: a test sets flags for a target by its name or
 * address, then either reads the status or fires a change. Changes fired on any thread are queued
 * to the run loop that started the notifier, so a test must pump before it sees a notification.
 * Stopping the notifier or destroying its object ends the watching.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "net/ZKPReachability.h"
#include "support/RunLoopPump.h"
#include "sys/Reachability.h"
#include "sys/ScriptableReachabilityBackend.h"

namespace {

using namespace sys;

constexpr std::uint32_t R = kReachabilityReachable;
constexpr std::uint32_t kRequired = kReachabilityConnectionRequired;
constexpr std::uint32_t kOnTraffic = kReachabilityConnectionOnTraffic;
constexpr std::uint32_t kOnDemand = kReachabilityConnectionOnDemand;
constexpr std::uint32_t kIntervention = kReachabilityInterventionRequired;
constexpr std::uint32_t kDirect = kReachabilityIsDirect;

class ZKPReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        script = std::make_shared<ScriptableReachabilityBackend>();
        // The backend is shared by the whole process, so it must be in place before a test creates
        // its objects, and TearDown takes it out again.
        Reachability::setBackend(script);
    }
    void TearDown() override { Reachability::setBackend(nullptr); }

    std::shared_ptr<ScriptableReachabilityBackend> script;
};

TEST_F(ZKPReachabilityTest, StatusFromFlags) {
    struct Case {
        std::uint32_t flags;
        NetworkStatus network;
        NetworkStatus localWiFi;
    };
    // Without the reachable flag nothing else counts. A required connection blocks the network
    // status unless it can come up on traffic or on demand with no intervention, so required + on
    // traffic is reachable and adding intervention undoes that. Intervention has no effect when no
    // connection is required. Local WiFi needs both the reachable and the direct flag.
    const Case cases[] = {
        {0, kNotReachable, kNotReachable},
        {R, kReachable, kNotReachable},
        {R | kRequired, kNotReachable, kNotReachable},
        {R | kRequired | kOnTraffic, kReachable, kNotReachable},
        {R | kRequired | kOnTraffic | kIntervention, kNotReachable, kNotReachable},
        {R | kRequired | kOnDemand, kReachable, kNotReachable},
        {R | kOnDemand | kIntervention, kReachable, kNotReachable},  // no connection required
        {R | kDirect, kReachable, kReachable},
        {kDirect, kNotReachable, kNotReachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(ZKPReachability::networkStatusForFlags(c.flags), c.network);
        EXPECT_EQ(ZKPReachability::localWiFiStatusForFlags(c.flags), c.localWiFi);
    }
}

TEST_F(ZKPReachabilityTest, TheThreeTargets) {
    auto host = ZKPReachability::reachabilityWithHostName("service.example");
    auto internet = ZKPReachability::reachabilityForInternetConnection();
    auto wifi = ZKPReachability::reachabilityForLocalWiFi();
    ASSERT_TRUE(host && internet && wifi);
    EXPECT_FALSE(host->localWiFiRef());
    EXPECT_FALSE(internet->localWiFiRef());
    EXPECT_TRUE(wifi->localWiFiRef());

    // Unreadable flags: not reachable.
    EXPECT_EQ(host->currentReachabilityStatus(), kNotReachable);
    // With no flags to read, the answer is also that no connection is required, so a false here
    // does not mean that the host can be reached.
    EXPECT_FALSE(host->connectionRequired());

    script->setFlags("service.example", R | kRequired);
    script->setFlags("0.0.0.0", R);
    script->setFlags("169.254.0.0", R);
    EXPECT_EQ(host->currentReachabilityStatus(), kNotReachable);
    EXPECT_TRUE(host->connectionRequired());
    EXPECT_EQ(internet->currentReachabilityStatus(), kReachable);
    EXPECT_EQ(wifi->currentReachabilityStatus(), kNotReachable);  // reachable but not direct
    script->setFlags("169.254.0.0", R | kDirect);
    EXPECT_EQ(wifi->currentReachabilityStatus(), kReachable);
}

TEST_F(ZKPReachabilityTest, AddressesAndHostNamesWithoutAHandle) {
    EXPECT_EQ(ZKPReachability::reachabilityWithHostName(""), nullptr);
    sockaddr_in address{};
    // The family is checked before a handle is made: an IPv4 structure marked as IPv6 gives null.
    address.sin_family = AF_INET6;
    EXPECT_EQ(ZKPReachability::reachabilityWithAddress(address), nullptr);

    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(0x0A000001u);  // 10.0.0.1
    auto reachability = ZKPReachability::reachabilityWithAddress(address);
    ASSERT_TRUE(reachability);
    script->setFlags("10.0.0.1", R);
    EXPECT_EQ(reachability->currentReachabilityStatus(), kReachable);
}

// Changes seen on another thread are posted on the run loop that started the notifier, with the object.
TEST_F(ZKPReachabilityTest, NotifierPostsEveryChangeOnTheStartingRunLoop) {
    auto internet = ZKPReachability::reachabilityForInternetConnection();
    struct Seen {
        NetworkStatus status;
        bool onMain;
        bool fromInternet;
        bool noUserInfo;
    };
    std::vector<Seen> seen;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kReachabilityChangedNotification, nullptr, [&](const base::Notification& n) {
            auto object = n.objectAs<ZKPReachability>();
            // The status is read when the notification is delivered and not when the change was
            // fired. Each change therefore has to be pumped through before the flags are set
            // again, or both entries would show the later status.
            seen.push_back({object->currentReachabilityStatus(), base::Thread::isMainThread(),
                            object == internet, n.userInfo.empty()});
        });
    ASSERT_TRUE(internet->startNotifier());

    script->setFlags("0.0.0.0", R);
    // Joining ensures that the change has been fired before the next check, so an empty list means
    // it is waiting on the run loop.
    std::thread([&] { script->fireChange(); }).join();
    EXPECT_TRUE(seen.empty());  // not before the run loop turns
    ASSERT_TRUE(zktest::pumpUntil([&] { return seen.size() == 1; }));

    script->setFlags("0.0.0.0", R | kRequired);
    std::thread([&] { script->fireChange(); }).join();
    ASSERT_TRUE(zktest::pumpUntil([&] { return seen.size() == 2; }));

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].status, kReachable);
    EXPECT_EQ(seen[1].status, kNotReachable);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.onMain);
        EXPECT_TRUE(s.fromInternet);
        EXPECT_TRUE(s.noUserInfo);
    }

    internet->stopNotifier();
    script->fireChange();
    // Gives a notification that was wrongly queued the chance to arrive before the count is
    // compared.
    zktest::pumpPending();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ZKPReachabilityTest, NotifierEndsWithTheObject) {
    int posts = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kReachabilityChangedNotification, nullptr, [&](const base::Notification&) { ++posts; });
    auto host = ZKPReachability::reachabilityWithHostName("service.example");
    ASSERT_TRUE(host->startNotifier());
    EXPECT_EQ(script->watcherCount(), 1u);
    script->fireChange();  // queued on the run loop
    host.reset();
    // Destroying the object removes its watcher at once. The change queued before that must then
    // be dropped without touching the dead object.
    EXPECT_EQ(script->watcherCount(), 0u);
    zktest::pumpPending();
    EXPECT_EQ(posts, 0);
}

TEST_F(ZKPReachabilityTest, StartFailsWhenChangesCannotBeWatched) {
    script->setWatchFails(true);
    auto host = ZKPReachability::reachabilityWithHostName("service.example");
    EXPECT_FALSE(host->startNotifier());
    // A failed start must leave no watcher behind.
    EXPECT_EQ(script->watcherCount(), 0u);
}

}  // namespace
