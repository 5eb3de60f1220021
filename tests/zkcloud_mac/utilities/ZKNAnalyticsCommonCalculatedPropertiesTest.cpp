#include "utilities/ZKNAnalyticsCommonCalculatedProperties.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "net/ZKPReachability.h"
#include "utilities/ABTestManager.h"
#include "zkw/ZKTContext.h"
#include "../zkw/zkwTestSupport.h"

namespace {

class ZKNAnalyticsCommonCalculatedPropertiesTest : public zkwtest::WebHelpersTest {
protected:
    void SetUp() override {
        WebHelpersTest::SetUp();
        base::Clock::setRandomSource([] { return std::uint64_t{1}; });  // cell 2 of 3
    }
    void TearDown() override {
        ABTestManager::cleanup();
        base::Clock::setRandomSource(nullptr);
        WebHelpersTest::TearDown();
    }
    static void configureTest(const std::string& channel) {
        base::Dictionary test{{"testName", base::Value("Tour")},
                              {"testCellKey", base::Value("tourCell")},
                              {"endDate", base::Value(base::Clock::kDefaultVirtualStart + 60)},
                              {"numberOfCells", base::Value(3)},
                              {"channels", base::Value(base::Array{base::Value(channel)})},
                              {"cell_names", base::Value(base::Dictionary{{"2", base::Value("Guided")}})}};
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(base::Dictionary{
            {"default", base::Value(base::Dictionary())},
            {"ABTestManager", base::Value(base::Dictionary{{"ABTestConfiguration", base::Value(std::move(test))}})}});
    }
    zktest::TestBundle channelBundle{base::Dictionary{{"Channel", base::Value("ZKWWeb")}}};
};

TEST_F(ZKNAnalyticsCommonCalculatedPropertiesTest, StartsOfflineAndUnknownAndFollowsReachability) {
    auto properties = ZKNAnalyticsCommonCalculatedProperties::make();
    EXPECT_EQ(properties->getDictionary(), (base::Dictionary{{"offline", base::Value("Yes")},
                                                             {"is_accountant", base::Value("AccountantUnknown")}}));
    reachability->setFlags("0.0.0.0", sys::kReachabilityReachable);
    base::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification);
    EXPECT_EQ(properties->getDictionary()["offline"], base::Value("No"));
}

TEST_F(ZKNAnalyticsCommonCalculatedPropertiesTest, AccountantStatusTexts) {
    auto properties = ZKNAnalyticsCommonCalculatedProperties::make();
    installShell();
    const std::pair<std::int64_t, const char*> cases[] = {
        {1, "Accountant"}, {0, "NotAccountant"}, {2, "NotAccountant"}, {-1, "AccountantUnknown"}};
    for (const auto& [status, text] : cases) {
        auto context = std::make_shared<ZKTContext>();
        context->setAccountantStatus(status);
        base::NotificationCenter::defaultCenter().post(base::Notification(std::string(AccountantStatusChangedNotification), context));
        EXPECT_EQ(properties->getDictionary()["is_accountant"], base::Value(text)) << status;
    }
}

TEST_F(ZKNAnalyticsCommonCalculatedPropertiesTest, TestCellOnlyWhileTheTestIsActive) {
    configureTest("ZKWWeb");
    auto properties = ZKNAnalyticsCommonCalculatedProperties::make();
    EXPECT_EQ(properties->getDictionary()["test_cell"], base::Value("Tour: 2 : Guided"));
    base::UserDefaults::standard().setBool(true, "disableABTests");
    ABTestManager::cleanup();
    EXPECT_FALSE(properties->getDictionary().contains("test_cell"));
    base::UserDefaults::standard().setBool(false, "disableABTests");
    ABTestManager::cleanup();
    base::Clock::advance(61);
    EXPECT_FALSE(properties->getDictionary().contains("test_cell"));
}

TEST_F(ZKNAnalyticsCommonCalculatedPropertiesTest, NoTestCellOutsideTheTestsChannel) {
    configureTest("AppStore");
    EXPECT_FALSE(ZKNAnalyticsCommonCalculatedProperties::make()->getDictionary().contains("test_cell"));
    EXPECT_EQ(base::UserDefaults::standard().integerForKey("tourCell"), 2);
}

}  // namespace
