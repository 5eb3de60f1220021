/*
 * Tests the manager of the company cache through its life: naming, opening, rebuilding and
 * deleting the file, transactions, queued work, queries, the demo company and session tables. The
 * manager keeps a main and a background connection and picks one by where the call is made, so the
 * same call inside an operation block checks the background one. Completions arrive through the
 * main run loop; tests that depend on queued work therefore drain the queue or pump the loop
 * before they check. Later fixtures add demo files, a virtual clock and a time zone to the common
 * one.
 */
#include "data_provider/ZKPDBManager.h"

#include "CacheTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/BlockOperation.h"
#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Operation.h"
#include "base/OperationQueue.h"
#include "base/TimeZone.h"
#include "data_provider/ZKPTempTableOwnerInfo.h"
#include "db/ZKPDatabase.h"
#include "error_handling/ZKPError.h"
#include "ftu/FTUManager.h"
#include "ftu/FTUManagerInterface.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/OAuthRealmInfo.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "utilities/CryptoUtils.h"

namespace {

using namespace cachetest;

// The name is made of the hash of the user name, the realm id and, in some cases, the accounting
// app. "zkw" adds a part of its own, while "zkp" gives the same name as no app at all, so those
// two share one file.
TEST_F(DBManagerTest, CompanyFileNameNamesUserRealmAndAccountingApp) {
    const std::string hash = CryptoUtils::getSHA1Hash(std::string_view("u"));
    const std::string folder = *ZKPAppContext::supportDirectoryForCurrentUserRealm();
    struct Case {
        std::optional<std::string> app;
        std::string name;
    } cases[] = {
        {std::nullopt, "ZKCloudData." + hash + ".123.sqlite"},
        {"zkw", "ZKCloudData." + hash + ".123.zkw.sqlite"},
        {"zkp", "ZKCloudData." + hash + ".123.sqlite"},
    };
    for (const auto& c : cases) {
        // A new realm for each case keeps the app of the case before from carrying over.
        auto r = realm("123", "Acme");
        if (c.app) {
            auto app = std::make_shared<OAuthMobileApp>();
            app->setName(*c.app);
            r->replaceApps({app});
        }
        ZKPAppContext::sharedInstance()->setCurrentRealm(r);
        EXPECT_EQ(manager->getDBFileName(), folder + "/" + c.name) << c.app.value_or("none");
    }
    EXPECT_EQ(ZKPDBManagerInterface::shared(), manager);
}

TEST_F(DBManagerTest, OpenWithTheConnectionPresentOpensNothing) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    EXPECT_TRUE(manager->isDBOpen());
    EXPECT_EQ(manager->queryForRealmID(), "123");
    const auto main = manager->dbConnection();
    const std::string other = zktest::testHome() + "/other.sqlite";
    // The call reports success though the named file was not opened. True therefore means that a
    // connection exists, not that it belongs to the file asked for.
    EXPECT_TRUE(manager->openDBWithFileName(other, &error));
    EXPECT_FALSE(base::Files::exists(other));
    EXPECT_EQ(manager->dbConnection(), main);
    // Both connections write ahead, run recursive triggers and wait for a busy file.
    EXPECT_EQ(journalMode(*main), "wal");
    EXPECT_EQ(manager->intForSQLQuery("PRAGMA recursive_triggers"), 1);
    EXPECT_EQ(manager->intForSQLQuery("PRAGMA busy_timeout"), 5000);
    const auto background = manager->executeSyncOnBackgroundQueue([&](base::Operation&) {
        // Inside the block dbConnection() is the background connection. The three settings are
        // joined into one text because an operation returns a single value.
        return base::Value(journalMode(*manager->dbConnection()) + " " +
                           std::to_string(manager->intForSQLQuery("PRAGMA recursive_triggers")) + " " +
                           std::to_string(manager->intForSQLQuery("PRAGMA busy_timeout")));
    });
    EXPECT_EQ(background.stringValue(), "wal 1 5000");
}

