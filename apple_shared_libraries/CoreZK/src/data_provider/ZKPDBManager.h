#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "data_provider/ZKPDBManagerInterface.h"
#include "sql/ResultSet.h"

class ZKPDatabase;
struct sqlite3_context;
struct sqlite3_value;
class ZKPError;
class ZKPResultSetDataExchange;
class ZKPWeakTableOwnerContainer;

namespace base {
class BlockOperation;
class Class;
class DispatchQueue;
class Operation;
class OperationQueue;
}  // namespace base

// An error out-parameter: null when the caller wants none. An operation may write it and still succeed
// (an open answers YES with code 28 when the migrated cache needs a full refresh), so callers read it
// only when the result says so.
using ZKPErrorSlot = std::shared_ptr<ZKPError>*;

// The company's local cache: one SQLite file per user and company, reached through two connections (the
// main thread's and one for every other thread), with the serial queue for background database work,
// transactions, statement operations and the per-owner session tables. Every statement runs on the
// connection of the calling thread (`dbConnection`). Both connections run in write-ahead logging with a
// private cache and a 5 s busy time-out, so that a background write never fails a main-thread read.
class ZKPDBManager : public base::Object,
                     public ZKPDBManagerInterface,
                     public std::enable_shared_from_this<ZKPDBManager> {
public:
    // A background block: gets its operation (to look at cancellation) and answers an object or null.
    using BackgroundBlock = std::function<base::Value(base::Operation& operation)>;
    using CompletionHandler =
        std::function<void(const std::shared_ptr<base::Operation>& operation, const base::Value& result)>;
    // A transaction block: gets the manager and the error out-parameter, answers success.
    using TransactionBlock = std::function<bool(ZKPDBManager& manager, ZKPErrorSlot error)>;
    // A session-table owner, and a row object handed to the caller as it is made.
    using Owner = std::shared_ptr<base::Object>;
    using RowBlock = std::function<void(const std::shared_ptr<base::Object>& object)>;

    static constexpr std::string_view kFTUFileName = "FirstTimeUse.sqlite";
    static constexpr std::string_view kDemoFileName = "demo.sqlite";
    static constexpr std::string_view kDemoSQLFileName = "zkmobile_test_drive_normalized.sql";
    static constexpr std::string_view kOperationQueueName = "com.zelkara.corezk.ZKPDBManager.operations";
    // SQLite virtual-machine steps between two looks at the current background operation's cancellation.
    static constexpr int kProgressHandlerSteps = 2000;
    static constexpr int kBusyTimeoutMilliseconds = 5000;
    // Tables that only this file holds: a rebuild copies their rows into the fresh file.
    static const std::vector<std::string_view>& localOnlyTables();

    // Made on first use; it installs itself as the shared ZKPDBManagerInterface.
    static std::shared_ptr<ZKPDBManager> sharedInstance();
    // closeDB, then forgets the shared instance: the next sharedInstance() makes a new manager.
    static void cleanup();

    ZKPDBManager();
    ~ZKPDBManager() override;
    ZKPDBManager(const ZKPDBManager&) = delete;
    ZKPDBManager& operator=(const ZKPDBManager&) = delete;

    std::string className() const override { return "ZKPDBManager"; }

    const std::string& FTUFileName() const { return FTUFileName_; }
    void setFTUFileName(std::string name) { FTUFileName_ = std::move(name); }

    // ---- Connections

    // The main connection on the main thread, the background connection on any other; either may be null.
    std::shared_ptr<ZKPDatabase> dbConnection() const;
    // The calling thread's connection exists and is open.
    bool isDBOpen() const;
    // A file exists at getDBFileName().
    bool isDBAvailable() const;
    // The app context has a user name, a current realm with an id, and the realm an accounting app.
    bool appContextDBFileNameIsValid() const;
    std::int64_t lastInsertRowId() const;

    // ---- Paths (none without a folder of the current user and company)

    std::optional<std::string> getDBDirectory() const;
    // The first-time-use or demo path while the demo runs, else the company cache's path.
    std::optional<std::string> getDBFileName() const;
    // "ZKCloudData.<SHA-1 of the user name>.<realm id>.<app name and dot, unless none or zkp>sqlite".
    std::optional<std::string> getCompanyDBFileName() const;
    std::optional<std::string> getFirstTimeUseDBPath() const;
    std::optional<std::string> getFirstTimeUseBundlePath() const;
    std::optional<std::string> getDemoDBPath() const;
    std::optional<std::string> getDemoBundlePath() const;
    std::optional<std::string> getDemoSQLFileName() const;

    // ---- Open and close

    // openDB; when it fails, one rebuild: the file is replaced by a fresh one (which keeps the rows of
    // localOnlyTables() when the old file can still be read). The error is the last attempt's.
    bool openOrCreateDB(ZKPErrorSlot error);
    std::expected<void, std::shared_ptr<ZKPError>> openOrCreateDB() override;
    // Copies the demo or first-time-use resource in demo mode, opens getDBFileName(), then queues the
    // clean-up of unused session tables.
    bool openDB(ZKPErrorSlot error);
    // Opens both connections to the file (nothing when the calling thread's connection exists): custom
    // functions, write-ahead logging, tokenizer, migrations, demo set-up, the company check. Code 1 on
    // any failure, both connections dropped.
    bool openDBWithFileName(const std::string& path, ZKPErrorSlot error);
    // A new connection to the file with its functions and settings; null (logged) when it cannot open. The
    // file and its "-wal" and "-shm" are the user's alone (0600): a missing file is made so before SQLite
    // opens it.
    std::shared_ptr<ZKPDatabase> openConnectionToDB(const std::string& path);
    void enableWriteAheadLoggingForConnection(ZKPDatabase& connection);
    // The cache's own SQL functions (COCOACONTAINS, WORDPREFIXLIKE, WORDPREFIXLIKE_CD, BITWISE_OR,
    // DECIMALSUM) on a new connection; a refused one is logged.
    void setupSQLiteCustomizationsForConnection(ZKPDatabase& connection);
    // A further scalar function on the calling thread's connection; YES when SQLite takes it.
    using ScalarFunction = void (*)(sqlite3_context* context, int argc, sqlite3_value** argv);
    bool registerFunctionWithName(const std::string& name, int argCount, void* userData, ScalarFunction function);
    // Closes the main connection now and queues the close of the background one behind the queued work.
    void closeDB();
    // closeDB, then deleteDBAndSecondaryFiles(getDBFileName()).
    bool deleteDB() override;
    // Every cache file below the application-support folder, deleted in order until one fails.
    bool deleteAllDBs() override;
    // Removes path-shm and path-wal, then the path; whether the path itself was removed.
    bool deleteDBAndSecondaryFiles(const std::string& path);
    std::vector<std::string> getAllDBFileNames() const;
    void protectAllDBFiles() const;
    void deleteFirstTimeUseDB();
    void setFirstTimeUseFileName(const std::string& name);
    // The realm id stored in the file at the path, read through a connection of its own; "" when it
    // cannot be opened.
    std::string getRealmFromDBAtPath(const std::string& path);
    // The stored realm id equals the current realm's; else code 3.
    bool validateCompanyInformation(ZKPErrorSlot error);

    // ---- cache_metadata_table

    // Zero when the table or its row is missing.
    base::Decimal dataVersion();
    bool setDataVersion(const base::Decimal& version);
    std::optional<std::string> queryForRealmID();
    std::optional<std::string> queryForRealmName();

    // ---- Demo

    void setupDemoRealm();
    void updateTxnDatesForDemoDB();

    // ---- Background work

    // Runs the block on the queue and waits for the queue to drain; the block's result. Never from an
    // operation of the manager's own queue.
    base::Value executeSyncOnBackgroundQueue(const BackgroundBlock& block);
    std::shared_ptr<base::BlockOperation> executeAsync(BackgroundBlock block, CompletionHandler completion);
    // Queues the block and answers its operation at once. While the block runs, the operation is the app
    // context's current background database operation, whose cancellation interrupts the block's
    // statements. The completion runs on `completionQueue` (null: main) with the result, also after a
    // cancellation (then with null).
    std::shared_ptr<base::BlockOperation> executeAsync(BackgroundBlock block,
                                                       std::shared_ptr<base::DispatchQueue> completionQueue,
                                                       CompletionHandler completion);
    const std::shared_ptr<base::OperationQueue>& operationQueue() const { return operationQueue_; }

    // ---- Transactions (the calling thread's connection)

    bool inTransaction() const;
    // Takes the write lock at once (BEGIN IMMEDIATE).
    bool beginTransaction();
    // A commit that fails inside a transaction rolls it back.
    bool commit();
    bool rollback();
    // Inside a transaction already: the block alone. Otherwise begin (code 52), the block (rolled back
    // when it fails), commit (code 53, rolled back).
    bool runBlockWithinTransaction(const TransactionBlock& block, ZKPErrorSlot error);

    // ---- Diagnostics

    void logAccumulatedUpdateTime() const;
    static void logMainThreadDBTimes();

    // ---- Queries

    [[nodiscard]] std::expected<sql::ResultSet, base::Error> executeSQLQuery(std::string_view sql,
                                                                            std::vector<base::Value> args = {});
    // A query text built once with a fixed number of parameters, whose statement stays cached even with an
    // IN list (sql::Database::executeFixedQuery).
    [[nodiscard]] std::expected<sql::ResultSet, base::Error> executeFixedSQLQuery(std::string_view sql,
                                                                                 std::vector<base::Value> args);
    // Column 0 of the first row; 0 without a row.
    std::int32_t intForSQLQuery(std::string_view sql, std::vector<base::Value> args = {});
    // The first string of queryForStringsUsingSQL; none when it is empty.
    std::optional<std::string> stringForSQLQuery(std::string_view sql, std::vector<base::Value> args = {});
    // Case ignored.
    bool tableExists(std::string_view name);

    // Every column of every row, row after row. A NULL column is "" (strings) or 0 (numbers); the date
    // and decimal lists leave a NULL out.
    std::vector<std::string> queryForStringsUsingSQL(std::string_view sql, std::vector<base::Value> args = {});
    std::vector<base::Value> queryForNumbersUsingSQL(std::string_view sql, std::vector<base::Value> args = {});
    std::vector<base::Date> queryForDatesUsingSQL(std::string_view sql, std::vector<base::Value> args = {});
    std::vector<base::Decimal> queryForDecimalNumbersUsingSQL(std::string_view sql, std::vector<base::Value> args = {});
    // Column 0 of every row.
    std::vector<std::int64_t> queryForLongsUsingSQL(std::string_view sql, std::vector<base::Value> args = {});

    // ---- Updates

    // Logs "Error %@ when running SQL update with statement:\n%@" on failure.
    bool executeSQLUpdate(std::string_view sql, std::vector<base::Value> args = {});
    // The same, neither taking the statement from the statement cache nor putting it there; the cache
    // keeps its other statements.
    bool executeUncachedSQLUpdate(std::string_view sql, std::vector<base::Value> args = {});
    // As executeUncachedSQLUpdate when `fixedText` is false; else the statement stays cached even with an
    // IN list (sql::Database::executeFixedUpdate): for texts of a fixed number of parameters, as the full
    // groups of a grouped delete.
    // The arguments by address (null: NULL), bound without a copy.
    bool executeGroupSQLUpdate(std::string_view sql, std::span<const base::Value* const> args, bool fixedText);
    // Without a log line of its own.
    bool executeSQLUpdateWithArgs(std::string_view sql, std::vector<base::Value> args = {});
    // The same with the arguments by address (null: NULL), bound without a copy.
    bool executeSQLUpdateWithArgAddresses(std::string_view sql, std::span<const base::Value* const> args);
    // A path, else a resource name; every statement of the file as one batch.
    bool executeStatementsFromFile(const std::string& pathOrResource);
    bool dropTableIfExistsWithName(std::string_view name);
    // NO when the table does not exist.
    bool truncateTable(std::string_view name);
    bool createOrReplaceTableWithName(std::string_view name, std::string_view query, std::vector<base::Value> args);
    bool createOrReplaceTableWithName(std::string_view name, bool isTempTable, std::string_view query,
                                      std::vector<base::Value> args);

    // ---- Rows into objects (column i of a row goes to property i)

    // None for an empty name list or SQL; an object of the class per row, each handed to the block.
    std::optional<std::vector<std::shared_ptr<base::Object>>> queryForProperties(
        const std::vector<std::string>& properties, const base::Class& inClass, std::string_view sql,
        std::vector<base::Value> args, const RowBlock& executeForEach = {});
    // The objects only go to the block.
    void queryForPropertiesWithBlock(const std::vector<std::string>& properties, const base::Class& inClass,
                                     std::string_view sql, std::vector<base::Value> args, const RowBlock& block);
    // Row i fills object i, until the rows or the objects run out.
    void queryForPropertiesIntoObjects(const std::vector<std::string>& properties,
                                       const std::vector<std::shared_ptr<base::Object>>& objects, std::string_view sql,
                                       std::vector<base::Value> args);
    static void readProperties(const std::vector<std::shared_ptr<ZKPResultSetDataExchange>>& descriptors,
                               const sql::ResultSet& resultSet, base::Object& object);

    // ---- Session tables

    // "_<owner address>_<sequence number>", made on the owner's first use and kept for its life.
    static std::string uniqueTableNameSuffixForObject(const Owner& owner);
    // "session_" + base name + the owner's suffix; the name is recorded with the owner.
    std::string uniqueTableNameForObject(const Owner& owner, std::string_view baseName);
    static std::string sharedUniqueTableNameForObject(const Owner& owner, std::string_view baseName);
    // Drops every session table of the owner, on the queue.
    void cleanupUniqueSessionTablesForObject(const Owner& owner);
    // Drops, on the queue, the session tables whose owner is gone or unknown.
    void cleanupAllUnusedSessionTables();
    void cleanupAllUniqueSessionTablesWithSuffix(const std::optional<std::string>& suffix);
    // Drops the tables whose names match the LIKE pattern (with the whitelist: only those whose owner is
    // gone or unknown); always YES.
    bool deleteTablesMatchingName(std::string_view pattern, bool consultingWhitelist);
    // Session-table name to owner container.
    std::unordered_map<std::string, std::shared_ptr<ZKPWeakTableOwnerContainer>> mapTempTableNamesToOwningObject() const;

    // ---- ZKPDBManagerInterface

    // No edition record is kept in the cache: none.
    std::expected<std::shared_ptr<ZKPEditionRecordInterface>, base::Error> getDetailById(
        const std::string& detailId) override;
    std::string editionEntityType() const override { return "company"; }
    std::string companyInfoEntityType() const override { return "company"; }

protected:
    // Adds the framework's SQL functions to a new connection; YES on success.
    virtual bool addFrameworkFunctions(ZKPDatabase& connection);
    // Registers the full-text tokenizer on a new connection; YES on success.
    virtual bool registerFTSTokenizer(ZKPDatabase& connection);
    // Brings the newly opened file's schema up to date on the calling thread's connection.
    virtual bool migrateLocalCache(ZKPErrorSlot error);
    // Makes `manager` the shared instance (and the shared interface).
    static void installSharedInstance(std::shared_ptr<ZKPDBManager> manager);

private:
    // Replaces a file that could not be opened by a fresh one; see openOrCreateDB.
    bool rebuildDB(ZKPErrorSlot error);
    // Copies the rows of localOnlyTables() from the file at `oldPath` into the open file.
    void copyLocalOnlyRowsFrom(const std::string& oldPath);
    void dropConnections();
    // Makes the background connection usable on the calling queue thread.
    void adoptBackgroundConnection() const;
    bool onOwnQueue() const;
    void waitForQueuedCloseIfNeeded();

    std::string FTUFileName_{kFTUFileName};
    std::shared_ptr<base::OperationQueue> operationQueue_;
    mutable std::mutex connectionsMutex_;  // the two connections
    std::shared_ptr<ZKPDatabase> dbConnection_;
    std::shared_ptr<ZKPDatabase> backgroundDBConnection_;
    mutable base::Mutex tableOwnersMutex_;  // the owner map
    std::unordered_map<std::string, std::shared_ptr<ZKPWeakTableOwnerContainer>> mapTempTableNamesToOwningObject_;
};
