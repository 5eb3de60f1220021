#include "data_provider/ZKPDemoDataFetcher.h"

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "model/accounting/ZKPEntityBase.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPUtilities.h"

namespace {

const bool kRegistered = [] {
    base::ClassBuilder<ZKPDemoDataFetcher>::lazy("ZKPDemoDataFetcher", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPDemoDataFetcher> ZKPDemoDataFetcher::dataFetcher() { return std::make_shared<ZKPDemoDataFetcher>(); }

ZKPDemoDataFetcher::ZKPDemoDataFetcher() : uniqueId_(ZKPUtilities::generateUniqueToken()) { (void)kRegistered; }

void ZKPDemoDataFetcher::fixupEntity(const Entity& entity) {
    if (auto e = std::dynamic_pointer_cast<ZKPEntityBase>(entity)) e->fudgeServerData();
}

void ZKPDemoDataFetcher::updateEntity(const Entity& entity) {
    if (auto e = std::dynamic_pointer_cast<ZKPEntityBase>(entity)) e->setLastUpdateTime(base::Clock::now());
}

void ZKPDemoDataFetcher::saveEntity(const Entity&) {}

void ZKPDemoDataFetcher::notifyDelegate(const Delegate& delegate, const Entity& data) {
    auto me = shared_from_this();
    base::DispatchQueue::main()->after(kNoticeDelay, [me, delegate, data] {
        if (delegate) {
            if (data) delegate->fetcherReceivedData(me, data);
            delegate->fetcherCompletedDataTransfer(me);
        }
        ZKPNotificationHelper::post(ZKPN_DATA_TRANSFER_COMPLETE, nullptr);
    });
}

void ZKPDemoDataFetcher::fixupEntityAndNotifyDelegate(const Entity& entity, const Delegate& delegate) {
    fixupEntity(entity);
    saveEntity(entity);
    notifyDelegate(delegate, entity);
}

void ZKPDemoDataFetcher::updateEntityAndNotifyDelegate(const Entity& entity, const Delegate& delegate) {
    updateEntity(entity);
    saveEntity(entity);
    notifyDelegate(delegate, entity);
}

void ZKPDemoDataFetcher::refreshLocalCache(const Delegate& delegate) { notifyDelegate(delegate, nullptr); }
void ZKPDemoDataFetcher::fetchAllNonTransactionEntities(const Delegate& delegate) { notifyDelegate(delegate, nullptr); }
void ZKPDemoDataFetcher::fetchAllTransactionEntities(const Delegate& delegate) { notifyDelegate(delegate, nullptr); }
void ZKPDemoDataFetcher::fetchEstimatesForCustomers(const base::Value&, const Delegate& delegate) {
    notifyDelegate(delegate, nullptr);
}
void ZKPDemoDataFetcher::fetchPaidInvoices(const Delegate& delegate) { notifyDelegate(delegate, nullptr); }
void ZKPDemoDataFetcher::fetchPaidInvoicesForCustomers(const base::Value&, const Delegate& delegate) {
    notifyDelegate(delegate, nullptr);
}
void ZKPDemoDataFetcher::fetchSalesReceiptsForCustomers(const base::Value&, const Delegate& delegate) {
    notifyDelegate(delegate, nullptr);
}
void ZKPDemoDataFetcher::fetchEntityDetails(const Entity&, bool, const Delegate& delegate) {
    notifyDelegate(delegate, nullptr);
}
void ZKPDemoDataFetcher::submitNetPromoterSurveyEligibilityOperationWithDelegate(const Delegate& delegate) {
    notifyDelegate(delegate, nullptr);
}

void ZKPDemoDataFetcher::uploadNewCustomer(const Entity& entity, const Delegate& delegate) {
    fixupEntityAndNotifyDelegate(entity, delegate);
}
void ZKPDemoDataFetcher::uploadUpdatedCustomer(const Entity& entity, const Delegate& delegate) {
    updateEntityAndNotifyDelegate(entity, delegate);
}
void ZKPDemoDataFetcher::uploadUpdatedCompanyInfo(const Entity& entity, const Delegate& delegate) {
    fixupEntityAndNotifyDelegate(entity, delegate);
}
void ZKPDemoDataFetcher::uploadNewSalesReceipt(const Entity& entity, const Delegate& delegate) {
    fixupEntityAndNotifyDelegate(entity, delegate);
}
void ZKPDemoDataFetcher::uploadNewEstimate(const Entity& entity, const Delegate& delegate) {
    fixupEntityAndNotifyDelegate(entity, delegate);
}
