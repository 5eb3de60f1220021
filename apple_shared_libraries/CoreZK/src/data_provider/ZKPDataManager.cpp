/*
 * Stands between the app's clients and the fetchers that talk to the service, and looks after
 * opening and closing the local cache. A request picks a fetcher class, registers the new fetcher
 * with its client in a map guarded by lock_, and starts the transfer with the manager as delegate.
 * The fetcher's callbacks then hop to the main queue, look the client up again, pass the result on
 * and remove the entry. Cancelling moves entries aside without their clients, so late callbacks
 * reach nobody. A timer starts refreshes in which the manager is its own client.
 */
#include "data_provider/ZKPDataManager.h"

#include "app/ZKPAppContext.h"
#include "base/Class.h"
#include "base/DispatchQueue.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/OperationQueue.h"
#include "base/NotificationCenter.h"
#include "base/SharedSlot.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPFinancialDataAccessor.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_provider/data_accessor/ZKPDTXDataManager.h"
#include "data_provider/data_accessor/ZKPLocalDBProperties.h"
#include "error_handling/ZKPError.h"
#include "net/ZKPRESTService.h"
#include "utilities/ZKPForegroundAppTimer.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

// These names are what the installed factory or the class registry is asked for, so they have to
// match the names under which the fetcher classes are registered. A name without a match yields no
// fetcher.
constexpr std::string_view kV3DataFetcher = "ZKPV3DataFetcher";
constexpr std::string_view kV3DemoDataFetcher = "ZKPV3DemoDataFetcher";
constexpr std::string_view kDemoDataFetcher = "ZKPDemoDataFetcher";
constexpr std::string_view kDataFetcher = "ZKPDataFetcher";
constexpr std::string_view kTabletDataFetcher = "ZKPTabletDataFetcher";
// Name of the operation that copyAttachable performs on the attachable. Its four parts fix the
// order of the arguments: delegate, associations, copy image, upload.
constexpr std::string_view kCopyAttachableOperation = "copyAttachable:withAssociationsToInclude:andCopyImage:andUpload:";
// dataTransferFailed looks for the first code in a transfer's error and posts a notification that
// carries the second.
constexpr std::int64_t kNoPermissionClientCode = 29;
constexpr std::int64_t kFeatureNoPermissionCode = 30;

// Allocated once and not deleted, so the slot stays usable while other static objects are being
// destroyed at exit. The initialisation of a local static is thread-safe in C++.
base::SharedSlot<ZKPDataManager>& slot() {
    static auto* shared = new base::SharedSlot<ZKPDataManager>();
    return *shared;
}

// The installed fetcher factory and bank-feed clean-up; read under the mutex, called outside it.
struct Hooks {
    std::mutex mutex;
    ZKPDataManager::FetcherFactory fetcherFactory;
    // Whether a name that the factory does not answer is looked up in the class registry. It
    // starts as true, so fetchers can be made with no factory installed.
    bool registryFallback = true;
    std::function<void()> bankFeedCleanup;
};
// Kept for the life of the process, for the same reason as the slot above.
Hooks& hooks() {
    static auto* shared = new Hooks();
    return *shared;
}

}  // namespace

// Builds the manager in steps instead of in its constructor, because the timer and the observer
// both need a shared pointer to a finished object.
std::shared_ptr<ZKPDataManager> ZKPDataManager::sharedInstance() {
    if (auto manager = slot().get()) return manager;
    auto manager = std::make_shared<ZKPDataManager>();
    manager->refreshTimer_ = std::make_shared<ZKPForegroundAppTimer>(manager, &ZKPDataManager::refreshTimerFired,
                                                                     kDefaultRefreshDuration);
    // The observer holds a weak pointer, so the notification centre does not keep the manager
    // alive, and a notification that comes after its end does nothing.
    std::weak_ptr<ZKPDataManager> weak = manager;
    manager->doneSaving_ = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_INTERNAL_FETCHER_DONE_SAVING_DATA, nullptr, [weak](const base::Notification&) {
            if (auto manager = weak.lock()) manager->fetcherDoneSavingData();
        });
    // Published after the timer and the observer are in place, so whoever finds the manager in the
    // slot finds it complete.
    slot().set(manager);
    ZKPDataManagerInterface::setShared(manager);
    return manager;
}

// Takes the manager down in reverse. The observer goes first, so that a finished save does not
// start database work on a cache being closed; the transfers are cancelled before the cache they
// write to is closed. The local pointer keeps the manager alive until the end of this method.
// Without a manager there is nothing to do.
void ZKPDataManager::cleanup() {
    auto manager = slot().get();
    if (!manager) return;
    manager->doneSaving_ = {};
    manager->cancelQueuedTransfers();
    manager->closeLocalCache();
    slot().reset();
    // The interface may by now hold a different manager, which has to stay installed; it is
    // cleared just when it still points to this one.
    if (ZKPDataManagerInterface::shared() == manager) ZKPDataManagerInterface::setShared(nullptr);
}

ZKPDataManager::ZKPDataManager() = default;
ZKPDataManager::~ZKPDataManager() = default;

// Needs a manager that is owned by a shared pointer: on an object made any other way,
// shared_from_this throws std::bad_weak_ptr.
std::shared_ptr<ZKPDataFetcherDelegate> ZKPDataManager::self() {
    return std::static_pointer_cast<ZKPDataFetcherDelegate>(shared_from_this());
}

