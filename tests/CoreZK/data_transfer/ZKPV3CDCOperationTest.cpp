/*
 * Checks the change query that ZKPV3CDCOperation puts into a batch: which entities it names and
 * from what time it asks for changes. A test stores update times, or none, through ZKPDataAccessor
 * in an opened database, then compares the operation's map with the expected JSON. The time asked
 * for is one second before the one stored under the operation's key, and the epoch stands in when
 * there is none.
 */
#include "data_transfer/ZKPV3CDCOperation.h"

#include <gtest/gtest.h>

#include <string>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "CoreZK/data_transfer/V3TestEntities.h"
#include "base/JSON.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"

namespace {

class V3CDCOperationTest : public cachetest::DBManagerTest {
protected:
    void SetUp() override {
        DBManagerTest::SetUp();
        ASSERT_TRUE(manager->openOrCreateDB(nullptr));
        drain();
        operation.setEntityClasses({v3test::entity("Customer")->objectClass()});
        operation.setLastUpdateTimestampKey("customer");
    }

    base::Value item() const {
        // Written to text and read back, so both sides of a comparison come from the JSON reader.
        auto text = base::JSON::write(base::Value(operation.v3Map()));
        EXPECT_TRUE(text.has_value());
        return *base::JSON::read(text.value_or("null"));
    }
    base::Value expected(const std::string& entities, const std::string& since) const {
        return *base::JSON::read(R"({"bId":")" + operation.id() + R"(","CDCQuery":{"Entities":")" + entities +
                                 R"(","ChangedSince":")" + since + R"("}})");
    }

    ZKPV3CDCOperation operation;
};

TEST_F(V3CDCOperationTest, WithoutAStoredTimeAsksSinceASecondBeforeTheEpoch) {
    EXPECT_EQ(operation.changedSince(), base::Date(-1));
    EXPECT_EQ(item(), expected("Customer", "1969-12-31T23:59:59.000Z"));
}

TEST_F(V3CDCOperationTest, AsksSinceASecondBeforeTheStoredTimeOfItsKey) {
    // 2024-03-01T10:00:00.250Z for the operation's key, a later time for another key.
    ASSERT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(base::Date(1709287200.25), std::string("customer"),
                                                          std::nullopt));
    // Must not show in the query: it is later than the customer time, so a lookup by the wrong key
    // would give a different second.
    ASSERT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(base::Date(1809287200), std::string("invoice"),
                                                          std::nullopt));
    EXPECT_EQ(item(), expected("Customer", "2024-03-01T09:59:59.250Z"));

    operation.setEntityClasses(
        {v3test::entity("Customer")->objectClass(), v3test::entity("Invoice")->objectClass()});
    EXPECT_EQ(item(), expected("Customer,Invoice", "2024-03-01T09:59:59.250Z"));
}

TEST_F(V3CDCOperationTest, WithoutTheMarksTableTheEpochCounts) {
    ASSERT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(base::Date(1709287200), std::string("customer"),
                                                          std::nullopt));
    // The mark is stored before the table goes, so the result shows the failed lookup counting as
    // the epoch: 0 less one second is 23:59:59 of the day before.
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE dataupdateinfo_table_v3"));
    EXPECT_EQ(item(), expected("Customer", "1969-12-31T23:59:59.000Z"));
}

}  // namespace
