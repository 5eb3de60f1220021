/*
 * Tracks first use, the current flow, use counters and A/B experiment sides in persistent data,
 * and switches the local cache to and from the first-use database. The experiment tables and cache
 * hooks are shared by the whole process, while delegate, request and timer belong to a manager.
 * setForOffering has to come before getABTestValues, which loads stored sides and asks the server
 * for the rest. The reply is handled on a serial queue and fills in sides that are not yet stored.
 */
#include "ftu/FTUManager.h"

#include <atomic>
#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/SequenceChecker.h"
#include "base/Operation.h"
#include "base/PercentEncoding.h"
#include "base/RecursiveLock.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDBManager.h"
#include "net/ZKPRESTService.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

// What every manager shares: the offering, the default and live experiments tables (under the lock) and
// the cache operations.
struct Process {
    // Recursive because methods that hold it call forceDiceRollForExperiment, which takes it
    // again.
    base::RecursiveLock lock{"FTUManager"};
    std::optional<std::string> offering;
    base::Dictionary defaults;
    // The sides in force: they start as the defaults and are replaced by stored, served or forced
    // ones.
    base::Dictionary live;
    std::mutex operationsMutex;
    FTUManager::CacheOperations operations;
};

Process& process() {
    static auto* shared = new Process;  // lives for the process; queues may use it at exit
    return *shared;
}

std::mutex gSharedMutex;
std::shared_ptr<FTUManager> gShared;

// Copies the hooks under the mutex and fills the unset ones with ZKPDBManager calls, so the caller
// runs them with the mutex released.
FTUManager::CacheOperations cacheOperations() {
    FTUManager::CacheOperations operations;
    {
        std::lock_guard lock(process().operationsMutex);
        operations = process().operations;
    }
    if (!operations.closeLocalCache) operations.closeLocalCache = [] { ZKPDBManager::sharedInstance()->closeDB(); };
    if (!operations.openLocalCache) {
        operations.openLocalCache = [] {
            (void)ZKPDBManager::sharedInstance()->openOrCreateDB();  // an open error is not the manager's
        };
    }
    if (!operations.deleteFirstTimeUseDB)
        operations.deleteFirstTimeUseDB = [] { ZKPDBManager::sharedInstance()->deleteFirstTimeUseDB(); };
    return operations;
}

// Counter keys start with kFTUKeyPrefix, so resetFTU removes them together with the other keys
// under that prefix.
std::string counterKey(std::string_view key) { return std::string(kFTUKeyPrefix) + std::string(key); }
std::string diceRollKey(std::string_view experiment) {
    return std::string(kFTUDiceRollKeyPrefix) + std::string(experiment);
}

std::string bundleShortVersion() {
    const base::Value version = ZKPUtilities::getValueFromProperties("CFBundleShortVersionString");
    return version.isNull() ? std::string() : version.stringValue();
}

std::string jsonText(const base::Value& value) {
    auto text = base::JSON::write(value);
    return text ? *text : std::string("(null)");
}

std::string pathPart(std::string_view text) { return base::percentEncode(text, base::AllowedCharacters::unreserved()); }

}  // namespace

struct FTUManager::State {
    mutable base::Mutex mutex;
    // Weak, so the manager does not keep its delegate alive.
    std::weak_ptr<FTUManagerDelegate> delegate;
    std::shared_ptr<base::Operation> abTestOperation;
    std::shared_ptr<ZKPPerformanceTimer> performanceTimer;
    std::shared_ptr<base::DispatchQueue> replyQueue;
    std::atomic<bool> usingFTUDatabase{false};
};

FTUManager::FTUManager() : state_(std::make_unique<State>()) {}

FTUManager::~FTUManager() = default;

std::shared_ptr<FTUManager> FTUManager::sharedInstance() {
    std::shared_ptr<FTUManager> made;
    {
        std::lock_guard lock(gSharedMutex);
        if (gShared) return gShared;
        gShared = made = std::make_shared<FTUManager>();
    }
    // Installed after gSharedMutex is released, so that setShared does not run under it.
    FTUManagerInterface::setShared(made);
    if (!ZKPAppContext::sharedInstance()->isRunningDemo()) {
        // The queued call holds the manager weakly; if cleanup has released it by then, no request
        // is made.
        std::weak_ptr<FTUManager> weak = made;
        base::DispatchQueue::main()->async([weak] {
            if (auto manager = weak.lock()) manager->getABTestValues();
        });
    }
    return made;
}

