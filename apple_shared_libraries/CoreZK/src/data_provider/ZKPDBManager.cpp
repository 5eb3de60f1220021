/*
 * Keeps the company's SQLite cache open through two connections, one for the main thread and one
 * for a serial operation queue; the query and update helpers pick theirs by the calling thread.
 * Opening prepares, migrates and checks the file through the main connection and only then adds
 * the background one. Background blocks run through the queue, which first hands the connection to
 * its worker thread. Closing shuts the main connection at once and the other in a queued
 * operation, so the deleting and rebuilding of files waits for the queue. Temporary tables are
 * tied to weakly held owners and swept when those are gone.
 */
#include "data_provider/ZKPDBManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/ZKPAppContext.h"
#include "base/BlockOperation.h"
#include "base/Class.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Operation.h"
#include "base/OperationQueue.h"
#include "base/OutputStream.h"
#include "base/Property.h"
#include "base/SharedSlot.h"
#include "base/Thread.h"
#include "data_provider/ZKPCacheSQLFunctions.h"
#include "data_provider/ZKPTempTableOwnerInfo.h"
#include "data_provider/ZKPWeakTableOwnerContainer.h"
#include "data_provider/data_migration/ZKPDataMigrationManager.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "db/ZKPCustomSQLiteFunctions.h"
#include "db/ZKPDatabase.h"
#include "db/ZKPResultSetDataExchange.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "ftu/FTUManagerInterface.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/OAuthRealmInfo.h"
#include "utilities/CryptoUtils.h"
#include "utilities/ZKPBackgroundTaskTicket.h"
#include "utilities/ZKPConcurrencyHelper.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

// SQLite's result code for a call made out of order (SQLITE_MISUSE).
constexpr int kSQLiteMisuse = 21;

// A connection of the cache. The background connection is opened on the main thread and then serves
// the queue, whose operations may run on different worker threads one after the other: each operation
// hands the connection to its own thread before using it.
class CacheConnection final : public ZKPDatabase {
public:
    using ZKPDatabase::ZKPDatabase;
    // Whoever drops the last reference closes it.
    ~CacheConnection() override { sequence_.detach(); }
    // Call it on the thread that is about to use the connection, and only when no other thread is
    // still working with it.
    void adoptCallingSequence() { sequence_.detach(); }
};

// Also read without gSharedMutex, which is needed only where reading and replacing must be one
// step.
base::SharedSlot<ZKPDBManager> gShared;
std::mutex gSharedMutex;  // making the shared instance

// The company's books are the user's alone.
constexpr unsigned kCacheFileMode = 0600;

// SQLite makes a missing file with the process's umask (0644 as a rule) and its "-wal" and "-shm" with the
// file's own mode: made private here before SQLite first opens it, all three are private from their first
// byte. One left readable by an earlier version is narrowed too.
void prepareCacheFile(const std::string& path) {
    if (path.empty() || path.front() == ':') return;  // SQLite's in-memory and temporary databases
    // Appending creates a missing file and leaves an existing one whole; a failure shows in the open.
    auto create = base::OutputStream::toFile(path, true, kCacheFileMode);
    if (create->open()) create->close();
    for (const char* suffix : {"", "-wal", "-shm"}) base::Files::makePrivate(path + suffix);
}

// Stands in for a result when the calling thread has no connection, so callers handle it like any
// failed query.
base::Error misuse() { return base::Error(std::string(sql::kErrorDomain), kSQLiteMisuse); }

// A null slot means that the caller wants no details.
void writeError(ZKPErrorSlot error, std::int64_t code) {
    if (error) *error = ZKPError::errorWithCode(code);
}

std::string errorText(const base::Error& error) { return error.localizedDescription(); }

// Whether an update ran; a failure is logged with its statement.
template <class Outcome>
bool ranOrLogged(const Outcome& done, std::string_view sql) {
    // The log gets the statement's text and the error's description; the bound values are not
    // passed to it.
    if (!done)
        ZKP_LOG_ERROR(base::format("Error %@ when running SQL update with statement:\n%@", errorText(done.error()),
                                   std::string(sql)));
    return done.has_value();
}

// An update whose statement is neither taken from the connection's statement cache nor put there; the
// cache keeps its other statements. `Arguments`: values or their addresses.
template <class Arguments>
bool ranUncached(ZKPDatabase& db, std::string_view sql, const Arguments& args) {
    // The earlier setting is remembered and put back, so a connection that had caching switched
    // off keeps it off.
    const bool caching = db.exchangeShouldCacheStatements(false);
    auto done = db.executeUpdate(sql, args);
    (void)db.exchangeShouldCacheStatements(caching);
    return ranOrLogged(done, sql);
}

std::optional<std::string> currentRealmId() {
    auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    return realm ? realm->id() : std::nullopt;
}

bool ftuIsFirstTimeUse() {
    auto ftu = FTUManagerInterface::shared();
    return ftu && ftu->isFirstTimeUse();
}

bool ftuIsUsingDatabase() {
    auto ftu = FTUManagerInterface::shared();
    return ftu && ftu->isUsingFTUDatabase();
}

std::optional<std::string> joined(const std::optional<std::string>& folder, std::string_view name) {
    if (!folder) return std::nullopt;
    return *folder + "/" + std::string(name);
}

// The companions of a cache file, and the name an old file takes while a fresh one replaces it.
constexpr std::string_view kCompanions[] = {"-shm", "-wal"};
// The suffix goes before that of a companion: "a.sqlite" becomes "a.sqlite.rebuild" and its log
// "a.sqlite.rebuild-wal", the name SQLite looks for when the old file is attached.
constexpr std::string_view kRebuildSuffix = ".rebuild";

// A missing source counts as success, since a cache often has no companions beside it.
bool renameIfPresent(const std::string& from, const std::string& to) {
    if (!base::Files::exists(from)) return true;
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return !ec;
}

// Column names of a table of the open file ("main") or of an attached one.
std::vector<std::string> columnsOf(ZKPDatabase& db, std::string_view schema, std::string_view table) {
    std::vector<std::string> names;
    auto rs = db.executeQuery(base::format("PRAGMA %@.table_info(%@)", sql::Database::quotedIdentifier(schema),
                                           sql::Database::quotedIdentifier(table)));
    if (!rs) return names;
    while (rs->next())
        if (auto name = rs->stringForColumn("name")) names.push_back(std::move(*name));
    return names;
}

// One update of the demo date shift: the day columns move by whole days, the time columns by the exact
// offset.
struct DemoShift {
    // Each placeholder takes a number of seconds to add; a NULL column stays NULL under the
    // addition.
    const char* sql;
    std::vector<bool> dayColumns;  // per placeholder
};

