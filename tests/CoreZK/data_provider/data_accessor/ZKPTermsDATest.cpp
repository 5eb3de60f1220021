/*
 * Checks the round trip of payment terms from JSON to a row of terms_table_v3 and back to a model
 * object. It also covers the deleted mark, the log text of a failed write, and the reader that
 * turns a terms id in a result set column into an object. The helper that reads by id clears the
 * memory cache first, so an object cached earlier cannot hide what the table holds.
 */
#include "data_provider/data_accessor/ZKPTermsDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/JSON.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPTerms.h"

namespace {

// Dereferences the parse result unchecked, so the text must be valid JSON.
base::Value json(std::string_view text) { return *base::JSON::read(text); }

class TermsDATest : public cachetest::DBManagerTest {
protected:
    void SetUp() override {
        DBManagerTest::SetUp();
        // Accessors left by an earlier test are dropped first, and the new one is fetched once the
        // database is open.
        ZKPDataAccessor::cleanUpAccessors();
        ASSERT_TRUE(manager->openOrCreateDB(nullptr));
        drain();
        da = ZKPDataAccessor::accessor<ZKPTermsDA>();
        ASSERT_TRUE(da);
    }
    void TearDown() override {
        ZKPDataAccessor::cleanUpAccessors();
        DBManagerTest::TearDown();
    }
    // Answers null both for an id that is not found and for an object of another type.
    std::shared_ptr<ZKPTerms> read(const std::string& id) {
        da->clearMemCache();
        auto found = da->getDetailById(id);
        return found ? std::dynamic_pointer_cast<ZKPTerms>(*found) : nullptr;
    }
    std::shared_ptr<ZKPTermsDA> da;
};

}  // namespace

TEST_F(TermsDATest, ARowReadsBackByColumnNameAndNullsReadAsZeroOrNone) {
    // The whole text is compared, so adding or moving a column means changing it here too: 13
    // names, 13 placeholders.
    EXPECT_EQ(da->getUpdateSQL(),
              "INSERT OR REPLACE INTO terms_table_v3 (id,createTime,lastUpdateTime,syncToken,name,type,dueDays,"
              "discountDays,discountPercent,discountDayOfMonth,dayOfMonthDue,dueNextMonthDays,active) "
              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // The five day numbers all differ (30, 10, 15, 5, 4), so two columns bound or read in the
    // wrong order would show up below.
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"3","SyncToken":"2","Name":"1% 10 Net 30","Type":"STANDARD",
        "DueDays":30,"DiscountDays":10,"DiscountPercent":1.25,"DayOfMonthDue":15,"DueNextMonthDays":5,
        "DiscountDayOfMonth":4,"Active":true,"MetaData":{"CreateTime":"2024-01-02T03:04:05-08:00",
        "LastUpdatedTime":"2024-02-02T03:04:05.5Z"}})")));
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"4","Name":"Bare","Active":false,"DiscountPercent":null})")));

    auto full = read("3");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->name(), "1% 10 Net 30");
    EXPECT_EQ(full->syncToken(), "2");
    EXPECT_EQ(full->dueDays(), 30);
    EXPECT_EQ(full->discountDays(), 10);
    EXPECT_EQ(full->discountPercent(), base::Decimal::fromString("1.25"));
    EXPECT_EQ(full->dayOfMonthDue(), 15);
    EXPECT_EQ(full->dueNextMonthDays(), 5);
    EXPECT_EQ(full->discountDayOfMonth(), 4);
    EXPECT_TRUE(full->isActive());
    EXPECT_EQ(full->createTime(), parseRFC3339DateTime("2024-01-02T03:04:05-08:00"));
    EXPECT_EQ(full->lastUpdateTime(), parseRFC3339DateTime("2024-02-02T03:04:05.5Z"));

    auto bare = read("4");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->dueDays(), 0);  // the number 0, not none
    EXPECT_EQ(bare->dayOfMonthDue(), 0);
    // Unlike the day numbers, the percentage and the create time keep their absence, so no
    // discount stays different from a discount of 0.
    EXPECT_FALSE(bare->discountPercent());
    EXPECT_FALSE(bare->isActive());
    EXPECT_FALSE(bare->createTime());

    // Terms 4 are stored but inactive, which is why the list holds just terms 3.
    auto all = da->getAllEntities();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 1u);
    EXPECT_EQ((*all)[0]->internalId(), "3");
}

TEST_F(TermsDATest, NilWritesNothingARewriteClearsDeletedAndAFailureIsLoggedWithoutValues) {
    // A null entity counts as a success and leaves the table empty.
    EXPECT_TRUE(da->updateOneEntity(base::Value()));
    EXPECT_EQ(manager->intForSQLQuery("SELECT COUNT(*) FROM terms_table_v3"), 0);

    const auto entity = json(R"({"Id":"3","Name":"Secret Name","Active":true})");
    ASSERT_TRUE(da->updateOneEntity(entity));
    ASSERT_TRUE(da->markEntityAsDeleted(entity));
    EXPECT_TRUE(da->isEntityMarkedAsDeleted("3"));
    // Writing the same entity again takes the mark off, since INSERT OR REPLACE puts a new row in
    // place of the marked one.
    ASSERT_TRUE(da->updateOneEntity(entity));
    EXPECT_FALSE(da->isEntityMarkedAsDeleted("3"));
    EXPECT_FALSE(da->isEntityMissingOrMarkedAsDeleted("3"));
    EXPECT_TRUE(da->isEntityMissingOrMarkedAsDeleted("nope"));

    // Without its table the write has to fail. The log may name the id and the entity's fields,
    // but not their values, so "Secret Name" must not turn up in it.
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE terms_table_v3"));
    zktest::LogCapture log;
    EXPECT_FALSE(da->updateOneEntity(entity));
    EXPECT_NE(log.text().find("Unable to update DB with: {Id=3: Id, Name, Active}"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("Secret Name"), std::string::npos);
}

TEST_F(TermsDATest, TheTermsColumnReaderAnswersTheSummaryOfTheIdInTheColumn) {
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"3","Name":"Net 30","Active":true})")));
    auto reader = resultSetReaderNamed("termsForColumnIndex:");
    ASSERT_TRUE(reader);
    // One row offers the three cases by column index: 0 a stored id, 1 an id without a row, 2 a
    // NULL. The last two both read as null.
    auto rs = manager->executeSQLQuery("SELECT '3', 'missing', NULL");
    ASSERT_TRUE(rs && rs->next());
    auto terms = reader(*rs, 0).asObjectOf<ZKPTerms>();
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->name(), "Net 30");
    EXPECT_TRUE(reader(*rs, 1).isNull());
    EXPECT_TRUE(reader(*rs, 2).isNull());
    rs->close();
}
