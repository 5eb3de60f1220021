/*
 * Tests the v2 data provider against a database that the fixture opens before each test and
 * reaches through manager. The fixture puts the shared configuration into V2 mode, and its helpers
 * fetch the provider and count rows with plain SQL. The first tests cover which object
 * sharedInstance() answers with and how cleanup swaps a used provider for a new one. The middle
 * ones write the bookkeeping table through the provider and check the stored rows directly. The
 * last two leave the provider out and check what the tables themselves guarantee.
 */
#include "data_provider/ZKPFinancialDataProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"
#include "data_provider/data_accessor/ZKPFinancialDataAccessor.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPReceivePayment.h"

namespace {

// Searched for verbatim in the log, so the two spaces between the sentences count.
constexpr std::string_view kNotSupported = "This method is not supported in V2.  It is only available in V3.";

// Counts matches that do not overlap, because the search resumes after the end of the last one:
// "aa" in "aaaa" is found at 0 and 2, which gives 2. The part must not be empty, since its size is
// what moves the search forward.
std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// Each test starts in V2 mode with an open database. Mode and provider are process-wide, so both
// are put back afterwards or they would reach the next test.
class ZKPFinancialDataProviderTest : public cachetest::DBManagerTest {
protected:
    void SetUp() override {
        cachetest::DBManagerTest::SetUp();
        std::shared_ptr<ZKPError> error;
        // The base SetUp has to run first, because manager is used here. A fatal assertion ends
        // SetUp at once, so the mode is not set when the database fails to open.
        ASSERT_TRUE(manager->openOrCreateDB(&error));
        setMode(std::string("V2"), std::nullopt);
    }
    // Undoes SetUp in reverse: the mode and the shared provider go before the base class tears
    // down the database they were used with.
    void TearDown() override {
        setMode(std::nullopt, std::nullopt);
        ZKPFinancialDataProvider::resetSharedInstance();
        cachetest::DBManagerTest::TearDown();
    }
    // Sets both inputs of the v2/V3 switch together, so nothing of an earlier mode survives. A
    // missing datasource clears the configuration path instead of building one from an empty
    // value.
    static void setMode(const std::optional<std::string>& cdmVersion, const std::optional<std::string>& datasource) {
        auto config = ZKPAppConfig::sharedInstance();
        config->setDefaultCDMVersion(cdmVersion);
        config->setConfigurationPath(datasource ? ZKPPlatformConfigurationPath::pathWithDatasource(datasource) : nullptr);
    }
    // Asks for the v2 instance itself. The public sharedInstance() may answer with the accessor
    // instead, depending on the mode.
    std::shared_ptr<ZKPFinancialDataProvider> provider() const { return ZKPFinancialDataProvider::_sharedInstance(); }
    int rows(const std::string& sql) const { return manager->intForSQLQuery(sql); }
};

TEST_F(ZKPFinancialDataProviderTest, TheSwitchIsAskedOnEveryCall) {
    struct Case {
        std::optional<std::string> cdmVersion;
        std::optional<std::string> datasource;
        bool facade;
    };
    // A given version wins over the datasource: V3 with "zkl" answers the facade and V2 with "zkw"
    // the provider, though each datasource alone would give the opposite. Without a version the
    // datasource decides, as the last two rows show.
    const Case cases[] = {
        {"V3", "zkl", true},            // while a v2 provider exists
        {"V2", "zkw", false},           // a company whose datasource is not "zkl"
        {std::nullopt, "zkl", false},
        {std::nullopt, "zkw", true},
    };
    // Fetched before the mode changes, so the loop can tell the same v2 object from a newly made
    // one.
    const auto v2 = provider();
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->dbManager(), manager);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cdmVersion.value_or("-") + "/" + k.datasource.value_or("-"));
        setMode(k.cdmVersion, k.datasource);
        const auto answered = ZKPFinancialDataProvider::sharedInstance();
        if (k.facade) {
            EXPECT_EQ(answered, ZKPFinancialDataAccessor::sharedInstance());
        } else {
            // Identity matters here: after the V3 case, switching back must return the provider
            // that already existed, with its caches, and not a second one.
            EXPECT_EQ(answered, v2);
            EXPECT_EQ(answered->className(), "ZKPFinancialDataProvider");
        }
    }
}