void FTUManager::cleanup() {
    std::shared_ptr<FTUManager> dropped;
    {
        std::lock_guard lock(gSharedMutex);
        dropped = std::exchange(gShared, nullptr);
    }
    // Uninstalls the interface's manager only if it is the one dropped here, so another one
    // installed meanwhile stays. The process-wide tables are left as they are.
    if (dropped && FTUManagerInterface::installed() == dropped) FTUManagerInterface::setShared(nullptr);
}

void FTUManager::setCacheOperations(CacheOperations operations) {
    std::lock_guard lock(process().operationsMutex);
    process().operations = std::move(operations);
}

std::shared_ptr<FTUManagerDelegate> FTUManager::delegate() const {
    std::lock_guard lock(state_->mutex);
    return state_->delegate.lock();
}

void FTUManager::setDelegate(const std::shared_ptr<FTUManagerDelegate>& delegate) {
    std::lock_guard lock(state_->mutex);
    state_->delegate = delegate;
}

// ---- First use and flows

bool FTUManager::isFirstTimeUse() const { return !ZKPUtilities::hasPersistentDataWithKey(kFTUAppVersionKey); }

// No stored version means first use. Otherwise the delegate may decide, and if it gives no answer
// the stored version is compared with the bundle's as text, so any difference counts, a lower
// version included.
bool FTUManager::isFirstTimeUseOfCurrentVersion() const {
    const std::optional<std::string> stored = ZKPUtilities::getPersistentStringWithKey(kFTUAppVersionKey);
    if (!ZKPUtilities::hasPersistentDataWithKey(kFTUAppVersionKey)) return true;
    const std::string version = stored.value_or("");
    if (auto decider = delegate()) {
        if (auto decided = decider->isFirstTimeUseOfVersion(version)) return *decided;
    }
    return version != bundleShortVersion();
}

void FTUManager::setNoLongerFirstTimeUse() {
    ZKPUtilities::addPersistentDataWithKey(kFTUAppVersionKey, base::Value(bundleShortVersion()));
    ZKPUtilities::synchronizePersistentData();
    ZKPUtilities::removePersistentDataWithKey(kFTUCurrentFlowKey);
    ZKPUtilities::removePersistentDataWithKey(kFTUCurrentFlowStepKey);
}

void FTUManager::resetFTUOfCurrentVersion() {
    // Stores "0" instead of removing the key: isFirstTimeUse stays false, while the version
    // comparison sees a difference unless the delegate decides otherwise.
    ZKPUtilities::addPersistentDataWithKey(kFTUAppVersionKey, base::Value("0"));
    ZKPUtilities::synchronizePersistentData();
}

std::optional<std::string> FTUManager::currentFlow() const {
    return ZKPUtilities::getPersistentStringWithKey(kFTUCurrentFlowKey);
}

void FTUManager::setCurrentFlow(const std::optional<std::string>& flow) {
    if (flow) {
        ZKPUtilities::addPersistentDataWithKey(kFTUCurrentFlowKey, base::Value(*flow));
    } else {
        // Clearing the flow clears its step too; setting a flow leaves the stored step alone, so
        // the caller sets that separately.
        ZKPUtilities::addPersistentDataWithKey(kFTUCurrentFlowKey, base::Value());
        ZKPUtilities::addPersistentDataWithKey(kFTUCurrentFlowStepKey, base::Value());
    }
    ZKPUtilities::synchronizePersistentData();
}

std::int64_t FTUManager::currentFlowStep() const { return ZKPUtilities::getPersistentLongWithKey(kFTUCurrentFlowStepKey); }

void FTUManager::setCurrentFlowStep(std::int64_t step) {
    ZKPUtilities::addPersistentLongWithKey(kFTUCurrentFlowStepKey, step);
    ZKPUtilities::synchronizePersistentData();
}

