/*
 * Decides which provider callers get, looks after its life and keeps the update times in
 * dataupdateinfo_table. sharedInstance prefers a provider put in by setSharedInstance, then the V3
 * accessor if the app context asks for it, then the v2 provider, made on first demand over the
 * shared ZKPDBManager. Installing a provider and making or forgetting the v2 one run under
 * separate mutexes. Once cleanup has closed the database and emptied the v2 slot, the next call of
 * _sharedInstance makes a new provider. The invoice and payment lookups near the end only log that
 * v2 does not support them.
 */
#include "data_provider/ZKPFinancialDataProvider.h"

#include <atomic>
#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/SharedSlot.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPEntitiesMemCache.h"
#include "data_provider/data_accessor/ZKPFinancialDataAccessor.h"
#include "data_provider/data_accessor/ZKPLocalDBProperties.h"
#include "model/accounting/ZKPJob.h"
#include "utilities/ZKPLogger.h"

namespace {

// The provider installed with setSharedInstance.
base::SharedSlot<ZKPFinancialDataProvider>& installedSlot() {
    // Allocated once and not freed, so the slot still exists for code that runs while the process
    // shuts down.
    static auto* shared = new base::SharedSlot<ZKPFinancialDataProvider>();
    return *shared;
}

// The v2 provider. Made, answered and forgotten under gV2Lock, so that a caller racing cleanup() gets the
// old provider or a new whole one.
base::SharedSlot<ZKPFinancialDataProvider>& v2Slot() {
    static auto* shared = new base::SharedSlot<ZKPFinancialDataProvider>();
    return *shared;
}
std::mutex gV2Lock;

// Whether the provider installed answers its own parent names; written with each change of the slot, the
// changes one at a time.
std::atomic<bool> gNamesParentsOtherwise{false};
std::mutex gInstalling;

// An absent date is stored as an empty value, which the readers below turn back into nullopt
// through columnIsNull.
base::Value dateOrNull(const std::optional<base::Date>& date) { return date ? base::Value(*date) : base::Value(); }

}  // namespace

// Without a manager the object can still be used: the methods here that query or write test
// dbManager_ first and answer nullopt or false.
ZKPFinancialDataProvider::ZKPFinancialDataProvider() : ZKPFinancialDataProvider(nullptr) {}

ZKPFinancialDataProvider::ZKPFinancialDataProvider(std::shared_ptr<ZKPDBManager> dbManager)
    : dbManager_(std::move(dbManager)), customersCache_(std::make_shared<ZKPEntitiesMemCache>()) {
    entityCaches_.reserve(1);
    // One cache held in two places: customersCache_ serves single entries, entityCaches_ serves
    // clearing in bulk.
    entityCaches_.push_back(customersCache_);
}

ZKPFinancialDataProvider::~ZKPFinancialDataProvider() = default;

// ---- Choice and singletons

std::shared_ptr<ZKPFinancialDataProvider> ZKPFinancialDataProvider::sharedInstance() {
    if (auto installed = installedSlot().get()) return installed;
    if (ZKPAppContext::sharedInstance()->usingV3DataServices()) return ZKPFinancialDataAccessor::sharedInstance();
    return _sharedInstance();
}

std::shared_ptr<ZKPFinancialDataProvider> ZKPFinancialDataProvider::_sharedInstance() {
    // Held over both the look and the making, or two first callers could each build a provider.
    const std::lock_guard lock(gV2Lock);
    if (auto made = v2Slot().get()) return made;
    auto made = std::make_shared<ZKPFinancialDataProvider>(ZKPDBManager::sharedInstance());
    v2Slot().set(made);
    return made;
}

void ZKPFinancialDataProvider::setSharedInstance(std::shared_ptr<ZKPFinancialDataProvider> provider) {
    // Raised before a provider with its own names is installed, lowered after one without: never low
    // while such a provider is held.
    std::shared_ptr<ZKPFinancialDataProvider> previous;  // released after the lock: its end may install
    // Has to be worked out before the move below empties `provider`. Doing it ahead of the lock
    // also keeps the provider's own code from running under it.
    const bool otherwise = provider && !provider->parentNamesAreTheParentWalk();
    const std::lock_guard lock(gInstalling);
    // Holding the old provider here keeps the set below from destroying it while the lock is held.
    previous = installedSlot().get();
    if (otherwise) gNamesParentsOtherwise.store(true);
    installedSlot().set(std::move(provider));
    if (!otherwise) gNamesParentsOtherwise.store(false);
}

void ZKPFinancialDataProvider::resetSharedInstance() { setSharedInstance(nullptr); }

void ZKPFinancialDataProvider::cleanupSharedInstances() {
    resetSharedInstance();
    // Called without gV2Lock, which cleanup takes itself: a std::mutex must not be locked twice by
    // one thread.
    if (auto made = v2Slot().get()) made->cleanup();
}

bool ZKPFinancialDataProvider::sharedInstanceMayNameParentsOtherwise() {
    return gNamesParentsOtherwise.load();
}

std::optional<base::Date> ZKPFinancialDataProvider::storedLastSyncCompletionTimestamp() {
    return ZKPLocalDBProperties::sharedInstance()->getDateProperty(kZKPLastSyncCompletionTimestamp);
}