TEST_F(DBManagerTest, TheCacheFileAndItsCompanionsAreTheUsersAloneFromTheFirstOpen) {
    auto modeOf = [](const std::string& path) {
        // The value for a missing file lies outside the 07777 mask, so it cannot equal a real mode
        // and the check for 0600 fails.
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 01000000u;
    };
    // With this mask a file created with the usual rights would come out as 0644, so a mode of
    // 0600 has to come from the manager and not from the environment of the test run.
    const mode_t previous = ::umask(022);
    const std::string path = companyPath();
    const char* const files[] = {"", "-wal", "-shm"};
    ASSERT_TRUE(manager->openDB(nullptr));
    for (const char* suffix : files) EXPECT_EQ(modeOf(path + suffix), 0600u) << "new" << suffix;
    // Left readable by an earlier version: narrowed at the next open (what the close left of the
    // companions, and those made anew).
    manager->closeDB();
    drain();
    for (const char* suffix : files) {
        // SQLite normally removes the -wal and -shm files when the last connection closes, so only
        // those still present can be changed.
        if (base::Files::exists(path + suffix)) {
            ASSERT_EQ(::chmod((path + suffix).c_str(), 0644), 0) << suffix;
        }
    }
    ASSERT_TRUE(manager->openDB(nullptr));
    for (const char* suffix : files) EXPECT_EQ(modeOf(path + suffix), 0600u) << "kept" << suffix;
    ::umask(previous);
}

TEST_F(DBManagerTest, AFileOfAnotherRealmFailsWithCode1AndIsRebuiltKeepingProjectsAndNotes) {
    // The path is the one for realm 123, but the file written there says realm 999.
    const std::string path = companyPath();
    makeCacheFile(path, "999",
                  "INSERT INTO project_table VALUES ('p1', 'Kitchen');"
                  "INSERT INTO project_customer_table VALUES ('p1', 'c1');"
                  "INSERT INTO project_entity_table VALUES ('p1', 'inv-7');"
                  "INSERT INTO note_table (internalId, content) VALUES ('n1', 'Call back');"
                  "INSERT INTO rows_table (name) VALUES ('of the other company');");
    std::shared_ptr<ZKPError> error;
    // openDB reports the mismatch and leaves no connection behind; the rebuild happens in
    // openOrCreateDB below.
    EXPECT_FALSE(manager->openDB(&error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 1);
    EXPECT_FALSE(manager->dbConnection());

    // Cleared so that the check after the second call does not see the error of the first.
    error.reset();
    ASSERT_TRUE(manager->openOrCreateDB(&error));
    EXPECT_FALSE(error);
    EXPECT_EQ(manager->queryForRealmID(), "123");
    // The list holds the columns of a row one after the other, so one row with two columns gives
    // two strings.
    EXPECT_EQ(manager->queryForStringsUsingSQL("SELECT id, name FROM project_table"),
              (std::vector<std::string>{"p1", "Kitchen"}));
    EXPECT_EQ(manager->queryForStringsUsingSQL("SELECT projectId, customerId FROM project_customer_table"),
              (std::vector<std::string>{"p1", "c1"}));
    EXPECT_EQ(manager->queryForStringsUsingSQL("SELECT projectId, entityId FROM project_entity_table"),
              (std::vector<std::string>{"p1", "inv-7"}));
    EXPECT_EQ(manager->queryForStringsUsingSQL("SELECT content FROM note_table"), (std::vector<std::string>{"Call back"}));
    // What the service holds is fetched again.
    EXPECT_EQ(manager->intForSQLQuery("SELECT COUNT(*) FROM rows_table"), 0);
    for (const char* leftover : {".rebuild", ".rebuild-wal", ".rebuild-shm"})
        EXPECT_FALSE(base::Files::exists(path + leftover)) << leftover;
}

TEST_F(DBManagerTest, AnUnreadableFileIsReplacedByAFreshOne) {
    const std::string path = companyPath();
    // The text lacks the header of an SQLite file, so there are no rows to carry over and the new
    // file gets its realm from the migration.
    ASSERT_TRUE(base::Files::writeAtomically(path, base::Data::fromString("not a database at all, just text")));
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openOrCreateDB(&error));
    EXPECT_EQ(manager->queryForRealmID(), "123");
    EXPECT_FALSE(base::Files::exists(path + ".rebuild"));
}

TEST_F(DBManagerTest, FailingFrameworkFunctionsLeaveTheConnectionsWithoutWriteAheadLogging) {
    manager->failFrameworkFunctions = true;
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    // "delete" is SQLite's default journal mode. The open still succeeds: without the functions a
    // connection misses write-ahead logging but remains usable.
    EXPECT_EQ(journalMode(*manager->dbConnection()), "delete");
    const auto background =
        manager->executeSyncOnBackgroundQueue([&](base::Operation&) { return base::Value(journalMode(*manager->dbConnection())); });
    EXPECT_EQ(background.stringValue(), "delete");
}

