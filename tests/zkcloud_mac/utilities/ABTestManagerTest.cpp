#include "utilities/ABTestManager.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "../zkw/zkwTestSupport.h"

namespace {

constexpr double kNow = base::Clock::kDefaultVirtualStart;

class ABTestManagerTest : public zkwtest::WebHelpersTest {
protected:
    void SetUp() override {
        WebHelpersTest::SetUp();
        base::Clock::setRandomSource([] { return std::uint64_t{0}; });  // cell 1
    }
    void TearDown() override {
        ABTestManager::cleanup();
        base::Clock::setRandomSource(nullptr);
        WebHelpersTest::TearDown();
    }
    static base::Value test(std::int64_t cells, base::Dictionary names = {{"1", base::Value("Control")}}) {
        return base::Value(base::Dictionary{{"testName", base::Value("Onboarding")},
                                            {"testCellKey", base::Value("abCell")},
                                            {"endDate", base::Value(kNow + 100)},
                                            {"numberOfCells", base::Value(cells)},
                                            {"channels", base::Value(base::Array{base::Value("ZKWWeb")})},
                                            {"cell_names", base::Value(std::move(names))}});
    }
    static void configure(std::optional<base::Value> abTest) {
        base::Dictionary section;
        if (abTest) section.set("ABTestConfiguration", *abTest);
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(
            base::Dictionary{{"default", base::Value(base::Dictionary())}, {"ABTestManager", base::Value(std::move(section))}});
    }
};

TEST_F(ABTestManagerTest, ReadsTheTestOfItsSection) {
    configure(test(2));
    auto held = ABTestManager::sharedInstance()->testConfiguration();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->testName(), "Onboarding");
    EXPECT_EQ(held->numberOfCells(), 2);
    EXPECT_EQ(held->channels(), (std::set<std::string>{"ZKWWeb"}));
    EXPECT_EQ(held->testCell(), 1);
}

TEST_F(ABTestManagerTest, NoTestWithoutTheKeyOrWithoutCells) {
    for (std::optional<base::Value> configured : {std::optional<base::Value>(), std::optional(test(0)), std::optional(test(-2))}) {
        ABTestManager::cleanup();
        configure(configured);
        EXPECT_FALSE(ABTestManager::sharedInstance()->testConfiguration());
        EXPECT_EQ(base::UserDefaults::standard().integerForKey("abCell"), 0);
    }
}

TEST_F(ABTestManagerTest, AChangedDefinitionDrawsANewCell) {
    configure(test(2));
    auto manager = ABTestManager::sharedInstance();
    auto first = manager->testConfiguration();
    int posted = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(ABTestConfigurationDidChangeNotification, nullptr,
                                                                       [&](const base::Notification& n) {
                                                                           ++posted;
                                                                           EXPECT_EQ(n.object.get(), manager.get());
                                                                           EXPECT_EQ(n.userInfo[kOldABTestConfigurationKey].asObject(), first);
                                                                       });
    base::Clock::setRandomSource([] { return std::uint64_t{2}; });  // 2 % 3 + 1 = cell 3
    configure(test(3));
    base::NotificationCenter::defaultCenter().post(ZKWConfigDidChangeNotification);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(manager->testConfiguration()->testCell(), 3);
}

TEST_F(ABTestManagerTest, EditedCellNamesKeepTheHeldTest) {
    configure(test(2));
    auto manager = ABTestManager::sharedInstance();
    auto first = manager->testConfiguration();
    configure(test(2, {{"1", base::Value("Renamed")}}));
    base::NotificationCenter::defaultCenter().post(ZKWConfigDidChangeNotification);
    EXPECT_EQ(manager->testConfiguration(), first);
    EXPECT_EQ(first->testCellName(), "Control");
}

}  // namespace
