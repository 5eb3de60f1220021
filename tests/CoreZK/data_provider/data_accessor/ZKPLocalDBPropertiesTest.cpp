/*
 * Checks a store of named values kept in one database table, with typed getters and setters and a
 * compare-and-swap that ties a piece of work to a change of value. The fixture opens the database
 * and creates the properties table before a test runs. The tests look at the values and also at
 * row counts, which show whether a write replaced a row or was rolled back.
 */
#include "data_provider/data_accessor/ZKPLocalDBProperties.h"

#include <gtest/gtest.h>

#include "../CacheTestSupport.h"
#include "error_handling/ZKPError.h"

namespace {

class LocalDBPropertiesTest : public cachetest::DBManagerTest {
protected:
    void SetUp() override {
        DBManagerTest::SetUp();
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(manager->openDB(&error));
        // The primary key limits each property name to one row. The value column has no declared
        // type, so SQLite keeps text, integers and reals as they are bound.
        ASSERT_TRUE(manager->executeSQLUpdate("CREATE TABLE IF NOT EXISTS zkmobile_database_properties_table_v3 "
                                              "(qualifiedPropertyName TEXT PRIMARY KEY, value)"));
    }
    // Bound while the fixture object is constructed, which is before SetUp opens the database.
    ZKPLocalDBProperties& properties = *ZKPLocalDBProperties::sharedInstance();
};

TEST_F(LocalDBPropertiesTest, ValuesReadBackAndAnUnwrittenKeyReadsAsNothing) {
    EXPECT_EQ(properties.getStringProperty("never"), std::nullopt);
    // An absent integer reads as 0 and cannot be told from a stored 0, whereas strings and dates
    // come back as nullopt.
    EXPECT_EQ(properties.getIntProperty("never"), 0);
    EXPECT_EQ(properties.getDateProperty("never"), std::nullopt);

    EXPECT_TRUE(properties.setStringProperty("s", "text"));
    EXPECT_TRUE(properties.setIntProperty(kZKPFtsDataPopulationStatus, 1));
    // The quarter second must survive storage; .25 has an exact binary form, so comparing for
    // equality is sound.
    EXPECT_TRUE(properties.setDateProperty(kZKPLastSyncCompletionTimestamp, base::Date(1700000000.25)));
    EXPECT_TRUE(properties.setObjectProperty("null", base::Value()));
    EXPECT_EQ(properties.getStringProperty("s"), "text");
    EXPECT_EQ(properties.getIntProperty(kZKPFtsDataPopulationStatus), 1);
    EXPECT_EQ(properties.getDateProperty(kZKPLastSyncCompletionTimestamp), base::Date(1700000000.25));
    // A stored null differs from an unwritten key: it has a row and reads as an empty string.
    EXPECT_EQ(properties.getStringProperty("null"), "");
    EXPECT_TRUE(properties.setIntProperty(kZKPFtsDataPopulationStatus, 0));  // replaces the row
    // Four names were written: "s", the two constants and "null". The second write to the status
    // key adds no fifth row.
    EXPECT_EQ(manager->intForSQLQuery("SELECT COUNT(*) FROM zkmobile_database_properties_table_v3"), 4);
    EXPECT_TRUE(properties.unsetDBProperty("s"));
    EXPECT_EQ(properties.getStringProperty("s"), std::nullopt);
}

TEST_F(LocalDBPropertiesTest, CompareAndSwapRunsTheBlockOnceAndRollsBackAFailure) {
    struct Case {
        std::optional<std::int32_t> stored;
        bool blockSucceeds;
        bool expectedResult;
        bool blockRuns;
        std::int32_t valueAfter;
        std::int32_t rowsAfter;
    } cases[] = {
        {std::nullopt, true, true, true, 1, 1},  // absent counts as 0: the work runs and is recorded
        {1, true, true, false, 1, 0},            // already at its new value: nothing runs
        {0, false, false, true, 0, 0},           // a failing block: its work and the swap roll back
    };
    // Clearing the work table and the property first makes the cases independent of each other.
    for (const auto& c : cases) {
        ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM rows_table"));
        ASSERT_TRUE(properties.unsetDBProperty("once"));
        if (c.stored) {
            ASSERT_TRUE(properties.setIntProperty("once", *c.stored));
        }
        bool ran = false;
        const bool result = properties.compareAndSwapProperty("once", 0, 1, [&](ZKPDBManager& m) {
            ran = true;
            // The inserted row makes the block's work visible: it must remain after success and be
            // gone after a failing block, along with the swapped value.
            EXPECT_TRUE(m.executeSQLUpdate("INSERT INTO rows_table (name) VALUES ('work')"));
            return c.blockSucceeds;
        });
        EXPECT_EQ(result, c.expectedResult);
        EXPECT_EQ(ran, c.blockRuns);
        EXPECT_EQ(properties.getIntProperty("once"), c.valueAfter);
        EXPECT_EQ(manager->intForSQLQuery("SELECT COUNT(*) FROM rows_table"), c.rowsAfter);
        // No outcome may leave a transaction open, including the case where the block never runs.
        EXPECT_FALSE(manager->inTransaction());
    }
}

}  // namespace
