#include "utilities/ZKNAnalyticsCommonProperties.h"

#include <gtest/gtest.h>

#include "app/ZKPAppContext.h"
#include "base/Locale.h"
#include "base/UserDefaults.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/ZKPUtilities.h"

namespace {

class ZKNAnalyticsCommonPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override { base::Locale::setCurrentForTesting(base::Locale("de_DE")); }
    void TearDown() override {
        base::Locale::setCurrentForTesting(std::nullopt);
        ZKPAppContext::cleanup();
        base::UserDefaults::resetStandardForTesting();
    }
};

TEST_F(ZKNAnalyticsCommonPropertiesTest, SetFieldsAndTheLocaleWithoutAnOpenCompany) {
    ZKNAnalyticsCommonProperties properties;
    properties.os = "Linux 6";
    properties.appChannel = "ZKWWeb";
    EXPECT_EQ(properties.getDictionary(), (base::Dictionary{{"os", base::Value("Linux 6")},
                                                            {"app_channel", base::Value("ZKWWeb")},
                                                            {"System Locale", base::Value("de_DE")}}));
}

TEST_F(ZKNAnalyticsCommonPropertiesTest, ServiceVersionOfTheCurrentCompany) {
    auto realm = std::make_shared<OAuthRealmInfo>();
    realm->setId(std::string("42"));
    ZKPAppContext::sharedInstance()->setCurrentRealm(realm);
    base::UserDefaults::standard().setObject(base::Value("2024.3"), "42-ZKWVersion");
    EXPECT_EQ(ZKNAnalyticsCommonProperties().getDictionary()["zkw_version"], base::Value("2024.3"));
}

}  // namespace
