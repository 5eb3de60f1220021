/*
 * Drives the cache migration manager against an open database whose own migrations are switched
 * off, with the list and SQL scripts each test writes into a temporary bundle. The fixture first
 * sets the company, the mark store and the bundle, then installs the database manager as the
 * shared instance, because the migration call is given only an error slot. A test writes a list,
 * runs it, and reads the outcome from the stored version, the steps table, the upgrade
 * notifications and the cleared marks. The last test uses no fixture and checks the handler table
 * and the shipped list.
 */
#include "data_provider/data_migration/ZKPDataMigrationManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../CacheTestSupport.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "data_provider/data_migration/ZKPDataMigrationManagerUpgradeNotification.h"
#include "data_provider/data_migration/ZKPLastUpdateTimeStore.h"
#include "data_provider/data_migration/ZKPMigrationHandlers.h"
#include "error_handling/ZKPError.h"
#include "ftu/FTUManagerInterface.h"
#include "support/TestBundle.h"
#include "utilities/ZKPUtilities.h"

namespace {

// Opens any file: no migrations at the open and no company check (as for the first-time-use file), so
// that a test runs the migrations itself.
class BareManager : public ZKPDBManager {
public:
    static std::shared_ptr<BareManager> install() {
        auto manager = std::make_shared<BareManager>();
        installSharedInstance(manager);
        return manager;
    }

protected:
    // Reports success without touching the database, so openDB leaves the version alone and the
    // test's first run starts from 0.
    bool migrateLocalCache(ZKPErrorSlot) override { return true; }
};

// Answers that the first-time-use database is in use although this is not a first use, which
// spares the opened file the company check.
class UsingFTUDatabase : public FTUManagerInterface {
public:
    bool isFirstTimeUse() const override { return false; }
    bool isUsingFTUDatabase() const override { return true; }
};

// Records the marks the handlers clear.
class RecordingStore : public ZKPLastUpdateTimeStore {
public:
    bool setLastUpdateTimeFor(std::string_view type, std::optional<base::Date> update,
                              std::optional<base::Date> fetch) override {
        // A handler clears a type by passing neither time; a call that set either one would fail
        // the test here.
        EXPECT_FALSE(update || fetch);
        cleared.emplace_back(type);
        return true;
    }
    // Types in call order with repeats kept, so comparing with a one-element list also proves
    // there was a single call.
    std::vector<std::string> cleared;
};

// No row is inserted here, so the version, realm and company name read back later must have been
// written by the migration run. Later scripts insert into steps, which serves as a log of what
// ran.
constexpr const char* kOriginal =
    "CREATE TABLE cache_metadata_table (dataVersion NUMERIC, companyName TEXT, realmId TEXT);"
    "CREATE TABLE steps (name TEXT);";

class DataMigrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto context = ZKPAppContext::sharedInstance();
        context->setCurrentUserName("u");
        context->setCurrentAuthId("auth-1");
        context->setCurrentRealm(cachetest::realm("123", "Acme"));
        FTUManagerInterface::setShared(std::make_shared<UsingFTUDatabase>());
        store = std::make_shared<RecordingStore>();
        ZKPLastUpdateTimeStore::setShared(store);
        bundle = std::make_unique<zktest::TestBundle>(base::Dictionary());
        script("original.sql", kOriginal);
        manager = BareManager::install();
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(manager->openDB(&error));
        // Registered after openDB, so only upgrades caused by the test's own runs are recorded,
        // each as text such as "100->101".
        observation = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_DATA_VERSION_UPGRADED, nullptr, [this](const base::Notification& n) {
                auto upgrade = std::static_pointer_cast<ZKPDataMigrationManagerUpgradeNotification>(n.object);
                upgrades.push_back(upgrade->startingVersion().toString() + "->" + upgrade->endingVersion().toString());
            });
    }
    void TearDown() override {
        // The fixture's own pointer keeps the manager alive after cleanup drops the shared one, so
        // its queue can still be drained. The bundle goes only after queued and pending work has
        // run, since that work may still read from it.
        ZKPDBManager::cleanup();
        manager->operationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending();
        bundle.reset();
        ZKPAppContext::cleanup();
    }

    // Replaces a file of the same name, which is how a test swaps the migrations list between
    // runs. A failed ASSERT leaves only this helper, not the calling test.
    void script(const std::string& name, const std::string& sql) {
        ASSERT_TRUE(base::Files::writeAtomically(bundle->path() + "/" + name, base::Data::fromString(sql)));
    }
    // The migrations list: one (name, version, script, handler) per entry, in the order given.
    void migrations(const std::vector<std::vector<const char*>>& entries) {
        std::string xml = "<?xml version=\"1.0\"?>\n<dataMigrationHistory><dataMigrations>";
        for (const auto& e : entries) {
            xml += std::string("<dataMigration name=\"") + e[0] + "\" version=\"" + e[1] + "\"";
            // A null script or handler omits the attribute altogether instead of writing an empty
            // one. Values are inserted unescaped, so entries must not contain quotes, ampersands
            // or angle brackets.
            if (e[2]) xml += std::string(" schemaFileName=\"") + e[2] + "\"";
            if (e[3]) xml += std::string(" handlerClassName=\"") + e[3] + "\"";
            xml += "/>";
        }
        // An entry nested in an unknown element has to be ignored. Were it read, 999 would become
        // the newest version and the version checks below would fail.
        xml += "<unknown><dataMigration name=\"skipped\" version=\"999\"/></unknown></dataMigrations></dataMigrationHistory>";
        script("data_migrations.xml", xml);
    }
    bool run(std::shared_ptr<ZKPError>& error) {
        // Cleared first, so an error seen afterwards belongs to this run. The result and the error
        // are separate answers: a run can return true and still set an error.
        error.reset();
        return ZKPDataMigrationManager::migrateLocalCache(&error);
    }
    // Row order is insertion order, and so the order in which the scripts ran.
    std::vector<std::string> steps() { return manager->queryForStringsUsingSQL("SELECT name FROM steps ORDER BY rowid"); }

    std::shared_ptr<RecordingStore> store;
    std::unique_ptr<zktest::TestBundle> bundle;
    std::shared_ptr<BareManager> manager;
    base::ObserverToken observation;
    std::vector<std::string> upgrades;
};

