/*
 * Checks the database wrapper itself: how decimals are bound and read back, how long arguments
 * stay bound, how batches stop or retry, how indexes are removed and how a running update is
 * cancelled. Decimals are written through bound values and read back both as text and as decimals,
 * so storage class and exactness are tested together. The tests for locking use two connections to
 * one file. The cancellation test uses a fixture with an application context, from which the
 * progress handler gets the operation that may stop the SQL.
 */
#include "db/ZKPDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DBTestSupport.h"
#include "../app/AppContextTestSupport.h"
#include "../utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/BlockOperation.h"
#include "base/Decimal.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "support/TestHome.h"

namespace {

using dbtest::DatabaseTest;

// The stored text is the shortest form, so 2.50 is kept as "2.5" and still equals the original
// when it is read. A value that was stored as a plain integer reads as a decimal too, and NULL
// reads as no value, not as zero.
TEST_F(DatabaseTest, DecimalsAreStoredAsTheirPOSIXTextAndReadBackExactly) {
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (amount)"));
    const base::Decimal values[] = {base::Decimal::fromString("12.5"), base::Decimal::fromString("-0.0000001"),
                                    base::Decimal::fromString("12345678901234567890.1234567"),
                                    base::Decimal::fromString("2.50")};
    for (const auto& d : values) ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?)", {base::Value(d)}));
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (42), (NULL)"));
    auto rs = db.executeQuery("SELECT amount, typeof(amount) FROM t ORDER BY rowid");
    ASSERT_TRUE(rs);
    std::vector<std::string> texts;
    std::vector<std::optional<base::Decimal>> read;
    while (rs->next()) {
        texts.push_back(rs->stringForColumnIndex(0).value_or("NULL") + " " + *rs->stringForColumnIndex(1));
        read.push_back(decimalNumberForColumnIndex(*rs, 0));
    }
    // A text that an amount column would round (more than 15 digits) goes in as a blob of the same bytes.
    EXPECT_EQ(texts, (std::vector<std::string>{"12.5 text", "-0.0000001 text",
                                               "12345678901234567890.1234567 blob", "2.5 text", "42 integer",
                                               "NULL null"}));
    ASSERT_EQ(read.size(), 6u);
    // Only the first four rows came from values; the integer and the NULL added by the second
    // insert are checked on their own.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(read[i], values[i]) << i;
    EXPECT_EQ(read[4], base::Decimal::fromInt64(42));
    EXPECT_EQ(read[5], std::nullopt);
}

TEST_F(DatabaseTest, TheStoredTextIsThePOSIXDescription) {
    const base::Decimal values[] = {
        base::Decimal::fromParts(12, 3, false),        base::Decimal::fromParts(1, -5, false),
        base::Decimal::fromParts(2500, -3, true),      base::Decimal::fromParts(1000, -3, false),
        base::Decimal::fromParts(7, 0, true),          base::Decimal::fromString("99999999999999999999999999999999999999"),
        base::Decimal::fromString("-0.00000000000000000000000000000000000001"),
        base::Decimal::fromParts(5, 127, false),       base::Decimal::fromString("123456789012345678.9012345678901234567"),
        base::Decimal(),
    };
    for (const auto& d : values) {
        // Casting a blob to TEXT keeps its bytes, so one query checks both ways of binding, as
        // text and as blob. Zero and very large or small exponents are in the list because they
        // are the forms where two ways of printing a number most easily differ.
        EXPECT_EQ(scalar("SELECT CAST(? AS TEXT)", {base::Value(d)}).stringValue(), sqdb_getPOSIXDescription(d));
    }
}

