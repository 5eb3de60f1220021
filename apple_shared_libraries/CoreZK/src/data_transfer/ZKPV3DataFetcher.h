#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Value.h"
#include "data_provider/ZKPDataFetcherProtocol.h"
#include "data_provider/ZKPV3ResponseProcessorDelegate.h"
#include "net/ZKPRESTServiceDelegate.h"

class ZKPAttachable;
class ZKPBackgroundTaskTicket;
class ZKPDBManager;
class ZKPEntityBase;
class ZKPResponseErrorBase;
class ZKPSalesTransaction;
class ZKPTransaction;
class ZKPUpdatedEntitiesList;
class ZKPV3Operation;
class ZKPV3RequestGenerator;
namespace base {
class DispatchQueue;
class Operation;
}

// Posted on the main queue at the end of a transfer that changed something, with the updated-entity list
// as object.
inline constexpr std::string_view ZKPN_DATA_TRANSFER_COMPLETE = "ZKPN_DATA_TRANSFER_COMPLETE";
// The user-info key of a transfer error under which the response error it stands for travels (a
// ZKPResponseErrorBase object), when there is one.
inline constexpr std::string_view ZKP_V3_TRANSFER_RESPONSE_ERROR_KEY = "responseError";
// Posted at once on the calling thread when an attachable's new file is about to be uploaded, with the
// attachable as object.
inline constexpr std::string_view ZKPN_ATTACHABLE_UPDATED = "ZKPN_ATTACHABLE_UPDATED";