void ZKPDataManager::setFetcherFactory(FetcherFactory factory, bool registryFallback) {
    std::lock_guard guard(hooks().mutex);
    hooks().fetcherFactory = std::move(factory);
    // Tests the stored factory, since the argument has been moved from. Without a factory the
    // registry stays in use whatever was asked: an empty factory with false still gives true,
    // while a real factory with false makes the factory the sole source of fetchers.
    hooks().registryFallback = registryFallback || !hooks().fetcherFactory;
}

// The function is kept until it is replaced and runs at each closing of the local cache. An empty
// one turns the step off.
void ZKPDataManager::setBankFeedCleanup(std::function<void()> cleanup) {
    std::lock_guard guard(hooks().mutex);
    hooks().bankFeedCleanup = std::move(cleanup);
}

// ---- Local cache

std::expected<void, std::shared_ptr<ZKPError>> ZKPDataManager::openLocalCache() {
    auto db = ZKPDBManager::sharedInstance();
    // Read before the database is opened, because afterwards it could not be told whether this
    // call opened it.
    const bool wasOpen = db->isDBOpen();
    std::shared_ptr<ZKPError> error;
    // A failure that brings no error of its own is reported with code 8, so the caller gets a
    // non-null error in each failing case.
    if (!db->openOrCreateDB(&error)) return std::unexpected(error ? error : std::make_shared<ZKPError>(ZKPError(8)));
    // With a completed sync on record, the delayed scripts run now if they are still due, and
    // before the notifications below, so listeners that reload find that work done. Before the
    // first sync they are left out here and run when a fetcher reports that its data is saved.
    if (!isInitialDataSyncRequired()) performDelayedDataChanges();
    if (!wasOpen) ZKPNotificationHelper::post(ZKPN_DB_OPENED, nullptr);
    // These two are posted even if the database was open already, since the caller may have asked
    // for it to be read anew; just the opened notification depends on a change of state.
    ZKPNotificationHelper::post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, nullptr);
    ZKPNotificationHelper::post(ZKPN_DATA_RELOAD_REQUIRED, nullptr);
    return {};
}

void ZKPDataManager::deleteLocalCache() {
    // Closing goes first, so that the accessors and providers have let go of the database before
    // its file is removed.
    closeLocalCache();
    (void)ZKPDBManager::sharedInstance()->deleteDB();  // a file that stays is opened and checked next time
}

void ZKPDataManager::deleteAllLocalCaches() {
    // Closes the current cache first, as in deleteLocalCache, and then removes the databases as a
    // group.
    closeLocalCache();
    (void)ZKPDBManager::sharedInstance()->deleteAllDBs();  // as above
}

// A sync counts as done once it has a completion time. A live provider is asked first; without one
// the stored time is read, so the question can be answered before any provider has been made.
bool ZKPDataManager::isInitialDataSyncRequired() const {
    if (auto provider = ZKPFinancialDataProvider::sharedInstance())
        return !provider->getLastSyncCompletionTimestamp().has_value();
    return !ZKPFinancialDataProvider::storedLastSyncCompletionTimestamp().has_value();
}

// Runs both delayed scripts on the database queue and waits for them, so they have had their turn
// when this returns. It can be called repeatedly: the status property of each script keeps a
// finished one from running again.
void ZKPDataManager::performDelayedDataChanges() {
    auto db = ZKPDBManager::sharedInstance();
    std::weak_ptr<ZKPDataManager> weak = shared_from_this();
    auto work = [weak] {
        if (auto manager = weak.lock()) {
            (void)manager->setupDelayedIndicesIfNecessary();  // a failed run stays at 0 and is tried again
            (void)manager->populateFTSTablesIfNecessary();    // as above
        }
    };
    // Already on the database queue (a save that posts from there), waiting on that queue would never end.
    if (base::OperationQueue::currentQueue() == db->operationQueue()) {
        // Runs in place, which keeps the same order for the caller: the work is over on return in
        // both branches.
        work();
        return;
    }
    (void)db->executeSyncOnBackgroundQueue([work](base::Operation&) {
        work();
        return base::Value();
    });
}

// Ties a script to a status property that goes from 0 to 1. The script runs as the step of that
// swap: a property at 1 means the script is not run, and a script that fails leaves the property
// at 0. The names are captured as views, so their text has to outlive this call, as literals and
// constants do.
bool ZKPDataManager::runDelayedScriptOnce(std::string_view property, std::string_view script, std::string_view lap) {
    auto properties = ZKPLocalDBProperties::sharedInstance();
    return properties->compareAndSwapProperty(property, 0, 1, [script, lap](ZKPDBManager& manager) {
        auto timer = std::make_shared<ZKPPerformanceTimer>();
        const bool ok = manager.executeStatementsFromFile(std::string(script));
        // The lap is logged before the result is returned, so a failed script leaves its time in
        // the log too.
        timer->logLapWithDescription(std::string(lap));
        return ok;
    });
}

// Creates the triggers and indices after the first download instead of before it, so the large
// first save does not have to maintain them row by row.
bool ZKPDataManager::setupDelayedIndicesIfNecessary() {
    return runDelayedScriptOnce(kZKPDelayedIndexAndTriggersCreationStatus, kTriggersAndIndicesScript,
                                "Triggers and indices creation after initial data download");
}

