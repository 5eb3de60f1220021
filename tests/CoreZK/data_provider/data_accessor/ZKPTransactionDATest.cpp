/*
 * Checks the write path and the id lookups that transaction accessors share. A batch writes
 * transactions together with their links and lines, and old child rows are deleted before new ones
 * go in. The lookups of dates and reference numbers answer one entry for each id asked, in the
 * order asked. Tests reach the other branches by changing the test accessor's own settings, such
 * as its line support, its line accessor and its reference column.
 */
#include "data_provider/data_accessor/ZKPTransactionDA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/TransactionAccessorTestSupport.h"
#include "base/Clock.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "base/TimeZone.h"

using txnaccessortest::TestLineDA;
using txnaccessortest::TestTxnDA;

namespace {

class TransactionDATest : public txnaccessortest::TransactionAccessorTest {
protected:
    void SetUp() override {
        TransactionAccessorTest::SetUp();
        da = ZKPDataAccessor::accessor<TestTxnDA>();
        lines = ZKPDataAccessor::accessor<TestLineDA>();
        ASSERT_TRUE(da && lines);
    }
    int count(const std::string& table) { return manager->intForSQLQuery("SELECT count(*) FROM " + table); }
    std::shared_ptr<TestTxnDA> da;
    std::shared_ptr<TestLineDA> lines;
};

// Two transactions with one link each and three lines together; the counts of 2 and 3 expected
// below come from here.
constexpr std::string_view kBatch = R"([
    {"Id":"1","SyncToken":"0","LinkedTxn":[{"TxnId":"E1","TxnType":"Estimate"}],
     "Line":[{"Id":"1a","Description":"one"},{"Id":"1b","Description":"two"}]},
    {"Id":"2","SyncToken":"0","LinkedTxn":[{"TxnId":"E2","TxnType":"Estimate"}],
     "Line":[{"Id":"2a","Description":"three"}]}])";

}  // namespace

TEST_F(TransactionDATest, BaseHooksAnswerNothingButLineSupport) {
    auto base = ZKPDataAccessor::accessor<ZKPTransactionDA>();
    ASSERT_TRUE(base);
    EXPECT_FALSE(base->getTxnType());
    EXPECT_FALSE(base->getLineItemAccessor());
    // Line support is on by default although the accessor hook answers none. A kind without lines
    // therefore has to switch support off, or its writes fail as in the test with a missing line
    // accessor.
    EXPECT_TRUE(base->supportsLineItems());
    EXPECT_FALSE(base->getReferenceNumberFieldName());
}

TEST_F(TransactionDATest, EmptyBatchWritesNothingAndAnswersYes) {
    auto& statements = trace();
    EXPECT_TRUE(da->updateContainedEntities({}));
    // The empty trace says more than the result does: not even a DELETE may run when there are no
    // ids.
    EXPECT_TRUE(statements.empty());
}

TEST_F(TransactionDATest, DeletionStubLosesItsChildRowsWhileTheRestIsRewritten) {
    ASSERT_EQ(write(*da, kBatch), 2u);
    EXPECT_EQ(count("test_txn_line_table"), 3);
    EXPECT_EQ(count("transaction_link_table_v3"), 2);
    ASSERT_EQ(write(*da, R"([{"Id":"1","status":"Deleted"},
        {"Id":"2","SyncToken":"1","LinkedTxn":[{"TxnId":"E3","TxnType":"Estimate"}],
         "Line":[{"Id":"2x","Description":"new"}]}])"),
              2u);
    EXPECT_EQ(rows("SELECT transactionId, id FROM test_txn_line_table ORDER BY id"),
              (std::vector<std::string>{"2|2x"}));
    EXPECT_EQ(rows("SELECT sourceTxnId, sourceTxnType, linkedTxnId FROM transaction_link_table_v3"),
              (std::vector<std::string>{"2|AccessorTestTxn|E3"}));
    EXPECT_EQ(rows("SELECT id, deleted FROM test_txn_table ORDER BY id"), (std::vector<std::string>{"1|1", "2|-"}));
}

TEST_F(TransactionDATest, WithoutLineSupportOnlyLinksAreWritten) {
    // With support off, the missing line accessor is no error, because lines are passed over
    // altogether.
    da->lines = false;
    da->withLineAccessor = false;
    EXPECT_TRUE(da->updateContainedEntities(accessortest::batch(kBatch)));
    EXPECT_EQ(count("transaction_link_table_v3"), 2);
    EXPECT_EQ(count("test_txn_line_table"), 0);
    EXPECT_EQ(lines->inserts, 0);
}

TEST_F(TransactionDATest, LineSupportWithoutALineAccessorFailsTheWrite) {
    // Support stays on here, so the missing accessor is an error. Links and transactions are
    // counted too, since a failed batch must not leave half of itself behind.
    da->withLineAccessor = false;
    EXPECT_FALSE(write(*da, kBatch));
    EXPECT_EQ(count("transaction_link_table_v3"), 0);  // rolled back with the batch
    EXPECT_EQ(count("test_txn_table"), 0);
}