const DemoShift kDemoShifts[] = {
    {"UPDATE estimate_lineitemtable_v3 SET serviceDate = serviceDate + ?", {true}},
    {"UPDATE estimate_table_v3 SET txnDate = txnDate + ?, shipDate = shipDate + ?, expirationDate = expirationDate + ?, "
     "acceptedDate = acceptedDate + ?, lastUpdateTime = lastUpdateTime + ?",
     {true, true, true, true, false}},
    {"UPDATE invoice_lineitemtable_v3 SET serviceDate = serviceDate + ?", {true}},
    {"UPDATE invoice_table_v3 SET txnDate = txnDate + ?, dueDate = dueDate + ?, shipDate = shipDate + ?, "
     "lastUpdateTime = lastUpdateTime + ?",
     {true, true, true, false}},
    {"UPDATE purchase_table_v3 SET txnDate = txnDate + ?, lastUpdateTime = lastUpdateTime + ?", {true, false}},
    {"UPDATE received_payment_table_v3 SET txnDate = txnDate + ?, lastUpdateTime = lastUpdateTime + ?", {true, false}},
    {"UPDATE salesreceipt_lineitemtable_v3 SET serviceDate = serviceDate + ?", {true}},
    {"UPDATE salesreceipt_table_v3 SET txnDate = txnDate + ?, shipDate = shipDate + ?, lastUpdateTime = lastUpdateTime + ?",
     {true, true, false}},
    {"UPDATE customer_table_v3 SET lastUpdateTime = lastUpdateTime + ?", {false}},
    {"UPDATE vendor_table_v3 SET openBalanceDate = openBalanceDate + ?, lastUpdateTime = lastUpdateTime + ?",
     {true, false}},
};

}  // namespace

// A rebuild carries over the rows of these tables and no others, so a new table whose rows must
// survive a rebuild belongs in this list.
const std::vector<std::string_view>& ZKPDBManager::localOnlyTables() {
    static const std::vector<std::string_view> tables{"project_table", "project_customer_table",
                                                      "project_entity_table", "note_table"};
    return tables;
}

// ---- Singleton

std::shared_ptr<ZKPDBManager> ZKPDBManager::sharedInstance() {
    // One lock covers both the look and the making, so two threads arriving together get the same
    // manager.
    std::lock_guard lock(gSharedMutex);
    if (auto manager = gShared.get()) return manager;
    auto made = std::make_shared<ZKPDBManager>();
    gShared.set(made);
    ZKPDBManagerInterface::setShared(made);
    return made;
}

void ZKPDBManager::installSharedInstance(std::shared_ptr<ZKPDBManager> manager) {
    std::lock_guard lock(gSharedMutex);
    gShared.set(manager);
    ZKPDBManagerInterface::setShared(std::move(manager));
}

void ZKPDBManager::cleanup() {
    std::shared_ptr<ZKPDBManager> dropped;
    {
        // The manager is taken out under the lock but closed after it is released: sharedInstance,
        // called further down, takes the same mutex, which is not recursive.
        std::lock_guard lock(gSharedMutex);
        dropped = gShared.get();
        gShared.reset();
    }
    if (!dropped) return;
    dropped->closeDB();
    // The client reaches the cache through the interface: it gets the next manager, not the closed one.
    if (ZKPDBManagerInterface::shared() == dropped) (void)sharedInstance();
}

// One operation at a time is what lets a single background connection, and a single record of the
// current background operation, serve all queued work.
ZKPDBManager::ZKPDBManager() : operationQueue_(base::OperationQueue::make(std::string(kOperationQueueName))) {
    operationQueue_->setMaxConcurrentOperationCount(1);
}

ZKPDBManager::~ZKPDBManager() = default;

// ---- Connections

std::shared_ptr<ZKPDatabase> ZKPDBManager::dbConnection() const {
    // The thread decides, not the queue: any thread but the main one gets the background
    // connection, so work off the main thread belongs in executeSyncOnBackgroundQueue or
    // executeAsync. The shared pointer keeps the object alive for the caller even if the manager
    // lets go of it meanwhile.
    const bool main = base::Thread::isMainThread();
    std::lock_guard lock(connectionsMutex_);
    return main ? dbConnection_ : backgroundDBConnection_;
}

// Answers for the calling thread's connection; during opening the main one is there before the
// background one.
bool ZKPDBManager::isDBOpen() const {
    auto connection = dbConnection();
    return connection && connection->isOpen();
}

// Asks only whether the file exists, not whether it is open.
bool ZKPDBManager::isDBAvailable() const {
    auto path = getDBFileName();
    return path && base::Files::exists(*path);
}

// These are the parts from which the company's file name is made, plus the support folder's user
// and realm.
bool ZKPDBManager::appContextDBFileNameIsValid() const {
    auto context = ZKPAppContext::sharedInstance();
    auto user = context->currentUserName();
    auto realm = context->currentRealm();
    return user && !user->empty() && realm && realm->id() && !realm->id()->empty() && realm->getAccountingApp();
}

// SQLite keeps this number per connection, so a row inserted on the queue does not show here on
// the main thread. Without a connection the answer is 0.
std::int64_t ZKPDBManager::lastInsertRowId() const {
    auto connection = dbConnection();
    return connection ? connection->lastInsertRowId() : 0;
}

void ZKPDBManager::adoptBackgroundConnection() const {
    std::shared_ptr<ZKPDatabase> background;
    {
        std::lock_guard lock(connectionsMutex_);
        background = backgroundDBConnection_;
    }
    // The cast holds because openConnectionToDB makes each connection as a CacheConnection.
    if (background) static_cast<CacheConnection&>(*background).adoptCallingSequence();
}

// Tells whether the caller is itself one of the queue's operations, which must not wait for the
// queue to empty.
bool ZKPDBManager::onOwnQueue() const { return base::OperationQueue::currentQueue() == operationQueue_; }

// Used when opening fails. The pointers are moved out under the lock and closed outside it, so a
// thread asking for its connection does not wait for SQLite to close a file.
void ZKPDBManager::dropConnections() {
    std::shared_ptr<ZKPDatabase> main, background;
    {
        std::lock_guard lock(connectionsMutex_);
        main = std::move(dbConnection_);
        background = std::move(backgroundDBConnection_);
    }
    if (main) main->close();
    if (background) {
        static_cast<CacheConnection&>(*background).adoptCallingSequence();
        background->close();
    }
}

// ---- Paths

std::optional<std::string> ZKPDBManager::getDBDirectory() const { return ZKPAppContext::supportDirectoryForCurrentUserRealm(); }

// With H as the hash of the user name and realm 42, the name is "ZKCloudData.H.42.sqlite"; a realm
// whose app is not the zkp one gets the app's name before the ending. Users, realms and apps thus
// keep separate files in one folder.
std::optional<std::string> ZKPDBManager::getCompanyDBFileName() const {
    auto context = ZKPAppContext::sharedInstance();
    auto realm = context->currentRealm();
    const auto app = realm ? realm->getAccountingApp() : nullptr;
    std::string appPart;
    if (app && !app->isZkp()) appPart = base::format("%@.", app->name());
    const std::string name = base::format("ZKCloudData.%@.%@.%@sqlite", CryptoUtils::getSHA1Hash(context->currentUserName()),
                                          realm ? realm->id() : std::nullopt, appPart);
    // The realm id and app name come from the service: the name must stay one entry of the folder.
    if (!base::Files::isSafeComponent(name)) return std::nullopt;
    return joined(getDBDirectory(), name);
}

// A demo session uses one of its two own files and so does not touch the company's.
std::optional<std::string> ZKPDBManager::getDBFileName() const {
    if (ZKPAppContext::sharedInstance()->isRunningDemo())
        return ftuIsFirstTimeUse() ? getFirstTimeUseDBPath() : getDemoDBPath();
    return getCompanyDBFileName();
}

