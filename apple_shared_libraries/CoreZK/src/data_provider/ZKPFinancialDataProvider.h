#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Date.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/Value.h"
#include "data_provider/ZKPFinancialDataProtocol.h"

class ZKPAddress;
class ZKPDBManager;
class ZKPEmailAddress;
class ZKPEntitiesMemCache;
class ZKPGroupItem;
class ZKPPhoneNumber;
class ZKPTerms;
namespace sql {
class ResultSet;
}

// The financial data protocol over the v2 tables of the company cache, and the choice between it and the
// V3 facade. Callers ask sharedInstance() and talk to what it answers through the protocol. The provider
// is bound to the DB manager that was current when it was made; its one memory cache holds the customers
// and jobs that its reads built.
class ZKPFinancialDataProvider : public base::Object, public ZKPFinancialDataProtocol {
public:
    static constexpr std::string_view kNotSupportedInV2 =
        "This method is not supported in V2.  It is only available in V3.";
    static constexpr std::int64_t kErrorNoSuchInvoice = 500000;

    // Bound to `dbManager`, with an empty customers cache.
    explicit ZKPFinancialDataProvider(std::shared_ptr<ZKPDBManager> dbManager);
    ~ZKPFinancialDataProvider() override;

    std::string className() const override { return "ZKPFinancialDataProvider"; }

    // Asked on every call, never cached: a provider installed with setSharedInstance when there is one;
    // else the V3 facade while the application uses the V3 data services; else _sharedInstance().
    static std::shared_ptr<ZKPFinancialDataProvider> sharedInstance();
    // The v2 provider of the process, made on first use bound to the DB manager of that moment; the same
    // object until cleanup(). The slot is guarded: a caller during cleanup() gets the old or a new provider.
    static std::shared_ptr<ZKPFinancialDataProvider> _sharedInstance();
    // Installs a provider that sharedInstance() answers before anything else (none removes it).
    static void setSharedInstance(std::shared_ptr<ZKPFinancialDataProvider> provider);
    // Removes the installed provider.
    static void resetSharedInstance();
    // When the cache closes: removes the installed provider and sends cleanup() to the v2 provider when one
    // was made.
    static void cleanupSharedInstances();
    // False when the shared provider's parent names are the parent walk (or there is none): read without
    // the lock of sharedInstance(), for callers that would otherwise ask on every comparison. True only
    // asks them to look at sharedInstance().
    static bool sharedInstanceMayNameParentsOtherwise();

    // ---- Outside the protocol
    const std::shared_ptr<ZKPDBManager>& dbManager() const { return dbManager_; }
    const std::shared_ptr<ZKPEntitiesMemCache>& customersCache() const { return customersCache_; }
    // Empties every memory cache of the provider.
    void clearMemoryCaches() const;
    // The newest lastFetchTime of dataupdateinfo_table; none when there is no row or every one is NULL.
    std::optional<base::Date> getLastDataFetchTime() const;
    // Answers that nothing asks for.
    ZKPEntityList getAccounts() const { return {}; }
    ZKPEntityList getAccountsWithSubType(std::string_view) const { return {}; }
    ZKPEntityPtr getAccountWithName(const OptionalString&) const { return nullptr; }
    ZKPEntityList getUnpaidUsingTemplate(const OptionalString&, const Sort&) const { return {}; }
    // The vendor's detail for the type name "Vendor", the customer's for "Customer"; none for another type
    // or a missing argument (the V3 form logs a line). None here.
    virtual std::shared_ptr<ZKPContact> getContactDetailById(const OptionalString&, const OptionalString&) const {
        return nullptr;
    }
    // Whether getParentNamesForJob answers parentNamesOfJob (both forms do), so that a caller may walk the
    // parent objects itself instead of taking the list; a form that answers other names says false. Fixed
    // for the provider's life.
    virtual bool parentNamesAreTheParentWalk() const { return true; }
    // The walk of getParentNamesForJob: each parent's name (the empty text for an absent one), stopping at
    // the top customer, at a missing parent or at a parent met before.
    static std::vector<std::string> parentNamesOfJob(const ZKPJob& job);
    // The completion time kept in the open cache file; none before the first completed refresh.
    static std::optional<base::Date> storedLastSyncCompletionTimestamp();