// Amount columns have NUMERIC affinity, which keeps 15 significant digits of a decimal text: a decimal
// with more (and no 64-bit integer) is bound as a blob of its text. Every one reads back equal, and sums
// exactly.
TEST_F(DatabaseTest, AnAmountColumnHoldsEveryDecimalExactly) {
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (amount NUMERIC)"));
    // Each decimal comes with the storage class it must end up in. What counts is the number of
    // significant digits, not the size: 2.5e20 has two and becomes a real. 9223372036854775807 has
    // 19 but fits a 64-bit integer, while the next number up doesn't and stays a blob.
    struct Case {
        const char* decimal;
        const char* storage;
    } cases[] = {
        {"12", "integer"},
        {"12.34", "real"},
        {"-0.07", "real"},
        {"0", "integer"},
        {"0.1718861", "real"},
        {"9999999999999.99", "real"},
        {"98765432109876.54", "blob"},
        {"-123456789012345.67", "blob"},
        {"123456789012345678.9", "blob"},
        {"1234567890123456789012345678.9012345678", "blob"},
        {"9223372036854775807", "integer"},
        {"-9223372036854775807", "integer"},
        {"9223372036854775808", "blob"},
        {"2.5e20", "real"},
        {"1.5e-7", "real"},
        {"1.2345678901234567e25", "blob"},
    };
    base::Decimal total;
    for (const auto& c : cases) {
        const base::Decimal d = base::Decimal::fromString(c.decimal);
        // Adds the same values up in decimal arithmetic, as the expected result for the SQL sum at
        // the end.
        total += d;
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?)", {base::Value(d)})) << c.decimal;
    }
    auto rs = db.executeQuery("SELECT amount, typeof(amount) FROM t ORDER BY rowid");
    ASSERT_TRUE(rs);
    for (const auto& c : cases) {
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(decimalNumberForColumnIndex(*rs, 0), base::Decimal::fromString(c.decimal)) << c.decimal;
        EXPECT_EQ(rs->stringForColumnIndex(1), c.storage) << c.decimal;
    }
    EXPECT_FALSE(rs->next());
    // The lookups after this work for every storage class because the argument is bound by the
    // same rule as the stored value. A short decimal text is converted to a number for comparison
    // with the NUMERIC column, and a long one is a blob compared byte by byte.
    rs->close();
    // An equal decimal finds its row, whatever its storage.
    for (const auto& c : cases)
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM t WHERE amount = ?", {base::Value(base::Decimal::fromString(c.decimal))}),
                  base::Value(1))
            << c.decimal;
    // This total mixes integers, reals and blobs, so it matches only if the function takes the
    // exact digits from each class.
    EXPECT_EQ(base::Decimal::fromString(scalar("SELECT ZKP_financial_sum(amount) FROM t").stringValue()), total);
}

// A decimal that isn't a number must make the update fail with an error code, not turn silently
// into NULL or a text in an amount column. The count confirms that no row was written.
TEST_F(DatabaseTest, ADecimalThatIsNotANumberIsRefused) {
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (amount NUMERIC)"));
    db.setLogsErrors(false);
    const auto refused = db.executeUpdate("INSERT INTO t VALUES (?)", {base::Value(base::Decimal::notANumber())});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), SQLITE_MISMATCH);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t"), base::Value(0));
}

TEST_F(DatabaseTest, QueryArgumentsStayBoundWhileTheRowsAreRead) {
    ASSERT_TRUE(db.executeBatchStatements("CREATE TABLE t (s); INSERT INTO t VALUES ('a long text that is not short'), ('b');"));
    // The arguments are temporaries that end with this statement, while the rows are stepped
    // afterwards and the comparison needs the bound bytes each time. The first text is long enough
    // to live on the heap, so a binding that merely pointed at it would be left dangling.
    auto rs = db.executeQuery("SELECT s FROM t WHERE s = ? OR s = ?",
                              {base::Value(std::string("a long text that is not short")), base::Value("b")});
    ASSERT_TRUE(rs);
    int rows = 0;
    while (rs->next()) ++rows;
    EXPECT_EQ(rows, 2);
}

TEST_F(DatabaseTest, DecimalArgumentsStayBoundWhileTheRowsAreReadAndEveryRunBindsItsOwn) {
    // With caching on, a repeated SQL text reuses its prepared statement, so values left over from
    // an earlier run would show in the second query.
    db.setShouldCacheStatements(true);
    // (the long decimal stored as the connection stores it: the bytes of its text)
    ASSERT_TRUE(db.executeBatchStatements("CREATE TABLE t (a);"));
    for (const char* a : {"12345678901234567890.1234567", "2.5", "-7", "0.01"})
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?)", {base::Value(base::Decimal::fromString(a))}));
    // Runs the same SQL text with three decimals and returns the matches in order of insertion.
    // The result set ends with the call, which frees the cached statement for the next one. A
    // failed query gives an empty list and so fails the comparison.
    const auto matches = [&](const char* first, const char* second, const char* third) {
        auto rs = db.executeQuery("SELECT a FROM t WHERE a = ? OR a = ? OR a = ? ORDER BY rowid",
                                  {base::Value(base::Decimal::fromString(first)),
                                   base::Value(base::Decimal::fromString(second)),
                                   base::Value(base::Decimal::fromString(third))});
        std::vector<std::string> rows;
        while (rs && rs->next()) rows.push_back(*rs->stringForColumnIndex(0));
        return rows;
    };
    // A long text (held on the heap) and short ones, each compared on every step.
    EXPECT_EQ(matches("12345678901234567890.1234567", "2.50", "-7"),
              (std::vector<std::string>{"12345678901234567890.1234567", "2.5", "-7"}));
    // The cached statement again, with other values in every place.
    EXPECT_EQ(matches("0.010", "3", "4"), (std::vector<std::string>{"0.01"}));
    EXPECT_EQ(db.preparedStatementCount(), 3u);  // the batch's, the insert's and the query's
}