TEST_F(DBManagerTest, NestedTransactionBlocksRollBackOnlyAtTheOuterLevel) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    // The starting values are the opposite of what is expected, so a block that did not run cannot
    // pass the checks.
    bool innerResult = true, stillInside = false;
    std::int32_t rowsSeenByOuter = -1;
    const bool outer = manager->runBlockWithinTransaction(
        [&](ZKPDBManager& m, ZKPErrorSlot slot) {
            EXPECT_TRUE(m.executeSQLUpdate("INSERT INTO rows_table (name) VALUES ('outer')"));
            innerResult = m.runBlockWithinTransaction(
                [](ZKPDBManager& inner, ZKPErrorSlot) {
                    EXPECT_TRUE(inner.executeSQLUpdate("INSERT INTO rows_table (name) VALUES ('inner')"));
                    return false;
                },
                slot);
            // The inner block returned false, yet the transaction is still open and both rows are
            // visible. Its failure reaches the outer block as a return value, and the outer block
            // decides what to do with it.
            stillInside = m.inTransaction();
            rowsSeenByOuter = m.intForSQLQuery("SELECT COUNT(*) FROM rows_table");
            // This false rolls back the one real transaction, and the row of the inner block goes
            // with it.
            return false;
        },
        &error);
    EXPECT_FALSE(outer);
    EXPECT_FALSE(innerResult);
    EXPECT_TRUE(stillInside);
    EXPECT_EQ(rowsSeenByOuter, 2);
    EXPECT_FALSE(manager->inTransaction());
    EXPECT_EQ(manager->intForSQLQuery("SELECT COUNT(*) FROM rows_table"), 0);
}

TEST_F(DBManagerTest, ACommitRefusedByADeferredForeignKeyLeavesNoOpenTransaction) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    // SQLite leaves foreign keys off by default and ignores this setting inside a transaction, so
    // it has to be made before the block starts.
    ASSERT_TRUE(manager->executeSQLUpdate("PRAGMA foreign_keys=ON"));
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TABLE parent (id TEXT PRIMARY KEY)"));
    ASSERT_TRUE(manager->executeSQLUpdate(
        "CREATE TABLE child (parentId TEXT REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)"));
    // The insert itself succeeds, since a deferred key is checked at the commit. The block returns
    // true and the failure appears only afterwards.
    const bool committed = manager->runBlockWithinTransaction(
        [](ZKPDBManager& m, ZKPErrorSlot) { return m.executeSQLUpdate("INSERT INTO child VALUES ('missing')"); }, &error);
    EXPECT_FALSE(committed);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 53);
    // SQLite keeps a transaction open when a deferred key makes its commit fail. Without a
    // rollback the rows would stay pending and the next block could not begin a transaction of its
    // own.
    EXPECT_FALSE(manager->inTransaction());
    EXPECT_EQ(manager->intForSQLQuery("SELECT COUNT(*) FROM child"), 0);
    // The next block has a transaction of its own, and it commits.
    error.reset();
    EXPECT_TRUE(manager->runBlockWithinTransaction(
        [](ZKPDBManager& m, ZKPErrorSlot) { return m.executeSQLUpdate("INSERT INTO parent VALUES ('p')"); }, &error));
    EXPECT_FALSE(manager->inTransaction());
}

