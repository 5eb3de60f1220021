#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data_provider/ZKPDataFetcher.h"
#include "model/accounting/ZKPGeoLocation.h"

// The fetcher of the demo company with the older services. Refreshes and list fetches succeed without a
// request and without data; new entities get local ids and times and go straight into the cache; documents
// are the demo company's sample documents; geocoding answers the demo company's location. Every answer
// reaches the delegate 0.3 s later on the main queue, as after a transfer. What it does not override is the
// v2 fetcher's: those requests are authorized, and authorized requests are cancelled while a demo runs, so
// they end as cancelled transfers.
class ZKPDemoDataFetcher : public ZKPDataFetcher {
public:
    static constexpr double kNoticeDelay = 0.3;
    static constexpr std::int64_t kDocumentTimeoutSeconds = 10;
    // Where every demo address lies.
    static constexpr ZKPGeoLocation::Coordinate kDemoLocation{37.4419, -122.1430};
    static constexpr std::string_view kInvalidDocumentClassFormat =
        "Invalid class (%@) passed as transaction to generateDocumentZKDT.";

    static std::shared_ptr<ZKPDemoDataFetcher> dataFetcher();
    std::string className() const override { return "ZKPDemoDataFetcher"; }

    // ---- Steps
    // One new token as internal and external id, now as create and last-update time; a transaction's lines
    // get their own new ids and the transaction's id. Not an entity: nothing.
    virtual void fixupEntity(const Entity& entity);
    // The last-update time becomes now; not an entity: nothing.
    virtual void updateEntity(const Entity& entity);
    // Writes the entity through the financial data provider, then posts ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE
    // and ZKPN_DATA_RELOAD_REQUIRED with no object, at once on the caller's thread.
    virtual void saveEntity(const Entity& entity);
    // 0.3 s later on the main queue: fetcherReceivedData with the data, fetcherCompletedDataTransfer, then
    // ZKPN_DATA_TRANSFER_COMPLETE with no object. The delegate given is told, not the fetcher's own.
    void notifyDelegate(const Delegate& delegate, const Entity& data);
    // 0.3 s later on the main queue: fetcherDataTransferFailed with no error, not cancelled.
    void notifyDelegateOfFailure(const Delegate& delegate);
    void fixupEntityAndNotifyDelegate(const Entity& entity, const Delegate& delegate);
    void updateEntityAndNotifyDelegate(const Entity& entity, const Delegate& delegate);
    // The sample document's address for an estimate, invoice or sales receipt (their subclasses included);
    // another class is logged and has none.
    static std::optional<std::string> sampleDocumentURL(const Entity& transaction);

    // ---- Refreshes and fetches: the notice alone
    void refreshLocalCache(const Delegate& delegate) override;
    void fetchAllNonTransactionEntities(const Delegate& delegate) override;
    void fetchAllTransactionEntities(const Delegate& delegate) override;
    void fetchEstimatesForCustomers(const base::Value& customers, const Delegate& delegate) override;
    void fetchPaidInvoices(const Delegate& delegate) override;
    void fetchPaidInvoicesForCustomers(const base::Value& customers, const Delegate& delegate) override;
    void fetchSalesReceiptsForCustomers(const base::Value& customers, const Delegate& delegate) override;
    // The entity itself.
    void fetchEntityDetails(const Entity& entity, bool includeDependents, const Delegate& delegate) override;
    void fetchGeolocationWithAddress(const Entity& address, const Delegate& delegate) override;
    void submitNetPromoterSurveyEligibilityOperationWithDelegate(const Delegate& delegate) override;

    // ---- Uploads
    void uploadNewCustomer(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedCustomer(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedCompanyInfo(const Entity& entity, const Delegate& delegate) override;
    void uploadNewInvoice(const Entity& entity, const Delegate& delegate) override;
    void uploadNewSalesReceipt(const Entity& entity, const Delegate& delegate) override;
    void uploadNewEstimate(const Entity& entity, const Delegate& delegate) override;

    // ---- Documents
    // With the delegate's leave, the sample document is fetched off the caller's thread and written
    // privately to "document_preview.pdf" in the client's own cache folder; the delegate then gets its path
    // (as a string value). A class without sample, an answer other than 200 with a body, or a failed write
    // fails the transfer and leaves an earlier file alone. Without leave nothing happens.
    void generateDocumentZKDT(const Entity& transaction, const Delegate& delegate) override;
    void generateDocument(const Entity& transaction, const Delegate& delegate) override;

private:
    std::shared_ptr<ZKPDemoDataFetcher> demoSelf();
};