TEST_F(DatabaseTest, ABatchRunsEveryStatementUntilTheFirstFailure) {
    zktest::LogCapture log;
    // The comment after the last statement leaves a remainder without any SQL to run, which must
    // not count as an error.
    ASSERT_TRUE(db.executeBatchStatements("CREATE TABLE t (i); INSERT INTO t VALUES (1); -- done\n"));
    // The statements run one by one without a transaction around them: the insert of 2 before the
    // failure stays, and the insert of 4 after it never runs, hence "1,2".
    auto failed = db.executeBatchStatements("INSERT INTO t VALUES (2); INSERT INTO nowhere VALUES (3); INSERT INTO t VALUES (4);");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), 1);
    EXPECT_EQ(scalar("SELECT group_concat(i) FROM t").stringValue(), "1,2");
    const std::string text = log.text();
    EXPECT_NE(text.find("DB Error: 1 \"no such table: nowhere\""), std::string::npos) << text;
    EXPECT_NE(text.find("DB Query: INSERT INTO t VALUES (2); INSERT INTO nowhere"), std::string::npos) << text;
    // A failed batch must give the connection free again, or later calls would be refused as the
    // next lines show.
    EXPECT_FALSE(db.inUse());
    // While the connection is marked as in use, a batch is refused before it changes anything; the
    // count of 2 below confirms that 5 wasn't inserted.
    db.setInUse(true);
    EXPECT_FALSE(db.executeBatchStatements("INSERT INTO t VALUES (5)"));
    db.setInUse(false);
    EXPECT_EQ(scalar("SELECT count(*) FROM t").integerValue(), 2);
}

TEST(ZKPDatabaseBusyTest, ABatchRetriesOnlyTheStatementThatMetTheLock) {
    const std::string path = zktest::testHome() + "/cache.sqlite";
    // Two connections to the same file, since a lock held by one of them is only an obstacle to
    // the other.
    ZKPDatabase holder(path), batch(path);
    ASSERT_TRUE(holder.open());
    ASSERT_TRUE(batch.open());
    ASSERT_TRUE(holder.executeBatchStatements("CREATE TABLE t (i);"));
    ASSERT_TRUE(holder.executeUpdate("BEGIN EXCLUSIVE TRANSACTION"));
    // Keeps the number of retries low, because the lock is released only further down in this same
    // thread and waiting longer couldn't succeed.
    batch.setBusyRetryLimit(1);
    auto busy = batch.executeBatchStatements("INSERT INTO t VALUES (1);");
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.error().code(), 5);
    ASSERT_TRUE(holder.commit());
    // After the commit the same connection works again. The final count of 2 shows that the
    // refused insert left no row behind; otherwise there would be 3.
    ASSERT_TRUE(batch.executeBatchStatements("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);"));
    auto rs = holder.executeQuery("SELECT count(*) FROM t");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->intForColumnIndex(0), 2);
}

TEST_F(DatabaseTest, RunsAnSQLFileAsOneBatch) {
    const std::string path = zktest::testHome() + "/schema.sql";
    // The stream is a temporary, so the file is flushed and closed at the end of this line, before
    // the batch reads it.
    std::ofstream(path) << "CREATE TABLE names (n TEXT);\nINSERT INTO names VALUES ('Zoë');\n";
    ASSERT_TRUE(db.executeBatchStatementsFromFile(path));
    EXPECT_EQ(scalar("SELECT n FROM names").stringValue(), "Zoë");
    EXPECT_FALSE(db.executeBatchStatementsFromFile(zktest::testHome() + "/missing.sql"));
}