TEST_F(DBManagerTest, AMainThreadReadRunsDuringABackgroundWriteTransaction) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO rows_table (name) VALUES ('before')"));
    // Clears the work queued by the open, so the block below does not have to wait behind it.
    drain();
    // The two promises fix the order: the background block writes and signals, the main thread
    // reads and signals, and then the block commits. The read is thus certain to fall inside the
    // open write transaction.
    std::promise<void> written, read;
    // A shared future can be copied, which the lambda needs to hold it by value.
    auto readDone = read.get_future().share();
    std::atomic<bool> finished{false};
    bool backgroundCommitted = false;
    (void)manager->executeAsync(
        [&, readDone](base::Operation&) {
            auto& m = *manager;
            const bool wrote = m.beginTransaction() && m.executeSQLUpdate("INSERT INTO rows_table (name) VALUES ('during')");
            written.set_value();
            readDone.wait();
            return base::Value(wrote && m.commit());
        },
        [&](const std::shared_ptr<base::Operation>&, const base::Value& result) {
            backgroundCommitted = result.boolValue();
            finished = true;
        });
    written.get_future().wait();
    auto rs = manager->executeSQLQuery("SELECT COUNT(*) FROM rows_table");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->next()) << (rs->lastError() ? rs->lastError()->localizedDescription() : "");
    // Write-ahead logging lets the reader see the last committed state: 'before' is counted and
    // the uncommitted 'during' is not.
    EXPECT_EQ(rs->intForColumnIndex(0), 1);
    // An unfinished query would hold the main connection to its old snapshot, and the last count
    // could still be 1 after the commit.
    rs->close();
    read.set_value();
    // The completion sets the result before it sets the flag, so once the flag is seen the result
    // can be read.
    ASSERT_TRUE(zktest::pumpUntil([&] { return finished.load(); }));
    EXPECT_TRUE(backgroundCommitted);
    EXPECT_EQ(manager->intForSQLQuery("SELECT COUNT(*) FROM rows_table"), 2);
}

TEST_F(DBManagerTest, AnOperationCancelledBeforeItStartsSkipsItsBlockAndCompletesWithNil) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    // The first operation waits for this promise and so occupies the queue. The second one is then
    // certain to be still waiting when it is cancelled.
    std::promise<void> release;
    auto released = release.get_future().share();
    std::shared_ptr<base::Operation> seenWhileRunning;
    (void)manager->executeAsync(
        [&, released](base::Operation&) {
            released.wait();
            return base::Value();
        },
        nullptr);
    bool ran = false, completed = false;
    // A value that is not null, so the check below can tell a completion that passed nil from one
    // that passed nothing on.
    base::Value result("unset");
    auto operation = manager->executeAsync(
        [&](base::Operation&) {
            ran = true;
            return base::Value(1);
        },
        [&](const std::shared_ptr<base::Operation>&, const base::Value& value) {
            completed = true;
            result = value;
        });
    operation->cancel();
    // Must come after the cancel; released earlier, the second block might already have started.
    release.set_value();
    ASSERT_TRUE(zktest::pumpUntil([&] { return completed; }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(result.isNull());
    EXPECT_EQ(ZKPAppContext::sharedInstance()->currentBackgroundDBOperation(), nullptr);

    // A block that runs is the current operation meanwhile.
    completed = false;
    auto running = manager->executeAsync(
        [&](base::Operation&) {
            seenWhileRunning = ZKPAppContext::sharedInstance()->currentBackgroundDBOperation();
            return base::Value(2);
        },
        [&](const std::shared_ptr<base::Operation>&, const base::Value&) { completed = true; });
    ASSERT_TRUE(zktest::pumpUntil([&] { return completed; }));
    // Compared only after the completion, because the block may run before executeAsync has
    // returned and `running` has been set.
    EXPECT_EQ(seenWhileRunning, running);
    EXPECT_EQ(ZKPAppContext::sharedInstance()->currentBackgroundDBOperation(), nullptr);
}

TEST_F(DBManagerTest, ColumnListsAndSingleValues) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TABLE t (a, b, c)"));
    ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO t VALUES ('a1', 2, NULL), ('a2', 2.5, 1.25)"));
    // Row by row, a NULL becomes an empty string and so keeps its place: two rows of three columns
    // give six strings.
    EXPECT_EQ(manager->queryForStringsUsingSQL("SELECT a, b, c FROM t ORDER BY rowid"),
              (std::vector<std::string>{"a1", "2", "", "a2", "2.5", "1.25"}));
    // Here the NULL is left out, so four cells give three numbers and a position in the list no
    // longer tells the row. The dates below are treated the same way.
    EXPECT_EQ(manager->queryForDecimalNumbersUsingSQL("SELECT b, c FROM t ORDER BY rowid"),
              (std::vector<base::Decimal>{base::Decimal::fromInt64(2), base::Decimal::fromString("2.5"),
                                          base::Decimal::fromString("1.25")}));
    EXPECT_EQ(manager->queryForDatesUsingSQL("SELECT c FROM t ORDER BY rowid"), (std::vector<base::Date>{base::Date(1.25)}));
    const auto numbers = manager->queryForNumbersUsingSQL("SELECT c FROM t ORDER BY rowid");
    ASSERT_EQ(numbers.size(), 2u);
    // This list keeps the NULL as an entry that reads as 0, so it still has one entry for each
    // row.
    EXPECT_EQ(numbers[0].doubleValue(), 0);
    EXPECT_EQ(numbers[1].doubleValue(), 1.25);
    EXPECT_EQ(manager->intForSQLQuery("SELECT a FROM t WHERE 0"), 0);
    EXPECT_EQ(manager->stringForSQLQuery("SELECT a FROM t WHERE 0"), std::nullopt);
    // A row holding NULL gives an empty string, while a query without a row gives nullopt as
    // above.
    EXPECT_EQ(manager->stringForSQLQuery("SELECT c FROM t ORDER BY rowid"), "");
    EXPECT_TRUE(manager->tableExists("T"));
    EXPECT_FALSE(manager->truncateTable("missing"));

    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TABLE n (v INTEGER)"));
    // The recursion adds rows until i reaches 4001, so the table holds 1 to 4001. The size and the
    // last value together show whether the list was cut short.
    ASSERT_TRUE(manager->executeSQLUpdate(
        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 4001) INSERT INTO n SELECT i FROM s"));
    const auto longs = manager->queryForLongsUsingSQL("SELECT v FROM n ORDER BY v");
    ASSERT_EQ(longs.size(), 4001u);
    EXPECT_EQ(longs.back(), 4001);

    // A table made from a query replaces one of the same name.
    ASSERT_TRUE(manager->createOrReplaceTableWithName("copy", "SELECT a FROM t WHERE b > ?", {base::Value(2)}));
    ASSERT_TRUE(manager->createOrReplaceTableWithName("copy", "SELECT a FROM t", {}));
    // The first query keeps one row, as only 2.5 is greater than 2; the second keeps both. A count
    // of 2 shows a replacement, since appending would have given 3.
    EXPECT_EQ(manager->intForSQLQuery("SELECT COUNT(*) FROM copy"), 2);
    EXPECT_FALSE(manager->executeStatementsFromFile("no_such_script.sql"));
}

TEST_F(DBManagerTest, AnUncachedUpdateKeepsTheCachedStatements) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    auto db = manager->dbConnection();
    ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO rows_table (name) VALUES (?)", {base::Value("cached")}));
    const auto cached = db->cachedStatementCount();
    // Without a cached statement the comparison below would hold even with the cache switched off.
    ASSERT_GT(cached, 0u);
    EXPECT_TRUE(manager->executeUncachedSQLUpdate("INSERT INTO rows_table (name) VALUES ('uncached')"));
    EXPECT_EQ(db->cachedStatementCount(), cached);
    // The uncached call must leave caching on for the statements that follow.
    EXPECT_TRUE(db->shouldCacheStatements());
}

