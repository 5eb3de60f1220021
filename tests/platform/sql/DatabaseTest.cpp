/*
 * Drives sql::Database and its result sets against real SQLite connections: in-memory ones for
 * binding, statement caching, errors and transactions, and files under the test home where two
 * connections must meet. DatabaseTest gives its tests a fresh table t with caching already on, so
 * prepare counts are compared with a reading taken earlier in the same test. KeptReadTest pairs a
 * reader with a writer on one file and follows when the reader's kept read transaction begins, is
 * renewed and ends. Both fixtures use a recording subclass, so logged lines can be compared as
 * text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "base/Error.h"
#include "sql/Database.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"

namespace {

constexpr int kBusy = 5;       // SQLite's busy code
constexpr int kRange = 25;     // parameter index out of range
constexpr int kInterrupt = 9;  // interrupted

// Keeps what the connection writes to the console and to its error log.
class RecordingDatabase : public sql::Database {
public:
    using sql::Database::Database;
    // Mutable because the logging hooks that fill these lists are const.
    mutable std::vector<std::string> console;
    mutable std::vector<std::string> errors;

protected:
    // Builds an owned string from the view, so the line stays readable after the logging call has
    // returned.
    void logToConsole(std::string_view line) const override { console.emplace_back(line); }
    void logError(std::string_view line) const override { errors.emplace_back(line); }
};

// GoogleTest makes a new fixture object for each test, and a ":memory:" database belongs to its
// one connection, so no rows, cached statements or log lines carry over from test to test.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open());
        // Caching goes on before the CREATE, so that statement is itself kept and counts in
        // cachedStatementCount().
        db.setShouldCacheStatements(true);
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (i INTEGER, d REAL, s TEXT, b BLOB, n)"));
    }
    RecordingDatabase db{":memory:"};
};

TEST_F(DatabaseTest, BindsEachKindAndReadsItBackByIndexAndByName) {
    // The length is given because the second byte is zero; without it the string would end after
    // the first byte and the blob check would prove little.
    const std::string bytes("\x01\x00\x02", 3);
    // 1 << 40 does not fit in 32 bits, so a binding or getter that narrowed the integer would show
    // up here. The empty base::Value() is bound as NULL.
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                                 {base::Value(std::int64_t(1) << 40), base::Value(2.5), base::Value("é text"),
                                  base::Value(base::Data::fromString(bytes)), base::Value()}));
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t (i, d) VALUES (?, ?)", {base::Value(true), base::Value(base::Date(86400))}));
    // This was the second insert into an empty table, hence row id 2, while changes() counts the
    // rows of the last statement alone, hence 1.
    EXPECT_EQ(db.lastInsertRowId(), 2);
    EXPECT_EQ(db.changes(), 1);

    auto rs = db.executeQuery("SELECT i, d, s, b, n FROM t ORDER BY rowid");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->longLongIntForColumnIndex(0), std::int64_t(1) << 40);
    // Column names are matched without regard to case: "D" finds d.
    EXPECT_EQ(rs->doubleForColumn("D"), 2.5);
    EXPECT_EQ(rs->stringForColumn("s"), "é text");
    EXPECT_EQ(rs->dataForColumnIndex(3)->toString(), bytes);
    EXPECT_TRUE(rs->columnIsNull(4));
    EXPECT_EQ(rs->stringForColumnIndex(4), std::nullopt);
    // A name that is not in the result is no error: its index is -1, and the getters by name fall
    // back to 0 or a null value.
    EXPECT_EQ(rs->columnIndexForName("missing"), -1);
    EXPECT_EQ(rs->intForColumn("missing"), 0);
    EXPECT_TRUE(rs->objectForColumn("missing").isNull());
    EXPECT_EQ(rs->objectForColumnIndex(0).integerValue(), std::int64_t(1) << 40);
    ASSERT_TRUE(rs->next());
    EXPECT_TRUE(rs->boolForColumnIndex(0));
    EXPECT_EQ(rs->dateForColumnIndex(1)->timeIntervalSince1970(), 86400);
    EXPECT_FALSE(rs->next());
    EXPECT_FALSE(rs->lastError());
}

// Each text runs three times with the same argument. One prepare means the cached statement was
// used again, three that it was prepared for each run, which is what the word "in" causes in
// either case of letters.
TEST_F(DatabaseTest, CachesStatementsByTextExceptInQueries) {
    struct Case {
        const char* sql;
        std::size_t prepares;  // for three runs
    } cases[] = {
        {"SELECT i FROM t WHERE i = ?", 1},
        {"SELECT i FROM t WHERE i in (?)", 3},
        {"SELECT i FROM t WHERE i IN (?)", 3},
        {"SELECT i FROM t WHERE name_in = ?", 1},  // " in " only as a word
    };
    // The last case needs this column, or its text would not prepare. It runs before the first
    // count is read, so its own prepare is not charged to a case.
    ASSERT_TRUE(db.executeUpdate("ALTER TABLE t ADD COLUMN name_in"));
    for (const auto& c : cases) {
        const std::size_t before = db.preparedStatementCount();
        for (int run = 0; run < 3; ++run) {
            // The result set goes away with each run. One still open would hold its statement back
            // from the cache, and the next run would have to prepare another.
            auto rs = db.executeQuery(c.sql, {base::Value(1)});
            ASSERT_TRUE(rs) << c.sql;
            EXPECT_FALSE(rs->next());
        }
        EXPECT_EQ(db.preparedStatementCount() - before, c.prepares) << c.sql;
    }
}

// executeFixedQuery() does cache a text with an IN list. The key is the whole text, so a list of
// one and a list of two each get a statement of their own, and the two can alternate without
// either being prepared again.
TEST_F(DatabaseTest, AFixedInTextKeepsItsOwnStatementPerListLength) {
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t (i) VALUES (1), (2), (3)"));
    const std::string one = "SELECT i FROM t WHERE i IN (?) ORDER BY i";
    const std::string two = "SELECT i FROM t WHERE i IN (?, ?) ORDER BY i";
    // Steps to the end of the rows, so the statement is finished before the other text runs.
    auto rows = [](sql::ResultSet& rs) {
        std::vector<int> out;
        while (rs.next()) out.push_back(rs.intForColumnIndex(0));
        return out;
    };
    const std::size_t before = db.preparedStatementCount();
    for (int run = 0; run < 3; ++run) {
        auto a = db.executeFixedQuery(one, {base::Value(run + 1)});
        ASSERT_TRUE(a);
        // The argument changes with the run, 1 then 2 then 3, so a reused statement that kept its
        // first binding would answer 1 again and fail.
        EXPECT_EQ(rows(*a), std::vector<int>{run + 1});
        auto b = db.executeFixedQuery(two, {base::Value(1), base::Value(3)});
        ASSERT_TRUE(b);
        EXPECT_EQ(rows(*b), (std::vector<int>{1, 3}));
    }
    EXPECT_EQ(db.preparedStatementCount() - before, 2u);  // one statement per text, never shared
    // A list of the wrong length is refused, not run on the other text's statement.
    EXPECT_FALSE(db.executeFixedQuery(one, {base::Value(1), base::Value(2)}));
    // The plain query of the same text still prepares anew, and caching off caches nothing.
    const std::size_t cached = db.cachedStatementCount();
    // Two prepares came from the fixed queries and this one makes three, but the cache does not
    // grow: the plain call neither takes the fixed query's statement nor leaves its own behind.
    ASSERT_TRUE(db.executeQuery(one, {base::Value(1)}));
    EXPECT_EQ(db.preparedStatementCount() - before, 3u);
    EXPECT_EQ(db.cachedStatementCount(), cached);
    // Turning caching off also drops what was cached. The two runs below then prepare once each,
    // which takes the count from 3 to 5.
    db.setShouldCacheStatements(false);
    for (int run = 0; run < 2; ++run) ASSERT_TRUE(db.executeFixedQuery(one, {base::Value(1)}));
    EXPECT_EQ(db.preparedStatementCount() - before, 5u);
    EXPECT_EQ(db.cachedStatementCount(), 0u);
}

TEST_F(DatabaseTest, AFixedInUpdateReusesItsStatement) {
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t (i) VALUES (1), (2), (3), (4)"));
    const std::string sql = "DELETE FROM t WHERE i IN (?, ?)";
    const std::size_t before = db.preparedStatementCount();
    // Both lists have two values because the text has two parameters. No row holds 5, so the two
    // calls delete 1, 2 and 3 and leave 4.
    const base::Value first[] = {base::Value(1), base::Value(2)};
    const base::Value second[] = {base::Value(3), base::Value(5)};
    ASSERT_TRUE(db.executeFixedUpdate(sql, first));
    ASSERT_TRUE(db.executeFixedUpdate(sql, second));
    EXPECT_EQ(db.preparedStatementCount() - before, 1u);
    auto left = db.executeQuery("SELECT i FROM t");
    ASSERT_TRUE(left);
    ASSERT_TRUE(left->next());
    EXPECT_EQ(left->intForColumnIndex(0), 4);
    EXPECT_FALSE(left->next());
    left->close();

    // By address, on the same statement: a null address binds NULL, which matches no row.
    const base::Value four(4);
    const base::Value* const addresses[] = {nullptr, &four};
    // A new reading is needed because the SELECT above prepared a statement of its own.
    const std::size_t afterQuery = db.preparedStatementCount();
    // For the one row left, 4 IN (NULL, 4) is true, so it is deleted and the count below is 0. The
    // prepare count stays put, which shows that values and addresses share the same cached
    // statement.
    ASSERT_TRUE(db.executeFixedUpdate(sql, addresses));
    EXPECT_EQ(db.preparedStatementCount(), afterQuery);
    auto none = db.executeQuery("SELECT COUNT(*) FROM t");
    ASSERT_TRUE(none && none->next());
    EXPECT_EQ(none->intForColumnIndex(0), 0);
    none->close();
}

// The answer to a name must not depend on which name was asked before it. The list therefore asks
// in column order, out of order, repeatedly and for a missing name, and does so on both rows.
TEST_F(DatabaseTest, ColumnNamesResolveInAnyOrderOnEveryRow) {
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t (i, s) VALUES (1, 'a'), (2, 'b')"));
    // The second "i" is a duplicate name: lookups answer the first column of that name.
    auto rs = db.executeQuery("SELECT i, s, d, i * 10 AS I FROM t ORDER BY i");
    ASSERT_TRUE(rs);
    // "I" is expected at 0 although a column at index 3 is spelled exactly so: case is ignored,
    // and the first match wins over the better spelled one.
    struct Lookup {
        const char* name;
        int index;
    } order[] = {{"i", 0},
                 {"s", 1},
                 {"d", 2},
                 {"I", 0},
                 {"S", 1},
                 {"i", 0},
                 {"missing", -1},
                 {"d", 2},
                 {"s", 1},
                 // skipping a column, and wrapping round past the last one
                 {"i", 0},
                 {"d", 2},
                 {"s", 1},
                 {"I", 0},
                 {"s", 1},
                 {"D", 2}};
    for (int row = 1; row <= 2; ++row) {
        ASSERT_TRUE(rs->next());
        for (const auto& lookup : order) EXPECT_EQ(rs->columnIndexForName(lookup.name), lookup.index) << lookup.name;
        // On row 2 the first column holds 2 and its namesake 20, so the value also shows which of
        // the two was read.
        EXPECT_EQ(rs->intForColumn("I"), row);
        EXPECT_EQ(rs->stringForColumn("s"), row == 1 ? "a" : "b");
    }
}

// Nests two queries of the same text. If both ran on one statement, stepping the inner one would
// move the outer one off its row; instead the second query gets another statement, and both stay
// in the cache.
TEST_F(DatabaseTest, AStatementOfAnOpenResultSetIsNotHandedOutTwice) {
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t (i) VALUES (1), (2)"));
    auto outer = db.executeQuery("SELECT i FROM t ORDER BY i");
    ASSERT_TRUE(outer && outer->next());
    auto inner = db.executeQuery("SELECT i FROM t ORDER BY i");
    ASSERT_TRUE(inner && inner->next() && inner->next());
    EXPECT_EQ(inner->intForColumnIndex(0), 2);
    EXPECT_EQ(outer->intForColumnIndex(0), 1);
    EXPECT_EQ(db.cachedStatementCount(), 4u);  // CREATE, INSERT and two of the SELECT
    // Closing gives both statements back, so the next query of this text finds a free one and
    // prepares nothing.
    inner->close();
    outer->close();
    const std::size_t before = db.preparedStatementCount();
    ASSERT_TRUE(db.executeQuery("SELECT i FROM t ORDER BY i"));
    EXPECT_EQ(db.preparedStatementCount(), before);
}

TEST_F(DatabaseTest, WithoutCachingEveryCallPrepares) {
    // The CREATE statement cached by SetUp() is dropped at once, so the count is 0 and not 1.
    db.setShouldCacheStatements(false);
    EXPECT_EQ(db.cachedStatementCount(), 0u);
    const std::size_t before = db.preparedStatementCount();
    for (int run = 0; run < 2; ++run) ASSERT_TRUE(db.executeUpdate("DELETE FROM t"));
    EXPECT_EQ(db.preparedStatementCount() - before, 2u);
}

// The number of arguments must equal the number of parameters: two for one is refused with the
// range code, and one for two is refused as well, not filled up with NULL.
TEST_F(DatabaseTest, ArgumentsMustMatchTheParameters) {
    auto r = db.executeUpdate("INSERT INTO t (i) VALUES (?)", {base::Value(1), base::Value(2)});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code(), kRange);
    EXPECT_FALSE(db.executeQuery("SELECT ? + ?", {base::Value(1)}));
    // The text is the one refused above, now with the right count, so a refusal leaves both the
    // statement and the connection usable.
    EXPECT_TRUE(db.executeUpdate("INSERT INTO t (i) VALUES (?)", {base::Value(1)}));
}

TEST_F(DatabaseTest, ArgumentsByAddressAreBoundWhereTheyAreANullAddressAsNULL) {
    // There are two ways to NULL here: a null address in the second place and the address of a
    // null value in the fourth. The address of number appears twice, as one value may serve
    // several parameters.
    const base::Value number(7), text("kept where it is"), nothing;
    const base::Value* row[] = {&number, nullptr, &text, &nothing, &number};
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?, ?, ?, ?, ?)", std::span<const base::Value* const>(row)));
    auto rs = db.executeQuery("SELECT i, d, s, b, n FROM t");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->longLongIntForColumnIndex(0), 7);
    EXPECT_TRUE(rs->columnIsNull(1));
    EXPECT_EQ(rs->stringForColumnIndex(2), "kept where it is");
    EXPECT_TRUE(rs->columnIsNull(3));
    EXPECT_EQ(rs->longLongIntForColumnIndex(4), 7);
    EXPECT_FALSE(rs->next());
    // The count rule holds for addresses too: two of them for one parameter give the range code.
    const base::Value* two[] = {&number, &number};
    auto r = db.executeUpdate("INSERT INTO t (i) VALUES (?)", std::span<const base::Value* const>(two));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code(), kRange);
}

// SQLite keeps a statement's bindings when it is reset, so a null has to be bound like any other
// value. Were it skipped, the second row would be written with the 2.5, the text, the blob and the
// 9 of the first.
TEST_F(DatabaseTest, AReusedStatementBindsNullWhereTheLastRowHadAValue) {
    // One cached statement writes each row in turn; a null after a value must not keep the value.
    const std::vector<std::vector<base::Value>> rows = {
        {base::Value(1), base::Value(2.5), base::Value("text"), base::Value(base::Data("\x01", 1)), base::Value(9)},
        {base::Value(2), base::Value(), base::Value(), base::Value(), base::Value()},
        {base::Value(3), base::Value(0.5), base::Value(), base::Value(base::Data("\x02", 1)), base::Value()},
        {base::Value(4), base::Value(), base::Value("again"), base::Value(), base::Value(8)},
    };
    for (const auto& row : rows) ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?, ?, ?, ?, ?)", row));
    auto rs = db.executeQuery("SELECT i, d, s, b, n FROM t ORDER BY i");
    ASSERT_TRUE(rs);
    for (const auto& row : rows) {
        ASSERT_TRUE(rs->next());
        // Starts at 1 because column 0 is never null; it only puts the rows back in the order of
        // the list.
        for (int c = 1; c < 5; ++c)
            EXPECT_EQ(rs->columnIsNull(c), row[static_cast<std::size_t>(c)].isNull())
                << "row " << row[0].integerValue() << ", column " << c;
    }
    EXPECT_FALSE(rs->next());
}

// Goes through three settings on one connection: by default a failure is just returned, with
// logging on it is also written to the error log, and with crashing on it is thrown.
TEST_F(DatabaseTest, ErrorsAreLoggedWhenAskedAndRaisedWhenAskedToCrash) {
    auto quiet = db.executeUpdate("INSERT INTO nowhere VALUES (1)");
    ASSERT_FALSE(quiet);
    EXPECT_EQ(quiet.error().domain(), sql::kErrorDomain);
    EXPECT_EQ(quiet.error().localizedDescription(), "no such table: nowhere");
    EXPECT_TRUE(db.errors.empty());

    db.setLogsErrors(true);
    EXPECT_FALSE(db.executeUpdate("INSERT INTO nowhere VALUES (1)"));
    // One failure writes two lines in this order: the code with SQLite's message, then the text of
    // the statement.
    EXPECT_EQ(db.errors, (std::vector<std::string>{"DB Error: 1 \"no such table: nowhere\"",
                                                   "DB Query: INSERT INTO nowhere VALUES (1)"}));
    db.setCrashOnErrors(true);
    EXPECT_THROW((void)db.executeUpdate("INSERT INTO nowhere VALUES (1)"), base::InternalInconsistency);
    // The in-use mark has to be cleared even when the error leaves as an exception; otherwise the
    // next statement would be refused as if this one were still running.
    EXPECT_FALSE(db.inUse());
    EXPECT_TRUE(db.executeUpdate("INSERT INTO t (i) VALUES (1)"));  // usable afterwards
}

// Sets the in-use mark by hand, as if a statement were under way. Each refused call writes one
// console line, so the update and the query make two, and clearing the mark is enough to go on.
TEST_F(DatabaseTest, ARunningConnectionRefusesAnotherStatement) {
    db.setInUse(true);
    EXPECT_FALSE(db.executeUpdate("DELETE FROM t"));
    EXPECT_FALSE(db.executeQuery("SELECT 1"));
    EXPECT_EQ(db.console.size(), 2u);
    db.setInUse(false);
    EXPECT_TRUE(db.executeUpdate("DELETE FROM t"));
}

// Uses a file because two in-memory connections would not share a database. The holder's exclusive
// transaction locks the other connection out, and with a limit of 2 the insert comes back with the
// busy code instead of trying on for as long as the lock is held.
TEST(DatabaseBusyTest, GivesUpAfterTheRetryLimit) {
    const std::string path = zktest::testHome() + "/busy.sqlite";
    RecordingDatabase holder(path), other(path);
    ASSERT_TRUE(holder.open());
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(holder.executeUpdate("CREATE TABLE t (i)"));
    ASSERT_TRUE(holder.executeUpdate("BEGIN EXCLUSIVE TRANSACTION"));
    other.setBusyRetryLimit(2);
    auto r = other.executeUpdate("INSERT INTO t VALUES (1)");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code(), kBusy);
    // Ends the transaction that was begun as plain SQL. With the lock gone the same insert
    // succeeds, so giving up did no lasting harm to the other connection.
    ASSERT_TRUE(holder.commit());
    EXPECT_TRUE(other.executeUpdate("INSERT INTO t VALUES (1)"));
}

// SQLite interrupts the running statement when its progress handler returns a value other than 0.
int alwaysStop(void*) { return 1; }

TEST_F(DatabaseTest, AnInterruptedUpdateFailsAndAnInterruptedQueryEndsItsRows) {
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t (i) VALUES (1)"));
    // This recursion has no limit and would yield rows for ever, so only the handler or the row
    // bound below can end the loop.
    auto rs = db.executeQuery(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c");
    ASSERT_TRUE(rs && rs->next());
    // SQLite calls the handler about once per 100 steps of its virtual machine. It is installed
    // after the first row has been read, so the query is known to have started.
    db.setProgressHandler(100, alwaysStop, nullptr);
    // If the handler never fired, the loop would still stop at 1000 rows, and the check after it
    // would fail instead of the test hanging.
    int rows = 0;
    while (rs->next() && rows < 1000) ++rows;
    EXPECT_LT(rows, 1000);
    // An interrupted query ends like one that ran out of rows, with no error set, whereas the
    // interrupted update below returns one.
    EXPECT_FALSE(rs->lastError());
    rs->close();

    // Long enough to be interrupted but limited to 100000 rows, so that the same text can finish
    // once the handler is gone.
    const std::string update = "UPDATE t SET i = (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                               "LIMIT 100000) SELECT sum(x) FROM c)";
    auto r = db.executeUpdate(update);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code(), kInterrupt);
    // The list holds this one line, so the interrupted query wrote nothing to the console.
    EXPECT_EQ(db.console, std::vector<std::string>{"DB Update Operation Interrupted by user: " + update});
    db.setProgressHandler(0, nullptr, nullptr);
    EXPECT_TRUE(db.executeUpdate(update));
}

// Rolls back the insert of 1 and commits the insert of 2. group_concat joins the values that
// remain, so "2" proves both halves at once; a rollback without effect would give two values.
TEST_F(DatabaseTest, TransactionsCommitAndRollBack) {
    ASSERT_TRUE(db.beginTransaction());
    EXPECT_TRUE(db.inTransaction());
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t (i) VALUES (1)"));
    ASSERT_TRUE(db.rollback());
    ASSERT_TRUE(db.beginTransaction());
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t (i) VALUES (2)"));
    ASSERT_TRUE(db.commit());
    auto rs = db.executeQuery("SELECT group_concat(i) AS all_i FROM t");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->stringForColumn("all_i"), "2");
}

// A reader and a writer of one write-ahead-logged file.
class KeptReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto* c : {&reader, &writer}) {
            ASSERT_TRUE(c->open());
            c->setShouldCacheStatements(true);
        }
        auto mode = writer.executeQuery("PRAGMA journal_mode=WAL");
        ASSERT_TRUE(mode && mode->next());
        mode->close();
        ASSERT_TRUE(writer.executeUpdate("CREATE TABLE r (i INTEGER)"));
        ASSERT_TRUE(writer.executeUpdate("INSERT INTO r VALUES (1)"));
    }
    // Runs the window query as a list reader does: its read transaction kept.
    std::int64_t windowCount() {
        // The kept read is tied to a query's text, so this call comes first and names the very
        // text that is run next.
        reader.keepReadTransactionFor(kWindow);
        auto rs = reader.executeQuery(kWindow);
        // A failed query gives -1, which no count can be, so it cannot pass for an empty table.
        return rs && rs->next() ? rs->longLongIntForColumnIndex(0) : -1;
    }
    static constexpr const char* kWindow = "SELECT count(*) FROM r";
    // Declared before the connections because members are initialized in order and both are built
    // from it.
    const std::string path = zktest::testHome() + "/kept.sqlite";
    RecordingDatabase reader{path};
    RecordingDatabase writer{path};
};

TEST_F(KeptReadTest, WindowsShareOneReadUntilTheMainRunLoopTurns) {
    EXPECT_EQ(windowCount(), 1);
    EXPECT_TRUE(reader.keepsReadTransaction());
    EXPECT_FALSE(reader.inTransaction());  // (not a transaction of the caller's)
    EXPECT_EQ(windowCount(), 1);
    EXPECT_TRUE(reader.keepsReadTransaction());
    // Letting the main run loop work off what is pending ends the kept read; the second window
    // before it did not. The next window then begins a new read and counts the row added in
    // between.
    zktest::pumpPending();
    EXPECT_FALSE(reader.keepsReadTransaction());
    ASSERT_TRUE(writer.executeUpdate("INSERT INTO r VALUES (2)"));
    EXPECT_EQ(windowCount(), 2);
}

// A read transaction in write-ahead logging sees the file as it was when the read began, so a kept
// one could hide later commits. Each window must still follow them: 1, 2, again 2 while the third
// row is uncommitted, then 3 and 4.
TEST_F(KeptReadTest, AWindowReadsEveryWriteThatLandedBeforeIt) {
    EXPECT_EQ(windowCount(), 1);
    // Another connection's commit, alone and in a transaction, and one from another thread.
    ASSERT_TRUE(writer.executeUpdate("INSERT INTO r VALUES (2)"));
    EXPECT_EQ(windowCount(), 2);
    ASSERT_TRUE(writer.beginTransaction());
    ASSERT_TRUE(writer.executeUpdate("INSERT INTO r VALUES (3)"));
    EXPECT_EQ(windowCount(), 2);  // (not landed yet)
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(windowCount(), 3);
    // The worker opens a connection of its own and is joined before the next window, so its row
    // has landed by then.
    std::thread([&] {
        RecordingDatabase worker{path};
        ASSERT_TRUE(worker.open());
        ASSERT_TRUE(worker.executeUpdate("INSERT INTO r VALUES (4)"));
    }).join();
    EXPECT_EQ(windowCount(), 4);
    // A read is kept again at the end, so the fresh counts were not bought by giving up keeping.
    EXPECT_TRUE(reader.keepsReadTransaction());
}

// A reader of consecutive windows leaves its statement open in the kept read and reads on from it.
TEST_F(KeptReadTest, AKeptCursorReadsOnUntilItsKeptReadEnds) {
    ASSERT_TRUE(writer.executeUpdate("INSERT INTO r VALUES (2), (3), (4)"));
    constexpr const char* kRows = "SELECT i FROM r ORDER BY rowid";
    // Outside a kept read of its query a cursor is not kept.
    auto outside = reader.executeQuery(kRows);
    ASSERT_TRUE(outside && outside->next());
    // 0 means that the cursor was not kept, and asking for cursor 0 yields nothing, so a caller
    // may pass the number on without checking it.
    EXPECT_EQ(reader.keepCursor(std::move(*outside)), 0u);
    EXPECT_FALSE(reader.takeKeptCursor(0));

    // Begins a kept read for kRows, reads the first row and leaves the cursor to the connection in
    // exchange for its number. It checks with EXPECT because GoogleTest's ASSERT macros cannot be
    // used in a function that returns a value.
    const auto firstRow = [&] {
        reader.keepReadTransactionFor(kRows);
        auto rs = reader.executeQuery(kRows);
        EXPECT_TRUE(rs && rs->next());
        EXPECT_EQ(rs->longLongIntForColumnIndex(0), 1);
        return reader.keepCursor(std::move(*rs));
    };
    const std::uint64_t number = firstRow();
    ASSERT_NE(number, 0u);
    // Asking with a wrong number gives nothing and does not disturb the kept cursor, which the
    // next line still gets.
    EXPECT_FALSE(reader.takeKeptCursor(number + 1));  // (another number)
    auto cursor = reader.takeKeptCursor(number);
    // The cursor stands on row 1 when it is kept, so its next step gives 2: no row is repeated or
    // skipped.
    ASSERT_TRUE(cursor && cursor->next());
    EXPECT_EQ(cursor->longLongIntForColumnIndex(0), 2);
    const std::uint64_t again = reader.keepCursor(std::move(*cursor));
    // Keeping the cursor again gives a new number and the old one stops working, so a reader with
    // an outdated number cannot take a cursor that has moved on.
    EXPECT_NE(again, number);
    EXPECT_FALSE(reader.takeKeptCursor(number));
    cursor = reader.takeKeptCursor(again);
    ASSERT_TRUE(cursor && cursor->next());
    EXPECT_EQ(cursor->longLongIntForColumnIndex(0), 3);
    cursor.reset();

    // Whatever ends the kept read closes the cursor kept in it.
    const std::vector<std::pair<const char*, std::function<void()>>> ends{
        {"a write landing", [&] { ASSERT_TRUE(writer.executeUpdate("INSERT INTO r VALUES (9)")); }},
        {"another query", [&] { ASSERT_TRUE(reader.executeQuery("SELECT 1")); }},
        {"the main run loop's turn", [] { zktest::pumpPending(); }},
    };
    // The rows of 9 added by the first case sort last by row id, so firstRow() still finds 1 at
    // the front in the cases after it.
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        const std::uint64_t kept = firstRow();
        ASSERT_NE(kept, 0u);
        end();
        EXPECT_FALSE(reader.takeKeptCursor(kept));
    }
}

TEST_F(KeptReadTest, AnyOtherStatementEndsTheKeptRead) {
    struct Case {
        const char* name;
        std::function<void(sql::Database&)> other;
        // The expected count of the window after the case. Each case starts with two rows and the
        // writer adds a third, so a plain query leaves 3, while an update or a transaction that
        // inserts a row of its own makes 4.
        std::int64_t rowsAfter;
    };
    const std::vector<Case> cases{
        {"another query",
         [](sql::Database& db) {
             auto rs = db.executeQuery("SELECT 1");
             ASSERT_TRUE(rs && rs->next());
         },
         3},
        {"an update", [](sql::Database& db) { ASSERT_TRUE(db.executeUpdate("INSERT INTO r VALUES (9)")); },
         4},
        {"a transaction",
         [](sql::Database& db) {
             ASSERT_TRUE(db.beginTransaction());
             EXPECT_TRUE(db.inTransaction());
             ASSERT_TRUE(db.executeUpdate("INSERT INTO r VALUES (9)"));
             ASSERT_TRUE(db.commit());
         },
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writer.executeUpdate("DELETE FROM r"));
        ASSERT_TRUE(writer.executeUpdate("INSERT INTO r VALUES (1), (2)"));
        EXPECT_EQ(windowCount(), 2);
        // This commit makes the reader's kept read out of date. SQLite does not let a read
        // transaction that is behind the file turn into a write, so the two inserting cases
        // succeed only if the kept read is ended before they run.
        ASSERT_TRUE(writer.executeUpdate("INSERT INTO r VALUES (3)"));
        c.other(reader);
        EXPECT_FALSE(reader.keepsReadTransaction());
        EXPECT_EQ(windowCount(), c.rowsAfter);
        // Ends the read kept by the last window, so that the next case starts without one.
        zktest::pumpPending();
    }
}

// In both situations the request to keep a read is passed over without an error: inside the
// caller's own transaction the window still gives its count, and on a worker thread nothing is
// kept.
TEST_F(KeptReadTest, NoneInsideATransactionNorOffTheMainThread) {
    ASSERT_TRUE(reader.beginTransaction());
    EXPECT_EQ(windowCount(), 1);
    EXPECT_FALSE(reader.keepsReadTransaction());
    ASSERT_TRUE(reader.commit());
    std::thread([&] {
        RecordingDatabase worker{path};
        ASSERT_TRUE(worker.open());
        worker.keepReadTransactionFor(kWindow);
        EXPECT_FALSE(worker.keepsReadTransaction());
    }).join();
}

// SQLite creates a missing file but not missing folders, so opening fails. A statement on the
// connection that never opened then returns a failure too.
TEST(DatabaseOpenTest, ReportsAPathThatCannotBeOpened) {
    sql::Database db(zktest::testHome() + "/no/such/folder/x.sqlite");
    auto r = db.open();
    ASSERT_FALSE(r);
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.executeUpdate("SELECT 1"));
}

}  // namespace