// Has a status property of its own, so each script is retried by itself. If the indices succeed
// and this import fails, the next run finds 1 and 0 and repeats just the import.
bool ZKPDataManager::populateFTSTablesIfNecessary() {
    return runDelayedScriptOnce(kZKPFtsDataPopulationStatus, kImportIntoFTSTablesScript, "FTS tables import");
}

// Runs on the thread that posts the notification, which may be the database queue;
// performDelayedDataChanges has a branch for that case.
void ZKPDataManager::fetcherDoneSavingData() { performDelayedDataChanges(); }

// Releases the users of the database before the database manager itself: accessor, providers, DTX
// data and the bank-feed hook come first. A new component that reads the database has to be
// released here ahead of ZKPDBManager::cleanup.
void ZKPDataManager::closeLocalCache() {
    ZKPFinancialDataAccessor::sharedInstance()->cleanup();
    ZKPFinancialDataProvider::cleanupSharedInstances();
    std::function<void()> bankFeedCleanup;
    {
        // The hook is copied out so that it can run without the mutex. A hook that called
        // setBankFeedCleanup or setFetcherFactory would otherwise wait for a mutex its own thread
        // holds.
        std::lock_guard guard(hooks().mutex);
        bankFeedCleanup = hooks().bankFeedCleanup;
    }
    ZKPDTXDataManager::cleanup();
    if (bankFeedCleanup) bankFeedCleanup();
    auto context = ZKPAppContext::sharedInstance();
    // Demo data is not meant to outlast its session, so the file is deleted while the database
    // manager is still there to do it.
    if (context && context->isRunningDemo())
        if (auto db = ZKPDBManager::sharedInstance()) (void)db->deleteDB();  // a failed delete leaves a stale demo file
    ZKPDBManager::cleanup();
    // Posted last, so listeners that react to it find the providers and the database manager
    // already released.
    ZKPNotificationHelper::post(ZKPN_DB_CLOSED, nullptr);
}

// ---- Refresh

double ZKPDataManager::refreshDuration() const {
    // The timer is set by sharedInstance and not by the constructor, so a manager made directly
    // reports the default.
    return refreshTimer_ ? refreshTimer_->timerDuration() : kDefaultRefreshDuration;
}

// Zero and negative durations select the default: 60 sets 60 seconds, 0 and -5 both set
// kDefaultRefreshDuration. Without a timer the value is not kept.
void ZKPDataManager::setRefreshDuration(double seconds) {
    if (refreshTimer_) refreshTimer_->setTimerDuration(seconds <= 0 ? kDefaultRefreshDuration : seconds);
}

// Starts the wait for the next refresh. It is called when a refresher completes, fails without
// being cancelled, or is refused its start.
void ZKPDataManager::rearm() {
    // The timer lives on the main run loop: a refusal seen on a fetcher's thread arms it from there.
    std::weak_ptr<ZKPDataManager> weak = shared_from_this();
    auto arm = [weak] {
        // Checked when the block runs, because the manager may have gone between queueing and
        // running.
        if (auto manager = weak.lock(); manager && manager->refreshTimer_) manager->refreshTimer_->start();
    };
    if (base::Thread::isMainThread())
        arm();
    else
        base::DispatchQueue::main()->async(arm);
}

// Looks at the running transfers and not at the cancelled ones, so a cancelled refresh does not
// hold back a new one even if its fetcher has yet to report its end.
bool ZKPDataManager::isRefreshHappening() const {
    std::lock_guard guard(lock_);
    for (const auto& [id, tuple] : fetcherDelegatesMap_)
        if (tuple.fetcher && tuple.fetcher->isRefresher()) return true;
    return false;
}

// A timed refresh needs a reachable network, a login status of 1, no demo, no read-only offline
// mode and no refresh under way. If one of these is missing, this firing is passed over.
void ZKPDataManager::refreshTimerFired() {
    auto context = ZKPAppContext::sharedInstance();
    if (!ZKPAppContext::isInternetReachable_synchronous()) return;
    if (!context || context->loginStatus() != 1) return;
    if (context->isRunningDemo()) return;
    if (context->inReadOnlyOfflineMode()) return;
    if (isRefreshHappening()) return;
    // The manager is the client of its own refresh, so dataTransferCanStart, dataTransferFailed
    // and dataTransferHadConflicts at the end of the file answer for it.
    refreshLocalCache(std::static_pointer_cast<ZKPDataManagerDelegate>(shared_from_this()));
}

// Detaches the clients first and cancels the network operations afterwards, so the failures caused
// by the cancelling find no client. With three transfers running, the counts afterwards are 0
// registered and 3 cancelled, and the latter falls as the fetchers report their end.
void ZKPDataManager::cancelQueuedTransfers() {
    std::lock_guard guard(lock_);
    for (auto& [id, tuple] : fetcherDelegatesMap_) tuple.client = nullptr;
    // Replaces the entries left from an earlier cancel. Callbacks of those older fetchers then
    // find no entry at all, which has the same effect for them as an entry without a client.
    cancelledTransfersMap_ = std::move(fetcherDelegatesMap_);
    // A moved-from map is valid but its contents are unspecified, so it is set to empty
    // explicitly.
    fetcherDelegatesMap_ = {};
    if (auto rest = ZKPRESTService::sharedInstance()) rest->cancelAllOperations();
}

// ---- Fetcher choice and registration