class Row : public base::Object {
public:
    std::string name;
    std::int32_t id = 0;
    std::string className() const override { return "ZKPDBManagerTestRow"; }
};
// The names given here are the ones queryForProperties is asked for. They tie a result column to a
// member of Row.
const base::Class& kRow =
    base::ClassBuilder<Row>("ZKPDBManagerTestRow").property("name", &Row::name).property("id", &Row::id);

TEST_F(DBManagerTest, RowsBecomeObjectsByPropertyName) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO rows_table (id, name) VALUES (1, 'one'), (2, 'two'), (3, 'three')"));
    // No property names gives no result at all, which differs from a query without rows: that one
    // gives an empty list.
    EXPECT_FALSE(manager->queryForProperties({}, kRow, "SELECT name FROM rows_table", {}));
    auto none = manager->queryForProperties({"name"}, kRow, "SELECT name FROM rows_table WHERE 0", {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    int seen = 0;
    auto rows = manager->queryForProperties({"name", "id"}, kRow, "SELECT name, id FROM rows_table ORDER BY id", {},
                                            [&](const std::shared_ptr<base::Object>&) { ++seen; });
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(std::static_pointer_cast<Row>((*rows)[2])->name, "three");
    EXPECT_EQ(std::static_pointer_cast<Row>((*rows)[2])->id, 3);
    // Row i fills object i, until either runs out.
    std::vector<std::shared_ptr<base::Object>> five;
    for (int i = 0; i < 5; ++i) five.push_back(std::make_shared<Row>());
    // Five objects meet three rows: the objects at 0 to 2 are filled, and the one at 3 keeps its
    // empty name.
    manager->queryForPropertiesIntoObjects({"name"}, five, "SELECT name FROM rows_table ORDER BY id", {});
    EXPECT_EQ(std::static_pointer_cast<Row>(five[2])->name, "three");
    EXPECT_EQ(std::static_pointer_cast<Row>(five[3])->name, "");
}

TEST_F(DBManagerTest, TheRealmOfAnotherFileIsReadThroughAConnectionOfItsOwn) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    const std::string other = zktest::testHome() + "/other.sqlite";
    makeCacheFile(other, "777");
    const auto main = manager->dbConnection();
    EXPECT_EQ(manager->getRealmFromDBAtPath(other), "777");
    EXPECT_EQ(manager->dbConnection(), main);
    EXPECT_EQ(manager->queryForRealmID(), "123");
    // A missing file answers with an empty string. SQLite creates a missing file on an ordinary
    // open, so the next check makes sure that asking left nothing behind.
    EXPECT_EQ(manager->getRealmFromDBAtPath(zktest::testHome() + "/missing.sqlite"), "");
    EXPECT_FALSE(base::Files::exists(zktest::testHome() + "/missing.sqlite"));
}