std::vector<std::string> ZKPFinancialDataProvider::parentNamesOfJob(const ZKPJob& job) {
    std::vector<std::string> names;
    // An ancestor without a name adds an empty string, so the list keeps one entry per ancestor
    // visited.
    job.walkAncestors([&](const ZKPCustomer& ancestor) { names.push_back(ancestor.name().value_or("")); });
    return names;
}

// ---- Life and bookkeeping

void ZKPFinancialDataProvider::clearMemoryCaches() const {
    for (const auto& cache : entityCaches_) cache->removeAllEntities();
}

void ZKPFinancialDataProvider::cleanup() {
    clearMemoryCaches();
    if (dbManager_) {
        dbManager_->closeDB();
        ZKPDBManager::cleanup();
    }
    // Forgets this provider only: a newer one made meanwhile stays.
    std::shared_ptr<ZKPFinancialDataProvider> self;  // released after the lock
    const std::lock_guard lock(gV2Lock);
    // The look and the reset share one lock, so no newer provider can slip in between them. `self`
    // also keeps this object alive to the end of the method if the slot held the last reference.
    self = v2Slot().get();
    if (self.get() == this) v2Slot().reset();
}

std::optional<base::Date> ZKPFinancialDataProvider::getLastSyncCompletionTimestamp() const {
    // With no fetch recorded this gives Date(0), not nullopt.
    return getLastDataFetchTime().value_or(base::Date(0));
}

ZKPFinancialDataProvider::OptionalDate ZKPFinancialDataProvider::getLastUpdateTimeFor(const OptionalString& type) const {
    if (!dbManager_) return std::nullopt;
    auto resultSet = dbManager_->executeSQLQuery("SELECT lastUpdateTime FROM dataupdateinfo_table WHERE entityName=?",
                                                 {type ? base::Value(*type) : base::Value()});
    if (!resultSet) return std::nullopt;
    std::optional<base::Date> found;
    if (resultSet->next() && !resultSet->columnIsNull(0)) found = resultSet->dateForColumnIndex(0);
    resultSet->close();
    return found;
}

bool ZKPFinancialDataProvider::setLastUpdateTimeFor(const OptionalString& type, const OptionalDate& lastUpdateTime,
                                                    const OptionalDate& lastFetchTime) const {
    if (dbManager_ && dbManager_->beginTransaction()) {
        // The row is replaced whole, so passing no date for one of the two columns clears the time
        // stored there. The commit is tried only after the row went in, and a failure of either
        // leads to the rollback.
        if (dbManager_->executeSQLUpdateWithArgs(
                "INSERT OR REPLACE INTO dataupdateinfo_table (entityName, lastUpdateTime, lastFetchTime) VALUES (?, ?, ?)",
                {type ? base::Value(*type) : base::Value(), dateOrNull(lastUpdateTime), dateOrNull(lastFetchTime)}) &&
            dbManager_->commit()) {
            return true;
        }
        (void)dbManager_->rollback();  // the failure is reported below; a failed rollback adds nothing to it
    }
    ZKP_LOG_ERROR(base::format("Unable to update DB with last update time for entity type: %@", type));
    return false;
}

std::optional<base::Date> ZKPFinancialDataProvider::getLastDataFetchTime() const {
    if (!dbManager_) return std::nullopt;
    auto resultSet = dbManager_->executeSQLQuery("SELECT MAX(lastFetchTime) FROM dataupdateinfo_table");
    if (!resultSet) return std::nullopt;
    std::optional<base::Date> found;
    // MAX over no rows, or over nulls alone, still returns one row holding NULL, so next() by
    // itself does not prove that a time exists.
    if (resultSet->next() && !resultSet->columnIsNull(0)) found = resultSet->dateForColumnIndex(0);
    resultSet->close();
    return found;
}

// ---- Only in V3

std::shared_ptr<ZKPInvoice> ZKPFinancialDataProvider::getOldestInvoiceSummary() const {
    ZKP_LOG_ERROR(std::string(kNotSupportedInV2));
    return nullptr;
}

std::shared_ptr<ZKPInvoice> ZKPFinancialDataProvider::getNewestInvoiceSummary() const {
    ZKP_LOG_ERROR(std::string(kNotSupportedInV2));
    return nullptr;
}

ZKPFinancialDataProvider::OptionalList<ZKPReceivePayment> ZKPFinancialDataProvider::getPaymentsForInvoice(
    const ZKPInvoice&) const {
    ZKP_LOG_ERROR(std::string(kNotSupportedInV2));
    // nullopt and not an empty list, because nothing was looked up.
    return std::nullopt;
}

ZKPFinancialDataProvider::OptionalList<ZKPInvoice> ZKPFinancialDataProvider::getInvoicesForPayment(
    const ZKPReceivePayment&) const {
    ZKP_LOG_ERROR(std::string(kNotSupportedInV2));
    return std::nullopt;
}

namespace {
// Exists for its initialiser, which registers the class by name during static initialisation; the
// value itself carries nothing.
const auto registration = [] {
    base::ClassBuilder<ZKPFinancialDataProvider, base::Object>::lazy("ZKPFinancialDataProvider", [](auto&) {});
    return true;
}();
}  // namespace