// Four threads keep asking for the shared provider while the main thread cleans it up. At no
// moment may they get null or a provider that lacks its cache or its DB manager.
TEST_F(ZKPFinancialDataProviderTest, CleanupGivesReadersTheOldOrAWholeNewProvider) {
    const auto old = provider();
    // One cached object makes the later count of 0 meaningful, as an unused cache would be empty
    // anyway.
    old->customersCache()->addObject(std::make_shared<cachetest::Owner>(), "c1");
    ASSERT_EQ(old->customersCache()->count(), 1u);

    std::atomic<bool> stop{false};
    std::atomic<int> incomplete{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                // The local shared pointer keeps the provider alive for the whole pass, even if
                // cleanup replaces the shared one in between.
                auto seen = ZKPFinancialDataProvider::sharedInstance();
                if (!seen || !seen->customersCache() || !seen->dbManager()) ++incomplete;
                if (seen && seen->customersCache()) (void)seen->customersCache()->getEntity(std::string("c1"));
            }
        });
    }
    old->cleanup();
    // Readers are stopped only after cleanup has returned, so they can overlap all of it. They
    // must be joined before the function ends, because they hold references to its locals.
    stop.store(true);
    for (auto& reader : readers) reader.join();

    EXPECT_EQ(incomplete.load(), 0);
    EXPECT_EQ(old->customersCache()->count(), 0u);
    EXPECT_FALSE(manager->dbConnection());  // the DB manager was cleaned up
    const auto next = provider();
    // Cleanup drops the shared provider, so the next request builds another one with an empty
    // cache. That one is bound to the current shared DB manager, no longer to the one the fixture
    // holds.
    EXPECT_NE(next, old);
    EXPECT_EQ(next->customersCache()->count(), 0u);
    EXPECT_NE(next->dbManager(), manager);
    EXPECT_EQ(next->dbManager(), ZKPDBManager::sharedInstance());
}

// The static cleanup must have the same effect as calling cleanup() on the provider: the old cache
// is emptied and the next request gets another object.
TEST_F(ZKPFinancialDataProviderTest, ClosingTheCacheCleansUpTheV2Provider) {
    const auto old = provider();
    old->customersCache()->addObject(std::make_shared<cachetest::Owner>(), "c1");
    ZKPFinancialDataProvider::cleanupSharedInstances();
    EXPECT_EQ(old->customersCache()->count(), 0u);
    EXPECT_NE(provider(), old);
}

TEST_F(ZKPFinancialDataProviderTest, BookkeepingKeepsOneRowPerNameAndReadsNullAsNone) {
    const auto v2 = provider();
    // An empty table.
    EXPECT_FALSE(v2->getLastUpdateTimeFor(std::string("customer")));
    EXPECT_FALSE(v2->getLastDataFetchTime());
    // The two getters differ when nothing is recorded: the fetch time is absent, while the sync
    // timestamp falls back to Date(0).
    EXPECT_EQ(v2->getLastSyncCompletionTimestamp(), base::Date(0));

    // Writing two null times still creates the row, with NULL in both columns. Readers must treat
    // that row like a missing one, so the answers stay as they were for the empty table.
    ASSERT_TRUE(v2->setLastUpdateTimeFor(std::string("customer"), std::nullopt, std::nullopt));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM dataupdateinfo_table WHERE entityName='customer'"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM dataupdateinfo_table WHERE lastUpdateTime IS NULL AND lastFetchTime IS NULL"), 1);
    EXPECT_FALSE(v2->getLastUpdateTimeFor(std::string("customer")));
    EXPECT_EQ(v2->getLastSyncCompletionTimestamp(), base::Date(0));

    ASSERT_TRUE(v2->setLastUpdateTimeFor(std::string("customer"), base::Date(100), base::Date(200)));
    // The second write for the same name replaces the first row, so the count stays at 1 while the
    // times change from NULL to 100 and 200.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM dataupdateinfo_table"), 1);
    EXPECT_EQ(v2->getLastUpdateTimeFor(std::string("customer")), base::Date(100));
    EXPECT_FALSE(manager->dbConnection()->inTransaction());
}

