#include "sys/Reachability.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/RunLoop.h"
#include "support/RunLoopPump.h"
#include "sys/LinuxReachabilityBackend.h"
#include "sys/ScriptableReachabilityBackend.h"

namespace {

using namespace sys;

constexpr std::uint32_t R = kReachabilityReachable, CR = kReachabilityConnectionRequired,
                        OT = kReachabilityConnectionOnTraffic, IR = kReachabilityInterventionRequired,
                        OD = kReachabilityConnectionOnDemand, D = kReachabilityIsDirect,
                        L = kReachabilityIsLocalAddress;

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        script = std::make_shared<ScriptableReachabilityBackend>();
        Reachability::setBackend(script);
    }
    void TearDown() override { Reachability::setBackend(nullptr); }
    std::shared_ptr<ScriptableReachabilityBackend> script;
};

TEST_F(ReachabilityTest, FlagBitsHaveThePlatformValues) {
    EXPECT_EQ(R, 2u);
    EXPECT_EQ(CR, 4u);
    EXPECT_EQ(OT, 8u);
    EXPECT_EQ(IR, 16u);
    EXPECT_EQ(OD, 32u);
    EXPECT_EQ(D, 131072u);
}

TEST_F(ReachabilityTest, FlagsToStatusThroughTheScriptableBackend) {
    struct Case {
        const char* what;
        std::optional<std::uint32_t> flags;
        std::int64_t internet, linkLocal;
    };
    const Case cases[] = {
        {"unreadable", std::nullopt, 0, 0},
        {"nothing", 0u, 0, 0},
        {"reachable", R, 1, 0},
        {"reachable, direct", R | D, 1, 1},
        {"direct only", D, 0, 0},
        {"connection required", R | CR, 0, 0},
        {"required, on traffic", R | CR | OT, 1, 0},
        {"required, on traffic, intervention", R | CR | OT | IR, 0, 0},
        {"required, on demand", R | CR | OD, 1, 0},
        {"on demand without reachable", CR | OD, 0, 0},
        {"intervention without connection required", R | IR, 1, 0},
    };
    auto internet = Reachability::forInternetConnection();
    auto linkLocal = Reachability::forLinkLocalNetwork();
    EXPECT_EQ(internet->target().key(), "0.0.0.0");
    EXPECT_EQ(linkLocal->target().key(), "169.254.0.0");
    EXPECT_FALSE(internet->isLinkLocal());
    EXPECT_TRUE(linkLocal->isLinkLocal());
    for (const auto& c : cases) {
        script->setFlags("0.0.0.0", c.flags);
        script->setFlags("169.254.0.0", c.flags);
        EXPECT_EQ(internet->flags(), c.flags) << c.what;
        EXPECT_EQ(internet->currentStatus(), c.internet) << c.what;
        EXPECT_EQ(linkLocal->currentStatus(), c.linkLocal) << c.what;
        if (c.flags) {
            EXPECT_EQ(Reachability::networkStatusForFlags(*c.flags), c.internet) << c.what;
            EXPECT_EQ(Reachability::linkLocalStatusForFlags(*c.flags), c.linkLocal) << c.what;
        }
        EXPECT_EQ(internet->connectionRequired(), c.flags && (*c.flags & CR)) << c.what;
    }

    auto host = Reachability::withHostName("www.example.com");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->currentStatus(), 0);  // flags cannot be read
    script->setFlags("www.example.com", R);
    EXPECT_EQ(host->currentStatus(), 1);
    EXPECT_FALSE(Reachability::withHostName(""));
}