// Returns the count from before this use: a stored 3 returns 3 and leaves 4. The value -1 marks a
// key that is no longer counted and is returned unchanged.
std::int64_t FTUManager::countUseOfKey(std::string_view key) {
    const std::int64_t count = keyValue(key);
    if (count != -1) {
        ZKPUtilities::addPersistentLongWithKey(counterKey(key), count + 1);
        ZKPUtilities::synchronizePersistentData();
    }
    return count;
}

void FTUManager::resetUseOfKey(std::string_view key) { ZKPUtilities::removePersistentDataWithKey(counterKey(key)); }

bool FTUManager::isKeySet(std::string_view key) const { return ZKPUtilities::hasPersistentDataWithKey(counterKey(key)); }

std::int64_t FTUManager::keyValue(std::string_view key) const { return ZKPUtilities::getPersistentLongWithKey(counterKey(key)); }

void FTUManager::setNoLongerCountingUseOfKey(std::string_view key) {
    // The key stays set with -1, so isKeySet is still true; resetUseOfKey removes the mark and
    // lets counting start again.
    ZKPUtilities::addPersistentLongWithKey(counterKey(key), -1);
    ZKPUtilities::synchronizePersistentData();
}

void FTUManager::resetFTU(bool keepSides) {
    ZKPUtilities::removeAllPersistentDataWithKeyPrefix(kFTUKeyPrefix);
    {
        std::lock_guard lock(process().lock);
        if (keepSides) {
            // Iterates over a copy because forceDiceRollForExperiment writes to the live table.
            // Every side in the table is stored, even one that was still a default, so later
            // replies no longer change it.
            const base::Dictionary sides = process().live;
            for (const auto& [experiment, side] : sides) forceDiceRollForExperiment(experiment, side.integerValue());
        } else {
            process().live = process().defaults;
        }
    }
    // The cache is closed before its file is deleted, and it is not reopened here, unlike in
    // resetDemoDB.
    const CacheOperations operations = cacheOperations();
    operations.closeLocalCache();
    operations.deleteFirstTimeUseDB();
}

// ---- A/B experiments

void FTUManager::setForOffering(std::optional<std::string> offering, const base::Dictionary& experiments) {
    std::lock_guard lock(process().lock);
    process().offering = std::move(offering);
    process().defaults = experiments;
    process().live = experiments;
}

void FTUManager::getABTestValues() {
    std::string query;
    std::string offering;
    {
        std::lock_guard lock(process().lock);
        // Without an offering there is nothing to ask for, and the live table stays untouched.
        if (!process().offering) return;
        offering = *process().offering;
        for (const std::string& experiment : process().live.keys()) {
            // A stored side goes into the live table and is not asked for again. With A stored and
            // B not, the query is ";test=B".
            if (isExperimentSet(experiment)) {
                process().live.set(experiment,
                                   base::Value(ZKPUtilities::getPersistentLongWithKey(diceRollKey(experiment))));
            } else {
                query += ";test=" + pathPart(experiment);
            }
        }
    }
    // Every experiment already has a stored side, or there are none, so no request is sent.
    if (query.empty()) return;

    const std::string url = ZKPAppConfig::sharedInstance()->getServerUrl().value_or("") + std::string(kABTestPath) +
                            pathPart(offering) + query;
    // The manager passes itself as the delegate to receive the outcome, so it must be owned by a
    // shared_ptr for shared_from_this to work.
    auto operation = ZKPRESTService::sharedInstance()->performOperation(
        base::Dictionary{{"url", base::Value(url)},
                         {"headers", base::Value(base::Dictionary{{"Content-Type", base::Value("application/json")}})},
                         {"delegate", base::Value(std::static_pointer_cast<base::Object>(shared_from_this()))}});
    std::lock_guard lock(state_->mutex);
    state_->abTestOperation = std::move(operation);
    state_->performanceTimer = ZKPPerformanceTimer::timer();
}

std::int64_t FTUManager::diceRollForExperiment(std::string_view experiment) {
    std::lock_guard lock(process().lock);
    const std::int64_t side = process().live.get(experiment).integerValue();
    // The first read fixes the side: a default handed out before the reply arrives is stored, and
    // the reply then leaves it alone.
    if (!isExperimentSet(experiment)) forceDiceRollForExperiment(experiment, side);
    return side;
}

