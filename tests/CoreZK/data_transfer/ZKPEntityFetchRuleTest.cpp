/*
 * Checks how a fetch rule turns its class, fields, filter and stored update time into a query
 * string. The fixture opens the database first, because tests store update times through
 * ZKPDataAccessor under the key that the rule reads. Once a time is stored there, the rule counts
 * its type as fetched: the first-time filter gives way to the normal one and the time criterion
 * moves forward.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_transfer/ZKPCriteriaFunctions.h"
#include "data_transfer/ZKPEntityFetchRule.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPVendor.h"

namespace {

// 2024-03-01T10:00:00.250Z.
constexpr double kStored = 1709287200.25;

// Runs during static initialisation, so the function is registered before a test expands a filter
// that names it. The variable exists only for that side effect. The quarter second in the moment
// shows whether milliseconds survive.
[[maybe_unused]] const bool kRegistered = ZKPCriteriaFunctions::registerFunction(
    "ZKPCustomer", "fetchRuleTestMoment", 0, [](const auto&) { return base::Value(base::Date(kStored)); });

class EntityFetchRuleTest : public cachetest::DBManagerTest {
protected:
    // The base SetUp has to run first, since manager is used right after it.
    void SetUp() override {
        DBManagerTest::SetUp();
        ASSERT_TRUE(manager->openOrCreateDB(nullptr));
        drain();
        (void)ZKPCustomer::runtimeClass;
        (void)ZKPVendor::runtimeClass;
        rule.setClientClassName("ZKPCustomer");
    }
    ZKPEntityFetchRule rule;
};

// With no key set, the rule derives its names from the class: ZKPCustomer gives the entity name
// "Customer" and the key "customer". Until a time is stored the criterion starts at the Unix
// epoch; afterwards it uses the stored time to the millisecond, without any shift.
TEST_F(EntityFetchRuleTest, DefaultsAndDerivedNames) {
    ZKPEntityFetchRule plain;
    EXPECT_TRUE(plain.isPaged());
    EXPECT_EQ(plain.pageSize(), 100);
    EXPECT_FALSE(plain.firstTimeUseOnly());
    EXPECT_EQ(plain.filter(), "");
    EXPECT_EQ(plain.entityClass(), nullptr);
    EXPECT_EQ(rule.entityClass(), &ZKPCustomer::runtimeClass);
    EXPECT_EQ(rule.entityName(), "Customer");
    EXPECT_EQ(rule.lastUpdateTimestampKey(), "customer");
    EXPECT_FALSE(rule.hasEntityBeenFetched());
    EXPECT_EQ(rule.getLastUpdatedTimeCriteria(), "MetaData.LastUpdatedTime >= '1970-01-01T00:00:00.000Z'");
    ASSERT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(base::Date(kStored), std::string("customer"),
                                                          std::nullopt));
    EXPECT_TRUE(rule.hasEntityBeenFetched());
    EXPECT_EQ(rule.getLastUpdatedTimeCriteria(), "MetaData.LastUpdatedTime >= '2024-03-01T10:00:00.250Z'");
}

// Unset fields select "*", and a null operand means that the filter has nothing to substitute.
struct RuleQueryCase {
    const char* name;
    std::optional<std::string> fields;
    std::string filter;
    base::Value operand;
    std::string expected;
};

// Deriving from the fixture gives every case the open database and a rule already bound to
// ZKPCustomer.
class EntityFetchRuleQueryTest : public EntityFetchRuleTest,
                                 public ::testing::WithParamInterface<RuleQueryCase> {};

TEST_P(EntityFetchRuleQueryTest, BuildsTheQuery) {
    rule.setFields(GetParam().fields);
    rule.setFilter(GetParam().filter);
    EXPECT_EQ(rule.queryStringWithOperand(GetParam().operand), GetParam().expected);
}

// Only %@ takes the operand; '%d%' stays as written, as a LIKE pattern must. A date from a token
// is moved back one second, from 10:00:00.250 to 09:59:59.250, so a strict ">" still takes in
// records stamped at that very moment. The text after the token is kept.
INSTANTIATE_TEST_SUITE_P(
    Rules, EntityFetchRuleQueryTest,
    ::testing::Values(
        RuleQueryCase{"NoFilterEndsInOneBlank", std::nullopt, "", base::Value(), "SELECT * FROM Customer "},
        RuleQueryCase{"FieldsLoseTheirBlanks", " Id , SyncToken ", "Active = true", base::Value(),
                      "SELECT Id,SyncToken FROM Customer WHERE Active = true"},
        RuleQueryCase{"Operand", std::nullopt, "Id = '%@'", base::Value("42"),
                      "SELECT * FROM Customer WHERE Id = '42'"},
        RuleQueryCase{"PercentDirectivesStay", std::nullopt, "Name LIKE '%d%' AND Id = %@", base::Value("7"),
                      "SELECT * FROM Customer WHERE Name LIKE '%d%' AND Id = 7"},
        RuleQueryCase{
            "TokenDateOneSecondEarlier", std::nullopt,
            "MetaData.LastUpdatedTime > '[ZKPCustomer fetchRuleTestMoment]' AND Y = 1", base::Value(),
            "SELECT * FROM Customer WHERE MetaData.LastUpdatedTime > '2024-03-01T09:59:59.250Z' AND Y = 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing on the rule changes between the two queries. Storing a time under its key is enough to
// switch the filter.
TEST_F(EntityFetchRuleTest, FirstTimeFilterHoldsUntilTheTypeWasFetched) {
    rule.setFilter("Active = true");
    rule.setFirstTimeFilter("Active IN (true,false)");
    EXPECT_EQ(rule.queryString(), "SELECT * FROM Customer WHERE Active IN (true,false)");
    ASSERT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(base::Date(kStored), std::string("customer"),
                                                          std::nullopt));
    EXPECT_EQ(rule.queryString(), "SELECT * FROM Customer WHERE Active = true");
}

// The copy receives the key as a fixed value, even though the original only derived it. Binding
// the copy to ZKPVendor therefore changes its entity name but leaves the key at "customer".
// firstTimeUseOnly is the one setting checked here that is not carried over: true in the original,
// false in the copy.
TEST_F(EntityFetchRuleTest, ACopyKeepsTheKeyItWasCopiedWith) {
    rule.setName("customers");
    rule.setPageSize(25);
    rule.setIsPaged(false);
    rule.setFields("Id");
    rule.setEnablingAppSetting("s");
    rule.setFirstTimeUseOnly(true);
    auto copy = std::static_pointer_cast<ZKPEntityFetchRule>(rule.copy());
    copy->setClientClassName("ZKPVendor");
    EXPECT_EQ(copy->lastUpdateTimestampKey(), "customer");
    EXPECT_EQ(copy->entityName(), "Vendor");
    EXPECT_EQ(copy->name(), "customers");
    EXPECT_EQ(copy->pageSize(), 25);
    EXPECT_FALSE(copy->isPaged());
    EXPECT_EQ(copy->fields(), "Id");
    EXPECT_EQ(copy->enablingAppSetting(), "s");
    EXPECT_FALSE(copy->firstTimeUseOnly());
    EXPECT_EQ(rule.lastUpdateTimestampKey(), "customer");
}

// Blanks and tabs go even from inside a name, so "Sync Token" becomes "SyncToken"; only the comma
// separates.
TEST(ZKPEntityFetchRuleTest, ListFromNamesDropsEveryBlank) {
    EXPECT_EQ(ZKPEntityFetchRule::getListFromNames(" Id ,\tSync Token,Name "),
              (std::vector<std::string>{"Id", "SyncToken", "Name"}));
}

}  // namespace