TEST_F(DataMigrationTest, ANewFileRunsEveryMigrationAndAnOlderOneAsksForARefresh) {
    script("v101.sql", "INSERT INTO steps VALUES ('101');");
    migrations({{"Original", "100", "original.sql", "ZKPOriginalSchemaMigration"}});
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(run(error));
    EXPECT_FALSE(error);  // a new file needs no refresh
    EXPECT_EQ(manager->dataVersion(), base::Decimal::fromInt64(100));
    EXPECT_EQ(manager->queryForRealmID(), "123");
    EXPECT_EQ(manager->queryForRealmName(), "Acme");
    // A file without a stored version counts as version 0.
    EXPECT_EQ(upgrades, (std::vector<std::string>{"0->100"}));

    // At the newest version nothing runs.
    ASSERT_TRUE(run(error));
    EXPECT_FALSE(error);
    EXPECT_EQ(upgrades.size(), 1u);

    // A later entry with a clearing handler.
    migrations({{"Original", "100", "original.sql", "ZKPOriginalSchemaMigration"},
                {"Jobs", "101", "v101.sql", "ZKPJobsMigration"}});
    // Starting from 100, only the 101 entry may run; running original.sql again would try to
    // create tables that already exist.
    ASSERT_TRUE(run(error));
    ASSERT_TRUE(error);
    // Code 28 accompanies a successful run: the cache is migrated, but the handler cleared marks,
    // so data must be fetched again.
    EXPECT_EQ(error->code(), 28);
    EXPECT_EQ(manager->dataVersion(), base::Decimal::fromInt64(101));
    EXPECT_EQ(steps(), (std::vector<std::string>{"101"}));
    EXPECT_EQ(store->cleared, (std::vector<std::string>{"customer"}));
    EXPECT_EQ(upgrades, (std::vector<std::string>{"0->100", "100->101"}));
    EXPECT_FALSE(manager->inTransaction());
}