ZKPDataManager::Fetcher ZKPDataManager::getDataFetcherForDelegate(const Client& client, int dataProtocol) {
    // Without an app context the choice falls as for a session that is not a demo and does not use
    // V3.
    auto context = ZKPAppContext::sharedInstance();
    const bool v3 = context && context->usingV3DataServices();
    // The demo test comes first and so outranks the protocol. With V3 in use, a geolocation
    // request goes to the plain or tablet fetcher, but in a demo it goes to the V3 demo fetcher
    // like the other requests.
    std::string_view name;
    if (context && context->isRunningDemo())
        name = v3 ? kV3DemoDataFetcher : kDemoDataFetcher;
    else if (dataProtocol == kDataProtocolGeolocation || !v3)
        name = useTabletDataFetcher_ ? kTabletDataFetcher : kDataFetcher;
    else
        name = kV3DataFetcher;
    return addDataFetcherOfClass(name, client);
}

// Makes a fetcher and registers it before handing it out, so that a callback made while its
// request is still being started already finds the client. The factory is asked first and the
// registry second.
ZKPDataManager::Fetcher ZKPDataManager::addDataFetcherOfClass(std::string_view className, const Client& client) {
    FetcherFactory factory;
    bool registryFallback = true;
    {
        // Both settings are copied under one lock, so they belong to the same call of
        // setFetcherFactory, and the factory may itself use the hooks when it runs.
        std::lock_guard guard(hooks().mutex);
        factory = hooks().fetcherFactory;
        registryFallback = hooks().registryFallback;
    }
    Fetcher fetcher = factory ? factory(className) : nullptr;
    if (!fetcher && registryFallback) {
        const base::Class* cls = base::Class::named(className);
        // An unknown name, or a class that does not implement the fetcher protocol, ends as null
        // here, and nothing is registered.
        fetcher = cls ? std::dynamic_pointer_cast<ZKPDataFetcherProtocol>(cls->makeInstance()) : nullptr;
    }
    if (!fetcher) return nullptr;
    addTuple({fetcher, client});
    return fetcher;
}

void ZKPDataManager::addTuple(const Tuple& tuple) {
    if (!tuple.fetcher) return;
    std::lock_guard guard(lock_);
    // One entry per id: registering the same fetcher again replaces its client instead of adding a
    // second entry.
    fetcherDelegatesMap_.insert_or_assign(tuple.fetcher->uniqueId(), tuple);
}

// Returns a copy, so the caller can use the client after the lock is released and even after the
// entry is removed. Running transfers are searched before cancelled ones; a null or unknown
// fetcher gives no tuple.
std::optional<ZKPDataManager::Tuple> ZKPDataManager::getTupleForFetcher(const Fetcher& fetcher) const {
    if (!fetcher) return std::nullopt;
    std::lock_guard guard(lock_);
    if (auto it = fetcherDelegatesMap_.find(fetcher->uniqueId()); it != fetcherDelegatesMap_.end()) return it->second;
    if (cancelledTransfersMap_)
        if (auto it = cancelledTransfersMap_->find(fetcher->uniqueId()); it != cancelledTransfersMap_->end())
            return it->second;
    return std::nullopt;
}

// Erases from both maps, since a cancel may have moved the entry while the transfer was ending.
// Removing an id that is in neither map does nothing.
void ZKPDataManager::removeTuple(const Fetcher& fetcher) {
    if (!fetcher) return;
    std::lock_guard guard(lock_);
    fetcherDelegatesMap_.erase(fetcher->uniqueId());
    if (cancelledTransfersMap_) cancelledTransfersMap_->erase(fetcher->uniqueId());
}

std::size_t ZKPDataManager::registeredTransferCount() const {
    std::lock_guard guard(lock_);
    return fetcherDelegatesMap_.size();
}

// The map of cancelled transfers does not exist until the first cancel, which counts as 0.
std::size_t ZKPDataManager::cancelledTransferCount() const {
    std::lock_guard guard(lock_);
    return cancelledTransfersMap_ ? cancelledTransfersMap_->size() : 0;
}

// Null covers three cases that the relays treat alike: the fetcher is unknown, it was registered
// without a client, or its transfer was cancelled.
ZKPDataManager::Client ZKPDataManager::clientOf(const Fetcher& fetcher) const {
    auto tuple = getTupleForFetcher(fetcher);
    return tuple ? tuple->client : nullptr;
}

// ---- Forwarders

#define ZKP_FORWARD(call)                                         \
    do {                                                          \
        if (auto fetcher = getDataFetcherForDelegate(client)) {   \
            auto delegate = self();                               \
            fetcher->call;                                        \
        }                                                         \
    } while (0)

