/*
 * Declares the shared financial data provider through which callers reach company settings,
 * contacts, items, templates, transactions and sales tax. A caller takes the object from
 * sharedInstance and uses the protocol's virtual methods on it. Ids mostly arrive as optional
 * strings, so an absent id is a legal argument. Answers come in several shapes: a shared pointer
 * that can be null, a list, a bool, or a std::expected whose other side is a ZKPError. Apart from
 * cleanup, the instance methods are const, even those that write, because what they change lies
 * outside the object.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data_provider/ZKPFinancialDataProtocol.h"
#include "data_provider/ZKPFinancialDataProvider.h"

// The financial data protocol over the V3 cache: each operation takes the accessor of its table from the
// registry at the time of the call and answers what it answers; a few compute their answer from several
// accessors or from the configuration. No state of its own except "txnNumbers.plist", the last
// transaction number used per company and type in the documents folder.
class ZKPFinancialDataAccessor : public ZKPFinancialDataProvider {
public:
    using ZKPFinancialDataProtocol::OptionalDate;
    using ZKPFinancialDataProtocol::OptionalString;

    // The name is a literal and does not follow a rename of the class.
    std::string className() const override { return "ZKPFinancialDataAccessor"; }
    // The process's one facade, made on first use.
    static std::shared_ptr<ZKPFinancialDataAccessor> sharedInstance();

    // A bare file name without a folder, the form saveValue expects for its fileName. Under a
    // changed name, the numbers already saved would no longer be found.
    static constexpr std::string_view kTransactionNumbersFile = "txnNumbers.plist";
    // Text rather than a number, so it compares directly with the ids that getTemplate takes.
    static constexpr std::string_view kDummyTemplateId = "1";
    static constexpr std::string_view kDummyTemplateName = "dummyTemplate";

    // ---- Outside the protocol
    // The vendor of the id, else the customer.
    std::shared_ptr<ZKPContact> getContactDetailById(const OptionalString& entityId) const;
    // "Vendor" reads a vendor, "Customer" a customer; a missing argument or another type logs and answers none.
    std::shared_ptr<ZKPContact> getContactDetailById(const OptionalString& entityId,
                                                     const OptionalString& nameTypeFDMName) const override;
    // The accessor of the transaction class whose local or V3 type is the name; none, with a log line, for
    // another name.
    std::shared_ptr<ZKPDataAccessor> getAccessorForTxnType(const OptionalString& type) const;
    // Sets type to value in the current company's dictionary of the property list `fileName` in the
    // documents folder; the file is rewritten whole, one save at a time. A failed write is not reported.
    void saveValue(const std::string& value, std::string_view type, std::string_view fileName) const;

    // ---- ZKPFinancialDataProtocol
    void cleanup() override;
    // Test the optional before use: no timestamp is a different answer from an old one. As with
    // each override here, the signature must match the protocol's, const included, or the build
    // stops.
    std::optional<base::Date> getLastSyncCompletionTimestamp() const override;
    OptionalDate getLastUpdateTimeFor(const OptionalString& type) const override;
    // Both dates have the same type, so the compiler does not notice a swap: the update time comes
    // first, then the fetch time. Each can be absent without the other.
    bool setLastUpdateTimeFor(const OptionalString& type, const OptionalDate& lastUpdateTime, const OptionalDate& lastFetchTime) const override;
    std::shared_ptr<ZKPCompanyPreferences> getCompanyPreferences() const override;
    std::shared_ptr<ZKPCompanyInfo> getCompanyInfo() const override;
    // The caller owns the list behind conflictingEntities and receives the conflicts through it;
    // the bool is a separate answer about the update.
    bool updateEntitiesCache(const ZKPEntityList& entities, ZKPEntityList* conflictingEntities) const override;
    // contactClass selects the kind of contact at run time, but the result is typed as the base
    // ZKPContact. A caller that needs vendor or customer fields has to downcast and check for
    // null.
    std::shared_ptr<ZKPContact> findContactById(const OptionalString& entityId, const base::Class& contactClass) const override;
    ZKPOptionalEntityList getAllTerms() const override;
    ZKPOptionalEntityList getAllCustomerMessages() const override;
    // A plain vector has no state for "not read", so a failed read and an empty table would look
    // the same to the caller.
    std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const override;
    List<ZKPClass> getAllClassesSortedBy(const Sort& sortDescriptors) const override;
    List<ZKPDepartment> getAllDepartmentsSortedBy(const Sort& sortDescriptors) const override;
    std::shared_ptr<ZKPSalesTax> getDefaultSalesTax() const override;
    std::shared_ptr<ZKPSalesTaxCode> getDefaultSalesTaxCode() const override;
    // The flag picks one of two defaults: true asks for the taxable code, false for the
    // non-taxable one.
    std::shared_ptr<ZKPSalesTaxCode> getDefaultTaxCode(bool taxable) const override;
    ZKPOptionalEntityList getAllSalesTaxes() const override;
    ZKPOptionalEntityList getAllSalesTaxCodes() const override;
    ZKPOptionalEntityList getAllPurchaseTaxCodes() const override;
    ZKPOptionalEntityList getAllTaxCodes() const override;
    bool hasTaxCodes() const override;
    std::shared_ptr<ZKPSalesTaxCode> getPsuedoTaxableCode() const override;
    std::shared_ptr<ZKPSalesTaxCode> getPsuedoNonTaxableCode() const override;
    // Takes the item object, not its id, and answers with the general entity pointer; use
    // std::dynamic_pointer_cast and test the result before reading fields of a concrete class.
    ZKPEntityPtr getItemGroup(const std::shared_ptr<ZKPItem>& groupItem) const override;
    std::int64_t getNumberOfItemsInCategory(const OptionalString& type) const override;
    OptionalList<ZKPItem> getItemsWithTypes(const std::vector<std::string>& types) const override;
    std::shared_ptr<ZKPItem> getItemById(const OptionalString& itemId) const override;
    std::shared_ptr<ZKPClass> getClassById(const OptionalString& classId) const override;
    std::shared_ptr<ZKPDepartment> getDepartmentById(const OptionalString& departmentId) const override;
    std::shared_ptr<ZKPTemplate> getTemplate(const OptionalString& templateId) const override;
    std::shared_ptr<ZKPTemplate> getTemplateByName(const OptionalString& name) const override;
    // Unlike the ids, the type is a string_view and cannot be absent, so a caller holding an
    // optional type must unwrap it first.
    OptionalList<ZKPTemplate> getAllTemplatesOfType(std::string_view type) const override;
    std::shared_ptr<ZKPTemplate> getLastUsedTemplateForTransactionType(std::string_view type) const override;
    // Saving takes just the id, while getLastUsedTemplateForTransactionType hands back a whole
    // template, so reading needs the template to be found again from what was saved. No result
    // tells the caller whether the save worked.
    void saveLastUsedTemplateId(const OptionalString& templateId, std::string_view type) const override;
    // Despite its name this does not return a bool. A value carries an error and an empty optional
    // means no objection, so in a condition true is the bad case.
    std::optional<ZKPError> isDuplicateContactName(const ZKPContact& contact) const override;
    std::shared_ptr<ZKPCustomer> getCustomerDetailById(const OptionalString& entityId) const override;
    // Nothing in the signature ties a position in the result to a position in ids. Match the
    // entities by their own id instead of by index.
    ZKPEntityList getCustomerSummariesWithIds(const std::vector<std::string>& ids) const override;
    ZKPEntityList getCustomerDetailsWithIds(const std::vector<std::string>& ids) const override;
    std::shared_ptr<ZKPCustomer> getCustomerDetailFromName(const OptionalString& name) const override;
    // A name and a full path name are different keys; text meant for getCustomerDetailFromName
    // should not be passed here.
    std::shared_ptr<ZKPCustomer> getCustomerDetailFromFullPathName(const OptionalString& fullPathName) const override;
    // Three outcomes are possible: no value, an empty vector and a filled one, so check the
    // optional before the size. Properties are named by text, and the compiler does not catch a
    // misspelt one.
    std::optional<std::vector<std::shared_ptr<ZKPCustomer>>> getAllCustomersWithProperties( const std::vector<std::string>& properties, const SortList& sortDescriptors) const override;
    List<ZKPCustomer> getAllCustomersAndAddressesSortedBy(const SortList& sortDescriptors) const override;
    // Gives back neither a result nor a failure flag, so a caller cannot learn from the call
    // whether anything was filled.
    void fillCustomerPhoneNumbers() const override;
    List<ZKPCustomer> getAllCustomersWithUpcomingInvoices(const SortList& sortDescriptors) const override;
    List<ZKPCustomer> getAllCustomersWithOverdueInvoices(const SortList& sortDescriptors) const override;
    // The customer-typed form of the same pattern as updateEntitiesCache: conflicts go into the
    // caller's list and the verdict is the bool.
    bool updateCustomers(const List<ZKPCustomer>& customers, List<ZKPCustomer>* conflictingCustomers) const override;
    // The four fetched-status setters need an actual id, since the parameter is a plain string.
    // Estimates, paid invoices, sales receipts and receive payments each have a setter of their
    // own, so marking one list says nothing about the other three.
    bool setCustomerEstimateListFetchedStatus(const std::string& customerId) const override;
    bool setCustomerPaidInvoiceListFetchedStatus(const std::string& customerId) const override;
    bool setCustomerSalesReceiptListFetchedStatus(const std::string& customerId) const override;
    bool setCustomerReceivePaymentListFetchedStatus(const std::string& customerId) const override;
    // With only two possible answers, an unknown id has to share one of them with a known
    // customer.
    bool isCustomerDeleted(const std::string& customerId) const override;
    std::int64_t getNumberOfCustomers() const override;
    // Jobs come back as ZKPCustomer objects, so callers handle a job with the same type as its
    // parent customer.
    OptionalList<ZKPCustomer> getJobsForCustomerById(const OptionalString& customerId) const override;
    // Yields bare ids in the vector form that getCustomerDetailsWithIds accepts, for callers that
    // do not need the objects yet.
    std::vector<std::string> getAllJobIdsForCustomerById(const OptionalString& customerId) const override;
    std::vector<std::string> getAllBillableJobIdsForCustomerById(const OptionalString& customerId) const override;
    List<ZKPCustomer> getAllJobsForCustomer(const std::shared_ptr<ZKPCustomer>& customer) const override;
    List<ZKPCustomer> getParentsForJob(const ZKPCustomer& job) const override;
    // Takes a ZKPJob, whereas getParentsForJob takes a ZKPCustomer. Both are references, so a
    // caller holding a pointer must check it for null before dereferencing it.
    std::vector<std::string> getParentNamesForJob(const ZKPJob& job) const override;
    List<ZKPVendor> getAllVendorsWithProperties(const std::vector<std::string>& properties, const Sort& sortDescriptors) const override;
    // The count is unsigned: a -1 passed by mistake becomes 18446744073709551615 and asks for
    // practically everything. The limit of the recent estimate reads behaves the same way.
    OptionalList<ZKPVendor> getTopVendors(std::uint64_t count, const Sort& sortDescriptors) const override;
    std::shared_ptr<ZKPVendor> getVendorDetailById(const OptionalString& entityId) const override;
    std::shared_ptr<ZKPVendor> getVendorDetailByName(const OptionalString& name) const override;
    // Returns just a bool and no new list, so the caller goes on with the vendor objects it passed
    // in.
    bool readContactInfoForVendors(const List<ZKPVendor>& vendors) const override;
    // This overload has no date range. A call with the sort alone picks it, and adding two dates
    // picks the other one.
    List<ZKPPurchase> getAllPurchases(const Sort& sort) const override;
    ZKPPurchaseSummary getAllPurchasesGroupedByContactSortedBy(const Sort& sort, std::string_view type) const override;
    ZKPPurchaseSummary getPurchasesGroupedByCategory(const Sort& sort) const override;
    ZKPPurchaseSummary getPurchasesGroupedByAccount(const Sort& sort) const override;
    // The category is a pointer to the base entity class, so the type admits null as well as
    // entities that are not categories.
    OptionalList<ZKPPurchase> getAllPurchasesForTopLevelCategory(const std::shared_ptr<ZKPEntityBase>& category, const Sort& sort) const override;
    // The map is the caller's own copy, ordered by type text. Look a type up with find, because
    // operator[] on an absent type would add an entry of zero.
    std::map<std::string, std::int64_t> purchasesCountByEntityType() const override;
    std::int64_t purchasesCount() const override;
    List<ZKPPurchase> getAllPurchasesForContactId(const OptionalString& contactId, const Sort& sort) const override;
    // In the dated overloads the start comes before the end, and swapping them still compiles.
    // Each is optional by itself, so a range may be given with one end open.
    List<ZKPPurchase> getAllPurchases(const Sort& sort, const OptionalDate& startDate, const OptionalDate& endDate) const override;
    ZKPPurchaseSummary getAllPurchasesGroupedByContactSortedBy(const Sort& sort, std::string_view type, const OptionalDate& startDate, const OptionalDate& endDate) const override;
    ZKPPurchaseSummary getPurchasesGroupedByCategory(const Sort& sort, const OptionalDate& startDate, const OptionalDate& endDate) const override;
    ZKPPurchaseSummary getPurchasesGroupedByAccount(const Sort& sort, const OptionalDate& startDate, const OptionalDate& endDate) const override;
    OptionalList<ZKPPurchase> getAllPurchasesForTopLevelCategory(const std::shared_ptr<ZKPEntityBase>& category, const Sort& sort, const OptionalDate& startDate, const OptionalDate& endDate) const override;
    ZKPOptionalEntityList getAllEmployeesWithProperties(const std::vector<std::string>& properties, const Sort& sortDescriptors) const override;
    // Check has_value before using the result, otherwise the ZKPError is missed. A success holds a
    // shared_ptr, and its type does not rule out null.
    std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> getTransactionDetail( const OptionalString& entityId, std::string_view type) const override;
    // Takes the transaction itself, so the caller has no separate id and type to keep in step.
    std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> getTransactionDetail( const ZKPTransaction& transaction) const override;
    // An id alone does not say which transaction class to read, so the type text goes with it.
    Read<ZKPTransaction> getSalesTransactionSummary(const OptionalString& entityId, std::string_view type) const override;
    Read<ZKPTransaction> getSalesTransactionDetail(const OptionalString& entityId, std::string_view type) const override;
    bool deleteCustomAddressesForSalesTransactionId(const OptionalString& entityId, std::string_view type) const override;
    // The number is text, so "0042" keeps its leading zeros and numbers with letters are possible.
    // The call reports no outcome.
    void saveLastUsedTransactionNumber(const OptionalString& number, std::string_view type) const override;
    // This is the last number used, not the next free one. Since numbers are kept per company, the
    // answer can change when the current company does.
    OptionalString getLastUsedTransactionNumberForTransactionType(std::string_view type) const override;
    std::expected<std::shared_ptr<ZKPInvoice>, ZKPError> getInvoiceSummary( const OptionalString& invoiceId) const override;
    // Asks about the detail alone; false does not mean that getInvoiceSummary would find nothing.
    bool hasInvoiceDetail(const OptionalString& invoiceId) const override;
    Read<ZKPInvoice> getInvoiceDetail(const OptionalString& invoiceId) const override;
    std::int64_t getNumOverdueInvoices() const override;
    OptionalList<ZKPInvoice> getAllOverdueInvoices(const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllOpenInvoices(const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllPaidInvoices(const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllOverdueInvoicesForCustomer(const OptionalString& customerId, const Sort& sort) const override;
    // Covers the customer's jobs too, where the form without AndJobs stops at the customer. The
    // return types also differ, so replacing one call with the other means revisiting how the
    // caller checks the answer.
    List<ZKPInvoice> getAllOverdueInvoicesForCustomerAndJobs(const OptionalString& customerId, const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllOpenInvoicesForCustomer(const OptionalString& customerId, const Sort& sort) const override;
    List<ZKPInvoice> getAllOpenInvoicesForCustomerAndJobs(const OptionalString& customerId, const Sort& sort) const override;
    OptionalList<ZKPInvoice> getAllPaidInvoicesForCustomer(const OptionalString& customerId, const Sort& sort) const override;
    List<ZKPInvoice> getAllPaidInvoicesForCustomerAndJobs(const OptionalString& customerId, const Sort& sort) const override;
    // The date is a plain value, so unlike the purchase ranges this read cannot be called without
    // one.
    OptionalList<ZKPInvoice> getAllInvoicesSince(base::Date date, const Sort& sort) const override;
    std::shared_ptr<ZKPInvoice> getOldestInvoiceSummary() const override;
    std::shared_ptr<ZKPInvoice> getNewestInvoiceSummary() const override;
    OptionalList<ZKPInvoice> getAllUnpaidInvoicesForCustomer(const OptionalString& customerId, const Sort& sort) const override;
    // The id may be absent but the result is a plain vector, so a missing customer and a customer
    // without unpaid invoices cannot be told apart by the answer.
    std::vector<std::shared_ptr<ZKPInvoice>> getAllUnpaidInvoicesForCustomerAndJobs( const std::optional<std::string>& customerId, const std::vector<ZKPSortDescriptor>& sortDescriptors) const override;
    OptionalList<ZKPInvoice> getAllInvoicesForCustomer(const OptionalString& customerId, const Sort& sort) const override;
    List<ZKPInvoice> getAllInvoicesForCustomerAndJobs(const OptionalString& customerId, const Sort& sort) const override;
    Read<ZKPSalesReceipt> getSalesReceiptSummary(const OptionalString& entityId) const override;
    Read<ZKPSalesReceipt> getSalesReceiptDetail(const OptionalString& entityId) const override;
    List<ZKPSalesReceipt> getAllSalesReceipts(const Sort& sort) const override;
    List<ZKPSalesReceipt> getAllSalesReceiptsForCustomer(const OptionalString& customerId, const Sort& sort) const override;
    List<ZKPSalesReceipt> getAllSalesReceiptsForCustomerAndJobs(const OptionalString& customerId, const Sort& sort) const override;
    Read<ZKPReceivePayment> getReceivePaymentSummary(const OptionalString& entityId) const override;
    Read<ZKPReceivePayment> getReceivePaymentDetail(const OptionalString& entityId) const override;
    OptionalList<ZKPReceivePayment> getAllReceivePayments(const Sort& sort) const override;
    OptionalList<ZKPReceivePayment> getAllReceivePaymentsForCustomer(const OptionalString& customerId, const Sort& sort) const override;
    List<ZKPReceivePayment> getAllReceivePaymentsForCustomerAndJobs(const OptionalString& customerId, const Sort& sort) const override;
    // This and getInvoicesForPayment follow the same link in opposite directions. Both start from
    // an object already loaded, not from an id.
    OptionalList<ZKPReceivePayment> getPaymentsForInvoice(const ZKPInvoice& invoice) const override;
    OptionalList<ZKPInvoice> getInvoicesForPayment(const ZKPReceivePayment& payment) const override;
    Read<ZKPEstimate> getEstimateSummary(const OptionalString& entityId) const override;
    Read<ZKPEstimate> getEstimateDetail(const OptionalString& entityId) const override;
    OptionalList<ZKPEstimate> getRecentActiveEstimates(const Sort& sort, std::uint64_t limit) const override;
    // Here days follows the sort, while the customer forms take days before it. A limit caps how
    // many estimates come back; days bounds their age instead, so the list can have any length.
    OptionalList<ZKPEstimate> getActiveEstimatesInPastDays(const Sort& sort, std::int64_t days) const override;
    OptionalList<ZKPEstimate> getAllActiveEstimates(const Sort& sort) const override;
    List<ZKPEstimate> getRecentActiveEstimatesForCustomer(const OptionalString& customerId, const Sort& sort, std::uint64_t limit) const override;
    List<ZKPEstimate> getRecentActiveEstimatesForCustomerAndJobs(const OptionalString& customerId, const Sort& sort, std::uint64_t limit) const override;
    OptionalList<ZKPEstimate> getActiveEstimatesInPastDaysForCustomer(const OptionalString& customerId, std::int64_t days, const Sort& sort) const override;
    List<ZKPEstimate> getActiveEstimatesInPastDaysForCustomerAndJobs(const OptionalString& customerId, std::int64_t days, const Sort& sort) const override;
    OptionalList<ZKPEstimate> getAllEstimatesForCustomer(const OptionalString& customerId, const Sort& sort) const override;
    List<ZKPEstimate> getAllEstimatesForCustomerAndJobs(const OptionalString& customerId, const Sort& sort) const override;
    // Bills, transfers and deposits take no sort argument, so a caller that depends on an order
    // should sort the result itself.
    OptionalList<ZKPBill> getAllBills() const override;
    std::shared_ptr<ZKPBill> getBillDetailById(const OptionalString& entityId) const override;
    std::shared_ptr<ZKPBillPayment> getBillPaymentDetailById(const OptionalString& entityId) const override;
    OptionalList<ZKPTransfer> getAllTransfers() const override;
    std::shared_ptr<ZKPTransfer> getTransferDetailById(const OptionalString& entityId) const override;
    OptionalList<ZKPDeposit> getAllDeposits() const override;
    std::shared_ptr<ZKPDeposit> getDepositById(const OptionalString& entityId) const override;
    // Enabled and set up are separate questions; a true here does not answer isSalesTaxSetUp.
    bool isSalesTaxEnabled() const override;
    bool isSalesTaxSetUp() const override;
};
