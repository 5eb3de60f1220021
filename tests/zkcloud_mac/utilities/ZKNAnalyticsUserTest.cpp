#include "utilities/ZKNAnalyticsUser.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "utilities/ZKPUtilities.h"

namespace {

class ZKNAnalyticsUserTest : public ::testing::Test {
protected:
    void TearDown() override { base::UserDefaults::resetStandardForTesting(); }
    base::Clock::VirtualScope clock;
};

TEST_F(ZKNAnalyticsUserTest, OnlySetFieldsGiveKeys) {
    ZKPUtilities::addPersistentLongWithKey("KEY_clusterNumber", 7);
    ZKNAnalyticsUser user;
    user.distinctID = "42";
    user.realmId = "42";
    user.authId = "agent-1";
    user.clusterID = ZKNAnalyticsUser::persistedClusterID();
    EXPECT_EQ(user.getDictionary(), (base::Dictionary{{"distinct_id", base::Value("42")},
                                                      {"company_id", base::Value("42")},
                                                      {"user_id", base::Value("agent-1")},
                                                      {"clusterID", base::Value("c7")}}));
    EXPECT_TRUE(ZKNAnalyticsUser().getDictionary().empty());
}

TEST_F(ZKNAnalyticsUserTest, AnonymousUser) {
    auto user = ZKNAnalyticsUser::anonymousUser();
    const auto dictionary = user->getDictionary();
    EXPECT_EQ(dictionary["distinct_id"], base::Value("unknown-user"));
    for (const char* key : {"name", "email", "company_id", "user_id", "company"}) EXPECT_EQ(dictionary[key], base::Value("unknown")) << key;
    EXPECT_FALSE(dictionary["lastLogin"].stringValue().empty());
    EXPECT_FALSE(dictionary.contains("clusterID"));
    EXPECT_NE(user->description().find("name='unknown'"), std::string::npos);
}

}  // namespace