TEST_F(TransactionDATest, LargeBatchDeletesLinesInGroupsOfAHundredBeforeTheFirstInsert) {
    std::string json = "[";
    // The 250 transactions all use the line id L. Finding 250 rows at the end shows that a line
    // does not replace another transaction's line of the same id.
    for (int i = 0; i < 250; ++i) {
        if (i) json += ",";
        json += R"({"Id":"T)" + std::to_string(i) + R"(","Line":[{"Id":"L","Description":"d"}]})";
    }
    json += "]";
    auto& statements = trace();
    ASSERT_TRUE(da->updateContainedEntities(accessortest::batch(json)));
    std::vector<std::size_t> lineDeletes, linkDeletes;
    // The two "first" positions start one past the last index, so a statement that never ran is
    // told apart from one at position 0.
    std::size_t firstLineInsert = statements.size(), lastLinkDelete = 0, firstLineDelete = statements.size();
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const auto& sql = statements[i];
        // Counting placeholders tells how many ids a DELETE covers. A link delete also binds the
        // type, so 101 marks stand for 100 ids.
        const auto marks = static_cast<std::size_t>(std::count(sql.begin(), sql.end(), '?'));
        if (sql.starts_with("DELETE FROM test_txn_line_table")) {
            lineDeletes.push_back(marks);
            firstLineDelete = std::min(firstLineDelete, i);
        } else if (sql.starts_with("DELETE FROM transaction_link_table_v3")) {
            linkDeletes.push_back(marks - 1);  // the type's placeholder
            lastLinkDelete = i;
        } else if (sql.starts_with("INSERT OR REPLACE INTO test_txn_line_table")) {
            firstLineInsert = std::min(firstLineInsert, i);
        }
    }
    // 250 ids split into groups of 100, 100 and 50.
    EXPECT_EQ(lineDeletes, (std::vector<std::size_t>{100, 100, 50}));
    EXPECT_EQ(linkDeletes, (std::vector<std::size_t>{100, 100, 50}));
    EXPECT_LT(lastLinkDelete, firstLineDelete);
    ASSERT_LT(firstLineInsert, statements.size());
    // Three line deletes run one after another end at firstLineDelete + 2, so the first insert has
    // to come later than that.
    EXPECT_GT(firstLineInsert, firstLineDelete + 2);
    EXPECT_EQ(count("test_txn_line_table"), 250);
}

TEST_F(TransactionDATest, DatesOfIdsWithoutARowAreTodaysDayInEveryZone) {
    const base::Date stored = *parseV3DataServicesTxnDate("2024-02-29");
    ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO test_txn_table (id, txnDate) VALUES ('1', ?)",
                                          {base::Value(stored)}));
    base::Clock::VirtualScope clock(base::Date(1735729200.0));  // 2025-01-01 11:00 UTC
    struct Case {
        const char* zone;
        const char* today;
    };
    // At 11:00 UTC it is already 2 January in Kiritimati and still 31 December at UTC-12.
    const Case cases[] = {{"Pacific/Kiritimati", "2025-01-02"}, {"Etc/GMT+12", "2024-12-31"}, {"UTC", "2025-01-01"}};
    for (const auto& c : cases) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(c.zone));
        // The id without a row is asked first, so the answers must follow the ids and not the rows
        // found.
        const auto dates = da->getTransactionDatesFromTxnIds({"missing", "1"});
        ASSERT_EQ(dates.size(), 2u) << c.zone;
        EXPECT_EQ(v3DataServicesDayString(dates[0]), c.today) << c.zone;
        // The local day is held as noon UTC. In Kiritimati, 14 hours ahead, 11:00 UTC is 01:00 on
        // 2 January, so the answer is 2 January at 12:00 UTC. A stored date does not move with the
        // zone.
        EXPECT_EQ(dates[0], sameDayNoonUTC(base::Clock::now())) << c.zone;
        EXPECT_EQ(dates[1], stored) << c.zone;
    }
    // The zone was set through a static call, so it is put back for the tests that follow.
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
}

TEST_F(TransactionDATest, ReferenceNumbersAreEmptyTextsWhereThereIsNone) {
    ASSERT_TRUE(manager->executeSQLUpdate(
        "INSERT INTO test_txn_table (id, docNumber) VALUES ('1', '1001'), ('2', NULL)"));
    // A NULL number and a missing row both give an empty text, and an id asked twice is answered
    // twice.
    EXPECT_EQ(da->getTransactionReferenceNumbersFromTxnIds({"2", "1", "missing", "1"}),
              (std::vector<std::string>{"", "1001", "", "1001"}));
    // With no reference column there is nothing to select, so the answer still has one empty text
    // per id but no SQL runs.
    da->referenceColumn.reset();
    auto& statements = trace();
    EXPECT_EQ(da->getTransactionReferenceNumbersFromTxnIds({"1", "2"}), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(statements.empty());
}
