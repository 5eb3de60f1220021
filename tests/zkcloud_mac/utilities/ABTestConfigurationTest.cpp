#include "utilities/ABTestConfiguration.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "support/TestBundle.h"

namespace {

constexpr double kNow = base::Clock::kDefaultVirtualStart;

class ABTestConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override { base::Clock::setRandomSource([this] { return draw; }); }
    void TearDown() override {
        base::Clock::setRandomSource(nullptr);
        base::UserDefaults::resetStandardForTesting();
    }
    static std::shared_ptr<ABTestConfiguration> make(double endDate, std::int64_t cells = 3,
                                                     std::set<std::string> channels = {"ZKWWeb"}) {
        return std::make_shared<ABTestConfiguration>("Onboarding", "abCell", base::Date(endDate), cells, std::move(channels),
                                                     base::Dictionary{{"1", base::Value("Control")}, {"2", base::Value("Tour")}});
    }

    std::uint64_t draw = 4;  // 4 % 3 + 1 = cell 2
    base::Clock::VirtualScope clock;
    zktest::TestBundle bundle{base::Dictionary{{"Channel", base::Value("ZKWWeb")}}};
};

TEST_F(ABTestConfigurationTest, DrawsACellOnceAndKeepsIt) {
    auto test = make(kNow + 100);
    EXPECT_EQ(test->testCell(), 2);
    EXPECT_EQ(test->testCellName(), "Tour");
    EXPECT_EQ(base::UserDefaults::standard().integerForKey("abCell"), 2);
    draw = 0;
    EXPECT_EQ(make(kNow + 100)->testCell(), 2);
}

TEST_F(ABTestConfigurationTest, AStoredCellIsKeptBeyondTheCellCount) {
    base::UserDefaults::standard().setInteger(9, "abCell");
    auto test = make(kNow + 100);
    EXPECT_EQ(test->testCell(), 9);
    EXPECT_EQ(test->testCellName(), "");
    EXPECT_TRUE(test->isActive());
}

TEST_F(ABTestConfigurationTest, WhenTheTestApplies) {
    struct Case {
        const char* name;
        double endDate;
        std::set<std::string> channels;
        bool disabled;
        bool active;
    };
    const std::vector<Case> cases = {
        {"running", kNow + 100, {"ZKWWeb"}, false, true},
        {"ends now", kNow, {"ZKWWeb"}, false, true},
        {"no end date", 0, {"ZKWWeb"}, false, false},
        {"ended", kNow - 1, {"ZKWWeb"}, false, false},
        {"other channel", kNow + 100, {"AppStore"}, false, false},
        {"no channels", kNow + 100, {}, false, false},
        {"disabled", kNow + 100, {"ZKWWeb"}, true, false},
    };
    for (const auto& c : cases) {
        base::UserDefaults::resetStandardForTesting();
        base::UserDefaults::standard().setBool(c.disabled, kDisableABTests);
        auto test = make(c.endDate, 3, c.channels);
        EXPECT_EQ(test->isActive(), c.active) << c.name;
        // A cell is drawn and stored whether or not the test applies.
        EXPECT_EQ(test->testCell(), 2) << c.name;
    }
}

TEST_F(ABTestConfigurationTest, TheEndOfARunningTestIsAnnouncedOnce) {
    auto test = make(kNow + 10);
    std::vector<base::Notification> posted;
    auto token = base::NotificationCenter::defaultCenter().addObserver(ABTestConfigurationDidChangeNotification, nullptr,
                                                                       [&](const base::Notification& n) { posted.push_back(n); });
    EXPECT_TRUE(test->isActive());
    base::Clock::advance(11);
    EXPECT_FALSE(test->isActive());
    EXPECT_FALSE(test->isActive());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].object.get(), test.get());
    auto expired = posted[0].userInfo[kOldABTestConfigurationKey].asObjectOf<ABTestConfiguration>();
    ASSERT_TRUE(expired);
    EXPECT_TRUE(expired->isTestExpired());
    EXPECT_TRUE(expired->isActive());  // the copy describes the test as it ran
    EXPECT_FALSE(test->isTestRunning());
}

TEST_F(ABTestConfigurationTest, BaseComparisonIgnoresCellAndNames) {
    auto test = make(kNow + 10);
    auto other = make(kNow + 10);
    other->setTestCellNameDictionary({});
    EXPECT_TRUE(test->isBaseConfigEqual(other));
    EXPECT_FALSE(test->isBaseConfigEqual(make(kNow + 11)));
    EXPECT_FALSE(test->isBaseConfigEqual(make(kNow + 10, 4)));
    EXPECT_FALSE(test->isBaseConfigEqual(make(kNow + 10, 3, {"Retail"})));
    EXPECT_FALSE(test->isBaseConfigEqual(nullptr));
}

}  // namespace