// Unlike the plain forwarders below, a refresh that gets no fetcher is reported to its client, so
// whoever waits for the end of a refresh is not left waiting.
void ZKPDataManager::refreshLocalCache(const Client& client) {
    if (auto fetcher = getDataFetcherForDelegate(client)) {
        fetcher->refreshLocalCache(self());
        return;
    }
    ZKP_LOG_ERROR("No data fetcher for a refresh of the local cache");
    if (!client) return;
    // Queued even when already on the main thread, so the client hears of the failure after this
    // call has returned, as it would with a real transfer.
    base::DispatchQueue::main()->async([client] {
        client->dataTransferFailed(base::Error(ZKPError(ZKPError::kServerErrorCode)), false);
    });
}
// ZKP_FORWARD expects a parameter named client and provides delegate, the manager itself, to the
// call it is given. The call is not evaluated when no fetcher could be made, and the client is not
// told in that case. A new one-request forwarder needs no more than this line.
void ZKPDataManager::getAllData(const Client& client) { ZKP_FORWARD(getAllData(delegate)); }
void ZKPDataManager::fetchNonTransactionFTUData(const Client& client) { ZKP_FORWARD(fetchNonTransactionFTUData(delegate)); }
void ZKPDataManager::fetchTransactionFTUData(const Client& client) { ZKP_FORWARD(fetchTransactionFTUData(delegate)); }
void ZKPDataManager::fetchEstimatesForCustomers(const base::Value& v, const Client& client) {
    ZKP_FORWARD(fetchEstimatesForCustomers(v, delegate));
}
void ZKPDataManager::fetchPaidInvoices(const Client& client) { ZKP_FORWARD(fetchPaidInvoices(delegate)); }
void ZKPDataManager::fetchPaidInvoicesForCustomers(const base::Value& v, const Client& client) {
    ZKP_FORWARD(fetchPaidInvoicesForCustomers(v, delegate));
}
void ZKPDataManager::fetchSalesReceiptsForCustomers(const base::Value& v, const Client& client) {
    ZKP_FORWARD(fetchSalesReceiptsForCustomers(v, delegate));
}
void ZKPDataManager::fetchReceivePaymentsForCustomers(const base::Value& v, const Client& client) {
    ZKP_FORWARD(fetchReceivePaymentsForCustomers(v, delegate));
}
void ZKPDataManager::fetchInvoicesForPayment(const Entity& e, const Client& client) { ZKP_FORWARD(fetchInvoicesForPayment(e, delegate)); }
void ZKPDataManager::fetchBillsForPayment(const Entity& e, const Client& client) { ZKP_FORWARD(fetchBillsForPayment(e, delegate)); }
void ZKPDataManager::fetchEntityDetails(const Entity& entity, bool includeDependents, const Client& client) {
    ZKP_FORWARD(fetchEntityDetails(entity, includeDependents, delegate));
}
void ZKPDataManager::uploadNewInvoice(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewInvoice(e, delegate)); }
void ZKPDataManager::uploadNewSalesReceipt(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewSalesReceipt(e, delegate)); }
void ZKPDataManager::uploadNewEstimate(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewEstimate(e, delegate)); }
void ZKPDataManager::uploadNewReceivePayment(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewReceivePayment(e, delegate)); }
void ZKPDataManager::uploadNewItem(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewItem(e, delegate)); }
void ZKPDataManager::uploadUpdatedItem(const Entity& e, const Client& client) { ZKP_FORWARD(uploadUpdatedItem(e, delegate)); }
void ZKPDataManager::uploadNewCustomer(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewCustomer(e, delegate)); }
void ZKPDataManager::uploadUpdatedCustomer(const Entity& e, const Client& client) { ZKP_FORWARD(uploadUpdatedCustomer(e, delegate)); }
void ZKPDataManager::deleteItem(const Entity& e, const Client& client) { ZKP_FORWARD(deleteItem(e, delegate)); }
void ZKPDataManager::deleteCustomer(const Entity& e, const Client& client) { ZKP_FORWARD(deleteCustomer(e, delegate)); }
void ZKPDataManager::uploadNewNote(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewNote(e, delegate)); }
void ZKPDataManager::uploadUpdatedNote(const Entity& e, const Client& client) { ZKP_FORWARD(uploadUpdatedNote(e, delegate)); }
void ZKPDataManager::deleteNote(const Entity& e, const Client& client) { ZKP_FORWARD(deleteNote(e, delegate)); }
void ZKPDataManager::uploadNewAttachable(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewAttachable(e, delegate)); }
void ZKPDataManager::uploadUpdatedAttachable(const Entity& e, const Client& client) { ZKP_FORWARD(uploadUpdatedAttachable(e, delegate)); }
void ZKPDataManager::deleteAttachable(const Entity& e, const Client& client) { ZKP_FORWARD(deleteAttachable(e, delegate)); }
void ZKPDataManager::deleteAssociationToEntity(const Entity& entity, const Entity& attachable, bool maybeDeleteAttachable,
                                               const Client& client) {
    ZKP_FORWARD(deleteAssociationToEntity(entity, attachable, maybeDeleteAttachable, delegate));
}
void ZKPDataManager::fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value& ids, const Client& client) {
    ZKP_FORWARD(fetchTemporaryDownloadUrisForAttachablesWithIds(ids, delegate));
}
void ZKPDataManager::uploadUpdatedCompanyPreferences(const Entity& e, const Client& client) {
    ZKP_FORWARD(uploadUpdatedCompanyPreferences(e, delegate));
}
void ZKPDataManager::uploadUpdatedCompanyInfo(const Entity& e, const Client& client) { ZKP_FORWARD(uploadUpdatedCompanyInfo(e, delegate)); }
void ZKPDataManager::uploadNewCompanyLogo(const base::Value& imageData, const std::string& fileName, const Client& client) {
    ZKP_FORWARD(uploadNewCompanyLogo(imageData, fileName, delegate));
}
void ZKPDataManager::deleteCompanyLogo(const Client& client) { ZKP_FORWARD(deleteCompanyLogo(delegate)); }
void ZKPDataManager::fetchCompanyLogoUrl(const Client& client) { ZKP_FORWARD(fetchCompanyLogoUrl(delegate)); }
// Written out because the macro cannot return a value. Null means that there was no fetcher or
// that the fetcher sent nothing, so a caller has to check before using the operation.
std::shared_ptr<base::Operation> ZKPDataManager::fetchRegisterForAccount(const Entity& account, const Client& client) {
    auto fetcher = getDataFetcherForDelegate(client);
    return fetcher ? fetcher->fetchRegisterForAccount(account, self()) : nullptr;
}
void ZKPDataManager::emailTransaction(const Entity& transaction, const std::string& subject, const std::string& message,
                                      const Client& client) {
    ZKP_FORWARD(emailTransaction(transaction, subject, message, delegate));
}
void ZKPDataManager::fetchFinancialReport(const Entity& e, const Client& client) { ZKP_FORWARD(fetchFinancialReport(e, delegate)); }
void ZKPDataManager::uploadNewVendor(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewVendor(e, delegate)); }
void ZKPDataManager::uploadUpdatedVendor(const Entity& e, const Client& client) { ZKP_FORWARD(uploadUpdatedVendor(e, delegate)); }
void ZKPDataManager::deleteVendor(const Entity& e, const Client& client) { ZKP_FORWARD(deleteVendor(e, delegate)); }
void ZKPDataManager::uploadNewAccount(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewAccount(e, delegate)); }
void ZKPDataManager::uploadUpdatedAccount(const Entity& e, const Client& client) { ZKP_FORWARD(uploadUpdatedAccount(e, delegate)); }
void ZKPDataManager::uploadNewPurchase(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewPurchase(e, delegate)); }
void ZKPDataManager::uploadUpdatedPurchase(const Entity& e, const Client& client) { ZKP_FORWARD(uploadUpdatedPurchase(e, delegate)); }
void ZKPDataManager::uploadNewDepartment(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewDepartment(e, delegate)); }
void ZKPDataManager::uploadUpdatedDepartment(const Entity& e, const Client& client) { ZKP_FORWARD(uploadUpdatedDepartment(e, delegate)); }
void ZKPDataManager::uploadNewClass(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewClass(e, delegate)); }
void ZKPDataManager::uploadUpdatedClass(const Entity& e, const Client& client) { ZKP_FORWARD(uploadUpdatedClass(e, delegate)); }
void ZKPDataManager::generateDocumentZKDT(const Entity& e, const Client& client) { ZKP_FORWARD(generateDocumentZKDT(e, delegate)); }
void ZKPDataManager::generateDocument(const Entity& e, const Client& client) { ZKP_FORWARD(generateDocument(e, delegate)); }
void ZKPDataManager::deleteTransaction(const Entity& e, const Client& client) { ZKP_FORWARD(deleteTransaction(e, delegate)); }
// The client comes before refreshData here, as the delegate does in the fetcher's operation.
void ZKPDataManager::uploadEntities(const base::Value& entities, const Client& client, bool refreshData) {
    ZKP_FORWARD(uploadEntities(entities, delegate, refreshData));
}
void ZKPDataManager::uploadTransaction(const Entity& transaction, const Entity& charge, const base::Value& signature,
                                       const Client& client) {
    ZKP_FORWARD(uploadTransaction(transaction, charge, signature, delegate));
}
void ZKPDataManager::voidMASTransaction(const Entity& e, const Client& client) { ZKP_FORWARD(voidMASTransaction(e, delegate)); }