    // ---- Life and bookkeeping over dataupdateinfo_table
    // Empties the memory caches, sends cleanup to the DB manager (it closes the database and forgets its
    // shared instance) and forgets the v2 provider, so that the next one binds to the next DB manager.
    void cleanup() override;
    std::optional<base::Date> getLastSyncCompletionTimestamp() const override;
    OptionalDate getLastUpdateTimeFor(const OptionalString& type) const override;
    bool setLastUpdateTimeFor(const OptionalString& type, const OptionalDate& lastUpdateTime, const OptionalDate& lastFetchTime) const override;

    // ---- Members that only the V3 facade reads: fixed answers, no database
    std::shared_ptr<ZKPCompanyInfo> getCompanyInfo() const override { return {}; }
    List<ZKPClass> getAllClassesSortedBy(const Sort&) const override { return {}; }
    List<ZKPDepartment> getAllDepartmentsSortedBy(const Sort&) const override { return {}; }
    std::shared_ptr<ZKPSalesTaxCode> getDefaultSalesTaxCode() const override { return {}; }
    ZKPOptionalEntityList getAllPurchaseTaxCodes() const override { return {}; }
    ZKPOptionalEntityList getAllTaxCodes() const override { return {}; }
    bool hasTaxCodes() const override { return false; }
    std::shared_ptr<ZKPSalesTaxCode> getPsuedoTaxableCode() const override { return {}; }
    std::shared_ptr<ZKPSalesTaxCode> getPsuedoNonTaxableCode() const override { return {}; }
    std::shared_ptr<ZKPItem> getItemById(const OptionalString&) const override { return {}; }
    std::shared_ptr<ZKPClass> getClassById(const OptionalString&) const override { return {}; }
    std::shared_ptr<ZKPDepartment> getDepartmentById(const OptionalString&) const override { return {}; }
    List<ZKPVendor> getAllVendorsWithProperties(const std::vector<std::string>&, const Sort&) const override { return {}; }
    OptionalList<ZKPVendor> getTopVendors(std::uint64_t, const Sort&) const override { return {}; }
    std::shared_ptr<ZKPVendor> getVendorDetailById(const OptionalString&) const override { return {}; }
    std::shared_ptr<ZKPVendor> getVendorDetailByName(const OptionalString&) const override { return {}; }
    bool readContactInfoForVendors(const List<ZKPVendor>&) const override { return false; }
    List<ZKPPurchase> getAllPurchases(const Sort&) const override { return {}; }
    ZKPPurchaseSummary getAllPurchasesGroupedByContactSortedBy(const Sort&, std::string_view) const override { return {}; }
    ZKPPurchaseSummary getPurchasesGroupedByCategory(const Sort&) const override { return {}; }
    ZKPPurchaseSummary getPurchasesGroupedByAccount(const Sort&) const override { return {}; }
    OptionalList<ZKPPurchase> getAllPurchasesForTopLevelCategory(const std::shared_ptr<ZKPEntityBase>&, const Sort&) const override { return {}; }
    std::map<std::string, std::int64_t> purchasesCountByEntityType() const override { return {}; }
    std::int64_t purchasesCount() const override { return {}; }
    List<ZKPPurchase> getAllPurchasesForContactId(const OptionalString&, const Sort&) const override { return {}; }
    List<ZKPPurchase> getAllPurchases(const Sort&, const OptionalDate&, const OptionalDate&) const override { return {}; }
    ZKPPurchaseSummary getAllPurchasesGroupedByContactSortedBy(const Sort&, std::string_view, const OptionalDate&, const OptionalDate&) const override { return {}; }
    ZKPPurchaseSummary getPurchasesGroupedByCategory(const Sort&, const OptionalDate&, const OptionalDate&) const override { return {}; }
    ZKPPurchaseSummary getPurchasesGroupedByAccount(const Sort&, const OptionalDate&, const OptionalDate&) const override { return {}; }
    OptionalList<ZKPPurchase> getAllPurchasesForTopLevelCategory(const std::shared_ptr<ZKPEntityBase>&, const Sort&, const OptionalDate&, const OptionalDate&) const override { return {}; }
    ZKPOptionalEntityList getAllEmployeesWithProperties(const std::vector<std::string>&, const Sort&) const override { return {}; }
    OptionalList<ZKPBill> getAllBills() const override { return {}; }
    std::shared_ptr<ZKPBill> getBillDetailById(const OptionalString&) const override { return {}; }
    std::shared_ptr<ZKPBillPayment> getBillPaymentDetailById(const OptionalString&) const override { return {}; }
    OptionalList<ZKPTransfer> getAllTransfers() const override { return {}; }
    std::shared_ptr<ZKPTransfer> getTransferDetailById(const OptionalString&) const override { return {}; }
    OptionalList<ZKPDeposit> getAllDeposits() const override { return {}; }
    std::shared_ptr<ZKPDeposit> getDepositById(const OptionalString&) const override { return {}; }
    // None, after logging kNotSupportedInV2 as an error.
    std::shared_ptr<ZKPInvoice> getOldestInvoiceSummary() const override;
    std::shared_ptr<ZKPInvoice> getNewestInvoiceSummary() const override;
    OptionalList<ZKPReceivePayment> getPaymentsForInvoice(const ZKPInvoice& invoice) const override;
    OptionalList<ZKPInvoice> getInvoicesForPayment(const ZKPReceivePayment& payment) const override;