void FTUManager::forceDiceRollForExperiment(std::string_view experiment, std::int64_t side) {
    std::lock_guard lock(process().lock);
    // Table and persistent data change under one lock, so they agree for other callers that take
    // it.
    process().live.set(std::string(experiment), base::Value(side));
    ZKPUtilities::addPersistentLongWithKey(diceRollKey(experiment), side);
    ZKPUtilities::synchronizePersistentData();
}

bool FTUManager::isExperimentSet(std::string_view experiment) const {
    return ZKPUtilities::hasPersistentDataWithKey(diceRollKey(experiment));
}

base::Dictionary FTUManager::getABExperimentsDictionary() const {
    std::lock_guard lock(process().lock);
    return process().live;
}

std::shared_ptr<base::DispatchQueue> FTUManager::replyQueue() {
    std::lock_guard lock(state_->mutex);
    if (!state_->replyQueue) state_->replyQueue = base::DispatchQueue::serial(std::string(kReplyQueueLabel));
    return state_->replyQueue;
}

void FTUManager::operationSucceeded(std::optional<base::Data> body) {
    auto self = shared_from_this();
    // Holds the manager strongly, so it lives until the reply is handled even if cleanup drops it
    // meanwhile.
    replyQueue()->async([self, body] { self->handleABTestReply(body); });
}

void FTUManager::handleABTestReply(const std::optional<base::Data>& body) {
    auto parsed = base::JSON::read(body ? body->view() : std::string_view());
    if (!parsed) {
        ZKP_LOG_ERROR(base::format("Error when parsing JSON: %@", parsed.error().localizedDescription()));
        return;
    }
    const base::Dictionary* abTests = (*parsed)["abTests"].asDictionary();
    if (!abTests) {
        ZKP_LOG_ERROR(base::format("Unexpected AB Test json %@", jsonText(*parsed)));
        return;
    }
    // The expected shape is {"abTests":{"tests":{"B":1}}}. Without a tests dictionary the reply's
    // error entry is logged and no side changes.
    const base::Dictionary* tests = abTests->get("tests").asDictionary();
    if (!tests) {
        ZKP_LOG_ERROR(base::format("AB Test error %@", jsonText(abTests->get("error"))));
        return;
    }
    std::lock_guard lock(process().lock);
    for (const auto& [experiment, side] : *tests) {
        // Checked again because a side may have been read or forced while the request was under
        // way; that side wins over the server's.
        if (!isExperimentSet(experiment)) forceDiceRollForExperiment(experiment, side.integerValue());
    }
}

// The live table is not touched, so unanswered experiments keep their current sides.
void FTUManager::operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) {
    (void)headers;
    ZKP_LOG_ERROR(base::format("Data transfer failed with code: %@", std::to_string(code)));
    std::lock_guard lock(state_->mutex);
    state_->performanceTimer.reset();
}

void FTUManager::operationCancelled() {
    std::lock_guard lock(state_->mutex);
    state_->performanceTimer.reset();
}

std::shared_ptr<base::Operation> FTUManager::abTestOperation() const {
    std::lock_guard lock(state_->mutex);
    return state_->abTestOperation;
}

std::shared_ptr<ZKPPerformanceTimer> FTUManager::performanceTimer() const {
    std::lock_guard lock(state_->mutex);
    return state_->performanceTimer;
}

// ---- First-use database

bool FTUManager::isUsingFTUDatabase() const { return state_->usingFTUDatabase; }

void FTUManager::setUsingFTUDatabase(bool using_) {
    // Setting the same value again does nothing, which spares closing an open cache.
    if (state_->usingFTUDatabase == using_) return;
    const CacheOperations operations = cacheOperations();
    // The cache is closed while both flags still have their old values and reopened after both
    // have changed. Once a version is stored, it is left closed here.
    operations.closeLocalCache();
    state_->usingFTUDatabase = using_;
    ZKPAppContext::sharedInstance()->setIsRunningDemo(using_);
    if (isFirstTimeUse()) operations.openLocalCache();
}

void FTUManager::resetDemoDB() {
    const CacheOperations operations = cacheOperations();
    operations.closeLocalCache();
    operations.deleteFirstTimeUseDB();
    // Reopens the cache whatever the first-use state, after the old database is closed and
    // deleted.
    operations.openLocalCache();
}
