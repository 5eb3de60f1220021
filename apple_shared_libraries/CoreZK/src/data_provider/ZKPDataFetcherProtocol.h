/*
 * Declares the interface through which the data manager talks to a service, whichever fetcher
 * class stands behind it. The manager makes a fetcher, registers it under its unique id, then
 * calls one request operation and passes itself as the delegate. Results come back through that
 * delegate, with the fetcher itself as the argument that lets the manager find the waiting client.
 * An override has to end its transfer with a completion or failure callback, because that is when
 * the manager drops the registration and, for a refresher, restarts the refresh timer.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

// A forward declaration is enough here, since the delegate is handled just through shared
// pointers. Code that calls the delegate needs its full header.
class ZKPDataFetcherDelegate;
namespace base {
// Declared without its header for the same reason: the type appears as the target of a shared
// pointer, and the default body returns a null one.
class Operation;
}

// One transfer with the service. Fetcher classes are found by name in the class registry
// ("ZKPV3DataFetcher", "ZKPV3DemoDataFetcher", "ZKPDataFetcher", "ZKPTabletDataFetcher",
// "ZKPDemoDataFetcher") and made through its factory; a fetcher serves one request. The request operations
// answer nothing by default; entities travel as objects, lists and raw data as values. The delegate
// argument is the data manager.
class ZKPDataFetcherProtocol : public base::Object {
public:
    using Delegate = std::shared_ptr<ZKPDataFetcherDelegate>;
    using Entity = std::shared_ptr<base::Object>;
    using Text = std::optional<std::string>;

    // Key of the manager's transfer maps. It has to stay the same from registration to the final
    // callback, and be different for transfers that run at the same time: a second fetcher with an
    // id already in use would replace the first one's entry, and the first client would no longer
    // be found.
    virtual const std::string& uniqueId() const = 0;
    // Marks a refresh of the local cache. The manager reads it to see whether a refresh is already
    // running and to decide whether the end of this transfer restarts the refresh timer. One of
    // these reads happens while the manager holds its lock, so an implementation should just
    // return a stored flag.
    virtual bool isRefresher() const = 0;
    // The manager reads the flag afresh at each decision, so a change in the middle of a transfer
    // also changes whether its end restarts the timer.
    virtual void setRefresher(bool refresher) = 0;

    // ---- Refresh and bulk reads
    virtual void refreshLocalCache(const Delegate&) {}
    // An override returns before the data is there; the delegate receives the data and the end of
    // the transfer later.
    virtual void getAllData(const Delegate&) {}
    virtual void fetchNonTransactionFTUData(const Delegate&) {}
    virtual void fetchTransactionFTUData(const Delegate&) {}
    virtual void fetchAllNonTransactionEntities(const Delegate&) {}
    virtual void fetchAllTransactionEntities(const Delegate&) {}
    // The customers travel in one value, so that a single request can cover a whole list; the same
    // holds for the other reads by customer below.
    virtual void fetchEstimatesForCustomers(const base::Value& /*customers*/, const Delegate&) {}
    virtual void fetchPaidInvoices(const Delegate&) {}
    virtual void fetchPaidInvoicesForCustomers(const base::Value& /*customers*/, const Delegate&) {}
    virtual void fetchSalesReceiptsForCustomers(const base::Value& /*customers*/, const Delegate&) {}
    virtual void fetchReceivePaymentsForCustomers(const base::Value& /*customers*/, const Delegate&) {}
    virtual void fetchInvoicesForPayment(const Entity& /*payment*/, const Delegate&) {}
    virtual void fetchBillsForPayment(const Entity& /*billPayment*/, const Delegate&) {}
    virtual void fetchEntityDetails(const Entity&, bool /*includeDependents*/, const Delegate&) {}

    // ---- Geocoding, feedback and surveys
    virtual void fetchGeolocationWithAddress(const Entity&, const Delegate&) {}
    // Outside a demo the manager sends both geolocation requests to the non-V3 fetcher classes,
    // even when V3 services are in use. A V3 fetcher is therefore reached with them just in its
    // demo form.
    virtual void fetchGeolocationsForAddresses(const base::Value&, const Delegate&) {}
    // An absent text means that the caller gave no value, which is different from an empty string.
    // The manager's shorter form leaves out the start date and the partner this way.
    virtual void submitFeedbackWithComments(const Text& /*comments*/, const Text& /*phoneNumber*/,
                                            const Text& /*email*/, bool /*canContactUser*/, std::int64_t /*rating*/,
                                            const Text& /*companyStartDate*/, const Text& /*subscriptionPartner*/,
                                            const Delegate&) {}
    // The manager reaches the survey and feedback operations through the \"ZKPDataFetcher\" class
    // by name, so overrides in the other fetcher classes are not used by it.
    virtual void submitNetPromoterSurveyWithScore(std::int64_t /*score*/, const Text& /*comments*/,
                                                  const Text& /*phoneNumber*/, const Text& /*email*/,
                                                  bool /*canContactUser*/, const Delegate&) {}
    // The v2 fetcher's form with the company's start date and subscription partner.
    virtual void submitNetPromoterSurveyWithScoreCompanyStartDate(std::int64_t /*score*/, const Text& /*comments*/,
                                                                  const Text& /*phoneNumber*/, const Text& /*email*/,
                                                                  bool /*canContactUser*/,
                                                                  const Text& /*companyStartDate*/,
                                                                  const Text& /*subscriptionPartner*/,
                                                                  const Delegate&) {}
    virtual void submitNetPromoterSurveyOptOutWithDelegate(const Delegate&) {}
    virtual void submitNetPromoterSurveyEligibilityOperationWithDelegate(const Delegate&) {}
    virtual void fetchMerchantReceipt(const Entity&, const Delegate&) {}

    // ---- Transactions
    virtual void uploadNewInvoice(const Entity&, const Delegate&) {}
    virtual void uploadNewSalesReceipt(const Entity&, const Delegate&) {}
    virtual void uploadNewSalesReceiptWithPayment(const Entity& /*receipt*/, const Entity& /*payment*/,
                                                  const Delegate&) {}
    virtual void uploadNewEstimate(const Entity&, const Delegate&) {}
    // The signature is raw data and so comes as a value, while the transaction and its charge come
    // as objects.
    virtual void uploadTransaction(const Entity& /*transaction*/, const Entity& /*charge*/,
                                   const base::Value& /*signature*/, const Delegate&) {}
    virtual void uploadNewReceivePayment(const Entity&, const Delegate&) {}
    virtual void uploadNewPurchase(const Entity&, const Delegate&) {}
    virtual void uploadUpdatedPurchase(const Entity&, const Delegate&) {}
    virtual void deleteTransaction(const Entity&, const Delegate&) {}
    virtual void voidMASTransaction(const Entity&, const Delegate&) {}
    virtual void uploadNewChargeSignature(const base::Value& /*signature*/, const std::string& /*transactionId*/,
                                          const Delegate&) {}
    virtual void generateDocument(const Entity& /*transaction*/, const Delegate&) {}
    virtual void generateDocumentZKDT(const Entity& /*transaction*/, const Delegate&) {}
    virtual void getOvrPaymentLink(const Entity& /*transaction*/, const Delegate&) {}
    virtual void emailTransaction(const Entity&, const std::string& /*subject*/, const std::string& /*message*/,
                                  const Delegate&) {}

    // ---- Lists
    virtual void uploadNewCustomer(const Entity&, const Delegate&) {}
    virtual void uploadUpdatedCustomer(const Entity&, const Delegate&) {}
    virtual void deleteCustomer(const Entity&, const Delegate&) {}
    virtual void uploadNewItem(const Entity&, const Delegate&) {}
    virtual void uploadUpdatedItem(const Entity&, const Delegate&) {}
    virtual void deleteItem(const Entity&, const Delegate&) {}
    virtual void uploadNewVendor(const Entity&, const Delegate&) {}
    virtual void uploadUpdatedVendor(const Entity&, const Delegate&) {}
    virtual void deleteVendor(const Entity&, const Delegate&) {}
    virtual void uploadNewAccount(const Entity&, const Delegate&) {}
    virtual void uploadUpdatedAccount(const Entity&, const Delegate&) {}
    virtual void uploadNewDepartment(const Entity&, const Delegate&) {}
    virtual void uploadUpdatedDepartment(const Entity&, const Delegate&) {}
    virtual void uploadNewClass(const Entity&, const Delegate&) {}
    virtual void uploadUpdatedClass(const Entity&, const Delegate&) {}
    virtual void uploadNewNote(const Entity&, const Delegate&) {}
    virtual void uploadUpdatedNote(const Entity&, const Delegate&) {}
    virtual void deleteNote(const Entity&, const Delegate&) {}

    // ---- Attachables
    virtual void uploadNewAttachable(const Entity&, const Delegate&) {}
    virtual void uploadUpdatedAttachable(const Entity&, const Delegate&) {}
    virtual void deleteAttachable(const Entity&, const Delegate&) {}
    virtual void deleteAssociationToEntity(const Entity& /*entity*/, const Entity& /*attachable*/,
                                           bool /*maybeDeleteAttachable*/, const Delegate&) {}
    // The manager's own copyAttachable does not come through here; it runs an operation on the
    // attachable object itself.
    virtual void copyAttachable(const Entity&, const Delegate&) {}
    virtual void fetchTemporaryDownloadUrisForAttachablesWithIds(const base::Value&, const Delegate&) {}

    // ---- Company
    virtual void uploadUpdatedCompanyPreferences(const Entity&, const Delegate&) {}
    virtual void uploadUpdatedCompanyInfo(const Entity&, const Delegate&) {}
    // The image comes as raw data in a value, with the file name next to it, because there is no
    // entity that could carry the two.
    virtual void uploadNewCompanyLogo(const base::Value& /*imageData*/, const std::string& /*fileName*/,
                                      const Delegate&) {}
    virtual void deleteCompanyLogo(const Delegate&) {}
    virtual void fetchCompanyLogoUrl(const Delegate&) {}

    // ---- Reports and documents
    // The request that downloads the register; none when nothing was sent.
    virtual std::shared_ptr<base::Operation> fetchRegisterForAccount(const Entity&, const Delegate&) { return nullptr; }
    virtual void fetchFinancialReport(const Entity& /*request*/, const Delegate&) {}

    // ---- Bulk upload
    virtual void uploadEntities(const base::Value&, const Delegate&, bool /*refreshData*/) {}
};
