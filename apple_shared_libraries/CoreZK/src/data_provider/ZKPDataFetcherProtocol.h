#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

class ZKPDataFetcherDelegate;

// One transfer with the service. Fetcher classes are found by name in the class registry
// ("ZKPV3DataFetcher", "ZKPV3DemoDataFetcher", "ZKPDataFetcher", "ZKPTabletDataFetcher",
// "ZKPDemoDataFetcher") and made through its factory; a fetcher serves one request. The request operations
// answer nothing by default; entities and lists travel as objects and values.
class ZKPDataFetcherProtocol : public base::Object {
public:
    using Delegate = std::shared_ptr<ZKPDataFetcherDelegate>;
    using Entity = std::shared_ptr<base::Object>;

    virtual const std::string& uniqueId() const = 0;
    virtual bool isRefresher() const = 0;
    virtual void setRefresher(bool refresher) = 0;

    virtual void refreshLocalCache(const Delegate&) {}
    virtual void getAllData(const Delegate&) {}
    virtual void fetchNonTransactionFTUData(const Delegate&) {}
    virtual void fetchTransactionFTUData(const Delegate&) {}
    virtual void fetchPaidInvoices(const Delegate&) {}
    virtual void deleteCompanyLogo(const Delegate&) {}
    virtual void fetchCompanyLogoUrl(const Delegate&) {}
    virtual void fetchEntityDetails(const Entity&, bool /*includeDependents*/, const Delegate&) {}
    virtual void fetchGeolocationWithAddress(const Entity&, const Delegate&) {}
    virtual void fetchGeolocationsForAddresses(const base::Value&, const Delegate&) {}
    virtual void uploadNewInvoice(const Entity&, const Delegate&) {}
    virtual void uploadNewSalesReceipt(const Entity&, const Delegate&) {}
    virtual void uploadNewEstimate(const Entity&, const Delegate&) {}
    virtual void uploadNewReceivePayment(const Entity&, const Delegate&) {}
    virtual void uploadNewPurchase(const Entity&, const Delegate&) {}
    virtual void uploadNewCustomer(const Entity&, const Delegate&) {}
    virtual void uploadUpdatedCustomer(const Entity&, const Delegate&) {}
    virtual void deleteCustomer(const Entity&, const Delegate&) {}
    virtual void uploadNewAttachable(const Entity&, const Delegate&) {}
    virtual void fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value&, const Delegate&) {}
    virtual void emailTransaction(const Entity&, const std::string& /*subject*/, const std::string& /*message*/,
                                  const Delegate&) {}
    virtual Entity fetchRegisterForAccount(const Entity&, const Delegate&) { return nullptr; }
    virtual void uploadEntities(const base::Value&, const Delegate&, bool /*refreshData*/) {}
};