TEST_F(DBManagerTest, DeleteRemovesTheFileWithItsCompanions) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    const std::string path = companyPath();
    // Lets background work finish, so that none of it is still using the file when it is deleted.
    drain();
    EXPECT_TRUE(manager->deleteDB());
    EXPECT_FALSE(manager->dbConnection());
    for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_FALSE(base::Files::exists(path + suffix)) << suffix;
    // Asked inside a block, isDBOpen speaks for the background connection, which must be closed
    // along with the main one. The queue itself still takes work.
    EXPECT_FALSE(manager->executeSyncOnBackgroundQueue([&](base::Operation&) { return base::Value(manager->isDBOpen()); })
                     .boolValue());
}

// Puts a small demo database for each of two countries into a test bundle and makes the demo
// company the current one. Both files have the same content, so the tests do not depend on which
// country is picked. The realm id written into them equals that of the current realm.
class DemoDBManagerTest : public DBManagerTest {
protected:
    void SetUp() override {
        DBManagerTest::SetUp();
        bundle = std::make_unique<zktest::TestBundle>(base::Dictionary());
        for (const char* country : {"US", "AU"}) {
            const std::string folder = bundle->path() + "/demo/" + country;
            ASSERT_TRUE(base::Files::createDirectory(folder));
            makeCacheFile(folder + "/demo.sqlite", "demo-realm",
                          "CREATE TABLE dataupdateinfo_table_v3 (entityName TEXT, lastUpdateTime REAL, lastFetchTime REAL);"
                          "CREATE TABLE invoice_table_v3 (id TEXT, txnDate REAL, dueDate REAL, shipDate REAL, "
                          "lastUpdateTime REAL);");
            ZKPDatabase db(folder + "/demo.sqlite");
            ASSERT_TRUE(db.open());
            // Fetched on 2023-11-04 at 21:00 UTC; an invoice of that day (noon UTC), changed an hour earlier.
            ASSERT_TRUE(db.executeUpdate("INSERT INTO dataupdateinfo_table_v3 VALUES ('invoice', 0, ?)",
                                         {base::Value(kFetch)}));
            // The transaction day is 4 November at noon UTC and the due day 24 hours later. The
            // change time is 20:00 UTC, and the shipping date stays NULL.
            ASSERT_TRUE(db.executeUpdate("INSERT INTO invoice_table_v3 VALUES ('i1', ?, ?, NULL, ?)",
                                         {base::Value(kFetchDay), base::Value(kFetchDay + 86400), base::Value(kFetch - 3600)}));
            db.close();
        }
        // The demo company is the current one: its folder holds the working copy.
        ZKPAppContext::sharedInstance()->setCurrentRealm(realm("demo-realm", "Demo"));
        ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
        // First use has ended: the demo database is the one opened.
        FTUManager::sharedInstance()->setNoLongerFirstTimeUse();
    }
    void TearDown() override {
        DBManagerTest::TearDown();
        bundle.reset();
    }

