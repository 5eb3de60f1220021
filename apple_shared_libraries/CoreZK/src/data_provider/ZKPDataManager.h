#pragma once

#include <cstdint>
#include <expected>
#include <functional>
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
#include "data_provider/ZKPUpdatedEntitiesList.h"

class ZKPError;
class ZKPForegroundAppTimer;

inline constexpr std::string_view ZKPN_FEATURE_NO_PERMISSION = "ZKPN_FEATURE_NO_PERMISSION";
inline constexpr std::string_view ZKPN_DB_OPENED = "ZKPN_DB_OPENED";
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
    using Text = ZKPDataFetcherProtocol::Text;
    // Makes the fetcher of a class name; null when it has none of that name.
    using FetcherFactory = std::function<Fetcher(std::string_view className)>;

    static constexpr double kDefaultRefreshDuration = 300;
    static constexpr std::string_view kTriggersAndIndicesScript =
        "zkmobile_triggers_and_indices_after_initial_data_download.sql";
    static constexpr std::string_view kImportIntoFTSTablesScript = "zkmobile_import_into_fts_tables.sql";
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

    // Asked before the class registry: tests answer their fakes under the real fetchers' names. None
    // (the default) leaves the choice to the registry, and so does a null answer unless `registryFallback`
    // is false, which lets a test stand for a program that makes no fetcher.
    static void setFetcherFactory(FetcherFactory factory, bool registryFallback = true);
    // closeLocalCache cleans up the bank-feed manager between the provider's and the database manager's
    // clean-up, then runs this hook there (tests watch the order through it).
    static void setBankFeedCleanup(std::function<void()> cleanup);

    // ---- Local cache
    // Opens or creates the company cache; unless an initial sync is required, runs the delayed database
    // work; posts ZKPN_DB_OPENED when it was closed, then ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE and
    // ZKPN_DATA_RELOAD_REQUIRED. On failure nothing is posted.
    [[nodiscard]] std::expected<void, std::shared_ptr<ZKPError>> openLocalCache();
    void closeLocalCache() override;
    // closeLocalCache, then the company cache file (or every cache file) is deleted.
    void deleteLocalCache();
    void deleteAllLocalCaches();
    // No refresh has completed into the open cache.
    bool isInitialDataSyncRequired() const;
    // The delayed index, trigger and full-text work, synchronously on the database manager's queue.
    void performDelayedDataChanges();
    // Each runs its script at most once per cache file; whether the property moved from 0 to 1.
    bool setupDelayedIndicesIfNecessary();
    bool populateFTSTablesIfNecessary();
    void fetcherDoneSavingData();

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
    // Without a fetcher the client is told, later on the main queue, that the refresh failed (code 8), so
    // that no one waits for a report that cannot come.
    void refreshLocalCache(const Client& client);
    void getAllData(const Client& client);
    void fetchNonTransactionFTUData(const Client& client);
    void fetchTransactionFTUData(const Client& client);
    void fetchEstimatesForCustomers(const base::Value& customers, const Client& client);
    void fetchPaidInvoices(const Client& client);
    void fetchPaidInvoicesForCustomers(const base::Value& customers, const Client& client);
    void fetchSalesReceiptsForCustomers(const base::Value& customers, const Client& client);
    void fetchReceivePaymentsForCustomers(const base::Value& customers, const Client& client);
    void fetchInvoicesForPayment(const Entity& payment, const Client& client);
    void fetchBillsForPayment(const Entity& billPayment, const Client& client);
    void fetchEntityDetails(const Entity& entity, bool includeDependents, const Client& client);
    void uploadNewInvoice(const Entity& invoice, const Client& client);
    void uploadNewSalesReceipt(const Entity& receipt, const Client& client);
    void uploadNewEstimate(const Entity& estimate, const Client& client);
    void uploadNewReceivePayment(const Entity& payment, const Client& client);
    void uploadNewItem(const Entity& item, const Client& client);
    void uploadUpdatedItem(const Entity& item, const Client& client);
    void uploadNewCustomer(const Entity& customer, const Client& client);
    void uploadUpdatedCustomer(const Entity& customer, const Client& client);
    void deleteItem(const Entity& item, const Client& client);
    void deleteCustomer(const Entity& customer, const Client& client);
    void uploadNewNote(const Entity& note, const Client& client);
    void uploadUpdatedNote(const Entity& note, const Client& client);
    void deleteNote(const Entity& note, const Client& client);
    void uploadNewAttachable(const Entity& attachable, const Client& client);
    void uploadUpdatedAttachable(const Entity& attachable, const Client& client);
    void deleteAttachable(const Entity& attachable, const Client& client);
    void deleteAssociationToEntity(const Entity& entity, const Entity& attachable, bool maybeDeleteAttachable,
                                   const Client& client);
    void fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value& ids, const Client& client);
    void uploadUpdatedCompanyPreferences(const Entity& preferences, const Client& client);
    void uploadUpdatedCompanyInfo(const Entity& companyInfo, const Client& client);
    void uploadNewCompanyLogo(const base::Value& imageData, const std::string& fileName, const Client& client);
    void deleteCompanyLogo(const Client& client);
    void fetchCompanyLogoUrl(const Client& client);
    // The fetcher's request operation (none when nothing was sent).
    std::shared_ptr<base::Operation> fetchRegisterForAccount(const Entity& account, const Client& client);
    void emailTransaction(const Entity& transaction, const std::string& subject, const std::string& message,
                          const Client& client);
    void fetchFinancialReport(const Entity& request, const Client& client);
    void uploadNewVendor(const Entity& vendor, const Client& client);
    void uploadUpdatedVendor(const Entity& vendor, const Client& client);
    void deleteVendor(const Entity& vendor, const Client& client);
    void uploadNewAccount(const Entity& account, const Client& client);
    void uploadUpdatedAccount(const Entity& account, const Client& client);
    void uploadNewPurchase(const Entity& purchase, const Client& client);
    void uploadUpdatedPurchase(const Entity& purchase, const Client& client);
    void uploadNewDepartment(const Entity& department, const Client& client);
    void uploadUpdatedDepartment(const Entity& department, const Client& client);
    void uploadNewClass(const Entity& cls, const Client& client);
    void uploadUpdatedClass(const Entity& cls, const Client& client);
    void generateDocumentZKDT(const Entity& transaction, const Client& client);
    void generateDocument(const Entity& transaction, const Client& client);
    void deleteTransaction(const Entity& transaction, const Client& client);
    void uploadEntities(const base::Value& entities, const Client& client, bool refreshData);
    void uploadTransaction(const Entity& transaction, const Entity& charge, const base::Value& signature,
                           const Client& client);
    void voidMASTransaction(const Entity& transaction, const Client& client);

    // ---- Operations of their own shape
    // Geocoding: the v2 fetcher outside the demo, whatever the data services.
    void fetchGeolocationWithAddress(const Entity& address, const Client& client);
    void fetchGeolocationsForAddresses(const base::Value& addresses, const Client& client);
    // Feedback and surveys always go to a new v2 fetcher.
    void submitFeedbackWithComments(const Text& comments, const Text& phoneNumber, const Text& email,
                                    bool canContactUser, std::int64_t rating, const Text& companyStartDate,
                                    const Text& subscriptionPartner, const Client& client);
    void submitFeedbackWithComments(const Text& comments, const Text& phoneNumber, const Text& email,
                                    bool canContactUser, std::int64_t rating, const Client& client);
    void submitNetPromoterSurveyWithScore(std::int64_t score, const Text& comments, const Text& phoneNumber,
                                          const Text& email, bool canContactUser, const Client& client);
    void submitNetPromoterSurveyWithScoreV2Endpoint(std::int64_t score, const Text& comments, const Text& phoneNumber,
                                                    const Text& email, bool canContactUser, const Client& client);
    void submitNetPromoterSurveyWithScore(std::int64_t score, const Text& comments, const Text& phoneNumber,
                                          const Text& email, bool canContactUser, const Text& companyStartDate,
                                          const Text& subscriptionPartner, const Client& client);
    void submitNetPromoterSurveyOptOutWithDelegate(const Client& client);
    void submitNetPromoterSurveyOptOutWithDelegateV2Endpoint(const Client& client);
    void submitNetPromoterSurveyEligibilityOperationWithDelegate(const Client& client);
    // By the transaction's class: estimate, invoice or sales receipt; any other class throws
    // base::InternalInconsistency and uploads nothing.
    void uploadNewSalesTransaction(const Entity& transaction, const Client& client);
    // A received payment or a purchase by its own upload, anything else as a sales transaction.
    void uploadNewTransaction(const Entity& transaction, const Client& client);
    // No fetcher: the attachable copies itself ("copyAttachable:withAssociationsToInclude:andCopyImage:
    // andUpload:", found by name), with the client as the copy's delegate.
    void copyAttachable(const Entity& attachable, const base::Value& associations, const Client& client,
                        bool copyImage, bool uploadCopiedAttachable);
    // Not offered through the data manager: logs "This feature has not yet been implemented..." and calls
    // no one back (the v2 fetcher's own fetchMerchantReceipt asks the service).
    void fetchMerchantReceipt(const Entity& transaction, const Client& client);
    // Nothing is sent.
    void uploadNewSalesReceiptWithPayment(const Entity& receipt, const Entity& payment, const Client& client);
    void uploadNewChargeSignature(const base::Value& signature, const std::string& transactionId, const Client& client);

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
    // A new fetcher of the v2 class, registered with the client, whatever the mode.
    Fetcher v2Fetcher(const Client& client);
    bool runDelayedScriptOnce(std::string_view property, std::string_view script, std::string_view lap);
    // Arms the refresh timer, on the main thread only.
    void rearm();

    mutable std::recursive_mutex lock_;
    std::shared_ptr<ZKPForegroundAppTimer> refreshTimer_;
    std::map<std::string, Tuple, std::less<>> fetcherDelegatesMap_;
    std::optional<std::map<std::string, Tuple, std::less<>>> cancelledTransfersMap_;
    bool useTabletDataFetcher_ = false;
    base::ObserverToken doneSaving_;
};