// The name can be changed through setFirstTimeUseFileName, so it is checked to be a single folder
// entry before it joins a path.
std::optional<std::string> ZKPDBManager::getFirstTimeUseDBPath() const {
    if (!base::Files::isSafeComponent(FTUFileName_)) return std::nullopt;
    return joined(getDBDirectory(), FTUFileName_);
}

std::optional<std::string> ZKPDBManager::getFirstTimeUseBundlePath() const { return ZKPUtilities::getResourceFullPath(FTUFileName_); }

std::optional<std::string> ZKPDBManager::getDemoDBPath() const { return joined(getDBDirectory(), kDemoFileName); }

std::optional<std::string> ZKPDBManager::getDemoBundlePath() const {
    return ZKPUtilities::getResourceFullPath(ZKPUtilities::demoDBBundlePath() + std::string(kDemoFileName));
}

std::optional<std::string> ZKPDBManager::getDemoSQLFileName() const { return ZKPUtilities::getResourceFullPath(kDemoSQLFileName); }

// ---- Open

std::expected<void, std::shared_ptr<ZKPError>> ZKPDBManager::openOrCreateDB() {
    // Wraps the form below for callers that prefer a returned error; code 1 fills in when the
    // failure left none.
    std::shared_ptr<ZKPError> error;
    if (openOrCreateDB(&error)) return {};
    return std::unexpected(error ? error : ZKPError::errorWithCode(1));
}

// A failed open leads to a rebuild whatever its cause. The first attempt's error is cleared, so
// the slot ends up describing the rebuild.
bool ZKPDBManager::openOrCreateDB(ZKPErrorSlot error) {
    if (openDB(error)) return true;
    if (error) error->reset();
    return rebuildDB(error);
}

bool ZKPDBManager::rebuildDB(ZKPErrorSlot error) {
    closeDB();
    // The background connection closes in a queued operation; the files must not be renamed while
    // it still holds them.
    waitForQueuedCloseIfNeeded();
    const auto path = getDBFileName();
    // Without a path there is nothing to move; openDB then fails and writes the error.
    if (!path) return openDB(error);
    // The old file steps aside with its companions, so that it can still be read once the fresh one opened.
    const std::string old = *path + std::string(kRebuildSuffix);
    (void)deleteDBAndSecondaryFiles(old);  // a leftover of an interrupted rebuild
    // The "-wal" file may hold committed rows that are not yet in the main file, so the companions
    // have to travel with it. In the loop the call stands left of &&, so the second companion is
    // tried even when the first one failed.
    bool movedAside = renameIfPresent(*path, old);
    for (auto companion : kCompanions)
        movedAside = renameIfPresent(*path + std::string(companion), old + std::string(companion)) && movedAside;
    if (!movedAside) {
        // It cannot step aside: replaced as a whole, as before.
        (void)deleteDBAndSecondaryFiles(old);
        (void)deleteDBAndSecondaryFiles(*path);
        return openDB(error);
    }
    if (!openDB(error)) {
        // Nothing better came of it: the old file comes back for the next attempt.
        (void)deleteDBAndSecondaryFiles(*path);
        (void)renameIfPresent(old, *path);
        for (auto companion : kCompanions) (void)renameIfPresent(old + std::string(companion), *path + std::string(companion));
        return false;
    }
    // There is an old file only if one existed before the rebuild; a first opening has nothing to
    // copy.
    if (base::Files::exists(old)) copyLocalOnlyRowsFrom(old);
    (void)deleteDBAndSecondaryFiles(old);
    return true;
}

void ZKPDBManager::copyLocalOnlyRowsFrom(const std::string& oldPath) {
    auto db = dbConnection();
    if (!db) return;
    // Attached before the transaction and detached after it, since SQLite will not detach a
    // database that a transaction is still using.
    if (!db->executeUpdate("ATTACH DATABASE ? AS rebuilt_from", {base::Value(oldPath)})) return;
    // Only the columns both tables have, named as the fresh schema names them.
    std::shared_ptr<ZKPError> ignored;
    (void)runBlockWithinTransaction(
        [&](ZKPDBManager&, ZKPErrorSlot) {
            for (auto table : localOnlyTables()) {
                const auto fresh = columnsOf(*db, "main", table);
                const auto previous = columnsOf(*db, "rebuilt_from", table);
                std::string columns;
                // If the fresh table has id, name and color and the old one id and name, the list
                // becomes "id", "name", and color takes its default. Naming the columns makes the
                // copy independent of their order in either file.
                for (const auto& column : fresh) {
                    if (std::find(previous.begin(), previous.end(), column) == previous.end()) continue;
                    if (!columns.empty()) columns += ", ";
                    columns += sql::Database::quotedIdentifier(column);
                }
                // Nothing in common, which includes a table that one of the files does not have:
                // go on to the next.
                if (columns.empty()) continue;
                const std::string name = sql::Database::quotedIdentifier(table);
                // OR IGNORE leaves a row already present in the fresh file as it is when an old
                // row has the same key.
                if (!executeSQLUpdate(base::format("INSERT OR IGNORE INTO main.%@ (%@) SELECT %@ FROM rebuilt_from.%@",
                                                   name, columns, columns, name)))
                    return false;
            }
            return true;
        },
        &ignored);
    (void)db->executeUpdate("DETACH DATABASE rebuilt_from");  // failure only leaves it attached until close
}

bool ZKPDBManager::openDB(ZKPErrorSlot error) {
    auto context = ZKPAppContext::sharedInstance();
    // In a demo the bundled file must be in place before the path is opened, or SQLite would start
    // an empty one.
    if (context->isRunningDemo()) {
        const bool ftu = ftuIsFirstTimeUse();
        const auto source = ftu ? getFirstTimeUseBundlePath() : getDemoBundlePath();
        const auto destination = ftu ? getFirstTimeUseDBPath() : getDemoDBPath();
        // A failed copy shows in the open.
        if (source && destination) (void)ZKPUtilities::copyFileIfNeededAtPath(*source, *destination);
    }
    const auto path = getDBFileName();
    bool opened = false;
    if (path) {
        opened = openDBWithFileName(*path, error);
    } else {
        writeError(error, 1);
    }
    // Only queues the sweep. After a failed open the operation finds no connection and does
    // nothing; after a good one it drops the session tables that have no living owner.
    cleanupAllUnusedSessionTables();
    return opened;
}