TEST_F(ZKPFinancialDataProviderTest, TheLastFetchTimeIsTheNewestOverAllRows) {
    const auto v2 = provider();
    // The newest time, 700, sits in the third of four rows, so taking the first or last row would
    // fail, and the NULL of "item" must not hide it. Every update time is 1, so the answer cannot
    // come from that column.
    const std::pair<const char*, std::optional<base::Date>> marks[] = {
        {"customer", base::Date(300)}, {"item", std::nullopt}, {"invoice", base::Date(700)}, {"estimate", base::Date(500)}};
    for (const auto& [name, fetched] : marks)
        ASSERT_TRUE(v2->setLastUpdateTimeFor(std::string(name), base::Date(1), fetched));
    EXPECT_EQ(v2->getLastDataFetchTime(), base::Date(700));
    EXPECT_EQ(v2->getLastSyncCompletionTimestamp(), base::Date(700));
}

TEST_F(ZKPFinancialDataProviderTest, AFailedBookkeepingWriteIsLoggedAndRolledBack) {
    const auto v2 = provider();
    // Without its table the bookkeeping statement is certain to fail, while the connection itself
    // still works.
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE dataupdateinfo_table"));
    zktest::LogCapture log;
    EXPECT_FALSE(v2->setLastUpdateTimeFor(std::string("customer"), base::Date(1), base::Date(2)));
    EXPECT_NE(log.text().find("Unable to update DB with last update time for entity type: customer"), std::string::npos)
        << log.text();
    // A transaction left open by the failed write would make later work on this connection part of
    // it.
    EXPECT_FALSE(manager->dbConnection()->inTransaction());
}

// Two groups of members: the first answers quietly with fixed values, the second answers null and
// also logs an error that says the call is not supported.
TEST_F(ZKPFinancialDataProviderTest, MembersOnlyTheFacadeReadsAnswerFixedValues) {
    const auto v2 = provider();
    {
        zktest::LogCapture log;
        EXPECT_FALSE(v2->hasTaxCodes());
        EXPECT_FALSE(v2->readContactInfoForVendors({}));
        EXPECT_FALSE(v2->getCompanyInfo());
        EXPECT_EQ(v2->purchasesCount(), 0);
        const std::string text = log.text();
        EXPECT_EQ(text.find("[ERROR]"), std::string::npos) << text;
        EXPECT_EQ(text.find(kNotSupported), std::string::npos) << text;
    }
    ZKPInvoice invoice;
    ZKPReceivePayment payment;
    // Each check returns true when its call answers null, which lets calls with different result
    // types share one loop.
    const std::pair<const char*, std::function<bool()>> logged[] = {
        {"getPaymentsForInvoice", [&] { return !v2->getPaymentsForInvoice(invoice).has_value(); }},
        {"getInvoicesForPayment", [&] { return !v2->getInvoicesForPayment(payment).has_value(); }},
        {"getOldestInvoiceSummary", [&] { return !v2->getOldestInvoiceSummary(); }},
        {"getNewestInvoiceSummary", [&] { return !v2->getNewestInvoiceSummary(); }},
    };
    // The log file keeps its lines across captures: each call adds one.
    zktest::LogCapture log;
    std::size_t seen = occurrences(log.text(), kNotSupported);
    for (const auto& [name, answersNull] : logged) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(answersNull());
        const std::string text = log.text();
        // Compared with the count before the call. From a start of 0, the four calls must lead to
        // 1, 2, 3 and 4, so a silent call or a doubled message both fail.
        EXPECT_EQ(occurrences(text, kNotSupported), seen + 1) << text;
        EXPECT_NE(text.rfind(std::string("[ERROR] ")), std::string::npos) << text;
        EXPECT_NE(text.find(std::string(name) + "("), std::string::npos) << text;
        seen = occurrences(text, kNotSupported);
    }
}

