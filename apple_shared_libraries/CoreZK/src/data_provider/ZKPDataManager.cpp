#include "data_provider/ZKPDataManager.h"

#include "app/ZKPAppContext.h"
#include "base/Class.h"
#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/SharedSlot.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "error_handling/ZKPError.h"
#include "net/ZKPRESTService.h"
#include "utilities/ZKPForegroundAppTimer.h"
#include "utilities/ZKPNotificationHelper.h"

namespace {

constexpr std::string_view kV3DataFetcher = "ZKPV3DataFetcher";
constexpr std::string_view kV3DemoDataFetcher = "ZKPV3DemoDataFetcher";
constexpr std::string_view kDemoDataFetcher = "ZKPDemoDataFetcher";
constexpr std::string_view kDataFetcher = "ZKPDataFetcher";
constexpr std::string_view kTabletDataFetcher = "ZKPTabletDataFetcher";
constexpr std::int64_t kNoPermissionClientCode = 29;
constexpr std::int64_t kFeatureNoPermissionCode = 30;

base::SharedSlot<ZKPDataManager>& slot() {
    static auto* shared = new base::SharedSlot<ZKPDataManager>();
    return *shared;
}

}  // namespace

std::shared_ptr<ZKPDataManager> ZKPDataManager::sharedInstance() {
    if (auto manager = slot().get()) return manager;
    auto manager = std::make_shared<ZKPDataManager>();
    manager->refreshTimer_ = std::make_shared<ZKPForegroundAppTimer>(manager, &ZKPDataManager::refreshTimerFired,
                                                                     kDefaultRefreshDuration);
    std::weak_ptr<ZKPDataManager> weak = manager;
    manager->doneSaving_ = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_INTERNAL_FETCHER_DONE_SAVING_DATA, nullptr, [weak](const base::Notification&) {
            // The delayed index and full-text work is not part of this data manager yet.
            (void)weak;
        });
    slot().set(manager);
    ZKPDataManagerInterface::setShared(manager);
    return manager;
}

void ZKPDataManager::cleanup() {
    auto manager = slot().get();
    if (!manager) return;
    manager->doneSaving_ = {};
    manager->cancelQueuedTransfers();
    manager->closeLocalCache();
    slot().reset();
    if (ZKPDataManagerInterface::shared() == manager) ZKPDataManagerInterface::setShared(nullptr);
}

ZKPDataManager::ZKPDataManager() = default;
ZKPDataManager::~ZKPDataManager() = default;

std::shared_ptr<ZKPDataFetcherDelegate> ZKPDataManager::self() {
    return std::static_pointer_cast<ZKPDataFetcherDelegate>(shared_from_this());
}

// ---- Local cache

void ZKPDataManager::closeLocalCache() {
    ZKPFinancialDataProvider::cleanup();
    auto context = ZKPAppContext::sharedInstance();
    if (context && context->isRunningDemo())
        if (auto db = ZKPDBManager::sharedInstance()) (void)db->deleteDB();  // a failed delete leaves a stale demo file
    ZKPDBManager::cleanup();
    ZKPNotificationHelper::post(ZKPN_DB_CLOSED, nullptr);
}

// ---- Refresh

double ZKPDataManager::refreshDuration() const {
    return refreshTimer_ ? refreshTimer_->timerDuration() : kDefaultRefreshDuration;
}

void ZKPDataManager::setRefreshDuration(double seconds) {
    if (refreshTimer_) refreshTimer_->setTimerDuration(seconds <= 0 ? kDefaultRefreshDuration : seconds);
}

void ZKPDataManager::rearm() {
    // The timer lives on the main run loop: a refusal seen on a fetcher's thread arms it from there.
    std::weak_ptr<ZKPDataManager> weak = shared_from_this();
    auto arm = [weak] {
        if (auto manager = weak.lock(); manager && manager->refreshTimer_) manager->refreshTimer_->start();
    };
    if (base::Thread::isMainThread())
        arm();
    else
        base::DispatchQueue::main()->async(arm);
}

bool ZKPDataManager::isRefreshHappening() const {
    std::lock_guard guard(lock_);
    for (const auto& [id, tuple] : fetcherDelegatesMap_)
        if (tuple.fetcher && tuple.fetcher->isRefresher()) return true;
    return false;
}

void ZKPDataManager::refreshTimerFired() {
    auto context = ZKPAppContext::sharedInstance();
    if (!ZKPAppContext::isInternetReachable_synchronous()) return;
    if (!context || context->loginStatus() != 1) return;
    if (context->isRunningDemo()) return;
    if (context->inReadOnlyOfflineMode()) return;
    if (isRefreshHappening()) return;
    refreshLocalCache(std::static_pointer_cast<ZKPDataManagerDelegate>(shared_from_this()));
}

void ZKPDataManager::cancelQueuedTransfers() {
    std::lock_guard guard(lock_);
    for (auto& [id, tuple] : fetcherDelegatesMap_) tuple.client = nullptr;
    cancelledTransfersMap_ = std::move(fetcherDelegatesMap_);
    fetcherDelegatesMap_ = {};
    if (auto rest = ZKPRESTService::sharedInstance()) rest->cancelAllOperations();
}

