#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Value.h"
#include "data_provider/ZKPDataFetcherProtocol.h"
#include "net/ZKPRESTServiceDelegate.h"

class ZKPBackgroundTaskTicket;
class ZKPEntityBase;
class ZKPFinancialDataProvider;
class ZKPNetPromoterSurveyOperation;
class ZKPNvsOperationResponse;
class ZKPOperation;
class ZKPOperationGenerator;
class ZKPOperationRequest;
class ZKPOperationResponse;
class ZKPOperationResult;
class ZKPPerformanceTimer;
class ZKPResponseErrorBase;
class ZKPSalesTransaction;
class ZKPUpdatedEntitiesList;
class ZKPZKReadOperation;
namespace base {
class DispatchQueue;
}

// The client of the older XML operation service (the v2 client). One fetcher carries one transfer: an
// operation request of the older protocol, or a single v2 data-services operation (`payload`). The request
// goes out through the REST service; the reply is parsed on the process-wide serial data handler queue;
// everything after parsing (cache writes, paging, notifications, delegate callbacks) runs on the main
// thread. Paged reads are sent again, page by page, until every one is exhausted.
//
// While a transfer runs, the parameters' "delegate" entry holds the fetcher; every end of the transfer
// (completion, failure, cancellation) removes it, so the fetcher lives as long as its caller keeps it.
class ZKPDataFetcher : public ZKPDataFetcherProtocol,
                       public ZKPRESTServiceDelegate,
                       public std::enable_shared_from_this<ZKPDataFetcher> {
public:
    using EntityPtr = std::shared_ptr<ZKPEntityBase>;
    using EntityList = std::vector<EntityPtr>;
    using OperationPtr = std::shared_ptr<ZKPOperation>;
    using OperationList = std::vector<OperationPtr>;
    using Types = std::vector<std::string>;

    // Transfer data that is no object of its own: a boolean (feedback and survey results), the
    // {"zkp": model transaction, "dto": v2 transaction} dictionary of a v2 read, the array of conflicting
    // entities handed to fetcherDataTransferHadConflicts.
    class ValueData : public base::Object {
    public:
        explicit ValueData(base::Value v) : value(std::move(v)) {}
        std::string className() const override { return "ZKPDataFetcherValueData"; }
        base::Value value;
    };

    static constexpr std::string_view kMainThreadAssertion =
        "This function must only be invoked on the main thread.";
    // Fails a transfer whose entities the cache refused to store (no last update time is stored then).
    static constexpr std::int64_t kCacheWriteFailedCode = 5000;
    // Fails a transfer whose reply could not be read, or was of an unexpected kind.
    static constexpr std::int64_t kUnreadableReplyCode = 8;

    // ---- Class operations
    // A new fetcher, owned by the caller.
    static std::shared_ptr<ZKPDataFetcher> dataFetcher();
    // The serial queue every fetcher parses its replies on (made once per process).
    static std::shared_ptr<base::DispatchQueue> dataHandlerQueue();
    // A new list with addEntityType called once per type, in order.
    static std::shared_ptr<ZKPUpdatedEntitiesList> updatedEntitiesListFromTypes(const Types& types);
    // True when the provider has no last update time for the type.
    static bool isFirstTimeFetchingEntity(const std::optional<std::string>& type);
    // Refills the fetch parameters of every entity type from the configuration (called by every init).
    static void refreshFetchParams();
    // The smaller of n and the configured "maxEntitiesPerFetch".
    static std::int32_t minOfEntitiesPerFetch(std::int32_t n);

    // uniqueId, fetch parameters refilled, "url" and "authorized" set, no conflicts, the provider as cache
    // writer.
    ZKPDataFetcher();
    ~ZKPDataFetcher() override;
    std::string className() const override { return "ZKPDataFetcher"; }

    // ---- Fields
    const std::string& uniqueId() const override { return uniqueId_; }
    bool isRefresher() const override { return refresher_; }
    void setRefresher(bool refresher) override { refresher_ = refresher; }
    bool refresher() const { return refresher_; }
    const OperationPtr& currentOperation() const { return currentOperation_; }
    void setCurrentOperation(OperationPtr operation) { currentOperation_ = std::move(operation); }
    const EntityList& conflictingEntities() const { return conflictingEntities_; }
    void setConflictingEntities(EntityList entities) { conflictingEntities_ = std::move(entities); }
    std::shared_ptr<ZKPDataFetcherDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZKPDataFetcherDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ZKPOperationRequest>& operationRequest() const { return operationRequest_; }
    void setOperationRequest(std::shared_ptr<ZKPOperationRequest> request) {
        operationRequest_ = std::move(request);
    }
    const std::shared_ptr<ZKPOperationResponse>& operationResponse() const { return operationResponse_; }
    void setOperationResponse(std::shared_ptr<ZKPOperationResponse> response) {
        operationResponse_ = std::move(response);
    }
    const base::Dictionary& operationParams() const { return operationParams_; }
    base::Dictionary& operationParams() { return operationParams_; }
    void setOperationParams(base::Dictionary params) { operationParams_ = std::move(params); }
    std::shared_ptr<ZKPFinancialDataProvider> dynamicCacheDelegate() const {
        return dynamicCacheDelegate_.lock();
    }
    void setDynamicCacheDelegate(const std::shared_ptr<ZKPFinancialDataProvider>& cache) {
        dynamicCacheDelegate_ = cache;
    }
    const std::shared_ptr<ZKPNvsOperationResponse>& nvsOperationResponse() const {
        return nvsOperationResponse_;
    }
    void setNvsOperationResponse(std::shared_ptr<ZKPNvsOperationResponse> response) {
        nvsOperationResponse_ = std::move(response);
    }
    const std::shared_ptr<ZKPPerformanceTimer>& requestTimer() const { return requestTimer_; }
    void setRequestTimer(std::shared_ptr<ZKPPerformanceTimer> timer) { requestTimer_ = std::move(timer); }
    const std::shared_ptr<ZKPPerformanceTimer>& pageFetchTimer() const { return pageFetchTimer_; }
    void setPageFetchTimer(std::shared_ptr<ZKPPerformanceTimer> timer) { pageFetchTimer_ = std::move(timer); }
    const std::shared_ptr<ZKPBackgroundTaskTicket>& backgroundTaskTicket() const {
        return backgroundTaskTicket_;
    }
    void setBackgroundTaskTicket(std::shared_ptr<ZKPBackgroundTaskTicket> ticket) {
        backgroundTaskTicket_ = std::move(ticket);
    }
    // The single v2 data-services operation sent instead of an operation request.
    const std::shared_ptr<base::Object>& payload() const { return payload_; }
    void setPayload(std::shared_ptr<base::Object> payload) { payload_ = std::move(payload); }

    // ---- The transfer cycle
    // Asks the delegate; sends when it allows, else nothing more happens (no callback).
    void performDataTransfer();
    // Sends the current request; further pages call it directly.
    void continueDataTransfer();
    // A new request holding only the operation; currentOperation stays null.
    void performOperation(const OperationPtr& operation, const Delegate& delegate);

    // ---- ZKPRESTServiceDelegate (main queue)
    void operationSucceeded(std::optional<base::Data> body) override;
    void operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) override;
    void operationCancelled() override;

    // ---- Steps of the cycle
    void obtainTaskTicket();
    void prepareTimers();
    // True when there is no operation request and the payload is a v2 data-services operation.
    bool isNVSv2Operation() const;
    // Data handler queue; `me` (the fetcher) goes on to the main thread with the parsed reply.
    static void processNetworkData(std::shared_ptr<ZKPDataFetcher> me, const std::optional<base::Data>& data);
    void parseData(const std::optional<base::Data>& data);
    // Main thread.
    void processOperationResponse();
    void processFileDownloadResponse(const std::optional<base::Data>& data);
    // A complete download is moved from "fileName" to `downloadTarget_`; false (nothing usable, or the move
    // failed) fails the transfer. Without a target: true.
    bool finishFileDownload();
    // Writes every result's entities, walking the operations from last to first, and removes the finished
    // reads; the types written, in order. A refused write fails the transfer (`cacheWriteFailed`).
    Types updateLocalCache();
    // Hands the entities to the cache writer and collects its conflicts; false when it refused them.
    bool updateLocalCacheForEntities(const EntityList& entities);
    bool hasMorePagesToFetch(const ZKPOperation& operation,
                             const std::shared_ptr<ZKPOperationResult>& result) const;
    // Stores the time when later than the stored one (or none is stored).
    static void updateLastUpdatedTime(const std::optional<base::Date>& time,
                                      const std::optional<std::string>& type);
    static std::shared_ptr<base::Object> getEntityFromOperationResult(
        const std::shared_ptr<ZKPOperationResult>& result);
    void dataPageReceived(const std::shared_ptr<base::Object>& data, const Types& types);
    void incrementOperationsPageIndex();
    void dataFetchComplete(const std::shared_ptr<base::Object>& data, const Types& types);
    void handleOperationResponseError();
    // Tells the delegate of the failure and removes the "delegate" entry.
    void failTransfer(const std::optional<base::Error>& error, bool wasCancelled);
    void removeDelegateEntry();
    // The error handed over for a response error: its client error, carrying the response error.
    static base::Error transferError(const std::shared_ptr<ZKPResponseErrorBase>& responseError);

    // ==== Request operations (bodies in ZKPDataFetcher+Reads.cpp and ZKPDataFetcher+Uploads.cpp) ====
    // ---- Reads
    void refreshLocalCache(const Delegate& delegate) override;
    void getAllData(const Delegate& delegate) override;
    void fetchNonTransactionFTUData(const Delegate& delegate) override;
    void fetchTransactionFTUData(const Delegate& delegate) override;
    void fetchAllNonTransactionEntities(const Delegate& delegate) override;
    void fetchAllTransactionEntities(const Delegate& delegate) override;
    void fetchEstimatesForCustomers(const base::Value& customers, const Delegate& delegate) override;
    void fetchPaidInvoices(const Delegate& delegate) override;
    void fetchPaidInvoicesForCustomers(const base::Value& customers, const Delegate& delegate) override;
    void fetchSalesReceiptsForCustomers(const base::Value& customers, const Delegate& delegate) override;
    void fetchReceivePaymentsForCustomers(const base::Value& customers, const Delegate& delegate) override;
    void fetchInvoicesForPayment(const Entity& payment, const Delegate& delegate) override;
    void fetchBillsForPayment(const Entity& billPayment, const Delegate& delegate) override;
    void fetchEntityDetails(const Entity& entity, bool includeDependents, const Delegate& delegate) override;
    // The operation sets, added to the fetcher's request (made when absent); each sets `refresher`.
    virtual void prepareAllNonTransactionDataReadOperations();
    virtual void prepareAllTransactionDataReadOperations();
    virtual void prepareAllCacheableDataReadOperations();
    std::shared_ptr<ZKPZKReadOperation> getInvoicesSummaryReadOperation();

    // ---- Uploads
    void uploadNewInvoice(const Entity& invoice, const Delegate& delegate) override;
    void uploadNewEstimate(const Entity& estimate, const Delegate& delegate) override;
    void uploadNewSalesReceipt(const Entity& receipt, const Delegate& delegate) override;
    void uploadNewSalesReceiptWithPayment(const Entity& receipt, const Entity& payment,
                                          const Delegate& delegate) override;
    void uploadNewReceivePayment(const Entity& payment, const Delegate& delegate) override;
    void uploadNewCustomer(const Entity& customer, const Delegate& delegate) override;
    void uploadUpdatedCustomer(const Entity& customer, const Delegate& delegate) override;
    void uploadNewNote(const Entity& note, const Delegate& delegate) override;
    void uploadUpdatedNote(const Entity& note, const Delegate& delegate) override;
    static bool isUpdatingSalesTransaction(const Entity& entity);
    std::shared_ptr<ZKPOperationRequest> prepareUploadRequest(const Entity& entity,
                                                              const std::vector<Entity>& dependents);
    void uploadEntity(const Entity& entity, const std::vector<Entity>& dependents, const Delegate& delegate);
    void updateNVSTransaction(const Entity& transaction, const Delegate& delegate);

    // ---- Deletes
    void deleteTransaction(const Entity& transaction, const Delegate& delegate) override;
    void deleteCustomer(const Entity& customer, const Delegate& delegate) override;
    void deleteNote(const Entity& note, const Delegate& delegate) override;

    // ---- Documents
    void generateDocumentZKDT(const Entity& transaction, const Delegate& delegate) override;
    void generateDocument(const Entity& transaction, const Delegate& delegate) override;

    // ---- Geocoding, feedback, surveys, card charges
    void fetchGeolocationWithAddress(const Entity& address, const Delegate& delegate) override;
    void fetchGeolocationsForAddresses(const base::Value& addresses, const Delegate& delegate) override;
    void submitFeedbackWithComments(const Text& comments, const Text& phoneNumber, const Text& email,
                                    bool canContactUser, std::int64_t rating, const Text& companyStartDate,
                                    const Text& subscriptionPartner, const Delegate& delegate) override;
    void submitNetPromoterSurveyWithScoreCompanyStartDate(std::int64_t score, const Text& comments,
                                                          const Text& phoneNumber, const Text& email,
                                                          bool canContactUser, const Text& companyStartDate,
                                                          const Text& subscriptionPartner,
                                                          const Delegate& delegate) override;
    void submitNetPromoterSurveyWithScore(std::int64_t score, const Text& comments, const Text& phoneNumber,
                                          const Text& email, bool canContactUser,
                                          const Delegate& delegate) override;
    void submitNetPromoterSurveyOptOutWithDelegate(const Delegate& delegate) override;
    void submitNetPromoterSurveyOperation(const std::shared_ptr<ZKPNetPromoterSurveyOperation>& operation,
                                          const Delegate& delegate);
    void submitNetPromoterSurveyEligibilityOperationWithDelegate(const Delegate& delegate) override;
    void uploadNewChargeSignature(const base::Value& signature, const std::string& transactionId,
                                  const Delegate& delegate) override;
    void fetchMerchantReceipt(const Entity& transactionId, const Delegate& delegate) override;

    // ---- Not provided by the v2 client: a warning, no transfer, no callback
    void uploadTransaction(const Entity& transaction, const Entity& charge, const base::Value& signature,
                           const Delegate& delegate) override;
    void uploadEntities(const base::Value& entities, const Delegate& delegate, bool refreshData) override;
    void fetchTaxAgenciesWithDelegate(const Delegate& delegate);
    void deleteItem(const Entity& item, const Delegate& delegate) override;
    void uploadNewItem(const Entity& item, const Delegate& delegate) override;
    void uploadUpdatedItem(const Entity& item, const Delegate& delegate) override;
    void uploadNewAttachable(const Entity& attachable, const Delegate& delegate) override;
    void uploadUpdatedAttachable(const Entity& attachable, const Delegate& delegate) override;
    void deleteAttachable(const Entity& attachable, const Delegate& delegate) override;
    void deleteAssociationToEntity(const Entity& entity, const Entity& attachable, bool maybeDeleteAttachable,
                                   const Delegate& delegate) override;
    void copyAttachable(const Entity& attachable, const Delegate& delegate) override;
    void fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value& ids,
                                                         const Delegate& delegate) override;
    void uploadUpdatedCompanyPreferences(const Entity& preferences, const Delegate& delegate) override;
    void uploadUpdatedCompanyInfo(const Entity& info, const Delegate& delegate) override;
    void uploadNewCompanyLogo(const base::Value& imageData, const std::string& fileName,
                              const Delegate& delegate) override;
    void deleteCompanyLogo(const Delegate& delegate) override;
    void fetchCompanyLogoUrl(const Delegate& delegate) override;
    std::shared_ptr<base::Operation> fetchRegisterForAccount(const Entity& account, const Delegate& delegate) override;
    void emailTransaction(const Entity& transaction, const std::string& subject, const std::string& message,
                          const Delegate& delegate) override;
    void fetchFinancialReport(const Entity& request, const Delegate& delegate) override;
    void uploadNewVendor(const Entity& vendor, const Delegate& delegate) override;
    void deleteVendor(const Entity& vendor, const Delegate& delegate) override;
    void uploadUpdatedVendor(const Entity& vendor, const Delegate& delegate) override;
    void uploadNewAccount(const Entity& account, const Delegate& delegate) override;
    void uploadUpdatedAccount(const Entity& account, const Delegate& delegate) override;
    void uploadNewPurchase(const Entity& purchase, const Delegate& delegate) override;
    void uploadUpdatedPurchase(const Entity& purchase, const Delegate& delegate) override;
    void uploadNewDepartment(const Entity& department, const Delegate& delegate) override;
    void uploadUpdatedDepartment(const Entity& department, const Delegate& delegate) override;
    void uploadNewClass(const Entity& cls, const Delegate& delegate) override;
    void uploadUpdatedClass(const Entity& cls, const Delegate& delegate) override;
    // "Method not implemented for V2 client."
    void getOvrPaymentLink(const Entity& transaction, const Delegate& delegate) override;
    // Does nothing.
    void voidMASTransaction(const Entity& transaction, const Delegate& delegate) override;
    // ==== End of request operations ====