    static constexpr double kFetchDay = 1699099200;  // 2023-11-04 12:00 UTC
    static constexpr double kFetch = kFetchDay + 9 * 3600;
    std::unique_ptr<zktest::TestBundle> bundle;
    // Ten days and five hours after the download. In UTC that runs from the 4th to the 15th, 11
    // calendar days; at UTC+14 it runs from the 5th to the 15th, which is 10. The day shift thus
    // depends on the zone.
    base::Clock::VirtualScope clock{base::Date(kFetch + 10 * 86400 + 5 * 3600)};  // 2023-11-15 02:00 UTC
};

TEST_F(DemoDBManagerTest, ASecondOpenOfTheDemoCopyKeepsIt) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    // The file opened is a working copy in the database directory, not the one in the bundle.
    EXPECT_EQ(manager->getDBFileName(), *manager->getDBDirectory() + "/demo.sqlite");
    auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    // SetUp gave the realm no accounting app; after the open it has one.
    ASSERT_TRUE(realm && realm->getAccountingApp());
    EXPECT_EQ(realm->id(), "demo-realm");
    EXPECT_EQ(realm->getAccountingApp()->name(), "zkw");
    EXPECT_EQ(realm->getAccountingApp()->appInstanceId(), "42");
    // The note marks this copy. A fresh copy from the bundle would not contain it, so finding it
    // after the second open shows that the file was kept.
    ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO note_table (internalId, content) VALUES ('n1', 'kept')"));
    drain();
    manager->closeDB();
    drain();
    ASSERT_TRUE(manager->openDB(&error));
    EXPECT_EQ(manager->stringForSQLQuery("SELECT content FROM note_table"), "kept");
}

// The shift is counted in the local zone; a held day stays at 12:00 UTC of its date in every zone.
class DemoDBDayShiftTest : public DemoDBManagerTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        // The zone is process-wide and would otherwise reach the tests that run later.
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
        DemoDBManagerTest::TearDown();
    }
};

TEST_P(DemoDBDayShiftTest, TheDemoDatesMoveDaysByWholeDaysAndTimesExactly) {
    const auto zone = base::TimeZone::withIdentifier(GetParam());
    ASSERT_TRUE(zone) << GetParam();
    // Set before the open, because the dates are moved while the demo database is being opened.
    base::TimeZone::setSystemTimeZoneForTesting(zone);
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    const double now = base::Clock::now().timeIntervalSince1970();
    // One row with three columns gives three numbers: the transaction day, the due day and the
    // change time.
    const auto dates = manager->queryForNumbersUsingSQL("SELECT txnDate, dueDate, lastUpdateTime FROM invoice_table_v3");
    ASSERT_EQ(dates.size(), 3u);
    // The local day of the download to the local day of now: a whole number of days.
    const double days = dates[0].doubleValue() - kFetchDay;
    EXPECT_EQ(std::fmod(days, 86400), 0);
    EXPECT_GE(days, 10 * 86400);
    EXPECT_LE(days, 11 * 86400);
    // 43200 seconds is 12 hours, so the moved day still lies at noon UTC.
    EXPECT_EQ(std::fmod(dates[0].doubleValue(), 86400), 43200);
    EXPECT_EQ(dates[1].doubleValue(), kFetchDay + 86400 + days);
    // A time moves by the exact interval since the download, here 10 days and 5 hours. A change
    // made one hour before the download becomes one made an hour before now.
    EXPECT_EQ(dates[2].doubleValue(), now - 3600);
    // The recorded fetch time keeps its old value while the dates in the other table move.
    EXPECT_EQ(manager->queryForNumbersUsingSQL("SELECT lastFetchTime FROM dataupdateinfo_table_v3")[0].doubleValue(), kFetch);
}

// The zones lie at UTC+14, UTC-12 and UTC. The local days between download and now are 10, 10 and
// 11, which is why the test accepts that range.
INSTANTIATE_TEST_SUITE_P(Zones, DemoDBDayShiftTest, ::testing::Values("Pacific/Kiritimati", "Etc/GMT+12", "UTC"));