// ---- Fetcher choice and registration

ZKPDataManager::Fetcher ZKPDataManager::getDataFetcherForDelegate(const Client& client, int dataProtocol) {
    auto context = ZKPAppContext::sharedInstance();
    const bool v3 = context && context->usingV3DataServices();
    std::string_view name;
    if (context && context->isRunningDemo())
        name = v3 ? kV3DemoDataFetcher : kDemoDataFetcher;
    else if (dataProtocol == kDataProtocolGeolocation || !v3)
        name = useTabletDataFetcher_ ? kTabletDataFetcher : kDataFetcher;
    else
        name = kV3DataFetcher;
    return addDataFetcherOfClass(name, client);
}

ZKPDataManager::Fetcher ZKPDataManager::addDataFetcherOfClass(std::string_view className, const Client& client) {
    const base::Class* cls = base::Class::named(className);
    auto fetcher = cls ? std::dynamic_pointer_cast<ZKPDataFetcherProtocol>(cls->makeInstance()) : nullptr;
    if (!fetcher) return nullptr;
    addTuple({fetcher, client});
    return fetcher;
}

void ZKPDataManager::addTuple(const Tuple& tuple) {
    if (!tuple.fetcher) return;
    std::lock_guard guard(lock_);
    fetcherDelegatesMap_.insert_or_assign(tuple.fetcher->uniqueId(), tuple);
}

std::optional<ZKPDataManager::Tuple> ZKPDataManager::getTupleForFetcher(const Fetcher& fetcher) const {
    if (!fetcher) return std::nullopt;
    std::lock_guard guard(lock_);
    if (auto it = fetcherDelegatesMap_.find(fetcher->uniqueId()); it != fetcherDelegatesMap_.end()) return it->second;
    if (cancelledTransfersMap_)
        if (auto it = cancelledTransfersMap_->find(fetcher->uniqueId()); it != cancelledTransfersMap_->end())
            return it->second;
    return std::nullopt;
}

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

std::size_t ZKPDataManager::cancelledTransferCount() const {
    std::lock_guard guard(lock_);
    return cancelledTransfersMap_ ? cancelledTransfersMap_->size() : 0;
}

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

void ZKPDataManager::refreshLocalCache(const Client& client) { ZKP_FORWARD(refreshLocalCache(delegate)); }
void ZKPDataManager::getAllData(const Client& client) { ZKP_FORWARD(getAllData(delegate)); }
void ZKPDataManager::fetchNonTransactionFTUData(const Client& client) { ZKP_FORWARD(fetchNonTransactionFTUData(delegate)); }
void ZKPDataManager::fetchTransactionFTUData(const Client& client) { ZKP_FORWARD(fetchTransactionFTUData(delegate)); }
void ZKPDataManager::fetchPaidInvoices(const Client& client) { ZKP_FORWARD(fetchPaidInvoices(delegate)); }
void ZKPDataManager::deleteCompanyLogo(const Client& client) { ZKP_FORWARD(deleteCompanyLogo(delegate)); }
void ZKPDataManager::fetchCompanyLogoUrl(const Client& client) { ZKP_FORWARD(fetchCompanyLogoUrl(delegate)); }
void ZKPDataManager::fetchEntityDetails(const Entity& entity, bool includeDependents, const Client& client) {
    ZKP_FORWARD(fetchEntityDetails(entity, includeDependents, delegate));
}
void ZKPDataManager::uploadNewInvoice(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewInvoice(e, delegate)); }
void ZKPDataManager::uploadNewSalesReceipt(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewSalesReceipt(e, delegate)); }
void ZKPDataManager::uploadNewEstimate(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewEstimate(e, delegate)); }
void ZKPDataManager::uploadNewReceivePayment(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewReceivePayment(e, delegate)); }
void ZKPDataManager::uploadNewPurchase(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewPurchase(e, delegate)); }
void ZKPDataManager::uploadNewCustomer(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewCustomer(e, delegate)); }
void ZKPDataManager::uploadUpdatedCustomer(const Entity& e, const Client& client) { ZKP_FORWARD(uploadUpdatedCustomer(e, delegate)); }
void ZKPDataManager::deleteCustomer(const Entity& e, const Client& client) { ZKP_FORWARD(deleteCustomer(e, delegate)); }
void ZKPDataManager::uploadNewAttachable(const Entity& e, const Client& client) { ZKP_FORWARD(uploadNewAttachable(e, delegate)); }
void ZKPDataManager::fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value& ids, const Client& client) {
    ZKP_FORWARD(fetchTemporaryDownloadUrisForAttachablesWithIds(ids, delegate));
}
void ZKPDataManager::emailTransaction(const Entity& transaction, const std::string& subject, const std::string& message,
                                      const Client& client) {
    ZKP_FORWARD(emailTransaction(transaction, subject, message, delegate));
}
ZKPDataManager::Entity ZKPDataManager::fetchRegisterForAccount(const Entity& account, const Client& client) {
    auto fetcher = getDataFetcherForDelegate(client);
    return fetcher ? fetcher->fetchRegisterForAccount(account, self()) : nullptr;
}
void ZKPDataManager::uploadEntities(const base::Value& entities, const Client& client, bool refreshData) {
    ZKP_FORWARD(uploadEntities(entities, delegate, refreshData));
}