// The v2 tables as the shipped schema makes them, without the provider.
TEST_F(ZKPFinancialDataProviderTest, ARewrittenRowLosesItsMarksAndAmountsCompareAsNumbers) {
    struct Case {
        const char* table;
        const char* write;  // INSERT OR REPLACE of row r1
        const char* mark;   // UPDATE of the columns that a rewrite returns to NULL
        const char* unmarked;
    };
    // Each write has one placeholder, the balance for invoices and the name for the other two, so
    // the loop can bind "0.00" to all of them.
    const Case cases[] = {
        {"invoice_table", "INSERT OR REPLACE INTO invoice_table (internalId, externalId, balance) VALUES ('r1', 'r1', ?)",
         "UPDATE invoice_table SET deleted=1 WHERE internalId='r1'", "deleted IS NULL"},
        {"item_table", "INSERT OR REPLACE INTO item_table (internalId, externalId, name) VALUES ('r1', 'r1', ?)",
         "UPDATE item_table SET deleted=1 WHERE internalId='r1'", "deleted IS NULL"},
        {"customer_table", "INSERT OR REPLACE INTO customer_table (internalId, externalId, name) VALUES ('r1', 'r1', ?)",
         "UPDATE customer_table SET deleted=1, fetchedEstimates=1, fetchedPaidInvoices=1, fetchedSalesReceipts=1, "
         "fetchedReceivePayments=1 WHERE internalId='r1'",
         "deleted IS NULL AND fetchedEstimates IS NULL AND fetchedPaidInvoices IS NULL AND fetchedSalesReceipts IS NULL "
         "AND fetchedReceivePayments IS NULL"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table);
        const std::string table = k.table;
        ASSERT_TRUE(manager->executeSQLUpdate(k.write, {base::Value(std::string("0.00"))}));
        ASSERT_TRUE(manager->executeSQLUpdate(k.mark));
        // Proves that the marks were really set, without which the check after the rewrite would
        // pass on a row that never had them.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table + " WHERE " + k.unmarked), 0);
        // REPLACE deletes the row with the same key and inserts a new one, so columns the
        // statement does not name go back to NULL. Code that rewrites such a row has to set its
        // marks again.
        ASSERT_TRUE(manager->executeSQLUpdate(k.write, {base::Value(std::string("0.00"))}));
        EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table + " WHERE " + k.unmarked), 1);
    }
    // An amount bound as text compares as a number and reads back exact.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM invoice_table WHERE balance = 0.0"), 1);
    // In SQLite a balance kept as text would come out greater than 0.0 here, so a count of 0 shows
    // that the column converts it to a number.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM invoice_table WHERE balance > 0.0"), 0);
    // Fifteen significant digits, as many as a double is sure to give back unchanged.
    ASSERT_TRUE(manager->executeSQLUpdate("UPDATE invoice_table SET balance=? WHERE internalId='r1'",
                                          {base::Value(std::string("1234567890123.45"))}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM invoice_table WHERE balance > 0.0"), 1);
    EXPECT_EQ(manager->queryForStringsUsingSQL("SELECT balance FROM invoice_table"),
              (std::vector<std::string>{"1234567890123.45"}));
}

TEST_F(ZKPFinancialDataProviderTest, KeyedTablesKeepOneRowPerKey) {
    const char* twice[] = {
        "INSERT OR REPLACE INTO dataupdateinfo_table (entityName, lastUpdateTime) VALUES ('item', 1)",
        "INSERT OR REPLACE INTO companypreferences_table (pk, daysBillsAreDue) VALUES (1, 30)",
        "INSERT OR REPLACE INTO terms_table (internalId, externalId, name) VALUES ('t1', 't1', 'Net 30')",
    };
    // Both runs must succeed. REPLACE only replaces on a key conflict, so a table without its key
    // would take the second run as another row and the count would be 2.
    for (const char* statement : twice) {
        SCOPED_TRACE(statement);
        ASSERT_TRUE(manager->executeSQLUpdate(statement));
        ASSERT_TRUE(manager->executeSQLUpdate(statement));
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM dataupdateinfo_table"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM companypreferences_table"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM terms_table"), 1);
    // A custom address takes its row id as its pk.
    ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO address_table (listElementId, type) VALUES ('', 'Billing')"));
    // Must directly follow the insert, because a further insert would change the last row id. The
    // table holds a single row, so the query has one value to compare.
    EXPECT_EQ(rows("SELECT pk FROM address_table"), static_cast<int>(manager->lastInsertRowId()));
}

}  // namespace