TEST_F(ReachabilityTest, NotifierCallsBackOnTheRunLoopThatStartedIt) {
    auto internet = Reachability::forInternetConnection();
    std::vector<std::int64_t> statuses;
    std::shared_ptr<Reachability> sender;
    bool onMain = false;
    ASSERT_TRUE(internet->startNotifier([&](const std::shared_ptr<Reachability>& r) {
        sender = r;
        onMain = base::RunLoop::current().isMain();
        statuses.push_back(r->currentStatus());
    }));
    EXPECT_TRUE(internet->isNotifying());
    EXPECT_EQ(script->watcherCount(), 1u);

    // A change seen on another thread arrives on this thread's run loop, not at once.
    script->setFlags("0.0.0.0", R);
    std::thread([&] { script->fireChange(); }).join();
    EXPECT_TRUE(statuses.empty());
    ASSERT_TRUE(zktest::pumpUntil([&] { return statuses.size() == 1; }));
    EXPECT_EQ(sender, internet);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(statuses, (std::vector<std::int64_t>{1}));

    script->setFlags("0.0.0.0", 0);
    script->fireChange();
    ASSERT_TRUE(zktest::pumpUntil([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses.back(), 0);

    // A change queued before the stop is not delivered after it.
    script->fireChange();
    internet->stopNotifier();
    EXPECT_EQ(script->watcherCount(), 0u);
    script->fireChange();
    zktest::pumpPending();
    EXPECT_EQ(statuses.size(), 2u);
    EXPECT_FALSE(internet->isNotifying());
}

TEST_F(ReachabilityTest, NotifierFailsWhenChangesCannotBeWatched) {
    auto host = Reachability::withHostName("h.example");
    script->setWatchFails(true);
    EXPECT_FALSE(host->startNotifier([](const auto&) { ADD_FAILURE() << "called"; }));
    EXPECT_FALSE(host->isNotifying());
    EXPECT_EQ(script->watcherCount(), 0u);

    script->setWatchFails(false);
    ASSERT_TRUE(host->startNotifier([](const auto&) {}));
    EXPECT_EQ(script->watcherCount(), 1u);
    host.reset();  // the object's end stops its notifier
    EXPECT_EQ(script->watcherCount(), 0u);
    script->fireChange();
    zktest::pumpPending();
}

const char* kRoutes =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
    "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
    "tun0\t0000000A\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n"
    "garbage line\n";

NetworkSnapshot snapshot(bool ethUp, bool withRoutes, bool tunUp = true) {
    NetworkSnapshot s;
    s.interfaces = {{"lo", true, true, {0x7f000001u}},
                    {"eth0", ethUp, false, {0xc0a80105u}},  // 192.168.1.5
                    {"tun0", tunUp, false, {}}};
    s.routesReadable = withRoutes;
    if (withRoutes) s.routes = NetworkSnapshot::parseRoutes(kRoutes);
    return s;
}

ReachabilityTarget host(std::string name) {
    ReachabilityTarget t;
    t.kind = ReachabilityTarget::Kind::HostName;
    t.hostName = std::move(name);
    return t;
}

ReachabilityTarget address(std::uint32_t a) {
    ReachabilityTarget t;
    t.address = a;
    return t;
}

TEST(LinuxReachabilityBackendTest, RouteTableIsParsed) {
    auto routes = NetworkSnapshot::parseRoutes(kRoutes);
    ASSERT_EQ(routes.size(), 3u);
    EXPECT_EQ(routes[0], (NetworkSnapshot::Route{"eth0", 0, 0, true, true}));
    EXPECT_EQ(routes[1], (NetworkSnapshot::Route{"eth0", 0xc0a80100u, 0xffffff00u, true, false}));
    EXPECT_EQ(routes[2], (NetworkSnapshot::Route{"tun0", 0x0a000000u, 0xff000000u, true, false}));
}

TEST(LinuxReachabilityBackendTest, FlagsFromInterfacesAndRoutes) {
    constexpr std::uint32_t kLocal = R | L | D;
    struct Case {
        const char* what;
        NetworkSnapshot snapshot;
        ReachabilityTarget target;
        std::optional<std::uint32_t> flags;
    };
    const Case cases[] = {
        {"internet via the default gateway", snapshot(true, true), address(0), R},
        {"internet with eth0 down", snapshot(false, true), address(0), 0u},
        {"internet without routes table", snapshot(true, false), address(0), std::nullopt},
        {"link-local with eth0 up", snapshot(true, true), address(0xa9fe0000u), R | D},
        {"link-local with eth0 down: only the gateway", snapshot(false, true, false), address(0xa9fe0000u), 0u},
        {"on the local subnet", snapshot(true, true), address(0xc0a80163u), R | D},
        {"longest prefix wins over the default", snapshot(true, true), address(0x0a010203u), R | D},
        {"tunnel down: the default route", snapshot(true, true, false), address(0x0a010203u), R},
        {"elsewhere: the default route", snapshot(true, true), address(0x08080808u), R},
        {"own address", snapshot(true, true), address(0xc0a80105u), kLocal},
        {"loopback", snapshot(false, false), address(0x7f000001u), kLocal},
        {"localhost", snapshot(false, false), host("localhost"), kLocal},
        {"dotted host name", snapshot(true, true), host("192.168.1.77"), R | D},
        {"host name: the default route", snapshot(true, true), host("www.example.com"), R},
        {"host name without a route", snapshot(false, true), host("www.example.com"), 0u},
    };
    for (const auto& c : cases) EXPECT_EQ(LinuxReachabilityBackend::flagsIn(c.snapshot, c.target), c.flags) << c.what;
}

TEST(LinuxReachabilityBackendTest, RealSystemAnswersAndWatches) {
    LinuxReachabilityBackend backend(0.01);
    EXPECT_EQ(backend.flags(address(0x7f000001u)), R | L | D);
    auto token = backend.watch([] {});
    EXPECT_TRUE(token);
    token.reset();  // stops and joins the poller
    auto again = backend.watch([] {});
    EXPECT_TRUE(again);
}

}  // namespace
