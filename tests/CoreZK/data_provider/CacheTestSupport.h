/*
 * Sets up what a test of the company cache needs: an application context with a user and realm, a
 * manager installed as the shared one, and a small schema. The context is filled before the
 * manager is installed, because the file name and the metadata row are both built from it. No
 * database is open after SetUp; a test opens one itself, and the migration override then adds the
 * tests' tables. TearDown lets the manager's queue run out before the context goes.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ZKPAppContext.h"
#include "base/OperationQueue.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ZKPDatabase.h"
#include "ftu/FTUManager.h"
#include "oauth/OAuthRealmInfo.h"
#include "support/RunLoopPump.h"

namespace cachetest {

// The tables the tests' own schema makes (the shipped schema comes with the migrations).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS cache_metadata_table (dataVersion NUMERIC, companyName TEXT, realmId TEXT);"
    "CREATE TABLE IF NOT EXISTS project_table (id TEXT PRIMARY KEY, name TEXT);"
    "CREATE TABLE IF NOT EXISTS project_customer_table (projectId TEXT, customerId TEXT);"
    "CREATE TABLE IF NOT EXISTS project_entity_table (projectId TEXT, entityId TEXT);"
    "CREATE TABLE IF NOT EXISTS note_table (internalId TEXT PRIMARY KEY, externalId TEXT, createTime REAL, "
    "lastUpdateTime REAL, syncToken TEXT, entityRefId TEXT, entityRefType TEXT, content TEXT, type TEXT, "
    "deleted INTEGER);"
    "CREATE TABLE IF NOT EXISTS rows_table (id INTEGER PRIMARY KEY, name TEXT);";

// A manager whose migration makes the tests' schema and the metadata row of the current realm, and whose
// framework functions can be made to fail.
class TestManager : public ZKPDBManager {
public:
    static std::shared_ptr<TestManager> install() {
        auto manager = std::make_shared<TestManager>();
        installSharedInstance(manager);
        return manager;
    }
    // Read at the moment the functions are added, so a test has to set it before the open it is
    // meant to affect.
    bool failFrameworkFunctions = false;

protected:
    bool addFrameworkFunctions(ZKPDatabase& connection) override {
        return !failFrameworkFunctions && ZKPDBManager::addFrameworkFunctions(connection);
    }
    // The shipped migrations first, then the tests' own tables.
    bool migrateLocalCache(ZKPErrorSlot error) override {
        if (!ZKPDBManager::migrateLocalCache(error)) return false;
        auto db = dbConnection();
        // The statements all say IF NOT EXISTS, so a file that is migrated again keeps its tables
        // and rows.
        if (!db || !db->executeBatchStatements(kSchema)) return false;
        auto realm = ZKPAppContext::sharedInstance()->currentRealm();
        // A metadata row that is already there stays as it is. A file made for realm 999 still
        // says 999 after this runs under realm 123, and a second open adds no second row.
        return executeSQLUpdate(
            "INSERT INTO cache_metadata_table SELECT 100, ?, ? WHERE NOT EXISTS (SELECT 1 FROM cache_metadata_table)",
            {base::Value(realm ? realm->name().value_or("") : ""), base::Value(realm ? realm->id().value_or("") : "")});
    }
};

class Owner : public base::Object {
public:
    std::string className() const override { return "Owner"; }
};

inline std::shared_ptr<OAuthRealmInfo> realm(const std::string& id, const std::string& name) {
    auto r = std::make_shared<OAuthRealmInfo>();
    r->setId(id);
    r->setName(name);
    return r;
}

// A file made outside the manager: the schema, a metadata row and extra statements.
inline void makeCacheFile(const std::string& path, const std::string& realmId, const std::string& more = "") {
    // A failed ASSERT leaves this function but not the test that called it, which goes on with the
    // failure recorded.
    ZKPDatabase db(path);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(db.executeBatchStatements(kSchema));
    ASSERT_TRUE(db.executeUpdate("INSERT INTO cache_metadata_table VALUES (100, 'Other', ?)", {base::Value(realmId)}));
    if (!more.empty()) {
        ASSERT_TRUE(db.executeBatchStatements(more));
    }
    db.close();
}

class DBManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto context = ZKPAppContext::sharedInstance();
        context->setCurrentUserName("u");
        context->setCurrentAuthId("auth-1");
        context->setCurrentRealm(realm("123", "Acme"));
        manager = TestManager::install();
    }
    void TearDown() override {
        // The fixture's own pointer keeps the manager alive past this clean-up, so its queue can
        // still be waited for on the next line.
        ZKPDBManager::cleanup();
        manager->operationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending();
        FTUManager::cleanup();
        ZKPAppContext::cleanup();
    }

    static std::shared_ptr<OAuthRealmInfo> realm(const std::string& id, const std::string& name) {
        // The qualified name is needed: a plain realm() here would find this member and call
        // itself without end.
        return cachetest::realm(id, name);
    }
    std::string companyPath() const { return *manager->getDBFileName(); }
    // Waits for the queued work (the session-table clean-up of an open) and its completions.
    void drain() {
        // The queue comes first, because work that ends during this wait leaves its completions to
        // the pump that follows.
        manager->operationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending();
    }
    std::string journalMode(ZKPDatabase& db) {
        auto rs = db.executeQuery("PRAGMA journal_mode");
        return rs && rs->next() ? rs->stringForColumnIndex(0).value_or("") : "";
    }

    std::shared_ptr<TestManager> manager;
};

}  // namespace cachetest
