#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "data_provider/ZKPDemoDataFetcher.h"

class ZKPAttachable;
class ZKPInvoice;
class ZKPReceivePayment;

// The fetcher of the demo company with the V3 services. It sends nothing: every write is applied to the
// local cache at once, with the fields the service would fill in made up locally and the figures it would
// recompute adjusted here (paid invoices' balances, the customer's open balance, the source estimate's
// status); the delegate hears of completion 0.3 s later on the main queue and the data-change
// notifications follow at 1.0 s. It holds nothing between calls and reports no failure.
class ZKPV3DemoDataFetcher : public ZKPDemoDataFetcher {
public:
    static constexpr double kReloadNoticeDelay = 1.0;
    static constexpr std::string_view kSourceEstimateMissingMessage =
        "source Estimate is nil, looks like we dont need to do anything";
    static constexpr std::string_view kDeletedNameFormat = "%@ (deleted)";

    static std::shared_ptr<ZKPV3DemoDataFetcher> dataFetcher();
    std::string className() const override { return "ZKPV3DemoDataFetcher"; }

    // ---- Transactions
    void uploadNewInvoice(const Entity& entity, const Delegate& delegate) override;
    void uploadNewReceivePayment(const Entity& entity, const Delegate& delegate) override;
    void uploadNewPurchase(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedPurchase(const Entity& entity, const Delegate& delegate) override;
    void deleteTransaction(const Entity& entity, const Delegate& delegate) override;

    // ---- Lists
    void uploadNewItem(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedItem(const Entity& entity, const Delegate& delegate) override;
    void uploadNewVendor(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedVendor(const Entity& entity, const Delegate& delegate) override;
    void uploadNewAccount(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedAccount(const Entity& entity, const Delegate& delegate) override;
    // A list entity not yet marked deleted is renamed "<name> (deleted)" first.
    void deleteCustomer(const Entity& entity, const Delegate& delegate) override;
    void deleteVendor(const Entity& entity, const Delegate& delegate) override;
    void deleteItem(const Entity& entity, const Delegate& delegate) override;

    // ---- Attachables
    void uploadNewAttachable(const Entity& entity, const Delegate& delegate) override;
    void uploadUpdatedAttachable(const Entity& entity, const Delegate& delegate) override;
    void deleteAttachable(const Entity& entity, const Delegate& delegate) override;
    void deleteAssociationToEntity(const Entity& entity, const Entity& attachable, bool maybeDeleteAttachable,
                                   const Delegate& delegate) override;

    // ---- Company logo
    void uploadNewCompanyLogo(const base::Value& imageData, const std::string& fileName, const Delegate& delegate) override;
    void deleteCompanyLogo(const Delegate& delegate) override;
    void fetchCompanyLogoUrl(const Delegate& delegate) override;
    // The logo file: the last component of the given name inside the image cache's folder; none without
    // a cache or for a name with no usable last component.
    static std::optional<std::string> logoFilePathForFileName(const std::string& fileName);
    // Whether a stored logo path names a file inside the image cache's folder.
    static bool isLogoPathInsideImageCache(const std::string& path);

    // ---- Steps
    void fixupEntity(const Entity& entity) override;
    // toV3Map and fudgeServerJSONData into a new map, written through the type's accessor; the stale and
    // reload notifications follow 1.0 s later on the main queue.
    void saveEntity(const Entity& entity) override;
    // 0.3 s later on the main queue: fetcherReceivedData with the entity, fetcherCompletedDataTransfer, then
    // ZKPN_DATA_TRANSFER_COMPLETE with an updated-entity list of the entity's map.
    void notifyDataTransferCompletion(const Entity& entity, const Delegate& delegate);
    // Fix-up, save and completion notice; nil does nothing and tells nobody.
    void processEntityLocally(const Entity& entity, const Delegate& delegate);
    // Posts the notification at once with a new updated-entity list holding the map as updated entity.
    static void sendUpdateNotification(std::string_view name, const std::string& entityType, const base::Dictionary& map);
    void processLinkedReceivePaymentEntitiesLocally(const std::shared_ptr<ZKPReceivePayment>& payment,
                                                    bool shouldReverseReceivePayment, const Delegate& delegate);
    void updateInvoiceCustomerOpenBalanceLocally(const std::shared_ptr<ZKPInvoice>& invoice,
                                                 bool shouldReverseReceiveInvoice, const Delegate& delegate);
    void updateInvoiceSourceEstimateLocally(const std::shared_ptr<ZKPInvoice>& invoice, const Delegate& delegate);

private:
    void deleteListEntity(const Entity& entity, const Delegate& delegate);
    std::shared_ptr<ZKPV3DemoDataFetcher> self();
};
