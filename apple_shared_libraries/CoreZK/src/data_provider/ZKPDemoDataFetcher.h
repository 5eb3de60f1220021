#pragma once

#include <memory>
#include <string>

#include "data_provider/ZKPDataFetcherProtocol.h"

// The demo fetcher of the older services: sends nothing; an upload fills in the fields the service would
// have made up, saves the entity locally and tells the delegate 0.3 s later on the main queue, as after a
// real transfer; refreshes and fetches only send that notice. Every other request does nothing.
class ZKPDemoDataFetcher : public ZKPDataFetcherProtocol, public std::enable_shared_from_this<ZKPDemoDataFetcher> {
public:
    static constexpr double kNoticeDelay = 0.3;

    static std::shared_ptr<ZKPDemoDataFetcher> dataFetcher();
    ZKPDemoDataFetcher();
    std::string className() const override { return "ZKPDemoDataFetcher"; }

    const std::string& uniqueId() const override { return uniqueId_; }
    bool isRefresher() const override { return refresher_; }
    void setRefresher(bool refresher) override { refresher_ = refresher; }

    // ---- Steps
    // The entity fills in its server-side fields; nil is ignored.
    virtual void fixupEntity(const Entity& entity);
    // The last-update time becomes now; nil is ignored.
    virtual void updateEntity(const Entity& entity);
    // The local save; the older cache is not kept here, so it saves nothing.
    virtual void saveEntity(const Entity& entity);
    // 0.3 s later on the main queue: fetcherReceivedData (when there is data) and
    // fetcherCompletedDataTransfer to the delegate, then ZKPN_DATA_TRANSFER_COMPLETE with no object.
    void notifyDelegate(const Delegate& delegate, const Entity& data);
    void fixupEntityAndNotifyDelegate(const Entity& entity, const Delegate& delegate);
    void updateEntityAndNotifyDelegate(const Entity& entity, const Delegate& delegate);

    // ---- Refreshes and fetches: the notice alone
    void refreshLocalCache(const Delegate& delegate) override;
    void fetchAllNonTransactionEntities(const Delegate& delegate) override;
    void fetchAllTransactionEntities(const Delegate& delegate) override;
    void fetchEstimatesForCustomers(const base::Value& customers, const Delegate& delegate) override;
    void fetchPaidInvoices(const Delegate& delegate) override;
    void fetchPaidInvoicesForCustomers(const base::Value& customers, const Delegate& delegate) override;
    void fetchSalesReceiptsForCustomers(const base::Value& customers, const Delegate& delegate) override;
    void fetchEntityDetails(const Entity& entity, bool includeDependents, const Delegate& delegate) override;
    void submitNetPromoterSurveyEligibilityOperationWithDelegate(const Delegate& delegate) override;

    // ---- Uploads
    void uploadNewCustomer(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedCustomer(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedCompanyInfo(const Entity& entity, const Delegate& delegate) override;
    void uploadNewSalesReceipt(const Entity& entity, const Delegate& delegate) override;
    void uploadNewEstimate(const Entity& entity, const Delegate& delegate) override;

private:
    std::string uniqueId_;
    bool refresher_ = false;
};