TEST_F(DatabaseTest, RemovesOnlyTheIndexesCreatedForATable) {
    // The TEXT primary key and the UNIQUE column each get an automatic index, which SQLite doesn't
    // allow to be dropped. So only one of the three indexes of t can go. Its name contains spaces,
    // which means the DROP statement has to quote it.
    ASSERT_TRUE(db.executeBatchStatements(
        "CREATE TABLE t (id TEXT PRIMARY KEY, name TEXT UNIQUE, n);"
        "CREATE INDEX \"t by n\" ON t (n);"
        "CREATE TABLE u (x); CREATE INDEX u_x ON u (x);"));
    auto removed = db.removeAllIndicesForTable("t");
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, 1u);
    EXPECT_EQ(db.console, (std::vector<std::string>{"dropping t by n from t", "removed 1 indices from table 't'"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 't'").integerValue(), 2);

    ASSERT_TRUE(db.removeAllIndices());
    // Automatic indexes have no SQL text in sqlite_master, so this condition counts only those
    // made by CREATE INDEX. The index of table u must be gone now as well.
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL").integerValue(), 0);
    // Empties the recorded lines so that the next comparison sees only what
    // logAccumulatedBindTime() writes.
    db.console.clear();
    db.logAccumulatedBindTime();
    EXPECT_EQ(db.console, std::vector<std::string>{"bind timing disabled"});
}

TEST_F(DatabaseTest, TableNamesAreBoundNotSpliced) {
    ASSERT_TRUE(db.executeBatchStatements("CREATE TABLE t (n); CREATE INDEX t_n ON t (n);"));
    // Pasted into the query text, this name would close the string and make the condition true for
    // every table. Bound as a value it is just a name that no table has, so nothing is removed and
    // t_n stays.
    auto removed = db.removeAllIndicesForTable("t' OR '1'='1");
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, 0u);
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE name = 't_n'").integerValue(), 1);
}

// The background connection of the cache: the progress handler reads the application context's
// current background operation.
class ProgressHandlerTest : public apptest::AppContextTest {
protected:
    // The base fixture comes first, as it sets up the application context that the progress
    // handler reads. The handler is installed without a user pointer and runs about every 2000
    // steps of SQLite's virtual machine.
    void SetUp() override {
        apptest::AppContextTest::SetUp();
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(ZKPCreateCustomSQLiteFunctions(db.sqliteHandle()));
        db.setProgressHandler(2000, ZKPBackgroundDBOperationProgressHandler, nullptr);
        ASSERT_TRUE(db.executeBatchStatements("CREATE TABLE t (i); INSERT INTO t VALUES (0);"));
    }
    dbtest::RecordingDatabase db{":memory:"};
};

TEST_F(ProgressHandlerTest, ACancelledBackgroundOperationStopsTheRunningUpdate) {
    auto operation = std::make_shared<base::BlockOperation>();
    context()->setCurrentBackgroundDBOperation(operation);
    // Zero tells SQLite to go on; any other value interrupts the running statement.
    EXPECT_EQ(ZKPBackgroundDBOperationProgressHandler(nullptr), 0);

    // A long update whose 50,000th row cancels the operation, as the user would while it runs.
    ASSERT_EQ(sqlite3_create_function_v2(
                  db.sqliteHandle(), "cancel_at", 2, SQLITE_UTF8, operation.get(),
                  [](sqlite3_context* c, int, sqlite3_value** argv) {
                      // Cancels the operation from inside the running statement, when x reaches
                      // the second argument. SQLite holds only a raw pointer to the operation, so
                      // the shared pointer above has to live as long as statements call this
                      // function.
                      if (sqlite3_value_int64(argv[0]) == sqlite3_value_int64(argv[1]))
                          static_cast<base::Operation*>(sqlite3_user_data(c))->cancel();
                      sqlite3_result_int64(c, sqlite3_value_int64(argv[0]));
                  },
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The recursion would run to 1,000,000 rows. Stopping at 50,000 leaves plenty of work, so the
    // progress handler is certain to be called between the cancellation and the natural end of the
    // update.
    const std::string update =
        "UPDATE t SET i = (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 1000000) "
        "SELECT sum(cancel_at(x, 50000)) FROM c)";
    auto r = db.executeUpdate(update);
    ASSERT_FALSE(r);
    EXPECT_TRUE(operation->isCancelled());
    EXPECT_EQ(db.console, std::vector<std::string>{"DB Update Operation Interrupted by user: " + update});
    // SQLite undoes the changes of an interrupted statement, so the row still holds the value from
    // the setup.
    auto rs = db.executeQuery("SELECT i FROM t");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->intForColumnIndex(0), 0);  // not changed
    rs->close();

    // A new operation takes effect at once.
    auto next = std::make_shared<base::BlockOperation>();
    // The handler asks the context for the current operation at each call, so a cancelled one has
    // no effect on later statements once it is replaced. The update below is long enough for the
    // handler to be called many times.
    context()->setCurrentBackgroundDBOperation(next);
    EXPECT_EQ(ZKPBackgroundDBOperationProgressHandler(nullptr), 0);
    EXPECT_TRUE(db.executeUpdate("UPDATE t SET i = (SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                                 "SELECT x + 1 FROM c LIMIT 100000) SELECT x FROM c))"));
    // Without a current operation there is nothing that could be cancelled, and the handler must
    // let the SQL continue.
    context()->setCurrentBackgroundDBOperation(nullptr);
    EXPECT_EQ(ZKPBackgroundDBOperationProgressHandler(nullptr), 0);
}

}  // namespace