bool ZKPDBManager::openDBWithFileName(const std::string& path, ZKPErrorSlot error) {
    // An open connection is kept without comparing paths, so changing to another file needs
    // closeDB first.
    if (dbConnection()) return true;
    auto main = openConnectionToDB(path);
    bool ok = false;
    if (main) {
        {
            // Published before it is fully set up, because the demo steps and the company check
            // below reach the file through dbConnection. That answers with this connection only on
            // the main thread, so opening belongs there.
            std::lock_guard lock(connectionsMutex_);
            dbConnection_ = main;
        }
        if (addFrameworkFunctions(*main)) enableWriteAheadLoggingForConnection(*main);
        ok = registerFTSTokenizer(*main);
    }
    // Each later step runs only while ok holds. Migration comes first, so the demo steps and the
    // check work on the migrated tables.
    if (ok) ok = migrateLocalCache(error);
    if (ok) {
        if (ZKPAppContext::sharedInstance()->isRunningDemo()) {
            // Makes the realm stored in the file the current one, so the company check further
            // down compares equal values for a demo.
            if (!ftuIsFirstTimeUse()) setupDemoRealm();
            updateTxnDatesForDemoDB();
        }
        if (!ftuIsUsingDatabase()) ok = validateCompanyInformation(error);
    }
    ZKPUtilities::assertDataIsProtected(path);
    if (ok) {
        // Opened only now, so the second connection never sees the file before its migration and
        // check have passed.
        auto background = openConnectionToDB(path);
        ok = false;
        if (background) {
            if (addFrameworkFunctions(*background)) enableWriteAheadLoggingForConnection(*background);
            ok = registerFTSTokenizer(*background);
        }
        if (ok) {
            // Statements are cached only from here on, when the setup work on both connections is
            // done.
            main->setShouldCacheStatements(true);
            background->setShouldCacheStatements(true);
            // SQLite calls the handler after every so many steps of its virtual machine and
            // interrupts the statement when it answers nonzero. Only the background connection
            // gets one.
            background->setProgressHandler(kProgressHandlerSteps, ZKPBackgroundDBOperationProgressHandler, nullptr);
            // This thread used the connection while setting it up; it is released before being
            // published, so the first worker can take it over.
            static_cast<CacheConnection&>(*background).adoptCallingSequence();
            std::lock_guard lock(connectionsMutex_);
            backgroundDBConnection_ = std::move(background);
            return true;
        }
        if (background) background->close();
    }
    // Clears the main connection as well, so dbConnection answers null again and the next attempt
    // starts from the beginning.
    dropConnections();
    writeError(error, 1);
    return false;
}

std::shared_ptr<ZKPDatabase> ZKPDBManager::openConnectionToDB(const std::string& path) {
    // Comes before open, since SQLite gives its companion files the mode it finds on the main one.
    prepareCacheFile(path);
    auto connection = std::make_shared<CacheConnection>(path);
    connection->setLogsErrors(true);
    bool ok = connection->open().has_value();
    if (ok) {
        // A writer on the other connection makes a statement wait up to the time-out, in SQLite's own
        // busy handler; the wrapper's retries on top of it stay few.
        connection->setBusyRetryLimit(1);
        // Both settings belong to a connection, not to the file, so each new one needs them again.
        // With recursive triggers on, the rows that a REPLACE removes also fire their delete
        // triggers.
        ok = connection->executeUpdate(base::format("PRAGMA busy_timeout=%d", kBusyTimeoutMilliseconds)).has_value() &&
             connection->executeUpdate("PRAGMA recursive_triggers=ON").has_value();
    }
    if (!ok) {
        connection->close();
        ZKP_LOG_ERROR("Unable to create a connection to DB.");
        return nullptr;
    }
    // SQLite knows custom functions per connection; without this, a query using one would fail to
    // compile here.
    setupSQLiteCustomizationsForConnection(*connection);
    return connection;
}

void ZKPDBManager::setupSQLiteCustomizationsForConnection(ZKPDatabase& connection) {
    ZKPRegisterCacheSQLFunctions(connection.sqliteHandle());
}

// Registers on the calling thread's connection alone. The other one does not learn the function,
// and it is gone once this connection closes.
bool ZKPDBManager::registerFunctionWithName(const std::string& name, int argCount, void* userData,
                                            ScalarFunction function) {
    auto db = dbConnection();
    return db && db->isOpen() &&
           ZKPRegisterScalarSQLFunction(db->sqliteHandle(), name.c_str(), argCount, userData, function);
}

void ZKPDBManager::enableWriteAheadLoggingForConnection(ZKPDatabase& connection) {
    std::optional<std::string> mode;
    if (auto rs = connection.executeQuery("PRAGMA journal_mode=WAL;"); rs && rs->next()) mode = rs->stringForColumnIndex(0);
    ZKP_LOG_INFO(base::format("Journaling mode set to: %@ for connection %@", mode, connection.databasePath()));
}

bool ZKPDBManager::addFrameworkFunctions(ZKPDatabase& connection) {
    return ZKPCreateCustomSQLiteFunctions(connection.sqliteHandle());
}

bool ZKPDBManager::registerFTSTokenizer(ZKPDatabase& connection) {
    return ZKPRegisterCharacterTokenizer(connection).has_value();
}

bool ZKPDBManager::migrateLocalCache(ZKPErrorSlot error) { return ZKPDataMigrationManager::migrateLocalCache(error); }

// Both ids must be present and equal: a file without a stored realm, or a context without a
// current one, fails like a mismatch does.
bool ZKPDBManager::validateCompanyInformation(ZKPErrorSlot error) {
    const auto stored = queryForRealmID();
    const auto current = currentRealmId();
    if (stored && current && *stored == *current) return true;
    writeError(error, 3);
    return false;
}

// ---- Close and delete

void ZKPDBManager::closeDB() {
    std::shared_ptr<ZKPDatabase> main;
    bool background = false;
    {
        std::lock_guard lock(connectionsMutex_);
        main = std::move(dbConnection_);
        // Only the presence of a background connection is noted. The pointer stays in place so
        // that operations queued earlier still find it; the closing operation lines up behind
        // them.
        background = backgroundDBConnection_ != nullptr;
    }
    if (main) main->close();
    if (!background) return;
    // Held weakly, so the queued close does not prolong the manager's life. If the manager goes
    // first, its connection is dropped with it and closed by whoever held the last reference.
    std::weak_ptr<ZKPDBManager> weak = weak_from_this();
    (void)executeAsync(
        [weak](base::Operation&) {
            if (auto self = weak.lock()) {
                std::shared_ptr<ZKPDatabase> connection;
                {
                    std::lock_guard lock(self->connectionsMutex_);
                    connection = std::move(self->backgroundDBConnection_);
                }
                if (connection) connection->close();
            }
            return base::Value();
        },
        nullptr);
}

// An operation of this queue that waited here would wait for itself and never return, so the wait
// is skipped for it.
void ZKPDBManager::waitForQueuedCloseIfNeeded() {
    // Files go only after the queued close of the background connection ran.
    if (!onOwnQueue()) operationQueue_->waitUntilAllOperationsAreFinished();
}

// False also when there was no path or no file to remove.
bool ZKPDBManager::deleteDB() {
    closeDB();
    waitForQueuedCloseIfNeeded();
    const auto path = getDBFileName();
    return path && deleteDBAndSecondaryFiles(*path);
}

// True only if the main file existed and was removed. The companions go first and even without a
// main file, so no old log stays to be taken for that of a new file with the same name.
bool ZKPDBManager::deleteDBAndSecondaryFiles(const std::string& path) {
    for (auto companion : kCompanions) (void)base::Files::remove(path + std::string(companion));  // failures ignored
    if (!base::Files::exists(path)) return false;
    return base::Files::remove(path).has_value();
}