    // ---- Reads and writes of the v2 tables
    std::shared_ptr<ZKPCompanyPreferences> getCompanyPreferences() const override;
    bool updateEntitiesCache(const ZKPEntityList& entities,
                             ZKPEntityList* conflictingEntities) const override;
    std::shared_ptr<ZKPContact> findContactById(const OptionalString&, const base::Class&) const override;
    ZKPOptionalEntityList getAllTerms() const override;
    ZKPOptionalEntityList getAllCustomerMessages() const override;
    std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const override;
    std::shared_ptr<ZKPSalesTax> getDefaultSalesTax() const override;
    std::shared_ptr<ZKPSalesTaxCode> getDefaultTaxCode(bool) const override;
    ZKPOptionalEntityList getAllSalesTaxes() const override;
    ZKPOptionalEntityList getAllSalesTaxCodes() const override;
    ZKPEntityPtr getItemGroup(const std::shared_ptr<ZKPItem>& groupItem) const override;
    std::int64_t getNumberOfItemsInCategory(const OptionalString&) const override;
    OptionalList<ZKPItem> getItemsWithTypes(const std::vector<std::string>&) const override;
    std::shared_ptr<ZKPTemplate> getTemplate(const OptionalString&) const override;
    std::shared_ptr<ZKPTemplate> getTemplateByName(const OptionalString&) const override;
    OptionalList<ZKPTemplate> getAllTemplatesOfType(std::string_view) const override;
    std::shared_ptr<ZKPTemplate> getLastUsedTemplateForTransactionType(std::string_view) const override;
    void saveLastUsedTemplateId(const OptionalString&, std::string_view) const override;
    std::optional<ZKPError> isDuplicateContactName(const ZKPContact&) const override;
    std::shared_ptr<ZKPCustomer> getCustomerDetailById(const OptionalString&) const override;
    ZKPEntityList getCustomerSummariesWithIds(const std::vector<std::string>&) const override;
    ZKPEntityList getCustomerDetailsWithIds(const std::vector<std::string>&) const override;
    std::shared_ptr<ZKPCustomer> getCustomerDetailFromName(const OptionalString&) const override;
    std::shared_ptr<ZKPCustomer> getCustomerDetailFromFullPathName(const OptionalString&) const override;
    std::optional<std::vector<std::shared_ptr<ZKPCustomer>>> getAllCustomersWithProperties(
        const std::vector<std::string>&, const SortList&) const override;
    List<ZKPCustomer> getAllCustomersAndAddressesSortedBy(const SortList&) const override;
    void fillCustomerPhoneNumbers() const override;
    List<ZKPCustomer> getAllCustomersWithUpcomingInvoices(const SortList&) const override;
    List<ZKPCustomer> getAllCustomersWithOverdueInvoices(const SortList&) const override;
    bool updateCustomers(const List<ZKPCustomer>& customers,
                         List<ZKPCustomer>* conflictingCustomers) const override;
    bool setCustomerEstimateListFetchedStatus(const std::string& customerId) const override;
    bool setCustomerPaidInvoiceListFetchedStatus(const std::string& customerId) const override;
    bool setCustomerSalesReceiptListFetchedStatus(const std::string& customerId) const override;
    bool setCustomerReceivePaymentListFetchedStatus(const std::string& customerId) const override;
    bool isCustomerDeleted(const std::string&) const override;
    std::int64_t getNumberOfCustomers() const override;
    OptionalList<ZKPCustomer> getJobsForCustomerById(const OptionalString&) const override;
    std::vector<std::string> getAllJobIdsForCustomerById(const OptionalString&) const override;
    std::vector<std::string> getAllBillableJobIdsForCustomerById(const OptionalString&) const override;
    List<ZKPCustomer> getAllJobsForCustomer(const std::shared_ptr<ZKPCustomer>&) const override;
    List<ZKPCustomer> getParentsForJob(const ZKPCustomer&) const override;
    std::vector<std::string> getParentNamesForJob(const ZKPJob& job) const override { return parentNamesOfJob(job); }
    // ---- Sales transactions: summaries, lists and details
    // What a read by identifier answers: the object (null for none) together with the 500000 error of an
    // unresolved transaction or reference; the object is answered even when the error is set.
    template <class T>
    struct [[nodiscard]] WithError {
        T value{};
        std::optional<ZKPError> error;
    };
    using SalesLineList = std::vector<std::shared_ptr<class ZKPTransactionLineItemBase>>;
    using PaymentLineList = std::vector<std::shared_ptr<class ZKPReceivePaymentInfo>>;
    static constexpr std::int64_t kErrorUnresolved = kErrorNoSuchInvoice;