// The V3 fetcher: refreshes the local cache, or uploads entities and then refreshes, by posting groups of
// batch operations to the service's batch resource, one request per group, all at once. Each response is
// parsed on the shared concurrent parsing queue, consumed on the shared serial consuming queue (paging: a
// group's next page is asked for before this page is saved), and saved in one transaction on the cache's
// database queue; each save's completion runs on the shared serial persistence queue, and the last one
// completes the transfer. Every call to the delegate is made on the main queue.
//
// A batch reply answers the group its request carried, and its items pair with the group's operations by
// "bId", in any order. A reply to a request sent without a group (a single resource) is saved as a single
// response; with no group outstanding its save completes the transfer.
//
// A transfer keeps the batch URL, the realm and the database manager it started with: once the request
// service cancelled it, the user signed out or another company was opened, no further page is sent and
// no save is made, and the transfer fails. A failed save ends the transfer as an unrecoverable error.
class ZKPV3DataFetcher : public ZKPDataFetcherProtocol,
                         public ZKPRESTServiceDelegate,
                         public ZKPV3ResponseProcessorDelegate,
                         public std::enable_shared_from_this<ZKPV3DataFetcher> {
public:
    using OperationPtr = std::shared_ptr<ZKPV3Operation>;
    using Operations = std::vector<OperationPtr>;
    using OperationGroups = std::vector<Operations>;
    using EntityPtr = std::shared_ptr<ZKPEntityBase>;
    // Blocks the calling thread for the seconds given; the throttle's wait (none: a wait of that long that
    // ends early once the waiting saves are down to kThrottleResume).
    using Sleeper = std::function<void(double seconds)>;

    static constexpr int kThrottleStart = 15;   // more waiting saves than this hold parsing
    static constexpr int kThrottleResume = 10;  // until no more than this wait
    static constexpr int kThrottleSteps = 8;
    static constexpr double kThrottleStepSeconds = 0.5;
    static constexpr double kFullRefreshDays = 30;

    static std::shared_ptr<ZKPV3DataFetcher> dataFetcher();
    ZKPV3DataFetcher();
    ~ZKPV3DataFetcher() override;
    std::string className() const override { return "ZKPV3DataFetcher"; }

    static void setSleeper(Sleeper sleeper);
    static bool hasSleeper();
    // The three process-wide queues; parsing is concurrent, the other two serial.
    static std::shared_ptr<base::DispatchQueue> parsingQueue();
    static std::shared_ptr<base::DispatchQueue> consumingQueue();
    static std::shared_ptr<base::DispatchQueue> persistenceQueue();

    // ---- Identity
    const std::string& uniqueId() const override { return uniqueId_; }
    bool isRefresher() const override { return refresher_.load(); }
    void setRefresher(bool refresher) override { refresher_ = refresher; }
    std::int32_t index() const { return index_; }
    const std::shared_ptr<ZKPV3RequestGenerator>& requestGenerator() const { return requestGenerator_; }
    void setRequestGenerator(std::shared_ptr<ZKPV3RequestGenerator> generator) { requestGenerator_ = std::move(generator); }
    const std::shared_ptr<ZKPDBManager>& dbManager() const { return dbManager_; }
    const std::string& batchURL() const { return batchURL_; }
    std::optional<std::string> requestId() const;
    void setRequestId(std::optional<std::string> id);
    std::string requestURL() const;
    const std::optional<base::Dictionary>& requestContext() const { return requestContext_; }
    void setRequestContext(std::optional<base::Dictionary> context) { requestContext_ = std::move(context); }
    bool isDocumentFetch() const { return isDocumentFetch_; }
    void setIsDocumentFetch(bool value) { isDocumentFetch_ = value; }
    std::shared_ptr<ZKPDataFetcherDelegate> clientDelegate() const;
    void setClientDelegate(const std::shared_ptr<ZKPDataFetcherDelegate>& delegate);
    std::shared_ptr<ZKPBackgroundTaskTicket> backgroundTaskTicket() const;
    // A copy: the groups whose responses are still outstanding.
    OperationGroups operationGroups() const;
    void setOperationGroups(OperationGroups groups);
    const std::shared_ptr<ZKPUpdatedEntitiesList>& updatedEntitiesList() const { return updatedEntitiesList_; }
    bool didUnrecoverableErrorHappen() const { return didUnrecoverableErrorHappen_.load(); }
    // The errors gathered so far.
    std::vector<base::Error> responseErrors() const;
    std::int32_t persistenceQueueCount() const { return numOperationsOnPersistenceQueue_.load(); }

    // ---- Transfers
    void refreshLocalCache(const Delegate& delegate) override;
    // The array's elements are entities.
    void uploadEntities(const base::Value& entities, const Delegate& delegate, bool refreshData) override;
    void uploadEntityList(const std::vector<EntityPtr>& entities, const Delegate& delegate, bool refreshData);
    void uploadEntity(const EntityPtr& entity, const Delegate& delegate, bool refreshData);
    // Uploads an inactive copy of the list entity, then refreshes.
    void deleteListEntity(const EntityPtr& entity, const Delegate& delegate);

    // ---- Request path
    void continueDataTransferForOperations(const Operations& operations);
    std::shared_ptr<base::Operation> fetchData(base::Dictionary request);
    base::Dictionary queryParamsForRequestWithId(const std::optional<std::string>& requestId) const;
    // None for no operations.
    static std::optional<std::string> jsonPayloadForOperations(const Operations& operations);
    OperationGroups dataRefreshOperationGroups();
    static OperationGroups addOperations(const Operations& operations, std::size_t groupIndex, std::size_t startingAt,
                                         const OperationGroups& groups);
    static OperationGroups replaceOperations(const Operations& old, const Operations& replacement,
                                             const OperationGroups& groups);
    // The first group the batch response answers (as many items as operations, each item's "bId" the
    // operation's id); none when none matches. Replies do not need it: each knows the group it answers.
    static std::optional<Operations> operationsForResponse(const base::Value& response, const OperationGroups& groups);
    static bool doesResponseMatchWithOperations(const base::Value& response, const Operations& operations);
    void setupRequestIdForEntity(ZKPEntityBase& entity);
    void obtainTaskTicket();
    void invalidateTaskTicket();

    // ---- ZKPRESTServiceDelegate (main thread)
    void operationSucceeded(std::optional<base::Data> body) override;
    void operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) override;
    void operationCancelled() override;
    void operationDidStart() override {}

    // ---- Pipeline steps
    // `group`: the operations the request carried; none for a request to a single resource.
    void parseResponse(const base::Data& data, const std::optional<Operations>& group = std::nullopt);
    void consumeParsedResponse(const base::Value& response, const std::optional<Operations>& group = std::nullopt);
    void saveProcessedData(const base::Value& response, const std::optional<Operations>& operations);
    void afterSaveProcessing();
    void fetchCompleted();
    void notifyTransferCompletion();
    void didEncounterUnrecoverableError(const base::Error& error);
    void accumulateResponseErrors(const std::vector<base::Error>& errors);
    void dispatchResponseErrors();
    static bool didOperationFailOnServer(const base::Value& response);
    // The throttle: waits while more than kThrottleStart saves are queued, until at most kThrottleResume
    // are, kThrottleSteps steps at most. Always YES.
    bool checkIfParsingCanProceed();
    void addToPersistenceQueueCount(std::int32_t delta);

    // ---- ZKPV3ResponseProcessorDelegate
    void processorSavedClientUpdatedEntity(ZKPV3ResponseProcessor& processor, const EntityPtr& entity) override;

    bool didOperationProcessingOnClientFail(const ZKPV3Operation& operation) const;
    Operations calculateOperationsToBeContinued(const Operations& operations, const base::Value& response) const;

    // The error handed to the delegate for a response error: its client error, carrying the response
    // error under ZKP_V3_TRANSFER_RESPONSE_ERROR_KEY.
    static base::Error transferError(const std::shared_ptr<ZKPResponseErrorBase>& responseError);
    // The response error a transfer error carries; null when none.
    static std::shared_ptr<ZKPResponseErrorBase> responseErrorOf(const base::Error& error);

    // ---- Single resources and their addresses
    // Creates or updates the attachable, or deletes it: always a POST of its V3 map to the attachable
    // resource (with "?operation=delete" for a deletion), never deferred.
    void performAttachableUpdate(const std::shared_ptr<ZKPAttachable>& attachable, const Delegate& delegate,
                                 bool isDelete);
    // The company's tax agencies from the tax product service, for the delegate already set.
    void refreshTaxAgencies(const base::Value& unused);
    // An authorised GET of the URL, sent at once; the reply goes through the pipeline.
    void getDataFromURL(const std::string& url, const std::optional<base::Dictionary>& headers);
    static std::string v3ServiceAttachableURL();
    static std::string taxProductServiceURL();
    // None for a transaction other than a payment or a sales receipt.
    static std::optional<std::string> v3PaymentURLForTransaction(const ZKPTransaction& transaction);
    // "invoice-document", "sales-receipt-document" or "estimate-document" by class; none (logged) otherwise.
    static std::optional<std::string> documentSubPathForTransaction(const ZKPTransaction* transaction);
    // None without a document sub-path.
    static std::optional<std::string> v3ServicePDFGenURLForTransaction(const ZKPTransaction& transaction);
    static std::string v3ServiceOvrPaymentGenURLForTransaction(const ZKPSalesTransaction& transaction);
    static std::string v3ServiceCompanyLogoUrl(bool isDelete);

    // ---- Entity writes, payments and attachables
    // Per-kind writes: each an upload with refresh.
    void uploadNewInvoice(const Entity& entity, const Delegate& delegate) override;
    void uploadNewSalesReceipt(const Entity& entity, const Delegate& delegate) override;
    void uploadNewEstimate(const Entity& entity, const Delegate& delegate) override;
    void uploadNewReceivePayment(const Entity& entity, const Delegate& delegate) override;
    void uploadNewCustomer(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedCustomer(const Entity& entity, const Delegate& delegate) override;
    void uploadNewItem(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedItem(const Entity& entity, const Delegate& delegate) override;
    void uploadNewVendor(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedVendor(const Entity& entity, const Delegate& delegate) override;
    void uploadNewAccount(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedAccount(const Entity& entity, const Delegate& delegate) override;
    void uploadNewPurchase(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedPurchase(const Entity& entity, const Delegate& delegate) override;
    void uploadNewDepartment(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedDepartment(const Entity& entity, const Delegate& delegate) override;
    void uploadNewClass(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedClass(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedCompanyPreferences(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedCompanyInfo(const Entity& entity, const Delegate& delegate) override;
    void deleteItem(const Entity& entity, const Delegate& delegate) override;
    void deleteVendor(const Entity& entity, const Delegate& delegate) override;
    // Drops the customer's contact photo images from the image cache first.
    void deleteCustomer(const Entity& entity, const Delegate& delegate) override;
    // The delete item goes into the first refresh group at position 1; every refresh group is sent.
    void deleteTransaction(const Entity& entity, const Delegate& delegate) override;
    void fetchEntityDetails(const Entity& entity, bool includeDependents, const Delegate& delegate) override;
    void fetchInvoicesForPayment(const Entity& payment, const Delegate& delegate) override;
    void fetchBillsForPayment(const Entity& billPayment, const Delegate& delegate) override;
    void uploadTransaction(const Entity& transaction, const Entity& charge, const base::Value& signature,
                           const Delegate& delegate) override;
    void voidMASTransaction(const Entity& transaction, const Delegate& delegate) override;
    // A charge or void; a transaction without a payment address sends nothing and fails the transfer (8).
    void performMASOperation(const std::optional<std::string>& operation, const EntityPtr& transaction,
                             const Entity& charge, const base::Value& signature, const Delegate& delegate);
    // None for a transaction that is not an invoice, a sales receipt or a payment.
    static std::optional<base::Dictionary> preparePaymentRequest(const ZKPEntityBase& transaction, const Entity& charge,
                                                                 const base::Value& signature);
    void uploadNewAttachable(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedAttachable(const Entity& entity, const Delegate& delegate) override;
    void deleteAttachable(const Entity& entity, const Delegate& delegate) override;
    void deleteAssociationToEntity(const Entity& entity, const Entity& attachable, bool maybeDeleteAttachable,
                                   const Delegate& delegate) override;
    void copyAttachable(const Entity& entity, const Delegate& delegate) override;
    // The array holds identifier texts.
    void fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value& ids, const Delegate& delegate) override;
    // "('a','b')": each identifier quoted, a single quote inside one doubled.
    static std::string temporaryDownloadUrisOperand(const std::vector<std::string>& ids);
    // The payment body carries card data: never logged.
    static void logJSONObject(const base::Value&) {}
    static void logJSONData(const base::Data&) {}
    // Not served by this fetcher: a warning line, nothing else.
    void getAllData(const Delegate& delegate) override;
    void fetchNonTransactionFTUData(const Delegate& delegate) override;
    void fetchTransactionFTUData(const Delegate& delegate) override;
    void fetchAllNonTransactionEntities(const Delegate& delegate) override;
    void fetchAllTransactionEntities(const Delegate& delegate) override;
    void fetchEstimatesForCustomers(const base::Value& customers, const Delegate& delegate) override;
    void submitNetPromoterSurveyWithScore(std::int64_t score, const Text& comments, const Text& phoneNumber,
                                          const Text& email, bool canContactUser, const Delegate& delegate) override;
    void submitNetPromoterSurveyOptOutWithDelegate(const Delegate& delegate) override;
    void submitNetPromoterSurveyEligibilityOperationWithDelegate(const Delegate& delegate) override;
    void fetchMerchantReceipt(const Entity& entity, const Delegate& delegate) override;
    void uploadNewSalesReceiptWithPayment(const Entity& receipt, const Entity& payment, const Delegate& delegate) override;
    void uploadNewNote(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedNote(const Entity& entity, const Delegate& delegate) override;
    void deleteNote(const Entity& entity, const Delegate& delegate) override;
    void generateDocumentZKDT(const Entity& transaction, const Delegate& delegate) override;
    void uploadNewChargeSignature(const base::Value& signature, const std::string& transactionId,
                                  const Delegate& delegate) override;

    // ---- Documents, reports, e-mail, logo and payment link
    // The account register's download file, the one the register accessor reads; none when it cannot be
    // formed.
    static std::optional<std::string> registerDownloadFilePath(const std::string& accountId);
    // The two downloads write into a temporary file beside the target, moved into place on success; a
    // failed download leaves the previous file.
    std::shared_ptr<base::Operation> fetchRegisterForAccount(const Entity& account, const Delegate& delegate) override;
    void generateDocument(const Entity& transaction, const Delegate& delegate) override;
    void emailTransaction(const Entity& transaction, const std::string& subject, const std::string& message,
                          const Delegate& delegate) override;
    static std::optional<std::string> jsonPayloadForEmailingTransaction(const ZKPEntityBase* transaction,
                                                                        const std::optional<std::string>& subject,
                                                                        const std::optional<std::string>& message);
    static std::optional<std::string> v3SendEmailUrlForTransaction(const ZKPEntityBase* transaction);
    void fetchFinancialReport(const Entity& request, const Delegate& delegate) override;
    static std::string v3RegisterReportUrlForAccount(const ZKPEntityBase& account);
    void uploadNewCompanyLogo(const base::Value& imageData, const std::string& fileName, const Delegate& delegate) override;
    void fetchCompanyLogoUrl(const Delegate& delegate) override;
    void deleteCompanyLogo(const Delegate& delegate) override;
    void performCompanyLogoUrlOperation(const Delegate& delegate, bool isDelete);
    void getOvrPaymentLink(const Entity& transaction, const Delegate& delegate) override;

private:
    // The request service's delegate of one batch request; it holds its delegate weakly, so the fetcher
    // keeps each until its request's outcome.
    class BatchReply;
    std::shared_ptr<base::Operation> send(base::Dictionary request, const std::shared_ptr<base::Object>& delegate);
    void forgetBatchReply(const BatchReply* reply);
    void replyArrived(std::optional<base::Data> body, const std::optional<Operations>& group);

    std::shared_ptr<ZKPDataFetcherProtocol> self();
    // The pipeline shares one parsed response between its steps instead of copying it.
    using SharedResponse = std::shared_ptr<const base::Value>;
    void consume(const SharedResponse& response, const std::optional<Operations>& group);
    std::weak_ptr<ZKPV3DataFetcher> weakSelf() { return weak_from_this(); }
    // The realm and the database manager the transfer started with are still the current ones and the
    // requests were not cancelled.
    bool isTransferCurrent() const;
    // Ends the transfer without completion: the after-save step on the persistence queue, then the failure
    // on the main queue. At most once.
    void failTransfer(const base::Error& error, bool wasCancelled);
    void startTransfer(OperationGroups groups, const Delegate& delegate);
    Operations writeOperationsFor(const std::vector<EntityPtr>& entities);
    void withDelegate(std::function<void(const std::shared_ptr<ZKPDataFetcherDelegate>&)> call);

    // One group sent alone: no refresh.
    void sendSingleGroup(const Operations& operations, const Delegate& delegate);
    void failAtOnce(const Delegate& delegate);

    // The finished download moved into place; the transfer's error when it is not the document asked for
    // (a PDF must read as one: otherwise the service's error it holds) or cannot be moved.
    std::optional<base::Error> finishDocumentDownload();
    std::shared_ptr<base::Operation> fetchDocument(base::Dictionary request, const std::string& target,
                                                   const Delegate& delegate, bool isPDF);
    std::optional<std::string> documentTarget_;  // set before the request, read on the parsing queue
    std::optional<std::string> documentDownload_;
    bool documentIsPDF_ = false;

    const std::int32_t index_;
    const std::string uniqueId_;
    std::atomic<bool> refresher_{false};
    std::shared_ptr<ZKPV3RequestGenerator> requestGenerator_;
    const std::shared_ptr<ZKPDBManager> dbManager_;
    const std::optional<std::string> realmId_;
    const std::string batchURL_;
    const bool edgeCaching_;
    std::optional<base::Dictionary> requestContext_;
    bool isDocumentFetch_ = false;
    std::shared_ptr<ZKPUpdatedEntitiesList> updatedEntitiesList_;

    mutable std::mutex mutex_;  // the members below
    std::optional<std::string> requestId_;
    std::string requestURL_;
    std::weak_ptr<ZKPDataFetcherDelegate> clientDelegate_;
    std::shared_ptr<ZKPBackgroundTaskTicket> ticket_;
    OperationGroups operationGroups_;
    std::vector<std::shared_ptr<BatchReply>> batchReplies_;

    mutable std::mutex errorsMutex_;
    std::vector<base::Error> responseErrors_;

    std::atomic<std::int32_t> numOperationsOnPersistenceQueue_{0};
    std::mutex reliefMutex_;  // a throttled parse waits on reliefs_ until the saves are down to kThrottleResume
    std::condition_variable reliefs_;
    std::atomic<std::int32_t> afterSaveProcessingDone_{0};
    std::atomic<bool> didUnrecoverableErrorHappen_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> ended_{false};
};