#undef ZKP_FORWARD

void ZKPDataManager::fetchGeolocationWithAddress(const Entity& address, const Client& client) {
    if (auto fetcher = getDataFetcherForDelegate(client, kDataProtocolGeolocation))
        fetcher->fetchGeolocationWithAddress(address, self());
}
void ZKPDataManager::fetchGeolocationsForAddresses(const base::Value& addresses, const Client& client) {
    if (auto fetcher = getDataFetcherForDelegate(client, kDataProtocolGeolocation))
        fetcher->fetchGeolocationsForAddresses(addresses, self());
}

// ---- Relays

bool ZKPDataManager::fetcherCanStartDataTransfer(const Fetcher& fetcher) {
    auto client = clientOf(fetcher);
    if (!client) return true;
    const bool canStart = client->dataTransferCanStart();
    if (!canStart) {
        if (fetcher->isRefresher()) rearm();
        removeTuple(fetcher);
    }
    return canStart;
}

void ZKPDataManager::fetcherReceivedData(const Fetcher& fetcher, const std::shared_ptr<base::Object>& data) {
    auto manager = shared_from_this();
    base::DispatchQueue::main()->async([manager, fetcher, data] {
        if (auto client = manager->clientOf(fetcher)) client->dataReceived(data);
    });
}

void ZKPDataManager::fetcherCompletedDataTransfer(const Fetcher& fetcher) {
    auto manager = shared_from_this();
    base::DispatchQueue::main()->async([manager, fetcher] {
        if (auto client = manager->clientOf(fetcher)) client->dataTransferComplete();
        if (fetcher->isRefresher()) manager->rearm();
        manager->removeTuple(fetcher);
    });
}

void ZKPDataManager::fetcherDataTransferFailedWithError(const Fetcher& fetcher, const base::Dictionary& info) {
    auto manager = shared_from_this();
    base::DispatchQueue::main()->async([manager, fetcher, info] {
        const base::Value* cancelledValue = info.find(ZKP_RESPONSE_TRANSFER_CANCELLED_KEY);
        const bool cancelled = cancelledValue && cancelledValue->boolValue();
        if (auto client = manager->clientOf(fetcher)) {
            if (client->implementsDataTransferFailedWithError()) {
                client->dataTransferFailedWithError(info);
            } else {
                std::optional<base::Error> first;
                if (const base::Value* errors = info.find(ZKP_RESPONSE_ERROR_KEY); errors && errors->isArray())
                    if (!errors->asArray()->empty())
                        if (auto object = errors->asArray()->front().asObjectOf<base::ErrorObject>())
                            first = object->error;
                client->dataTransferFailed(first, cancelled);
            }
        }
        if (!cancelled && fetcher->isRefresher()) manager->rearm();
        manager->removeTuple(fetcher);
    });
}

void ZKPDataManager::fetcherDataTransferFailed(const Fetcher& fetcher, const std::optional<base::Error>& error,
                                               bool wasCancelled) {
    auto manager = shared_from_this();
    base::DispatchQueue::main()->async([manager, fetcher, error, wasCancelled] {
        base::Dictionary info;
        info.set(std::string(ZKP_RESPONSE_TRANSFER_CANCELLED_KEY), base::Value(wasCancelled));
        if (error)
            info.set(std::string(ZKP_RESPONSE_ERROR_KEY),
                     base::Value(base::Array{base::Value(std::make_shared<base::ErrorObject>(*error))}));
        manager->fetcherDataTransferFailedWithError(fetcher, info);
    });
}

void ZKPDataManager::fetcherDataTransferHadConflicts(const Fetcher& fetcher, const std::shared_ptr<base::Object>& conflicts) {
    auto manager = shared_from_this();
    base::DispatchQueue::main()->async([manager, fetcher, conflicts] {
        if (auto client = manager->clientOf(fetcher); client && client->implementsDataTransferHadConflicts())
            client->dataTransferHadConflicts(conflicts);
    });
}

// ---- As its own client

bool ZKPDataManager::dataTransferCanStart() {
    auto context = ZKPAppContext::sharedInstance();
    return ZKPAppContext::isInternetReachable_synchronous() && !(context && context->inReadOnlyOfflineMode());
}

void ZKPDataManager::dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) {
    if (wasCancelled || !error || error->code() != kNoPermissionClientCode) return;
    ZKPNotificationHelper::post(ZKPN_FEATURE_NO_PERMISSION,
                                std::make_shared<base::ErrorObject>(ZKPError(kFeatureNoPermissionCode)));
}

void ZKPDataManager::dataTransferHadConflicts(const std::shared_ptr<base::Object>&) {
    if (auto context = ZKPAppContext::sharedInstance()) context->setIsDataInConflict(true);
}