#undef ZKP_FORWARD

// ---- Operations of their own shape

ZKPDataManager::Fetcher ZKPDataManager::v2Fetcher(const Client& client) { return addDataFetcherOfClass(kDataFetcher, client); }

// Names the geolocation protocol, which keeps the request on a non-V3 fetcher outside a demo. The
// one for several addresses does the same.
void ZKPDataManager::fetchGeolocationWithAddress(const Entity& address, const Client& client) {
    if (auto fetcher = getDataFetcherForDelegate(client, kDataProtocolGeolocation))
        fetcher->fetchGeolocationWithAddress(address, self());
}
void ZKPDataManager::fetchGeolocationsForAddresses(const base::Value& addresses, const Client& client) {
    if (auto fetcher = getDataFetcherForDelegate(client, kDataProtocolGeolocation))
        fetcher->fetchGeolocationsForAddresses(addresses, self());
}

// v2Fetcher asks for \"ZKPDataFetcher\" by name and so goes past the choice by demo, tablet and
// V3. The feedback and survey requests below share this path.
void ZKPDataManager::submitFeedbackWithComments(const Text& comments, const Text& phoneNumber, const Text& email,
                                                bool canContactUser, std::int64_t rating, const Text& companyStartDate,
                                                const Text& subscriptionPartner, const Client& client) {
    if (auto fetcher = v2Fetcher(client))
        fetcher->submitFeedbackWithComments(comments, phoneNumber, email, canContactUser, rating, companyStartDate,
                                            subscriptionPartner, self());
}
// Passes no start date and no partner, so the longer form remains the one place that sends
// feedback.
void ZKPDataManager::submitFeedbackWithComments(const Text& comments, const Text& phoneNumber, const Text& email,
                                                bool canContactUser, std::int64_t rating, const Client& client) {
    submitFeedbackWithComments(comments, phoneNumber, email, canContactUser, rating, std::nullopt, std::nullopt, client);
}
void ZKPDataManager::submitNetPromoterSurveyWithScore(std::int64_t score, const Text& comments, const Text& phoneNumber,
                                                      const Text& email, bool canContactUser, const Client& client) {
    if (auto fetcher = v2Fetcher(client))
        fetcher->submitNetPromoterSurveyWithScore(score, comments, phoneNumber, email, canContactUser, self());
}
// The six arguments select the overload without the company's details, so this name and the plain
// one send the same request.
void ZKPDataManager::submitNetPromoterSurveyWithScoreV2Endpoint(std::int64_t score, const Text& comments,
                                                                const Text& phoneNumber, const Text& email,
                                                                bool canContactUser, const Client& client) {
    submitNetPromoterSurveyWithScore(score, comments, phoneNumber, email, canContactUser, client);
}
// Calls a differently named fetcher operation, because the two company fields are not part of the
// basic survey request.
void ZKPDataManager::submitNetPromoterSurveyWithScore(std::int64_t score, const Text& comments, const Text& phoneNumber,
                                                      const Text& email, bool canContactUser,
                                                      const Text& companyStartDate, const Text& subscriptionPartner,
                                                      const Client& client) {
    if (auto fetcher = v2Fetcher(client))
        fetcher->submitNetPromoterSurveyWithScoreCompanyStartDate(score, comments, phoneNumber, email, canContactUser,
                                                                  companyStartDate, subscriptionPartner, self());
}
void ZKPDataManager::submitNetPromoterSurveyOptOutWithDelegate(const Client& client) {
    if (auto fetcher = v2Fetcher(client)) fetcher->submitNetPromoterSurveyOptOutWithDelegate(self());
}
// A second name for the same request; both end in the same fetcher operation.
void ZKPDataManager::submitNetPromoterSurveyOptOutWithDelegateV2Endpoint(const Client& client) {
    submitNetPromoterSurveyOptOutWithDelegate(client);
}
void ZKPDataManager::submitNetPromoterSurveyEligibilityOperationWithDelegate(const Client& client) {
    if (auto fetcher = v2Fetcher(client)) fetcher->submitNetPromoterSurveyEligibilityOperationWithDelegate(self());
}