std::vector<std::string> ZKPDBManager::getAllDBFileNames() const {
    std::vector<std::string> paths;
    const auto folder = ZKPAppContext::applicationSupportDirectory();
    if (!folder) return paths;
    // The error code form throws nothing: an error while walking ends the loop, and what was found
    // so far is returned.
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(*folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A hidden entry is passed over, and a hidden folder is not entered.
        if (name.starts_with('.')) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        // Companions such as "a.sqlite-wal" do not match and are not listed;
        // deleteDBAndSecondaryFiles derives them from the main name. A matching folder is listed
        // as a whole, without its contents.
        if (name.ends_with(".sqlite") || name == "ZKCache" || name == "OfflineCommands.archive") {
            paths.push_back(it->path().string());
            if (it->is_directory(ec)) it.disable_recursion_pending();
        }
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool ZKPDBManager::deleteAllDBs() {
    // Collected before anything is closed or deleted; the deleting itself starts once the queue
    // has drained.
    const auto paths = getAllDBFileNames();
    closeDB();
    waitForQueuedCloseIfNeeded();
    bool failed = false;
    for (const auto& path : paths) {
        // The first failure stops the deleting; the paths after it are only logged, and the answer
        // is false.
        if (!failed && deleteDBAndSecondaryFiles(path)) continue;
        failed = true;
        ZKP_LOG_ERROR(base::format("Unable to delete %@", path));
    }
    return !failed;
}

void ZKPDBManager::protectAllDBFiles() const {
    for (const auto& path : getAllDBFileNames()) {
        (void)ZKPUtilities::addDefaultDataProtectionForFile(path);  // nothing to do on this platform
        ZKPUtilities::assertDataIsProtected(path);
    }
}

void ZKPDBManager::deleteFirstTimeUseDB() {
    if (auto path = getFirstTimeUseDBPath(); path && base::Files::exists(*path)) (void)base::Files::remove(*path);
}

void ZKPDBManager::setFirstTimeUseFileName(const std::string& name) {
    // The current file may be the open one, so it is closed before its name changes.
    if (dbConnection()) closeDB();
    const auto current = getFirstTimeUseDBPath();
    const auto next = joined(getDBDirectory(), name);
    // Setting the same name again gives the same path and keeps the file; only a real change
    // removes the old one.
    if (current && next && *next != *current && base::Files::exists(*current)) (void)base::Files::remove(*current);
    FTUFileName_ = name;
}

std::string ZKPDBManager::getRealmFromDBAtPath(const std::string& path) {
    // A connection of its own: the open ones stay as they are, and a missing file is not created.
    std::shared_ptr<ZKPDatabase> connection = base::Files::exists(path) ? openConnectionToDB(path) : nullptr;
    if (!connection) {
        ZKP_LOG_FATAL("Unable to pull realm from file. Could not open Database");
        return "";
    }
    std::string realm;
    // The result set ends with this statement, before the connection closes. No row or a NULL
    // realm leaves the text empty, the same answer as for a file that cannot be opened.
    if (auto rs = connection->executeQuery("SELECT realmId FROM cache_metadata_table"); rs && rs->next())
        realm = rs->stringForColumnIndex(0).value_or("");
    connection->close();
    return realm;
}

// ---- cache_metadata_table

base::Decimal ZKPDBManager::dataVersion() {
    // The table is looked for first, so a file without it does not produce a failed query. No
    // table, no row and NULL all give the same default Decimal.
    if (!tableExists("cache_metadata_table")) return base::Decimal();
    auto rs = executeSQLQuery("SELECT dataVersion FROM cache_metadata_table");
    if (!rs || !rs->next()) return base::Decimal();
    return decimalNumberForColumnIndex(*rs, 0).value_or(base::Decimal());
}

// An UPDATE that finds no row still counts as success, so the table must already have its row.
bool ZKPDBManager::setDataVersion(const base::Decimal& version) {
    if (executeSQLUpdate("UPDATE cache_metadata_table SET dataVersion=?", {base::Value(version)})) return true;
    ZKP_LOG_ERROR(base::format("Error setting cache data version to %@", version));
    return false;
}

// Nothing comes back for a failed query, an empty table or a NULL id, and
// validateCompanyInformation treats each of these as a mismatch.
std::optional<std::string> ZKPDBManager::queryForRealmID() {
    auto rs = executeSQLQuery("SELECT realmId FROM cache_metadata_table");
    if (!rs || !rs->next()) return std::nullopt;
    return rs->stringForColumnIndex(0);
}

std::optional<std::string> ZKPDBManager::queryForRealmName() {
    auto rs = executeSQLQuery("SELECT companyName FROM cache_metadata_table");
    if (!rs || !rs->next()) return std::nullopt;
    return rs->stringForColumnIndex(0);
}

// ---- Demo

void ZKPDBManager::setupDemoRealm() {
    // Reads the id and name from the open file, so the main connection must already be in place.
    auto realm = std::make_shared<OAuthRealmInfo>();
    realm->setId(queryForRealmID());
    realm->setName(queryForRealmName());
    auto app = std::make_shared<OAuthMobileApp>();
    app->setName("zkw");
    app->setAppInstanceId("42");
    realm->replaceApps({app});
    ZKPAppContext::sharedInstance()->setCurrentRealm(realm);
}

void ZKPDBManager::updateTxnDatesForDemoDB() {
    double lastFetch = 0;
    if (!tableExists("dataupdateinfo_table_v3")) return;  // a file without downloads has nothing to move
    {
        // The inner block ends the result set before the updates start, so no read is left open
        // while the tables change. MAX over an empty table gives one row with NULL, hence the
        // separate test.
        auto rs = executeSQLQuery("SELECT MAX(lastFetchTime) FROM dataupdateinfo_table_v3");
        if (!rs || !rs->next() || rs->columnIsNull(0)) return;  // nothing was downloaded: nothing to move
        lastFetch = rs->doubleForColumnIndex(0);
    }
    const base::Date now = base::Clock::now();
    // For a download on 1 March at 20:00 UTC and a clock at 3 March 08:00 UTC, the exact offset is
    // 36 hours, 129600 seconds, while the day columns move by two whole days, 172800 seconds.
    // Using the exact offset for both would push the days off noon.
    const double exact = now.timeIntervalSince1970() - lastFetch;
    // Days are held at 12:00 UTC: they move by the whole days from the download's day to today.
    const double days = sameDayNoonUTC(now).timeIntervalSince1970() - sameDayNoonUTC(base::Date(lastFetch)).timeIntervalSince1970();
    for (const auto& shift : kDemoShifts) {
        std::vector<base::Value> args;
        // The flags stand in the order of the placeholders, so their number must equal that of the
        // question marks in the statement.
        for (bool day : shift.dayColumns) args.emplace_back(day ? days : exact);
        (void)executeSQLUpdate(shift.sql, std::move(args));  // logged; the other tables still move
    }
}

// ---- Background work

base::Value ZKPDBManager::executeSyncOnBackgroundQueue(const BackgroundBlock& block) {
    if (!block) return {};
    // The block is captured by reference, which holds because the call returns only after it ran.
    // Unlike executeAsync, this runs the block even without an open connection, so its queries may
    // fail and must be checked.
    return ZKPConcurrencyHelper::executeSync(
        [this, &block](base::Operation& operation) {
            adoptBackgroundConnection();
            return block(operation);
        },
        operationQueue_);
}

std::shared_ptr<base::BlockOperation> ZKPDBManager::executeAsync(BackgroundBlock block, CompletionHandler completion) {
    return executeAsync(std::move(block), nullptr, std::move(completion));
}

std::shared_ptr<base::BlockOperation> ZKPDBManager::executeAsync(BackgroundBlock block,
                                                                 std::shared_ptr<base::DispatchQueue> completionQueue,
                                                                 CompletionHandler completion) {
    // Weak, so queued work does not keep a dropped manager alive; an operation that comes too late
    // answers an empty value.
    std::weak_ptr<ZKPDBManager> weak = weak_from_this();
    auto wrapped = [weak, block = std::move(block)](base::Operation& operation) -> base::Value {
        auto self = weak.lock();
        if (!self) return {};
        self->adoptBackgroundConnection();
        // After a close the block is skipped and the operation finishes with an empty value, so
        // the completion cannot tell this from a block that answered nothing.
        if (!self->dbConnection()) return {};
        auto context = ZKPAppContext::sharedInstance();
        const auto current = operation.shared_from_this();
        // Recorded before the block starts and cleared after it ends, so other code can learn
        // which operation is using the background connection.
        context->setCurrentBackgroundDBOperation(current);
        base::Value result;
        if (block) result = block(operation);
        // The queue is serial: the next operation sets its own.
        if (context->currentBackgroundDBOperation() == current) context->setCurrentBackgroundDBOperation(nullptr);
        return result;
    };
    auto finished = [completion = std::move(completion)](const std::shared_ptr<base::Operation>& operation,
                                                         const base::Value& result) {
        auto context = ZKPAppContext::sharedInstance();
        // The completion may run after the queue has begun the next operation. The comparison
        // keeps the end of operation A from clearing the entry that B has set by then.
        if (context->currentBackgroundDBOperation() == operation) context->setCurrentBackgroundDBOperation(nullptr);
        if (completion) completion(operation, result);
    };
    return ZKPConcurrencyHelper::executeAsync(std::move(wrapped), operationQueue_, std::move(completionQueue),
                                              std::move(finished));
}

// ---- Transactions

bool ZKPDBManager::inTransaction() const {
    // Speaks for the calling thread's connection; a transaction on the other one does not show.
    auto db = dbConnection();
    return db && db->inTransaction();
}

bool ZKPDBManager::beginTransaction() {
    auto db = dbConnection();
    return db && db->beginTransaction().has_value();
}

bool ZKPDBManager::commit() {
    auto db = dbConnection();
    if (!db) return false;
    if (db->commit()) return true;
    // A refused commit (a deferred constraint, a busy database) leaves the transaction open: it ends here,
    // or every later block would run inside it.
    if (db->inTransaction()) (void)db->rollback();  // a failed rollback is logged by the connection
    return false;
}

bool ZKPDBManager::rollback() {
    auto db = dbConnection();
    return db && db->rollback().has_value();
}

bool ZKPDBManager::runBlockWithinTransaction(const TransactionBlock& block, ZKPErrorSlot error) {
    // Inside an open transaction the block simply joins it, with no begin, commit or rollback of
    // its own. If it fails, the outer block must pass the false on, or the partial work is
    // committed with the rest.
    if (inTransaction()) return block && block(*this, error);
    if (!beginTransaction()) {
        ZKP_LOG_ERROR("Unable to begin DB transaction!!!");
        writeError(error, 52);
        return false;
    }
    // The block writes its own error. The test before the rollback is needed because SQLite ends a
    // transaction by itself after some errors, such as a full disk.
    if (!block || !block(*this, error)) {
        if (inTransaction()) (void)rollback();  // logged by the connection when it fails
        return false;
    }
    // commit has already rolled back what it could not store, so only the error remains to be
    // written.
    if (!commit()) {
        ZKP_LOG_ERROR("Unable to commit DB transaction!!!");
        writeError(error, 53);
        return false;
    }
    return true;
}

// ---- Diagnostics

void ZKPDBManager::logAccumulatedUpdateTime() const { ZKP_LOG_INFO("DB operation timing disabled"); }

void ZKPDBManager::logMainThreadDBTimes() {
    // Reads the slot directly, since sharedInstance would make a manager just for logging.
    if (auto manager = gShared.get()) {
        if (auto db = manager->dbConnection()) db->logAccumulatedBindTime();
        manager->logAccumulatedUpdateTime();
    }
}

// ---- Queries

std::expected<sql::ResultSet, base::Error> ZKPDBManager::executeSQLQuery(std::string_view sql,
                                                                        std::vector<base::Value> args) {
    auto db = dbConnection();
    if (!db) return std::unexpected(misuse());
    return db->executeQuery(sql, std::move(args));
}

std::expected<sql::ResultSet, base::Error> ZKPDBManager::executeFixedSQLQuery(std::string_view sql,
                                                                             std::vector<base::Value> args) {
    auto db = dbConnection();
    if (!db) return std::unexpected(misuse());
    return db->executeFixedQuery(sql, std::move(args));
}

// A failed query, no row and a stored zero all answer 0.
std::int32_t ZKPDBManager::intForSQLQuery(std::string_view sql, std::vector<base::Value> args) {
    auto rs = executeSQLQuery(sql, std::move(args));
    if (!rs || !rs->next()) return 0;
    return rs->intForColumnIndex(0);
}

// Takes the first column of the first row, but reads the whole result on the way, so a query that
// may match many rows is better given a LIMIT. A NULL there answers "", not nothing.
std::optional<std::string> ZKPDBManager::stringForSQLQuery(std::string_view sql, std::vector<base::Value> args) {
    auto strings = queryForStringsUsingSQL(sql, std::move(args));
    if (strings.empty()) return std::nullopt;
    return std::move(strings.front());
}

// Compares without case, as SQLite does for table names. Temporary tables are listed in a schema
// table of their own and are not found here.
bool ZKPDBManager::tableExists(std::string_view name) {
    auto rs = executeSQLQuery("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)",
                              {base::Value(std::string(name))});
    return rs && rs->next();
}

namespace {

// Every column of every row through `read`, which appends what it makes of column i.
template <class T, class Read>
std::vector<T> everyColumn(std::expected<sql::ResultSet, base::Error> rs, Read read) {
    // Puts the rows one behind the other: two rows of three columns give up to six values in
    // reading order. A failed query gives an empty list, just like a query without rows.
    std::vector<T> values;
    if (!rs) return values;
    while (rs->next()) {
        const int columns = rs->columnCount();
        for (int i = 0; i < columns; ++i) read(*rs, i, values);
    }
    return values;
}

}  // namespace

std::vector<std::string> ZKPDBManager::queryForStringsUsingSQL(std::string_view sql, std::vector<base::Value> args) {
    return everyColumn<std::string>(executeSQLQuery(sql, std::move(args)),
                                    [](const sql::ResultSet& rs, int i, std::vector<std::string>& out) {
                                        // A NULL becomes "", so each column keeps its place in the
                                        // list.
                                        out.push_back(rs.stringForColumnIndex(i).value_or(""));
                                    });
}

std::vector<base::Value> ZKPDBManager::queryForNumbersUsingSQL(std::string_view sql, std::vector<base::Value> args) {
    return everyColumn<base::Value>(executeSQLQuery(sql, std::move(args)),
                                    [](const sql::ResultSet& rs, int i, std::vector<base::Value>& out) {
                                        out.push_back(numberForColumnIndex(rs, i));
                                    });
}

std::vector<base::Date> ZKPDBManager::queryForDatesUsingSQL(std::string_view sql, std::vector<base::Value> args) {
    return everyColumn<base::Date>(executeSQLQuery(sql, std::move(args)),
                                   [](const sql::ResultSet& rs, int i, std::vector<base::Date>& out) {
                                       // A column without a date is left out, so the list can be
                                       // shorter than the result and its positions need not match
                                       // the rows.
                                       if (auto date = rs.dateForColumnIndex(i)) out.push_back(*date);
                                   });
}

std::vector<base::Decimal> ZKPDBManager::queryForDecimalNumbersUsingSQL(std::string_view sql,
                                                                       std::vector<base::Value> args) {
    return everyColumn<base::Decimal>(executeSQLQuery(sql, std::move(args)),
                                      [](const sql::ResultSet& rs, int i, std::vector<base::Decimal>& out) {
                                          // Columns without a decimal are left out too, which
                                          // shifts the positions of those after them.
                                          if (auto decimal = decimalNumberForColumnIndex(rs, i)) out.push_back(*decimal);
                                      });
}

// Reads the first column only, unlike its siblings above, and a NULL counts as 0.
std::vector<std::int64_t> ZKPDBManager::queryForLongsUsingSQL(std::string_view sql, std::vector<base::Value> args) {
    std::vector<std::int64_t> values;
    auto rs = executeSQLQuery(sql, std::move(args));
    if (!rs) return values;
    values.reserve(4000);
    while (rs->next()) values.push_back(rs->longLongIntForColumnIndex(0));
    return values;
}

// ---- Updates

bool ZKPDBManager::executeSQLUpdate(std::string_view sql, std::vector<base::Value> args) {
    // With no connection the answer is false and nothing is logged; a statement that fails is
    // logged with its text.
    auto db = dbConnection();
    if (!db) return false;
    auto done = db->executeUpdate(sql, args);
    return ranOrLogged(done, sql);
}

// Suits a text that will hardly come again: it does not push the frequent statements out of the
// connection's cache.
bool ZKPDBManager::executeUncachedSQLUpdate(std::string_view sql, std::vector<base::Value> args) {
    auto db = dbConnection();
    return db && ranUncached(*db, sql, args);
}

// The arguments are addresses, so the values must stay alive and in place until the call returns.
// A fixed text goes the connection's way for such texts; a varying one bypasses the statement
// cache.
bool ZKPDBManager::executeGroupSQLUpdate(std::string_view sql, std::span<const base::Value* const> args,
                                         bool fixedText) {
    auto db = dbConnection();
    if (!db) return false;
    return fixedText ? ranOrLogged(db->executeFixedUpdate(sql, args), sql) : ranUncached(*db, sql, args);
}

// Adds no log entry of its own, so the caller has to check the answer.
bool ZKPDBManager::executeSQLUpdateWithArgs(std::string_view sql, std::vector<base::Value> args) {
    auto db = dbConnection();
    return db && db->executeUpdate(sql, args).has_value();
}

bool ZKPDBManager::executeSQLUpdateWithArgAddresses(std::string_view sql, std::span<const base::Value* const> args) {
    auto db = dbConnection();
    return db && db->executeUpdate(sql, args).has_value();
}

bool ZKPDBManager::executeStatementsFromFile(const std::string& pathOrResource) {
    auto db = dbConnection();
    std::optional<std::string> path;
    // An existing path wins; otherwise the name is looked up among the bundled resources.
    if (base::Files::exists(pathOrResource)) path = pathOrResource;
    else path = ZKPUtilities::getResourceFullPath(pathOrResource);
    if (!path) {
        ZKP_LOG_ERROR(base::format("!!!!!!!!!!!!!!!Unable to find SQL file!!!!!!!!!!!!!!!: %@", pathOrResource));
        return false;
    }
    return db && db->executeBatchStatementsFromFile(*path).has_value();
}

bool ZKPDBManager::dropTableIfExistsWithName(std::string_view name) {
    // A table name cannot be bound as a parameter, so it is quoted into the text.
    return executeSQLUpdate("DROP TABLE IF EXISTS " + sql::Database::quotedIdentifier(name));
}

// A missing table answers false without running a statement that would be logged as an error.
bool ZKPDBManager::truncateTable(std::string_view name) {
    if (!tableExists(name)) return false;
    return executeSQLUpdate("DELETE FROM " + sql::Database::quotedIdentifier(name));
}

bool ZKPDBManager::createOrReplaceTableWithName(std::string_view name, std::string_view query,
                                                std::vector<base::Value> args) {
    return createOrReplaceTableWithName(name, false, query, std::move(args));
}

bool ZKPDBManager::createOrReplaceTableWithName(std::string_view name, bool isTempTable, std::string_view query,
                                                std::vector<base::Value> args) {
    // Gives, for instance, CREATE TEMP TABLE "t" AS followed by the query. A table made this way
    // has the query's columns and rows but no keys or indexes.
    const std::string sql = base::format("CREATE %@ TABLE %@ AS %@", std::string(isTempTable ? "TEMP" : ""),
                                         sql::Database::quotedIdentifier(name), std::string(query));
    // The drop comes first, so the query must not read from the table it replaces.
    if (!dropTableIfExistsWithName(name)) return false;
    return executeSQLUpdateWithArgs(sql, std::move(args));
}

// ---- Rows into objects

void ZKPDBManager::readProperties(const std::vector<std::shared_ptr<ZKPResultSetDataExchange>>& descriptors,
                                  const sql::ResultSet& resultSet, base::Object& object) {
    // Looked up once, as this runs for each row; comparing with it below finds the columns that
    // can skip the boxed value.
    static const ZKPColumnReader textReader = resultSetReaderNamed("stringForColumnIndex:");
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        const auto& descriptor = descriptors[i];
        // A property without a usable reader or setter is skipped, but its column still counts:
        // column i belongs to property i. For the properties name and id the query must select
        // name, id in that order.
        if (!descriptor || !descriptor->getterImp() || !descriptor->setterImp()) continue;
        const base::Property& property = *descriptor->setterImp();
        // A text column into a text member: the text goes over without a boxed value.
        if (descriptor->getterImp() == textReader && property.setsText()) {
            property.setText(object, resultSet.textForColumnIndex(static_cast<int>(i)));
            continue;
        }
        (void)property.set(object, descriptor->getterImp()(resultSet, static_cast<int>(i)));
    }
}

std::optional<std::vector<std::shared_ptr<base::Object>>> ZKPDBManager::queryForProperties(
    const std::vector<std::string>& properties, const base::Class& inClass, std::string_view sql,
    std::vector<base::Value> args, const RowBlock& executeForEach) {
    // No answer at all means that the properties or the statement were empty; a failed query
    // answers an empty list instead.
    if (properties.empty() || sql.empty()) return std::nullopt;
    const auto descriptors = ZKPResultSetDataExchange::dataExchangeInfoForProperties(properties, inClass);
    std::vector<std::shared_ptr<base::Object>> objects;
    objects.reserve(100);
    auto rs = executeSQLQuery(sql, std::move(args));
    if (!rs) return objects;
    while (rs->next()) {
        // Each row gets an object of its own. A class that cannot be instantiated ends the reading
        // at the first row.
        auto object = inClass.makeInstance();
        if (!object) break;
        readProperties(descriptors, *rs, *object);
        // Called for a fully read object, before it joins the list and before the next row is
        // fetched.
        if (executeForEach) executeForEach(object);
        objects.push_back(std::move(object));
    }
    return objects;
}

// Works like queryForProperties but keeps no list, so a large result need not be in memory at once
// unless the block stores its objects. The result set stays open while the block runs.
void ZKPDBManager::queryForPropertiesWithBlock(const std::vector<std::string>& properties, const base::Class& inClass,
                                               std::string_view sql, std::vector<base::Value> args,
                                               const RowBlock& block) {
    if (properties.empty() || sql.empty()) return;
    const auto descriptors = ZKPResultSetDataExchange::dataExchangeInfoForProperties(properties, inClass);
    auto rs = executeSQLQuery(sql, std::move(args));
    if (!rs) return;
    while (rs->next()) {
        auto object = inClass.makeInstance();
        if (!object) break;
        readProperties(descriptors, *rs, *object);
        if (block) block(object);
    }
}

void ZKPDBManager::queryForPropertiesIntoObjects(const std::vector<std::string>& properties,
                                                 const std::vector<std::shared_ptr<base::Object>>& objects,
                                                 std::string_view sql, std::vector<base::Value> args) {
    if (properties.empty() || sql.empty() || objects.empty() || !objects.front()) return;
    // The first object's class supplies the setters for all of them, so the list must hold objects
    // of one class.
    const base::Class* cls = base::Class::forType(typeid(*objects.front()));
    if (!cls) return;
    const auto descriptors = ZKPResultSetDataExchange::dataExchangeInfoForProperties(properties, *cls);
    auto rs = executeSQLQuery(sql, std::move(args));
    if (!rs) return;
    for (const auto& object : objects) {
        // Row n fills object n. With three objects and two rows the third stays as it was; a null
        // object ends the filling, and surplus rows are not read.
        if (!object || !rs->next()) break;
        readProperties(descriptors, *rs, *object);
    }
}

// ---- Session tables

std::string ZKPDBManager::uniqueTableNameSuffixForObject(const Owner& owner) {
    // An owner without info gives an empty suffix, which the cleanup below treats as a sweep of
    // unowned tables rather than as a match for this owner.
    auto info = ZKPTempTableOwnerInfo::infoForOwner(owner);
    return info ? info->tableNameSuffix() : std::string();
}

std::string ZKPDBManager::uniqueTableNameForObject(const Owner& owner, std::string_view baseName) {
    // Base name "vendors" with a suffix "_7" gives "session_vendors_7". The table itself is not
    // created here, only its name recorded with its owner.
    const std::string name = base::format("%@%@%@", std::string("session_"), std::string(baseName),
                                          uniqueTableNameSuffixForObject(owner));
    std::lock_guard lock(tableOwnersMutex_);
    // Asking again for the same name keeps the first entry.
    if (!mapTempTableNamesToOwningObject_.contains(name))
        mapTempTableNamesToOwningObject_.emplace(name, ZKPWeakTableOwnerContainer::containerWithOwner(owner));
    return name;
}

std::string ZKPDBManager::sharedUniqueTableNameForObject(const Owner& owner, std::string_view baseName) {
    return sharedInstance()->uniqueTableNameForObject(owner, baseName);
}

std::unordered_map<std::string, std::shared_ptr<ZKPWeakTableOwnerContainer>>
ZKPDBManager::mapTempTableNamesToOwningObject() const {
    // Hands out a copy, so the caller can walk it without holding the lock.
    std::lock_guard lock(tableOwnersMutex_);
    return mapTempTableNamesToOwningObject_;
}

// Drops the owner's tables even while it is alive, because a nonempty suffix bypasses the look at
// the owners.
void ZKPDBManager::cleanupUniqueSessionTablesForObject(const Owner& owner) {
    cleanupAllUniqueSessionTablesWithSuffix(uniqueTableNameSuffixForObject(owner));
}

void ZKPDBManager::cleanupAllUnusedSessionTables() { cleanupAllUniqueSessionTablesWithSuffix(std::nullopt); }

void ZKPDBManager::cleanupAllUniqueSessionTablesWithSuffix(const std::optional<std::string>& suffix) {
    // The completion holds the ticket, so it is released once the sweep has finished.
    auto ticket = std::make_shared<ZKPBackgroundTaskTicket>(std::string("clearTempTables"));
    const std::string tail = suffix.value_or("");
    std::weak_ptr<ZKPDBManager> weak = weak_from_this();
    auto operation = executeAsync(
        [weak, tail](base::Operation& operation) {
            // With the suffix "_7" the pattern is "session_%_7"; without one it is "session_%",
            // which covers the session tables of all owners, and then the owners are consulted.
            const std::string pattern = base::format("%@%%%@", std::string("session_"), tail);
            if (auto self = weak.lock(); self && !operation.isCancelled())
                (void)self->deleteTablesMatchingName(pattern, tail.empty());
            return base::Value();
        },
        [ticket](const std::shared_ptr<base::Operation>&, const base::Value&) { ticket->releaseTicket(); });
    // The operation holds the ticket through its completion and the ticket holds this block; a
    // strong pointer back would close the circle and keep all three alive.
    std::weak_ptr<base::BlockOperation> queued = operation;
    ticket->setExpirationBlock([queued](ZKPBackgroundTaskTicket&) {
        if (auto op = queued.lock()) op->cancel();
    });
}

bool ZKPDBManager::deleteTablesMatchingName(std::string_view pattern, bool consultingWhitelist) {
    if (pattern.empty()) return true;
    auto timer = ZKPPerformanceTimer::timer();
    // The names are read completely before the first drop, since SQLite refuses to drop a table
    // while a statement is still reading on the same connection.
    const auto names = queryForStringsUsingSQL("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE ?",
                                               {base::Value(std::string(pattern))});
    timer->logLapWithDescription(base::format("Finding %lu tables to clean up", static_cast<unsigned long>(names.size())));
    for (const auto& name : names) {
        bool drop = true;
        if (consultingWhitelist) {
            // Taken anew for each name, so the lock is not held while a table is being dropped.
            std::lock_guard lock(tableOwnersMutex_);
            auto found = mapTempTableNamesToOwningObject_.find(name);
            if (found != mapTempTableNamesToOwningObject_.end()) {
                // A living owner keeps its table. An entry whose owner has gone is erased along
                // with the table, and a name without an entry, such as one left by an earlier run,
                // is dropped as well.
                if (found->second && found->second->owner()) drop = false;
                else mapTempTableNamesToOwningObject_.erase(found);
            }
        }
        if (drop) (void)dropTableIfExistsWithName(name);  // logged on failure
    }
    timer->logLapWithDescription(std::string("Deleting tables matching selection"));
    return true;
}

// ---- ZKPDBManagerInterface

std::expected<std::shared_ptr<ZKPEditionRecordInterface>, base::Error> ZKPDBManager::getDetailById(const std::string&) {
    return std::shared_ptr<ZKPEditionRecordInterface>();
}