// The demo file built at build time from the shipped schema opens as the demo company.
TEST_F(DBManagerTest, TheBuiltDemoFilesOpenAsTheDemoCompany) {
    const std::string built = ZK_GENERATED_RESOURCES_DIR;
    // Taken before the test bundle is made, so it names the shipped resources even if the test
    // bundle then becomes the main one.
    const std::string project = base::Bundle::main()->resourcePath();
    zktest::TestBundle bundle{base::Dictionary()};
    for (const char* name : {"data_migrations.xml", "zkmobile_original_schema.sql"}) {
        auto text = base::Files::readFile(project + "/" + name);
        // The open needs the migration list and the schema beside the demo files, so they are
        // copied into the bundle, which the test has to fill itself.
        ASSERT_TRUE(text && base::Files::writeAtomically(bundle.path() + "/" + name, *text)) << name;
    }
    for (const char* country : {"US", "AU"}) {
        auto file = base::Files::readFile(built + "/demo/" + country + "/demo.sqlite");
        ASSERT_TRUE(file) << country;
        ASSERT_TRUE(base::Files::createDirectory(bundle.path() + "/demo/" + country));
        ASSERT_TRUE(base::Files::writeAtomically(bundle.path() + "/demo/" + country + "/demo.sqlite", *file));
    }
    ZKPAppContext::sharedInstance()->setCurrentRealm(realm("demo-company", "Demo"));
    ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
    FTUManager::sharedInstance()->setNoLongerFirstTimeUse();
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    EXPECT_FALSE(error);
    EXPECT_EQ(manager->queryForRealmName(), "Larkspur Garden Supply");
    EXPECT_EQ(manager->dataVersion(), base::Decimal::fromInt64(100));
    EXPECT_TRUE(manager->tableExists("zkmobile_database_properties_table_v3"));
    // The file for first use is checked through its path alone; the demo database stays the open
    // one.
    EXPECT_EQ(manager->getRealmFromDBAtPath(built + "/FirstTimeUse.sqlite"), "first-time-use");
}

// The first owner of the process draws 1: checked in a process of its own.
TEST(DBManagerSessionTablesDeathTest, TheFirstOwnerOfTheProcessDrawsOne) {
    // In this style the child process starts the test program anew, so its counter has not been
    // used. A plain fork would inherit the numbers that earlier tests had drawn.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the two owners draw 1 and 2 and asking again for the first
    // returns the same info. The empty pattern accepts whatever the child prints.
    EXPECT_EXIT(
        {
            auto first = std::make_shared<Owner>();
            auto second = std::make_shared<Owner>();
            const auto a = ZKPTempTableOwnerInfo::infoForOwner(first);
            const auto b = ZKPTempTableOwnerInfo::infoForOwner(second);
            const bool ok = a->sequenceNumber() == 1 && b->sequenceNumber() == 2 &&
                            ZKPTempTableOwnerInfo::infoForOwner(first) == a;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DBManagerTest, AReleasedOwnersTablesAreDroppedAtTheNextOpen) {
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(manager->openDB(&error));
    auto gone = std::make_shared<Owner>();
    auto living = std::make_shared<Owner>();
    // The name depends on the owner and on the text given: the same pair gives the same name
    // again, while another owner gets another name for "report".
    const std::string goneTable = manager->uniqueTableNameForObject(gone, "report");
    const std::string livingTable = manager->uniqueTableNameForObject(living, "report");
    EXPECT_EQ(manager->uniqueTableNameForObject(gone, "report"), goneTable);
    EXPECT_NE(goneTable, livingTable);
    const auto info = ZKPTempTableOwnerInfo::attachedInfo(*gone);
    ASSERT_TRUE(info);
    EXPECT_EQ(goneTable, "session_report" + info->tableNameSuffix());
    EXPECT_EQ(tempTableOwnerInfo(*gone), info->description());
    // The third name has the form of a session table but belongs to no owner made here, like one
    // left over from an earlier run.
    for (const auto& table : {goneTable, livingTable, std::string("session_report_0x1_99")})
        ASSERT_TRUE(manager->createOrReplaceTableWithName(table, "SELECT 1 AS x", {})) << table;
    drain();
    // Drops the last reference to the owner, so its table has no living owner when the database is
    // opened again.
    gone.reset();
    manager->closeDB();
    drain();
    ASSERT_TRUE(manager->openDB(&error));
    // The clean-up is queued by the open, so the tables are certain to be gone only after this
    // wait.
    drain();
    EXPECT_FALSE(manager->tableExists(goneTable));
    EXPECT_FALSE(manager->tableExists("session_report_0x1_99"));
    EXPECT_TRUE(manager->tableExists(livingTable));
    // An owner's own clean-up drops its tables though it lives.
    manager->cleanupUniqueSessionTablesForObject(living);
    // This clean-up is waited for in the same way before the table is looked up.
    drain();
    EXPECT_FALSE(manager->tableExists(livingTable));
}

}  // namespace
