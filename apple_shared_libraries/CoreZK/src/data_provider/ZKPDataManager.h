#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/ObserverToken.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/ZKPDataFetcherProtocol.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "data_provider/ZKPDataManagerInterface.h"

class ZKPForegroundAppTimer;

inline constexpr std::string_view ZKPN_FEATURE_NO_PERMISSION = "ZKPN_FEATURE_NO_PERMISSION";
inline constexpr std::string_view ZKPN_DB_CLOSED = "ZKPN_DB_CLOSED";
inline constexpr std::string_view ZKPN_INTERNAL_FETCHER_DONE_SAVING_DATA = "ZKPN_INTERNAL_FETCHER_DONE_SAVING_DATA";

// The one gateway to the service: makes a fetcher per request, remembers which client asked, is the
// fetcher's delegate and relays its reports to the client on the main queue. Owns the foreground refresh
// timer and cancels queued transfers. The maps are guarded by one recursive lock; no client is called
// while it is held.
class ZKPDataManager : public base::Object,
                       public ZKPDataManagerInterface,
                       public ZKPDataFetcherDelegate,
                       public ZKPDataManagerDelegate,
                       public std::enable_shared_from_this<ZKPDataManager> {
public:
    using Client = std::shared_ptr<ZKPDataManagerDelegate>;
    using Fetcher = std::shared_ptr<ZKPDataFetcherProtocol>;
    using Entity = ZKPDataFetcherProtocol::Entity;

    static constexpr double kDefaultRefreshDuration = 300;
    // Choice arguments of getDataFetcherForDelegate.
    static constexpr int kDataProtocolDefault = 0;
    static constexpr int kDataProtocolGeolocation = 2;

    struct Tuple {
        Fetcher fetcher;
        Client client;
    };

    // Created on first use and installed as the shared ZKPDataManagerInterface. Main thread.
    static std::shared_ptr<ZKPDataManager> sharedInstance();
    // Stops observing, cancels queued transfers, closes the cache and drops the shared instance.
    static void cleanup();

    ZKPDataManager();
    ~ZKPDataManager() override;
    std::string className() const override { return "ZKPDataManager"; }

    // ---- Local cache
    void closeLocalCache() override;

    // ---- Transfers and refresh
    void cancelQueuedTransfers() override;
    double refreshDuration() const;
    void setRefreshDuration(double seconds) override;
    void refreshTimerFired();
    bool isRefreshHappening() const;
    bool useTabletDataFetcher() const { return useTabletDataFetcher_; }
    void setUseTabletDataFetcher(bool use) { useTabletDataFetcher_ = use; }
    const std::shared_ptr<ZKPForegroundAppTimer>& refreshTimer() const { return refreshTimer_; }

    // ---- Fetcher choice and registration
    // A new fetcher of the chosen class registered with the client; null when no such class is known.
    Fetcher getDataFetcherForDelegate(const Client& client, int dataProtocol = kDataProtocolDefault);
    Fetcher addDataFetcherOfClass(std::string_view className, const Client& client);
    std::optional<Tuple> getTupleForFetcher(const Fetcher& fetcher) const;
    void addTuple(const Tuple& tuple);
    void removeTuple(const Fetcher& fetcher);
    // The number of registered and of cancelled transfers.
    std::size_t registeredTransferCount() const;
    std::size_t cancelledTransferCount() const;

    // ---- Forwarders: a new fetcher per request, the data manager as its delegate
    void refreshLocalCache(const Client& client);
    void getAllData(const Client& client);
    void fetchNonTransactionFTUData(const Client& client);
    void fetchTransactionFTUData(const Client& client);
    void fetchPaidInvoices(const Client& client);
    void deleteCompanyLogo(const Client& client);
    void fetchCompanyLogoUrl(const Client& client);
    void fetchEntityDetails(const Entity& entity, bool includeDependents, const Client& client);
    void uploadNewInvoice(const Entity& invoice, const Client& client);
    void uploadNewSalesReceipt(const Entity& receipt, const Client& client);
    void uploadNewEstimate(const Entity& estimate, const Client& client);
    void uploadNewReceivePayment(const Entity& payment, const Client& client);
    void uploadNewPurchase(const Entity& purchase, const Client& client);
    void uploadNewCustomer(const Entity& customer, const Client& client);
    void uploadUpdatedCustomer(const Entity& customer, const Client& client);
    void deleteCustomer(const Entity& customer, const Client& client);
    void uploadNewAttachable(const Entity& attachable, const Client& client);
    void fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value& ids, const Client& client);
    void emailTransaction(const Entity& transaction, const std::string& subject, const std::string& message,
                          const Client& client);
    Entity fetchRegisterForAccount(const Entity& account, const Client& client);
    void uploadEntities(const base::Value& entities, const Client& client, bool refreshData);
    // Geocoding: the v2 fetcher outside the demo, whatever the data services.
    void fetchGeolocationWithAddress(const Entity& address, const Client& client);
    void fetchGeolocationsForAddresses(const base::Value& addresses, const Client& client);

    // ---- ZKPDataFetcherDelegate
    bool fetcherCanStartDataTransfer(const Fetcher& fetcher) override;
    void fetcherReceivedData(const Fetcher& fetcher, const std::shared_ptr<base::Object>& data) override;
    void fetcherCompletedDataTransfer(const Fetcher& fetcher) override;
    void fetcherDataTransferFailed(const Fetcher& fetcher, const std::optional<base::Error>& error,
                                   bool wasCancelled) override;
    void fetcherDataTransferHadConflicts(const Fetcher& fetcher, const std::shared_ptr<base::Object>& conflicts) override;
    void fetcherDataTransferFailedWithError(const Fetcher& fetcher, const base::Dictionary& info) override;

    // ---- The data manager as the client of the timed refresh
    bool dataTransferCanStart() override;
    void dataReceived(const std::shared_ptr<base::Object>&) override {}
    void dataTransferComplete() override {}
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override;
    bool implementsDataTransferHadConflicts() const override { return true; }
    void dataTransferHadConflicts(const std::shared_ptr<base::Object>& conflicts) override;

private:
    std::shared_ptr<ZKPDataFetcherDelegate> self();
    Client clientOf(const Fetcher& fetcher) const;
    // Arms the refresh timer, on the main thread only.
    void rearm();

    mutable std::recursive_mutex lock_;
    std::shared_ptr<ZKPForegroundAppTimer> refreshTimer_;
    std::map<std::string, Tuple, std::less<>> fetcherDelegatesMap_;
    std::optional<std::map<std::string, Tuple, std::less<>>> cancelledTransfersMap_;
    bool useTabletDataFetcher_ = false;
    base::ObserverToken doneSaving_;
};