// Chooses the upload by the object's class. A null or any other class is a programming error and
// throws instead of reaching the client's failure callback; the message then gives \"nil\" or the
// class name.
void ZKPDataManager::uploadNewSalesTransaction(const Entity& transaction, const Client& client) {
    if (transaction && transaction->isKindOfClass("ZKPEstimate"))
        uploadNewEstimate(transaction, client);
    else if (transaction && transaction->isKindOfClass("ZKPInvoice"))
        uploadNewInvoice(transaction, client);
    else if (transaction && transaction->isKindOfClass("ZKPSalesReceipt"))
        uploadNewSalesReceipt(transaction, client);
    else
        throw base::InternalInconsistency(base::format("Invalid class (%@) passed as transaction to uploadNewSalesTransaction.",
                                                       transaction ? transaction->className() : std::string("nil")));
}

// Handles payments and purchases and leaves the rest to uploadNewSalesTransaction, including the
// exception for classes it does not know. A ZKPInvoice fails both tests here and ends in
// uploadNewInvoice.
void ZKPDataManager::uploadNewTransaction(const Entity& transaction, const Client& client) {
    if (transaction && transaction->isKindOfClass("ZKPReceivePayment"))
        uploadNewReceivePayment(transaction, client);
    else if (transaction && transaction->isKindOfClass("ZKPPurchase"))
        uploadNewPurchase(transaction, client);
    else
        uploadNewSalesTransaction(transaction, client);
}

// Uses no fetcher and registers no transfer, so cancelQueuedTransfers has no entry for the copy. A
// null attachable is ignored without a callback.
void ZKPDataManager::copyAttachable(const Entity& attachable, const base::Value& associations, const Client& client,
                                    bool copyImage, bool uploadCopiedAttachable) {
    if (!attachable) return;
    // The operation takes its delegate as an object value. A client that is not a base::Object, or
    // a null one, becomes an empty value, and the copy then runs without a delegate.
    auto delegate = std::dynamic_pointer_cast<base::Object>(client);
    (void)attachable->perform(kCopyAttachableOperation,  // the copy reports to its delegate, not here
                              {delegate ? base::Value(delegate) : base::Value(), associations, base::Value(copyImage),
                               base::Value(uploadCopiedAttachable)});
}

void ZKPDataManager::fetchMerchantReceipt(const Entity&, const Client&) {
    ZKP_LOG_ERROR("This feature has not yet been implemented...");
}

void ZKPDataManager::uploadNewSalesReceiptWithPayment(const Entity&, const Entity&, const Client&) {}
void ZKPDataManager::uploadNewChargeSignature(const base::Value&, const std::string&, const Client&) {}

// ---- Relays

bool ZKPDataManager::fetcherCanStartDataTransfer(const Fetcher& fetcher) {
    // Asked directly instead of through the main queue, because the fetcher waits for the answer;
    // the client therefore has to be able to answer on the fetcher's thread.
    auto client = clientOf(fetcher);
    // With no client there is nobody to object, so the transfer may start. Its entry stays until
    // the transfer ends.
    if (!client) return true;
    const bool canStart = client->dataTransferCanStart();
    if (!canStart) {
        // A refusal ends the transfer for the manager. A refresher sets the timer for another try,
        // and the entry goes, so the same client is not called again for this fetcher.
        if (fetcher->isRefresher()) rearm();
        removeTuple(fetcher);
    }
    return canStart;
}