    // The protocol's forms answer the object when there is one, else the error when one was set, else
    // null; the ...Error forms below answer both.
    std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> getTransactionDetail(
        const OptionalString& entityId, std::string_view type) const override;
    std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> getTransactionDetail(
        const ZKPTransaction& transaction) const override;
    Read<ZKPTransaction> getSalesTransactionSummary(const OptionalString& entityId,
                                                    std::string_view type) const override;
    Read<ZKPTransaction> getSalesTransactionDetail(const OptionalString& entityId,
                                                   std::string_view type) const override;
    bool deleteCustomAddressesForSalesTransactionId(const OptionalString& entityId,
                                                    std::string_view type) const override;
    void saveLastUsedTransactionNumber(const OptionalString&, std::string_view) const override;
    OptionalString getLastUsedTransactionNumberForTransactionType(std::string_view) const override;
    std::expected<std::shared_ptr<ZKPInvoice>, ZKPError> getInvoiceSummary(
        const OptionalString& invoiceId) const override;
    bool hasInvoiceDetail(const OptionalString& invoiceId) const override;
    Read<ZKPInvoice> getInvoiceDetail(const OptionalString& invoiceId) const override;
    std::int64_t getNumOverdueInvoices() const override;
    OptionalList<ZKPInvoice> getAllOverdueInvoices(const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllOpenInvoices(const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllPaidInvoices(const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllOverdueInvoicesForCustomer(const OptionalString& customerId,
                                                              const Sort& sort) const override;
    List<ZKPInvoice> getAllOverdueInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                             const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllOpenInvoicesForCustomer(const OptionalString& customerId,
                                                           const Sort& sort) const override;
    List<ZKPInvoice> getAllOpenInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                          const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllPaidInvoicesForCustomer(const OptionalString& customerId,
                                                           const Sort& sort) const override;
    List<ZKPInvoice> getAllPaidInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                          const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllInvoicesSince(base::Date date, const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllUnpaidInvoicesForCustomer(const OptionalString& customerId,
                                                             const Sort& sort) const override;
    std::vector<std::shared_ptr<ZKPInvoice>> getAllUnpaidInvoicesForCustomerAndJobs(
        const std::optional<std::string>& customerId,
        const std::vector<ZKPSortDescriptor>& sortDescriptors) const override;
    OptionalList<ZKPInvoice> getAllInvoicesForCustomer(const OptionalString& customerId,
                                                       const Sort& sort) const override;
    List<ZKPInvoice> getAllInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                      const Sort& sort) const override;
    Read<ZKPSalesReceipt> getSalesReceiptSummary(const OptionalString& entityId) const override;
    Read<ZKPSalesReceipt> getSalesReceiptDetail(const OptionalString& entityId) const override;
    List<ZKPSalesReceipt> getAllSalesReceipts(const Sort& sort) const override;
    List<ZKPSalesReceipt> getAllSalesReceiptsForCustomer(const OptionalString& customerId,
                                                         const Sort& sort) const override;
    List<ZKPSalesReceipt> getAllSalesReceiptsForCustomerAndJobs(const OptionalString& customerId,
                                                                const Sort& sort) const override;
    Read<ZKPReceivePayment> getReceivePaymentSummary(const OptionalString& entityId) const override;
    Read<ZKPReceivePayment> getReceivePaymentDetail(const OptionalString& entityId) const override;
    OptionalList<ZKPReceivePayment> getAllReceivePayments(const Sort& sort) const override;
    OptionalList<ZKPReceivePayment> getAllReceivePaymentsForCustomer(const OptionalString& customerId,
                                                                     const Sort& sort) const override;
    List<ZKPReceivePayment> getAllReceivePaymentsForCustomerAndJobs(const OptionalString& customerId,
                                                                    const Sort& sort) const override;
    Read<ZKPEstimate> getEstimateSummary(const OptionalString& entityId) const override;
    Read<ZKPEstimate> getEstimateDetail(const OptionalString& entityId) const override;
    OptionalList<ZKPEstimate> getRecentActiveEstimates(const Sort& sort, std::uint64_t limit) const override;
    OptionalList<ZKPEstimate> getActiveEstimatesInPastDays(const Sort& sort,
                                                           std::int64_t days) const override;
    OptionalList<ZKPEstimate> getAllActiveEstimates(const Sort& sort) const override;
    List<ZKPEstimate> getRecentActiveEstimatesForCustomer(const OptionalString& customerId, const Sort& sort,
                                                          std::uint64_t limit) const override;
    List<ZKPEstimate> getRecentActiveEstimatesForCustomerAndJobs(const OptionalString& customerId,
                                                                 const Sort& sort,
                                                                 std::uint64_t limit) const override;
    OptionalList<ZKPEstimate> getActiveEstimatesInPastDaysForCustomer(const OptionalString& customerId,
                                                                      std::int64_t days,
                                                                      const Sort& sort) const override;
    List<ZKPEstimate> getActiveEstimatesInPastDaysForCustomerAndJobs(const OptionalString& customerId,
                                                                     std::int64_t days,
                                                                     const Sort& sort) const override;
    OptionalList<ZKPEstimate> getAllEstimatesForCustomer(const OptionalString& customerId,
                                                         const Sort& sort) const override;
    List<ZKPEstimate> getAllEstimatesForCustomerAndJobs(const OptionalString& customerId,
                                                        const Sort& sort) const override;

    // Reads by identifier (internal or external id) with their error. A summary whose row exists is
    // answered even when a reference of it is unresolved.
    WithError<std::shared_ptr<ZKPInvoice>> getInvoiceSummaryError(const OptionalString& invoiceId) const;
    WithError<std::shared_ptr<ZKPSalesReceipt>> getSalesReceiptSummaryError(
        const OptionalString& entityId) const;
    WithError<std::shared_ptr<ZKPEstimate>> getEstimateSummaryError(const OptionalString& entityId) const;
    WithError<std::shared_ptr<ZKPReceivePayment>> getReceivePaymentSummaryError(
        const OptionalString& entityId) const;
    // "estimate", "invoice" or "sales_receipt"; another type throws "Unknown entity type passed to
    // getSalesTransactionDetail.".
    WithError<std::shared_ptr<ZKPTransaction>> getSalesTransactionSummaryError(const OptionalString& entityId,
                                                                               std::string_view type) const;
    // The summary completed with lines, customer details and template; 500000 with null for a missing one.
    WithError<std::shared_ptr<ZKPInvoice>> getInvoiceDetailError(const OptionalString& invoiceId) const;
    WithError<std::shared_ptr<ZKPSalesReceipt>> getSalesReceiptDetailError(
        const OptionalString& entityId) const;
    WithError<std::shared_ptr<ZKPEstimate>> getEstimateDetailError(const OptionalString& entityId) const;
    WithError<std::shared_ptr<ZKPReceivePayment>> getReceivePaymentDetailError(
        const OptionalString& entityId) const;
    WithError<std::shared_ptr<ZKPTransaction>> getSalesTransactionDetailError(const OptionalString& entityId,
                                                                              std::string_view type) const;
    // "payment" reads a received payment, any other type a sales transaction.
    WithError<std::shared_ptr<ZKPTransaction>> getTransactionDetailError(const OptionalString& entityId,
                                                                         std::string_view type) const;
    // By the object's exact class; another class answers null without an error.
    WithError<std::shared_ptr<ZKPTransaction>> getTransactionDetailError(
        const ZKPTransaction& transaction) const;
    // The lines of a sales transaction in stored order; none without a row. `lineTable` and `ownerColumn`
    // must be one of the three line tables with its owner column, else none.
    WithError<std::optional<SalesLineList>> getSalesTransactionLineItems(const OptionalString& txnId,
                                                                         std::string_view lineTable,
                                                                         std::string_view ownerColumn) const;
    // The payment's lines by their invoice's due day, lines without an invoice last in stored order.
    WithError<std::optional<PaymentLineList>> getPaymentLineItems(const OptionalString& paymentId) const;
    // Complete the summary in place; false with 500000 when its customer (or an invoice's or estimate's
    // terms) cannot be resolved. An error of a line stays without changing the answer.
    WithError<bool> readSalesTransactionDetails(class ZKPSalesTransaction& summary) const;
    WithError<bool> readReceivePaymentsDetails(ZKPReceivePayment& summary) const;
    // Whether an "estimate" or "invoice" row of the id exists, in any state; another type throws
    // "Unexpected transaction type".
    bool transactionExists(const OptionalString& entityId, std::string_view type) const;
    // Whether the receipt's row names a customer.
    bool salesReceiptHasCustomerId(const OptionalString& receiptId) const;

    bool isSalesTaxEnabled() const override;
    bool isSalesTaxSetUp() const override;

    // ---- Rows, lookups and writers of the v2 tables that the provider's reads share
    // The customer or job of a row carrying the customer columns (customerInternalId, customerExternalId,
    // customerName, firstName, lastName, customerCompanyName, customerOpenBalance, note, customerDeleted,
    // parentCustomerId, parentCustomerName, billWithParent, topLevelCustomerId, topLevelCustomerName): the
    // cached object of customerInternalId unchanged, else a new one, cached. None without customerInternalId.
    std::shared_ptr<ZKPCustomer> customerFromResultSet(const sql::ResultSet& rs) const;
    // The row's object with its details read once (terms, taxes, flags, contact details).
    std::shared_ptr<ZKPCustomer> readCustomerDetailFromResultSet(const sql::ResultSet& rs) const;
    // Own open balance (none counts as zero) plus the roll-up of every job below.
    void setCustomerOpenBalanceWithJobs(const std::shared_ptr<ZKPCustomer>& customer) const;
    // The descendants of the customer under `mapping` (parent external id -> jobs), depth first; links
    // each to its parent and sets the balances with jobs.
    List<ZKPCustomer> getJobsForCustomer(
        const std::shared_ptr<ZKPCustomer>& customer,
        const std::unordered_map<std::string, List<ZKPCustomer>>& mapping) const;
    // The addresses of address_table given to the cached customers they belong to.
    void fillCustomerAddresses() const;
    OptionalList<ZKPAddress> getContactAddresses(const OptionalString& ownerId) const;
    OptionalList<ZKPPhoneNumber> getContactPhoneNumbers(const OptionalString& ownerId) const;
    OptionalList<ZKPEmailAddress> getContactEmailAddresses(const OptionalString& ownerId) const;
    // A transaction's own address by its row key; none for an empty key.
    std::shared_ptr<ZKPAddress> getCustomAddress(const OptionalString& key) const;
    // By either id, whatever the active and deleted flags; none for none.
    std::shared_ptr<ZKPTerms> getTerms(const OptionalString& termsId) const;
    std::shared_ptr<ZKPTerms> getTermsFromName(const OptionalString& name) const;
    std::shared_ptr<ZKPPaymentMethod> getPaymentMethod(const OptionalString& paymentMethodId) const;
    std::shared_ptr<ZKPSalesTaxCode> getSalesTaxCode(const OptionalString& taxCodeId) const;
    std::shared_ptr<ZKPSalesTax> getSalesTax(const OptionalString& salesTaxId) const;
    // The active discounts by name; none when there is none.
    ZKPOptionalEntityList getAllDiscounts() const;
    // A group member (an item or a discount, by `klass`) from an item-columns row.
    std::shared_ptr<ZKPItem> newItemInGroupFromResultSet(const sql::ResultSet& rs,
                                                         const base::Class& klass) const;
    // Replaces item_groups_table with the groups' members, all or nothing: false (the previous members kept)
    // when a row cannot be written.
    bool updateGroupItems(const std::vector<std::shared_ptr<ZKPGroupItem>>& groups) const;
    // The template of a transaction row of `tableName` ("invoice_table", "sales_receipt_table",
    // "estimate_table"); none for another table.
    std::shared_ptr<ZKPTemplate> getTemplateByTransactionId(const OptionalString& transactionId,
                                                            std::string_view tableName) const;
    // The first template of the type, else a blank one (with a warning).
    std::shared_ptr<ZKPTemplate> getZKWTemplateForTransactionType(std::string_view type) const;

    // ---- Writers of the v2 tables
    // Each answers success. A writer with a transaction writes its batch whole or not at all; one without
    // keeps the rows written before its first failed statement. Conflicting lists get the deleted entities
    // whose state is an error, and are handed out only after a batch written without a failure.
    using EntityList = ZKPEntityList;
    bool updateItems(const EntityList& items) const;
    bool updateDiscounts(const EntityList& discounts) const;
    bool updateTerms(const EntityList& terms, EntityList* conflictingTerms) const;
    bool updateSalesTaxes(const EntityList& salesTaxes, EntityList* conflictingSalesTaxes) const;
    bool updateSalesTaxCodes(const EntityList& salesTaxCodes, EntityList* conflictingSalesTaxCodes) const;
    bool updatePaymentMethods(const EntityList& paymentMethods) const;
    // The previous templates stay when the new ones cannot all be written.
    bool updateTemplates(const EntityList& templates) const;
    bool updateCustomerMessages(const EntityList& messages) const;
    bool updateCompanyPreferences(const std::shared_ptr<ZKPCompanyPreferences>& preferences) const;
    // Addresses, phone numbers and e-mail addresses of the contacts, replaced for all of them at once.
    bool updateContactInfo(const List<ZKPCustomer>& contacts) const;
    bool updateAddresses(const List<ZKPCustomer>& contacts, const std::vector<std::string>& idsList) const;
    bool updatePhoneNumbers(const List<ZKPCustomer>& contacts, const std::vector<std::string>& idsList) const;
    bool updateEmailAddresses(const List<ZKPCustomer>& contacts,
                              const std::vector<std::string>& idsList) const;
    // Sets the flag column (one of the four fetched* columns) of the customer's row; the customer leaves the
    // memory cache in either case.
    bool setCustomerTxnListFetchedStatus(const std::string& customerId,
                                         std::string_view listColumnName) const;
    // Table and column names are the writers' own fixed names, never entity data.
    bool setEntityAsDeleted(const OptionalString& entityId, std::string_view tableName,
                            std::string_view idColumnName) const;
    std::optional<base::Date> getLastUpdateTimeForEntity(const OptionalString& entityId,
                                                         std::string_view tableName,
                                                         std::string_view idColumnName) const;
    OptionalString getSyncTokenForEntity(const OptionalString& entityId, std::string_view tableName,
                                         std::string_view idColumnName) const;
    // The internal ids of the entities, in order (an entity without one is left out).
    static std::vector<std::string> getPropertyValuesList(const EntityList& entities);
    // The value of the named property of each object, in order (null for a missing object or property);
    // the objects themselves without a name.
    static base::Array getPropertyValuesList(const std::vector<std::shared_ptr<base::Object>>& objects,
                                             const OptionalString& propName);

    // ---- Sales transaction writers
    bool updateInvoices(const EntityList& invoices, EntityList* conflictingInvoices) const;
    bool updateSalesReceipts(const EntityList& salesReceipts, EntityList* conflictingSalesReceipts) const;
    bool updateEstimates(const EntityList& estimates, EntityList* conflictingEstimates) const;
    bool updateReceivePayments(const EntityList& payments) const;
    // The transactions that differ from their cached copies ("invoice" or "sales_receipt"), in order.
    EntityList changedSalesTransactionsSinceLastRefresh(const EntityList& transactions,
                                                        std::string_view entityType) const;
    // {"lastUpdateTime", "lineItemCount", "syncToken"} of the cached copy with line rows; none otherwise.
    std::optional<base::Dictionary> getFilteringInfoForSalesTransaction(const OptionalString& transactionId,
                                                                        std::string_view type) const;
    // Replace the line rows of the owners; `lineTable` and `idField` are one of the writers' fixed pairs.
    bool updateSalesLineItems(const SalesLineList& lines, std::string_view lineTable,
                              std::string_view idField, const std::vector<std::string>& onTransactions) const;
    bool updatePaymentLineItems(const std::vector<std::shared_ptr<class ZKPPaymentInfo>>& lines,
                                std::string_view lineTable, std::string_view idField,
                                const std::vector<std::string>& onTransactions) const;
    static SalesLineList collectLineItems(const EntityList& transactions);
    // Each line first gets its payment's external id as paymentId.
    static std::vector<std::shared_ptr<class ZKPPaymentInfo>> collectPaymentLineItems(
        const EntityList& payments);
    // The new address row's id as text; the empty text without an address. A failed insert is an error.
    std::expected<std::string, base::Error> updateCustomAddresses(
        const class ZKPSalesTransaction& transaction, std::string_view type) const;
    bool deleteCustomAddressForId(const std::string& addressId) const;

private:
    // The positions of the customer columns in one result set.
    struct CustomerColumns;
    std::shared_ptr<ZKPCustomer> customerFromResultSet(const sql::ResultSet& rs,
                                                       const CustomerColumns& columns) const;
    // Held by the reads that change cached customers in place (details, parents, balances, addresses).
    mutable std::recursive_mutex customersLock_;

protected:
    // A form that reads elsewhere: bound to no DB manager.
    ZKPFinancialDataProvider();

private:
    std::shared_ptr<ZKPDBManager> dbManager_;
    std::vector<std::shared_ptr<ZKPEntitiesMemCache>> entityCaches_;
    std::shared_ptr<ZKPEntitiesMemCache> customersCache_;

    // ---- Sales transaction reads: the four summary queries and their row readers
    // One query call's state: the moment taken once and the references resolved once per call.
    struct SummaryCall;
    template <class T>
    struct SummaryRow {
        std::shared_ptr<T> object;
        bool unresolved = false;  // a customer or terms reference that no cached row answers
    };
    std::vector<SummaryRow<ZKPInvoice>> getInvoiceSummaryArguments(const Sort& sort,
                                                                   std::string_view condition,
                                                                   std::vector<base::Value> values) const;
    std::vector<SummaryRow<ZKPSalesReceipt>> getSalesReceiptSummaryArguments(
        const Sort& sort, std::string_view condition, std::vector<base::Value> values) const;
    std::vector<SummaryRow<ZKPReceivePayment>> getReceivePaymentSummaryArguments(
        const Sort& sort, std::string_view condition, std::vector<base::Value> values) const;
    // The active estimates, or with `includeInactive` every present estimate.
    std::vector<SummaryRow<ZKPEstimate>> getEstimateSummaryArguments(const Sort& sort,
                                                                     std::string_view condition,
                                                                     std::vector<base::Value> values,
                                                                     bool includeInactive = false) const;
    // The `limit` newest active estimates through temp_estimate_table, in the sort's order.
    std::vector<SummaryRow<ZKPEstimate>> getEstimateSummaryLimitToFirst(
        const Sort& sort, std::uint64_t limit, std::string_view condition,
        std::vector<base::Value> values) const;
    SummaryRow<ZKPInvoice> newInvoiceFromResultSet(const sql::ResultSet& rs, SummaryCall& call) const;
    SummaryRow<ZKPSalesReceipt> newSalesReceiptFromResultSet(const sql::ResultSet& rs,
                                                             SummaryCall& call) const;
    SummaryRow<ZKPReceivePayment> newReceivePaymentFromResultSet(const sql::ResultSet& rs,
                                                                 SummaryCall& call) const;
    SummaryRow<ZKPEstimate> newEstimateFromResultSet(const sql::ResultSet& rs, SummaryCall& call) const;
    // The header fields every sales summary reads by name: flags, custom addresses, customer.
    void readSalesSummaryNamedColumns(class ZKPSalesTransaction& sales, const sql::ResultSet& rs) const;
    std::shared_ptr<class ZKPPaymentMethod> paymentMethodOfCall(const OptionalString& id,
                                                                SummaryCall& call) const;
    // The lines of a sales transaction, errors of unresolved references added to `error`.
    std::optional<SalesLineList> readSalesLines(const OptionalString& txnId, std::string_view lineTable,
                                                std::string_view ownerColumn,
                                                std::optional<ZKPError>& error) const;
};