TEST_F(DataMigrationTest, TwoEntriesOfOneVersionBothRunInListOrder) {
    script("first.sql", "INSERT INTO steps VALUES ('first');");
    script("second.sql", "INSERT INTO steps VALUES ('second');");
    // The scripts of 101 need the steps table that original.sql creates, yet 100 is listed last,
    // so entries must run by version and not by position. "101" and "101.0" are equal as decimals,
    // and list order decides between them.
    migrations({{"First", "101", "first.sql", nullptr},
                {"Second", "101.0", "second.sql", nullptr},
                {"Original", "100", "original.sql", "ZKPOriginalSchemaMigration"}});
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(run(error));
    EXPECT_EQ(steps(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(manager->dataVersion(), base::Decimal::fromInt64(101));
}

TEST_F(DataMigrationTest, AFailedSecondMigrationLeavesTheStartingVersionAndData) {
    migrations({{"Original", "100", "original.sql", "ZKPOriginalSchemaMigration"}});
    std::shared_ptr<ZKPError> error;
    ASSERT_TRUE(run(error));
    script("v101.sql", "INSERT INTO steps VALUES ('101');");
    // Three ways for the last entry to fail: a script file that does not exist, a script that
    // breaks midway, and a handler name that cannot be resolved.
    struct Case {
        const char* script;
        const char* handler;
    } failures[] = {
        {"missing.sql", nullptr},
        {"broken.sql", nullptr},
        {nullptr, "ZKPNoSuchMigration"},
    };
    // The first statement is valid, so its row would remain if the failure did not undo the whole
    // script.
    script("broken.sql", "INSERT INTO steps VALUES ('half');\nNOT SQL AT ALL;");
    for (const auto& f : failures) {
        migrations({{"Original", "100", "original.sql", "ZKPOriginalSchemaMigration"},
                    {"Steps", "101", "v101.sql", "ZKPJobsMigration"},
                    {"Failing", "102", f.script, f.handler}});
        EXPECT_FALSE(run(error)) << (f.script ? f.script : f.handler);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), 13);
        // Entry 101 succeeds before 102 fails, so version 100 and an empty steps table show that
        // the run is undone as a whole. This also gives the next case the same starting state.
        EXPECT_EQ(manager->dataVersion(), base::Decimal::fromInt64(100));
        EXPECT_TRUE(steps().empty());
        EXPECT_FALSE(manager->inTransaction());
    }
    // Even the successful step to 101 is not announced when a later entry fails.
    EXPECT_EQ(upgrades, (std::vector<std::string>{"0->100"}));
}

TEST_F(DataMigrationTest, AMissingListAnswersYesWith13AndARunThatCannotBeginAnswersNo) {
    std::shared_ptr<ZKPError> error;
    // Without a list the run still returns true and reports 13 only through the error; the blocked
    // run below sets the same code but returns false.
    EXPECT_TRUE(run(error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 13);
    EXPECT_FALSE(ZKPDataMigrationManager::getAvailableMigrations(nullptr));

    migrations({{"Original", "100", "original.sql", "ZKPOriginalSchemaMigration"}});
    // A transaction already open keeps the run from beginning its own.
    ASSERT_TRUE(manager->beginTransaction());
    EXPECT_FALSE(run(error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 13);
    // The rollback succeeds only if the refused run left the caller's transaction open.
    EXPECT_TRUE(manager->rollback());
    EXPECT_TRUE(upgrades.empty());
}

TEST(DataMigrationHandlersTest, EveryHandlerOfTheTableAndOfTheShippedListIsFoundByName) {
    const auto names = ZKPMigrationHandlerNames();
    // Pins the table's size, so adding or removing a handler means changing this number too.
    EXPECT_EQ(names.size(), 36u);
    for (const auto& name : names) {
        auto handler = ZKPMakeMigrationHandler(name);
        ASSERT_TRUE(handler) << name;
        // The name must survive the round trip through the factory. The reference cast throws if a
        // handler is not a base::Object.
        EXPECT_EQ(dynamic_cast<base::Object&>(*handler).className(), name);
    }
    EXPECT_FALSE(ZKPMakeMigrationHandler("ZKPDataMigration"));
    // Outside a global configuration the US hot fix clears and the tax-inclusive one does not.
    EXPECT_TRUE(ZKPMakeMigrationHandler("ZKPMulticurrencyUSHotfixMigration")->requiresRefresh());
    EXPECT_FALSE(ZKPMakeMigrationHandler("ZKPTaxInclusiveMigration")->requiresRefresh());
    auto link = std::dynamic_pointer_cast<ZKPEntityClearingMigration>(ZKPMakeMigrationHandler("ZKPTransactionLinkMigration"));
    ASSERT_TRUE(link);
    // Order and letter case both count in this comparison, including the capital in "Purchase".
    EXPECT_EQ(link->entityTypes(), (std::vector<std::string>{"estimate", "invoice", "sales_receipt", "payment", "Purchase"}));

    // The shipped list (the project's resources) names handlers of the table and scripts that exist.
    const auto history = ZKPDataMigrationManager::getAvailableMigrations(nullptr);
    ASSERT_TRUE(history);
    ASSERT_FALSE(history->dataMigrations().empty());
    for (const auto& migration : history->dataMigrations()) {
        // Handler and script are each optional in an entry, so only those given are resolved.
        if (migration->handlerClassName()) {
            EXPECT_TRUE(migration->getMigrationObject()) << *migration->handlerClassName();
        }
        if (migration->schemaFileName()) {
            EXPECT_TRUE(ZKPUtilities::getResourceFullPath(*migration->schemaFileName())) << *migration->schemaFileName();
        }
    }
    EXPECT_EQ(history->dataMigrations().front()->handlerClassName(), "ZKPOriginalSchemaMigration");
}

}  // namespace