protected:
    std::shared_ptr<ZKPDataFetcherProtocol> self();
    // A new request holding only `operation`, which is also the current operation; then the transfer.
    void performCurrentOperation(const OperationPtr& operation, const Delegate& delegate);
    // The "url" entry: the entities URL, a slash and the current realm id.
    static std::string defaultOperationsURL();

    std::string uniqueId_;
    OperationPtr currentOperation_;
    bool refresher_ = false;
    EntityList conflictingEntities_;
    std::weak_ptr<ZKPDataFetcherDelegate> delegate_;
    std::shared_ptr<ZKPOperationRequest> operationRequest_;
    std::shared_ptr<ZKPOperationResponse> operationResponse_;
    base::Dictionary operationParams_;
    std::weak_ptr<ZKPFinancialDataProvider> dynamicCacheDelegate_;
    std::shared_ptr<ZKPNvsOperationResponse> nvsOperationResponse_;
    std::shared_ptr<ZKPPerformanceTimer> requestTimer_;
    std::shared_ptr<ZKPPerformanceTimer> pageFetchTimer_;
    std::shared_ptr<ZKPBackgroundTaskTicket> backgroundTaskTicket_;
    std::shared_ptr<base::Object> payload_;
    // Set by updateLocalCache when the cache writer refused a page.
    bool cacheWriteFailed_ = false;
    // Where a document download lands once complete (its reply streams into a private file beside it).
    std::optional<std::string> downloadTarget_;
};