void ZKPDataManager::fetcherReceivedData(const Fetcher& fetcher, const std::shared_ptr<base::Object>& data) {
    // The block owns the manager and the fetcher, so both last until it has run. The client is
    // looked up inside the block and not before it, so a cancel that happens in between still
    // silences the callback.
    auto manager = shared_from_this();
    base::DispatchQueue::main()->async([manager, fetcher, data] {
        if (auto client = manager->clientOf(fetcher)) client->dataReceived(data);
    });
}

void ZKPDataManager::fetcherCompletedDataTransfer(const Fetcher& fetcher) {
    auto manager = shared_from_this();
    base::DispatchQueue::main()->async([manager, fetcher] {
        // The client is told before the entry is removed, since the lookup needs the entry. While
        // the client handles this, a refresh still counts as happening.
        if (auto client = manager->clientOf(fetcher)) client->dataTransferComplete();
        if (fetcher->isRefresher()) manager->rearm();
        manager->removeTuple(fetcher);
    });
}

// The common end of failed transfers; the single-error form below leads here too. It informs the
// client, restarts the timer where due and removes the entry, in that order.
void ZKPDataManager::fetcherDataTransferFailedWithError(const Fetcher& fetcher, const base::Dictionary& info) {
    auto manager = shared_from_this();
    base::DispatchQueue::main()->async([manager, fetcher, info] {
        const base::Value* cancelledValue = info.find(ZKP_RESPONSE_TRANSFER_CANCELLED_KEY);
        // A missing key counts as not cancelled.
        const bool cancelled = cancelledValue && cancelledValue->boolValue();
        if (auto client = manager->clientOf(fetcher)) {
            if (client->implementsDataTransferFailedWithError()) {
                client->dataTransferFailedWithError(info);
            } else {
                // A client that takes one error gets the first of the list: of two errors, the
                // second is not passed on. A missing key, a value that is not an array, an empty
                // array or a first element of another type leaves the error absent, and the
                // failure is still reported.
                std::optional<base::Error> first;
                if (const base::Value* errors = info.find(ZKP_RESPONSE_ERROR_KEY); errors && errors->isArray())
                    if (!errors->asArray()->empty())
                        if (auto object = errors->asArray()->front().asObjectOf<base::ErrorObject>())
                            first = object->error;
                client->dataTransferFailed(first, cancelled);
            }
        }
        // A cancelled refresh does not restart the timer, unlike one that failed by itself.
        if (!cancelled && fetcher->isRefresher()) manager->rearm();
        manager->removeTuple(fetcher);
    });
}

// Turns a single error into the dictionary form, so that failures are handled in one place. An
// error with wasCancelled false becomes a false flag and an array of one, which the other method
// unpacks to the same error for clients that take just one.
void ZKPDataManager::fetcherDataTransferFailed(const Fetcher& fetcher, const std::optional<base::Error>& error,
                                               bool wasCancelled) {
    auto manager = shared_from_this();
    base::DispatchQueue::main()->async([manager, fetcher, error, wasCancelled] {
        base::Dictionary info;
        info.set(std::string(ZKP_RESPONSE_TRANSFER_CANCELLED_KEY), base::Value(wasCancelled));
        // Without an error the key is left out, so a client that takes a single error receives
        // none.
        if (error)
            info.set(std::string(ZKP_RESPONSE_ERROR_KEY),
                     base::Value(base::Array{base::Value(std::make_shared<base::ErrorObject>(*error))}));
        // This queues a second block on the main queue, so the client is called one step later
        // than with a direct failure report.
        manager->fetcherDataTransferFailedWithError(fetcher, info);
    });
}

// Does not remove the entry or touch the timer: conflicts are news during a transfer, and its end
// is still reported by the completion or failure callback.
void ZKPDataManager::fetcherDataTransferHadConflicts(const Fetcher& fetcher, const std::shared_ptr<base::Object>& conflicts) {
    auto manager = shared_from_this();
    base::DispatchQueue::main()->async([manager, fetcher, conflicts] {
        if (auto client = manager->clientOf(fetcher); client && client->implementsDataTransferHadConflicts())
            client->dataTransferHadConflicts(conflicts);
    });
}

// ---- As its own client

bool ZKPDataManager::dataTransferCanStart() {
    // The manager's answer as client of its own refresh. The conditions of the timer are partly
    // tested again, since the network or the mode may have changed between the firing and the
    // start. A missing context does not block the start.
    auto context = ZKPAppContext::sharedInstance();
    return ZKPAppContext::isInternetReachable_synchronous() && !(context && context->inReadOnlyOfflineMode());
}

// Reacts to one kind of failure: an error with code 29 that was not caused by a cancel is
// announced to the app as code 30. Other failures of a timed refresh pass without a notification
// from here.
void ZKPDataManager::dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) {
    if (wasCancelled || !error || error->code() != kNoPermissionClientCode) return;
    ZKPNotificationHelper::post(ZKPN_FEATURE_NO_PERMISSION,
                                std::make_shared<base::ErrorObject>(ZKPError(kFeatureNoPermissionCode)));
}

// Records just that there is a conflict; the conflicting objects themselves are not looked at.
void ZKPDataManager::dataTransferHadConflicts(const std::shared_ptr<base::Object>&) {
    if (auto context = ZKPAppContext::sharedInstance()) context->setIsDataInConflict(true);
}
