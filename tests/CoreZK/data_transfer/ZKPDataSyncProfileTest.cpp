/*
 * Writes a sync profile as XML into a test bundle, loads it and checks the fetch rules read from
 * it, both as lists and by name. The fixture repeats the writing and loading for each test, so
 * every test has its own profile object.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Files.h"
#include "data_transfer/ZKPDataSyncProfile.h"
#include "data_transfer/ZKPEntityFetchRule.h"
#include "model/accounting/ZKPCustomer.h"
#include "support/TestBundle.h"

namespace {

// The rule "unbound" has a name and nothing else, to show what getRefreshRules leaves out. The
// blanks around the field names are there to be stripped.
constexpr const char* kProfile = R"(<?xml version="1.0" encoding="UTF-8"?>
<dataSyncProfile>
  <dataRefreshRules>
    <entityFetchRule name="customers" clientClassName="ZKPCustomer" pageSize="50" isPaged="false"
                     filter="Active = true" lastUpdateTimestampKey="people" enablingAppSetting="s">
      <fields> Id , SyncToken </fields>
    </entityFetchRule>
    <entityFetchRule name="unbound"/>
  </dataRefreshRules>
  <adHocFetchRules>
    <entityFetchRule name="fetchEntityDetailById" filter="Id = '%@'"/>
  </adHocFetchRules>
</dataSyncProfile>
)";

class DataSyncProfileTest : public ::testing::Test {
protected:
    // Refers to ZKPCustomer directly because the profile names that class only as text. A failed
    // assertion in here makes GoogleTest skip the test body, so tests can use profile without a
    // null check.
    void SetUp() override {
        (void)ZKPCustomer::runtimeClass;
        ASSERT_TRUE(
            base::Files::writeAtomically(bundle.path() + "/Profile.xml", base::Data::fromString(kProfile)));
        profile = ZKPDataSyncProfile::loadSyncProfile("Profile.xml");
        ASSERT_TRUE(profile);
    }
    zktest::TestBundle bundle{base::Dictionary{}};
    std::shared_ptr<ZKPDataSyncProfile> profile;
};

// dataRefreshRules returns both rules as read, whereas getRefreshRules returns only "customers".
TEST_F(DataSyncProfileTest, ReadsTheRulesWithTheirAttributesAndFields) {
    ASSERT_EQ(profile->dataRefreshRules().size(), 2u);
    ASSERT_EQ(profile->adHocFetchRules().size(), 1u);
    const auto& rule = *profile->dataRefreshRules()[0];
    EXPECT_EQ(rule.name(), "customers");
    EXPECT_EQ(rule.pageSize(), 50);
    EXPECT_FALSE(rule.isPaged());
    EXPECT_EQ(rule.lastUpdateTimestampKey(), "people");
    EXPECT_EQ(rule.enablingAppSetting(), "s");
    EXPECT_EQ(rule.queryString(), "SELECT Id,SyncToken FROM Customer WHERE Active = true");
    const auto refresh = profile->getRefreshRules();
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0]->name(), "customers");
}

// The lookup returns a copy, so the class passed in can be set on the result without changing the
// profile: the copy has a clientClassName and the stored rule still has none.
TEST_F(DataSyncProfileTest, LooksUpCaseInsensitivelyWithWildcardsAndAnswersACopy) {
    auto detail = profile->getRuleWithName("FETCHENTITYDETAILBYID", &ZKPCustomer::runtimeClass);
    ASSERT_TRUE(detail);
    EXPECT_NE(detail, profile->adHocFetchRules()[0]);
    EXPECT_EQ(detail->clientClassName(), "ZKPCustomer");
    EXPECT_EQ(profile->adHocFetchRules()[0]->clientClassName(), std::nullopt);
    EXPECT_EQ(detail->queryStringWithOperand(base::Value("9")), "SELECT * FROM Customer WHERE Id = '9'");
    // The star covers "EntityDetail" and the two question marks cover "Id", one character each.
    EXPECT_EQ(profile->getRuleWithName("fetch*By??", nullptr)->name(), "fetchEntityDetailById");
    // Finds a refresh rule, while the pattern above found an ad hoc one, so both groups are
    // searched.
    EXPECT_EQ(profile->getRuleWithName("Cust*", nullptr)->name(), "customers");
    // Without a wildcard the whole name must match; a prefix finds nothing.
    EXPECT_EQ(profile->getRuleWithName("fetchEntity", nullptr), nullptr);
}

// A file that isn't there, a name that climbs out with "..", and a file of zero bytes all give
// null rather than a profile without rules.
TEST_F(DataSyncProfileTest, AMissingOrEmptyResourceGivesNone) {
    EXPECT_EQ(ZKPDataSyncProfile::loadSyncProfile("Missing.xml"), nullptr);
    EXPECT_EQ(ZKPDataSyncProfile::loadSyncProfile("../Profile.xml"), nullptr);
    ASSERT_TRUE(base::Files::writeAtomically(bundle.path() + "/Empty.xml", base::Data()));
    EXPECT_EQ(ZKPDataSyncProfile::loadSyncProfile("Empty.xml"), nullptr);
}

}  // namespace
