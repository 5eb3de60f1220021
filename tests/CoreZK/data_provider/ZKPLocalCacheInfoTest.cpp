/*
 * Checks the cache info record in three ways: the text it describes itself with, its creation and
 * filling by class and property name, and its string property under concurrent reads and writes.
 * The fixture pins the time zone, because the description prints a local time.
 */
#include "data_provider/ZKPLocalCacheInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "base/Class.h"
#include "base/TimeZone.h"
#include "utilities/ZKPFormatterFactory.h"

namespace {

class LocalCacheInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier("Pacific/Kiritimati"));
        // The zone has to be set before the reset, so that formatters made afterwards pick it up;
        // TearDown repeats the pair to bring back the system zone.
        ZKPFormatterFactory::resetFormatters();
    }
    void TearDown() override {
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
        ZKPFormatterFactory::resetFormatters();
    }
};

}  // namespace

TEST_F(LocalCacheInfoTest, DescribesTheRealmByNameSyncTimeAndId) {
    auto info = std::make_shared<ZKPLocalCacheInfo>();
    info->setRealmName(std::string("Acme"));
    info->setRealmID(std::string("123"));
    // The hash does not show up in the expected description.
    info->setUserHash(std::string("ab12"));
    // 2026-03-05 12:00 UTC is 02:00 on the 6th in UTC+14, the zone of the shared formatter.
    info->setLastSyncTime(base::Date(1772712000));
    EXPECT_EQ(info->description(), "Acme (2026-03-06 02:00:00) #123");

    ZKPLocalCacheInfo empty;
    // Each missing value prints as "(null)", and the time keeps its own parentheses around that.
    EXPECT_EQ(empty.description(), "(null) ((null)) #(null)");
}

TEST_F(LocalCacheInfoTest, IsFoundByNameWithItsFourProperties) {
    const base::Class* cls = base::Class::named("ZKPLocalCacheInfo");
    ASSERT_NE(cls, nullptr);
    auto made = std::dynamic_pointer_cast<ZKPLocalCacheInfo>(cls->makeInstance());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->setValueForKey(base::Value(std::string("9")), "realmID"));
    EXPECT_TRUE(made->setValueForKey(base::Value(std::string("h")), "userHash"));
    EXPECT_TRUE(made->setValueForKey(base::Value(std::string("Shop")), "realmName"));
    EXPECT_TRUE(made->setValueForKey(base::Value(base::Date(10)), "lastSyncTime"));
    EXPECT_EQ(made->realmID(), "9");
    EXPECT_EQ(made->userHash(), "h");
    EXPECT_EQ(made->realmName(), "Shop");
    EXPECT_EQ(made->lastSyncTime(), base::Date(10));
}

TEST_F(LocalCacheInfoTest, ReadersAndWritersOnManyThreadsSeeWholeValues) {
    auto info = std::make_shared<ZKPLocalCacheInfo>();
    const std::string a(64, 'a');
    const std::string b(64, 'b');
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Threads with an even number write and the others read, so there are two of each. The
        // number is captured by value because the loop goes on changing its variable.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if (t % 2 == 0) {
                    info->setRealmName(i % 2 ? a : b);
                } else {
                    const auto name = info->realmName();
                    // Null is allowed, since a reader may run before the first write. A mix of
                    // both letters would mean that a value was read while half written.
                    EXPECT_TRUE(!name || *name == a || *name == b);
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
}
