#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "support/RunLoopPump.h"

namespace {

using OptionalString = std::optional<std::string>;

TEST(ZKPPlatformConfigurationPathTest, FileNameGrammar) {
    struct Case {
        OptionalString datasource;
        OptionalString country;
        OptionalString application;
        bool split;
        std::string expected;
    };
    const Case kCases[] = {
        {"D", "CA", std::nullopt, false, "ca.D.PlatformConfiguration.plist"},
        {"D", "CA", std::nullopt, true, "ca.global.D.PlatformConfiguration.plist"},
        {"D", "US", std::nullopt, true, "us.D.PlatformConfiguration.plist"},
        {"D", "us", std::nullopt, true, "us.D.PlatformConfiguration.plist"},
        {"D", "GB", std::nullopt, true, "gb.global.D.PlatformConfiguration.plist"},
        {"D", "Gb", "app", true, "gb.app.global.D.PlatformConfiguration.plist"},
        {"D", std::nullopt, "app", true, "app.D.PlatformConfiguration.plist"},
        {"D", std::nullopt, std::nullopt, true, "D.PlatformConfiguration.plist"},
        {std::nullopt, "CA", std::nullopt, false, "ca.PlatformConfiguration.plist"},
        {std::nullopt, std::nullopt, std::nullopt, false, "PlatformConfiguration.plist"},
    };
    for (const auto& c : kCases) {
        auto path = ZKPPlatformConfigurationPath::pathWithDatasource(c.datasource, c.country, c.application);
        path->setSplitUSAndGlobal(c.split);
        EXPECT_EQ(path->filename(), c.expected);
        EXPECT_EQ(path->description(), c.expected);
    }
}

TEST(ZKPPlatformConfigurationPathTest, ComponentsShrinkToTheTail) {
    struct Case {
        std::string name;
        bool more;
        OptionalString next;
    };
    const Case kCases[] = {
        {"ca.global.D.PlatformConfiguration.plist", true, "global.D.PlatformConfiguration.plist"},
        {"D.PlatformConfiguration.plist", true, "PlatformConfiguration.plist"},
        {"PlatformConfiguration.plist", false, std::nullopt},
        {"Configuration.plist", false, std::nullopt},  // shorter than the tail
        {std::string(27, 'x'), true, std::nullopt},    // no "." to shrink at: the walk ends
        {std::string(40, 'x') + ".", true, ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(ZKPPlatformConfigurationPath::hasMoreComponents(c.name), c.more) << c.name;
        EXPECT_EQ(ZKPPlatformConfigurationPath::nextComponentForPath(c.name), c.next) << c.name;
    }
    // A walk as the configuration reader makes it ends for any name.
    for (std::string name : {std::string(27, 'x'), std::string(60, 'y'), std::string("a.b.") + std::string(30, 'z')}) {
        int steps = 0;
        for (std::optional<std::string> n = name; n && ZKPPlatformConfigurationPath::hasMoreComponents(*n);
             n = ZKPPlatformConfigurationPath::nextComponentForPath(*n))
            ASSERT_LT(++steps, 10) << name;
    }
}

TEST(ZKPPlatformConfigurationPathTest, FileNameFollowsEveryInput) {
    auto path = ZKPPlatformConfigurationPath::pathWithDatasource("D");
    EXPECT_EQ(path->filename(), "D.PlatformConfiguration.plist");
    path->setCountry("CA");
    EXPECT_EQ(path->filename(), "ca.D.PlatformConfiguration.plist");
    path->setSplitUSAndGlobal(true);
    EXPECT_EQ(path->filename(), "ca.global.D.PlatformConfiguration.plist");
    path->setApplication("app");
    EXPECT_EQ(path->filename(), "ca.app.global.D.PlatformConfiguration.plist");
    path->setDatasource("E");
    EXPECT_EQ(path->filename(), "ca.app.global.E.PlatformConfiguration.plist");
    path->setCountry(std::nullopt);
    EXPECT_EQ(path->filename(), "app.E.PlatformConfiguration.plist");
}

TEST(ZKPPlatformConfigurationPathTest, ReadersOnOtherThreadsWhileTheOwnerSetsInputs) {
    auto path = ZKPPlatformConfigurationPath::pathWithDatasource("D", "CA");
    std::atomic<bool> stop = false;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop) {
                const std::string name = path->filename();
                if (name != "ca.D.PlatformConfiguration.plist" && name != "ca.global.D.PlatformConfiguration.plist")
                    ++wrong;
                if (path->country() != OptionalString("CA")) ++wrong;
            }
        });
    }
    for (int i = 0; i < 2000; ++i) path->setSplitUSAndGlobal(i % 2 == 0);
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrong, 0);
}

class CountryNotifications : public ::testing::Test {
protected:
    void SetUp() override {
        token = base::NotificationCenter::defaultCenter().addObserver(
            "ZKP_COMPANY_COUNTRY_CHANGED", {}, [this](const base::Notification& n) {
                senders.push_back(n.object);
                names.push_back(n.objectAs<ZKPPlatformConfigurationPath>()->filename());
                onMain.push_back(base::Thread::isMainThread());
            });
    }
    std::vector<std::shared_ptr<void>> senders;
    std::vector<bool> onMain;
    std::vector<std::string> names;  // the sender's file name as observers see it
    base::ObserverToken token;
};

TEST_F(CountryNotifications, OnlyARealChangeIsAnnounced) {
    auto path = ZKPPlatformConfigurationPath::pathWithDatasource("D");
    path->setCountry(std::nullopt);  // none to none
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(path->filename(), "D.PlatformConfiguration.plist");
    path->setCountry("CA");
    path->setCountry("CA");
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], path);
    EXPECT_EQ(names[0], "ca.D.PlatformConfiguration.plist");
    path->setCountry(std::nullopt);
    EXPECT_EQ(senders.size(), 2u);
    path->setDatasource("E");
    path->setApplication("a");
    path->setSplitUSAndGlobal(true);
    EXPECT_EQ(senders.size(), 2u);

    // The constructor stores its values silently.
    auto silent = ZKPPlatformConfigurationPath::pathWithDatasource("D", "GB");
    EXPECT_EQ(senders.size(), 2u);
    EXPECT_EQ(silent->country(), OptionalString("GB"));
}

TEST_F(CountryNotifications, DeliveredOnTheMainThread) {
    auto path = ZKPPlatformConfigurationPath::pathWithDatasource("D");
    std::thread([&] { path->setCountry("AU"); }).join();
    EXPECT_EQ(path->filename(), "au.D.PlatformConfiguration.plist");
    ASSERT_TRUE(zktest::pumpUntil([&] { return !senders.empty(); }));
    EXPECT_EQ(senders[0], path);
    EXPECT_TRUE(onMain[0]);
}

}  // namespace
