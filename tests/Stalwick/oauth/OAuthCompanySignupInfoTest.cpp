#include <gtest/gtest.h>

#include "Stalwick/config/ConfigTestSupport.h"
#include "base/JSON.h"
#include "oauth/OAuthCompanySignupInfo.h"

namespace {

using OAuthCompanySignupInfoTest = configtest::ConfigTest;

TEST_F(OAuthCompanySignupInfoTest, TheBodyCarriesThePresentValues) {
    OAuthCompanySignupInfo info;
    EXPECT_TRUE(info.newUser);
    EXPECT_EQ(info.currency, "USD");
    EXPECT_EQ(info.partner, config()->signupPartner());
    EXPECT_EQ(info.sku, config()->signupSku());
    info.userName = "ada";
    info.password = "pw-secret-1";
    info.userEmail = "ada@example.com";

    const base::Dictionary body = info.toJSON();
    EXPECT_EQ(body.get("newUser"), base::Value("true"));
    EXPECT_EQ(body.get("region"), base::Value("US"));
    const auto* company = body.get("ZKWCompany").asDictionary();
    ASSERT_TRUE(company);
    EXPECT_EQ(company->get("userName"), base::Value("ada"));
    EXPECT_EQ(company->get("industryType"), base::Value("ALL_OTHER_MISCELLANEOUS_SERVICES"));
    EXPECT_FALSE(company->contains("companyName"));
    EXPECT_EQ(info.description().find("pw-secret-1"), std::string::npos);
    EXPECT_NE(info.description().find("ada@example.com"), std::string::npos);

    info.newUser = false;
    info.companyName = "Blue Fern";
    EXPECT_EQ(info.toJSON().get("newUser"), base::Value("false"));
    EXPECT_EQ(info.toJSON().get("ZKWCompany").asDictionary()->get("companyName"), base::Value("Blue Fern"));
}

}  // namespace
