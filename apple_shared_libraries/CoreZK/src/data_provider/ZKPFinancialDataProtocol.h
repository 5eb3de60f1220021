/*
 * Declares the abstract interface through which the library reads cached company data, so that
 * callers need not know which implementation answers. Every operation is pure virtual: adding one
 * here obliges each concrete implementation to define it. Model classes are only forward declared,
 * and results travel as shared pointers, lists of them, or an expected that carries an error. The
 * operations are const even where they write marks or fill objects, so const promises nothing
 * about the stored data. Several reads build on others, for example a job's parents are found
 * through links that an earlier customer read has set.
 */
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Class.h"
#include "base/Date.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_provider/data_accessor/ZKPPurchaseDA.h"
#include "data_provider/data_accessor/ZKPQueryDescriptor.h"
#include "error_handling/ZKPError.h"

// Forward declarations are enough for the shared pointers and references below and keep the model
// headers out of every includer. Code that dereferences a result must include that model's own
// header.
class ZKPBill;
class ZKPBillPayment;
class ZKPClass;
class ZKPCompanyInfo;
class ZKPCompanyPreferences;
class ZKPContact;
class ZKPCustomer;
class ZKPDepartment;
class ZKPDeposit;
class ZKPEstimate;
class ZKPInvoice;
class ZKPItem;
class ZKPJob;
class ZKPPaymentMethod;
class ZKPPurchase;
class ZKPReceivePayment;
class ZKPSalesReceipt;
class ZKPSalesTax;
class ZKPSalesTaxCode;
class ZKPTemplate;
class ZKPTransaction;
class ZKPTransfer;
class ZKPVendor;

// The read protocol of the business library over the open company's cache: the V3 accessor facade and
// the v2 provider each answer all of it. In declaration order. Reads whose error goes to a slot answer
// the expected form: the object, null for none, or the error.
class ZKPFinancialDataProtocol {
public:
    using OptionalString = std::optional<std::string>;
    using OptionalDate = std::optional<base::Date>;
    using Sort = std::optional<std::vector<ZKPSortDescriptor>>;
    using SortList = std::vector<ZKPSortDescriptor>;
    // Has no separate state for a read that could not be made: an empty vector stands for that as
    // well as for no matches.
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;
    // Can tell an absent list from an empty one. Callers must test for both:
    // ZKPFinancialDataProvider answers an empty list from getJobsForCustomerById when there are no
    // jobs, but nullopt from its contact detail reads when there are no rows.
    template <class T>
    using OptionalList = std::optional<std::vector<std::shared_ptr<T>>>;
    // Has three outcomes, so a caller needs two tests: first whether it holds a value or an error,
    // then whether the pointer in the value is null.
    template <class T>
    using Read = std::expected<std::shared_ptr<T>, ZKPError>;

    // Virtual so that an implementation can be destroyed through a pointer to this class.
    virtual ~ZKPFinancialDataProtocol() = default;

    // ---- Life and synchronisation marks
    virtual void cleanup() = 0;
    // Without a type argument, unlike getLastUpdateTimeFor, so this is one mark for the whole
    // company rather than one for each entity type.
    virtual std::optional<base::Date> getLastSyncCompletionTimestamp() const = 0;
    virtual OptionalDate getLastUpdateTimeFor(const OptionalString& type) const = 0;
    // The two dates have the same type, so swapping them compiles without a warning: the update
    // time comes first, the fetch time second. Either may be nullopt.
    virtual bool setLastUpdateTimeFor(const OptionalString& type, const OptionalDate& lastUpdateTime,
                                      const OptionalDate& lastFetchTime) const = 0;
    virtual std::shared_ptr<ZKPCompanyPreferences> getCompanyPreferences() const = 0;
    virtual std::shared_ptr<ZKPCompanyInfo> getCompanyInfo() const = 0;
    // Conflicts come back through the pointer, in a list that the caller owns, while the bool
    // reports the outcome of the call.
    virtual bool updateEntitiesCache(const ZKPEntityList& entities, ZKPEntityList* conflictingEntities) const = 0;
    // A ZKPCustomer or ZKPJob class reads a customer, ZKPVendor a vendor; another class none.
    virtual std::shared_ptr<ZKPContact> findContactById(const OptionalString& entityId,
                                                        const base::Class& contactClass) const = 0;

    // ---- Lists and sales tax
    virtual ZKPOptionalEntityList getAllTerms() const = 0;
    virtual ZKPOptionalEntityList getAllCustomerMessages() const = 0;
    virtual std::vector<std::shared_ptr<ZKPPaymentMethod>> getAllPaymentMethods() const = 0;
    // The sort is optional here, whereas the customer lists below take a plain SortList, where an
    // empty vector stands for no order.
    virtual List<ZKPClass> getAllClassesSortedBy(const Sort& sortDescriptors) const = 0;
    virtual List<ZKPDepartment> getAllDepartmentsSortedBy(const Sort& sortDescriptors) const = 0;
    virtual std::shared_ptr<ZKPSalesTax> getDefaultSalesTax() const = 0;
    virtual std::shared_ptr<ZKPSalesTaxCode> getDefaultSalesTaxCode() const = 0;
    virtual std::shared_ptr<ZKPSalesTaxCode> getDefaultTaxCode(bool taxable) const = 0;
    virtual ZKPOptionalEntityList getAllSalesTaxes() const = 0;
    virtual ZKPOptionalEntityList getAllSalesTaxCodes() const = 0;
    virtual ZKPOptionalEntityList getAllPurchaseTaxCodes() const = 0;
    virtual ZKPOptionalEntityList getAllTaxCodes() const = 0;
    virtual bool hasTaxCodes() const = 0;
    virtual std::shared_ptr<ZKPSalesTaxCode> getPsuedoTaxableCode() const = 0;
    virtual std::shared_ptr<ZKPSalesTaxCode> getPsuedoNonTaxableCode() const = 0;
    // The group item's members (a ZKPGroupItem with the group's name and id), or none.
    virtual ZKPEntityPtr getItemGroup(const std::shared_ptr<ZKPItem>& groupItem) const = 0;
    virtual std::int64_t getNumberOfItemsInCategory(const OptionalString& type) const = 0;
    // Nullopt and an empty vector are both possible answers, so test the optional before looping
    // over the items.
    virtual OptionalList<ZKPItem> getItemsWithTypes(const std::vector<std::string>& types) const = 0;
    virtual std::shared_ptr<ZKPItem> getItemById(const OptionalString& itemId) const = 0;
    virtual std::shared_ptr<ZKPClass> getClassById(const OptionalString& classId) const = 0;
    virtual std::shared_ptr<ZKPDepartment> getDepartmentById(const OptionalString& departmentId) const = 0;

    // ---- Templates
    virtual std::shared_ptr<ZKPTemplate> getTemplate(const OptionalString& templateId) const = 0;
    virtual std::shared_ptr<ZKPTemplate> getTemplateByName(const OptionalString& name) const = 0;
    // The type is a string_view, so unlike the ids it cannot be absent, and an implementation that
    // keeps it beyond the call must copy it.
    virtual OptionalList<ZKPTemplate> getAllTemplatesOfType(std::string_view type) const = 0;
    virtual std::shared_ptr<ZKPTemplate> getLastUsedTemplateForTransactionType(std::string_view type) const = 0;
    // Const although it stores something: the mark goes to storage and not to a member that const
    // would protect.
    virtual void saveLastUsedTemplateId(const OptionalString& templateId, std::string_view type) const = 0;

    // ---- Customers, jobs and vendors
    // The error (502 a customer or vendor, 526 a job) when another contact has the contact's name; none
    // when it is the only one.
    virtual std::optional<ZKPError> isDuplicateContactName(const ZKPContact& contact) const = 0;
    // In ZKPFinancialDataProvider the id may be an external or an internal one, and the answer is
    // the shared cached object, so a caller that changes it changes it for every other holder.
    virtual std::shared_ptr<ZKPCustomer> getCustomerDetailById(const OptionalString& entityId) const = 0;
    // ZKPFinancialDataProvider forwards this to getCustomerDetailsWithIds, so there a summary
    // costs as much as a detail read.
    virtual ZKPEntityList getCustomerSummariesWithIds(const std::vector<std::string>& ids) const = 0;
    // An id that finds nothing is skipped in ZKPFinancialDataProvider: three ids with one unknown
    // give two entries. Do not pair the results with the ids by position.
    virtual ZKPEntityList getCustomerDetailsWithIds(const std::vector<std::string>& ids) const = 0;
    // ZKPFinancialDataProvider looks at top-level customers that are not deleted. A job is found
    // through getCustomerDetailFromFullPathName instead.
    virtual std::shared_ptr<ZKPCustomer> getCustomerDetailFromName(const OptionalString& name) const = 0;
    // The path joins the names from the top customer down with colons, such as "North:Kitchen". A
    // path without a colon is looked up as a plain customer name by ZKPFinancialDataProvider.
    virtual std::shared_ptr<ZKPCustomer> getCustomerDetailFromFullPathName(const OptionalString& fullPathName) const = 0;
    // ZKPFinancialDataProvider ignores the properties and fills the same summary fields whatever
    // is asked for. Its order is not purely that of the descriptors: each customer is followed by
    // its jobs.
    virtual std::optional<std::vector<std::shared_ptr<ZKPCustomer>>> getAllCustomersWithProperties(
        const std::vector<std::string>& properties, const SortList& sortDescriptors) const = 0;
    virtual List<ZKPCustomer> getAllCustomersAndAddressesSortedBy(const SortList& sortDescriptors) const = 0;
    // Answers nothing because the numbers are set on customer objects already in the cache. In
    // ZKPFinancialDataProvider a customer that has not been loaded is passed over, so load the
    // list first.
    virtual void fillCustomerPhoneNumbers() const = 0;
    // Upcoming includes today: with today the 10th, an open invoice due on the 10th counts here
    // and one due on the 9th counts in getAllCustomersWithOverdueInvoices. A customer with
    // invoices of both kinds appears in both lists.
    virtual List<ZKPCustomer> getAllCustomersWithUpcomingInvoices(const SortList& sortDescriptors) const = 0;
    virtual List<ZKPCustomer> getAllCustomersWithOverdueInvoices(const SortList& sortDescriptors) const = 0;
    virtual bool updateCustomers(const List<ZKPCustomer>& customers, List<ZKPCustomer>* conflictingCustomers) const = 0;
    // This and the next three set separate marks, one for each kind of transaction list, so that
    // having fetched one kind says nothing about the others.
    virtual bool setCustomerEstimateListFetchedStatus(const std::string& customerId) const = 0;
    virtual bool setCustomerPaidInvoiceListFetchedStatus(const std::string& customerId) const = 0;
    virtual bool setCustomerSalesReceiptListFetchedStatus(const std::string& customerId) const = 0;
    virtual bool setCustomerReceivePaymentListFetchedStatus(const std::string& customerId) const = 0;
    // False does not prove that the customer exists: ZKPFinancialDataProvider also answers false
    // for an unknown id and when there is no database.
    virtual bool isCustomerDeleted(const std::string& customerId) const = 0;
    // Jobs share the table with customers and are counted too by ZKPFinancialDataProvider,
    // provided that they are active and not deleted.
    virtual std::int64_t getNumberOfCustomers() const = 0;
    // Direct jobs only, one level down. For the whole tree use getAllJobIdsForCustomerById or
    // getAllJobsForCustomer.
    virtual OptionalList<ZKPCustomer> getJobsForCustomerById(const OptionalString& customerId) const = 0;
    // The result begins with the given id itself, followed by the ids of the jobs at every depth.
    // It can therefore serve directly as the set of owners of a customer's transactions.
    virtual std::vector<std::string> getAllJobIdsForCustomerById(const OptionalString& customerId) const = 0;
    // Begins with the given id as well. In ZKPFinancialDataProvider a job that is not billed with
    // its parent also hides the jobs below it, even billable ones.
    virtual std::vector<std::string> getAllBillableJobIdsForCustomerById(const OptionalString& customerId) const = 0;
    // The customer passed in is the first entry, so a list of size one means that there are no
    // jobs.
    virtual List<ZKPCustomer> getAllJobsForCustomer(const std::shared_ptr<ZKPCustomer>& customer) const = 0;
    // The nearest parent comes first and the top customer last. It follows links between objects,
    // so read the job through a call that sets its parent, such as getCustomerDetailById.
    virtual List<ZKPCustomer> getParentsForJob(const ZKPCustomer& job) const = 0;
    virtual std::vector<std::string> getParentNamesForJob(const ZKPJob& job) const = 0;
    virtual List<ZKPVendor> getAllVendorsWithProperties(const std::vector<std::string>& properties,
                                                        const Sort& sortDescriptors) const = 0;
    // The count is unsigned: a negative number passed here turns into a huge one.
    virtual OptionalList<ZKPVendor> getTopVendors(std::uint64_t count, const Sort& sortDescriptors) const = 0;
    virtual std::shared_ptr<ZKPVendor> getVendorDetailById(const OptionalString& entityId) const = 0;
    virtual std::shared_ptr<ZKPVendor> getVendorDetailByName(const OptionalString& name) const = 0;
    // The vendors passed in are themselves filled; the bool carries no data.
    virtual bool readContactInfoForVendors(const List<ZKPVendor>& vendors) const = 0;

    // ---- Purchases
    virtual List<ZKPPurchase> getAllPurchases(const Sort& sort) const = 0;
    virtual ZKPPurchaseSummary getAllPurchasesGroupedByContactSortedBy(const Sort& sort, std::string_view type) const = 0;
    virtual ZKPPurchaseSummary getPurchasesGroupedByCategory(const Sort& sort) const = 0;
    virtual ZKPPurchaseSummary getPurchasesGroupedByAccount(const Sort& sort) const = 0;
    // The purchases of the category's group; none when the category has no group.
    virtual OptionalList<ZKPPurchase> getAllPurchasesForTopLevelCategory(const std::shared_ptr<ZKPEntityBase>& category,
                                                                         const Sort& sort) const = 0;
    virtual std::map<std::string, std::int64_t> purchasesCountByEntityType() const = 0;
    virtual std::int64_t purchasesCount() const = 0;
    virtual List<ZKPPurchase> getAllPurchasesForContactId(const OptionalString& contactId, const Sort& sort) const = 0;
    // An overload of the undated read with a start and an end. There are no default arguments, so
    // both must be given, nullopt for an open one, and the two dates are not told apart by type.
    virtual List<ZKPPurchase> getAllPurchases(const Sort& sort, const OptionalDate& startDate,
                                              const OptionalDate& endDate) const = 0;
    virtual ZKPPurchaseSummary getAllPurchasesGroupedByContactSortedBy(const Sort& sort, std::string_view type,
                                                                       const OptionalDate& startDate,
                                                                       const OptionalDate& endDate) const = 0;
    virtual ZKPPurchaseSummary getPurchasesGroupedByCategory(const Sort& sort, const OptionalDate& startDate,
                                                             const OptionalDate& endDate) const = 0;
    virtual ZKPPurchaseSummary getPurchasesGroupedByAccount(const Sort& sort, const OptionalDate& startDate,
                                                            const OptionalDate& endDate) const = 0;
    // Here too nullopt differs from an empty vector, while the other dated purchase reads answer
    // plain lists or summaries.
    virtual OptionalList<ZKPPurchase> getAllPurchasesForTopLevelCategory(const std::shared_ptr<ZKPEntityBase>& category,
                                                                         const Sort& sort, const OptionalDate& startDate,
                                                                         const OptionalDate& endDate) const = 0;
    virtual ZKPOptionalEntityList getAllEmployeesWithProperties(const std::vector<std::string>& properties,
                                                                const Sort& sortDescriptors) const = 0;

    // ---- Transactions
    virtual std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> getTransactionDetail(
        const OptionalString& entityId, std::string_view type) const = 0;
    // Takes the transaction in place of its id and type, for a caller that already holds one.
    virtual std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> getTransactionDetail(
        const ZKPTransaction& transaction) const = 0;
    virtual Read<ZKPTransaction> getSalesTransactionSummary(const OptionalString& entityId, std::string_view type) const = 0;
    virtual Read<ZKPTransaction> getSalesTransactionDetail(const OptionalString& entityId, std::string_view type) const = 0;
    virtual bool deleteCustomAddressesForSalesTransactionId(const OptionalString& entityId,
                                                            std::string_view type) const = 0;
    // The number is text rather than an integer, so it can hold letters and leading zeros such as
    // "INV-0042".
    virtual void saveLastUsedTransactionNumber(const OptionalString& number, std::string_view type) const = 0;
    virtual OptionalString getLastUsedTransactionNumberForTransactionType(std::string_view type) const = 0;

    // ---- Invoices
    virtual std::expected<std::shared_ptr<ZKPInvoice>, ZKPError> getInvoiceSummary(
        const OptionalString& invoiceId) const = 0;
    // A plain yes or no, without the error that getInvoiceDetail can carry.
    virtual bool hasInvoiceDetail(const OptionalString& invoiceId) const = 0;
    virtual Read<ZKPInvoice> getInvoiceDetail(const OptionalString& invoiceId) const = 0;
    virtual std::int64_t getNumOverdueInvoices() const = 0;
    virtual OptionalList<ZKPInvoice> getAllOverdueInvoices(const Sort& sort) const = 0;
    virtual OptionalList<ZKPInvoice> getAllOpenInvoices(const Sort& sort) const = 0;
    virtual OptionalList<ZKPInvoice> getAllPaidInvoices(const Sort& sort) const = 0;
    // For one customer the list is optional, while the matching read for a customer and its jobs
    // answers a plain vector. Code moved from one to the other must change its test for no result.
    virtual OptionalList<ZKPInvoice> getAllOverdueInvoicesForCustomer(const OptionalString& customerId,
                                                                      const Sort& sort) const = 0;
    virtual List<ZKPInvoice> getAllOverdueInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                                     const Sort& sort) const = 0;
    virtual OptionalList<ZKPInvoice> getAllOpenInvoicesForCustomer(const OptionalString& customerId,
                                                                   const Sort& sort) const = 0;
    virtual List<ZKPInvoice> getAllOpenInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                                  const Sort& sort) const = 0;
    virtual OptionalList<ZKPInvoice> getAllPaidInvoicesForCustomer(const OptionalString& customerId,
                                                                   const Sort& sort) const = 0;
    virtual List<ZKPInvoice> getAllPaidInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                                  const Sort& sort) const = 0;
    // The date is a plain value, so unlike the optional dates above it must be known before the
    // call.
    virtual OptionalList<ZKPInvoice> getAllInvoicesSince(base::Date date, const Sort& sort) const = 0;
    virtual std::shared_ptr<ZKPInvoice> getOldestInvoiceSummary() const = 0;
    virtual std::shared_ptr<ZKPInvoice> getNewestInvoiceSummary() const = 0;
    virtual OptionalList<ZKPInvoice> getAllUnpaidInvoicesForCustomer(const OptionalString& customerId,
                                                                     const Sort& sort) const = 0;
    // The sort is a plain vector here, unlike in the neighbouring invoice reads: pass an empty
    // one, since nullopt does not convert to it.
    virtual std::vector<std::shared_ptr<ZKPInvoice>> getAllUnpaidInvoicesForCustomerAndJobs(
        const std::optional<std::string>& customerId, const std::vector<ZKPSortDescriptor>& sortDescriptors) const = 0;
    virtual OptionalList<ZKPInvoice> getAllInvoicesForCustomer(const OptionalString& customerId,
                                                               const Sort& sort) const = 0;
    virtual List<ZKPInvoice> getAllInvoicesForCustomerAndJobs(const OptionalString& customerId,
                                                              const Sort& sort) const = 0;

    // ---- Sales receipts and received payments
    virtual Read<ZKPSalesReceipt> getSalesReceiptSummary(const OptionalString& entityId) const = 0;
    virtual Read<ZKPSalesReceipt> getSalesReceiptDetail(const OptionalString& entityId) const = 0;
    virtual List<ZKPSalesReceipt> getAllSalesReceipts(const Sort& sort) const = 0;
    virtual List<ZKPSalesReceipt> getAllSalesReceiptsForCustomer(const OptionalString& customerId,
                                                                 const Sort& sort) const = 0;
    virtual List<ZKPSalesReceipt> getAllSalesReceiptsForCustomerAndJobs(const OptionalString& customerId,
                                                                        const Sort& sort) const = 0;
    virtual Read<ZKPReceivePayment> getReceivePaymentSummary(const OptionalString& entityId) const = 0;
    virtual Read<ZKPReceivePayment> getReceivePaymentDetail(const OptionalString& entityId) const = 0;
    virtual OptionalList<ZKPReceivePayment> getAllReceivePayments(const Sort& sort) const = 0;
    virtual OptionalList<ZKPReceivePayment> getAllReceivePaymentsForCustomer(const OptionalString& customerId,
                                                                             const Sort& sort) const = 0;
    virtual List<ZKPReceivePayment> getAllReceivePaymentsForCustomerAndJobs(const OptionalString& customerId,
                                                                            const Sort& sort) const = 0;
    // Goes from an invoice to its payments; getInvoicesForPayment is the way back. Both take the
    // object itself and not an id.
    virtual OptionalList<ZKPReceivePayment> getPaymentsForInvoice(const ZKPInvoice& invoice) const = 0;
    virtual OptionalList<ZKPInvoice> getInvoicesForPayment(const ZKPReceivePayment& payment) const = 0;

    // ---- Estimates
    virtual Read<ZKPEstimate> getEstimateSummary(const OptionalString& entityId) const = 0;
    virtual Read<ZKPEstimate> getEstimateDetail(const OptionalString& entityId) const = 0;
    virtual OptionalList<ZKPEstimate> getRecentActiveEstimates(const Sort& sort, std::uint64_t limit) const = 0;
    // The days are signed while the limit of getRecentActiveEstimates is unsigned, and in both the
    // number follows the sort.
    virtual OptionalList<ZKPEstimate> getActiveEstimatesInPastDays(const Sort& sort, std::int64_t days) const = 0;
    virtual OptionalList<ZKPEstimate> getAllActiveEstimates(const Sort& sort) const = 0;
    // The customer's estimates and its jobs'.
    virtual List<ZKPEstimate> getRecentActiveEstimatesForCustomer(const OptionalString& customerId, const Sort& sort,
                                                                  std::uint64_t limit) const = 0;
    virtual List<ZKPEstimate> getRecentActiveEstimatesForCustomerAndJobs(const OptionalString& customerId,
                                                                         const Sort& sort,
                                                                         std::uint64_t limit) const = 0;
    // The days come before the sort here, the reverse of getActiveEstimatesInPastDays.
    virtual OptionalList<ZKPEstimate> getActiveEstimatesInPastDaysForCustomer(const OptionalString& customerId,
                                                                              std::int64_t days,
                                                                              const Sort& sort) const = 0;
    virtual List<ZKPEstimate> getActiveEstimatesInPastDaysForCustomerAndJobs(const OptionalString& customerId,
                                                                             std::int64_t days,
                                                                             const Sort& sort) const = 0;
    virtual OptionalList<ZKPEstimate> getAllEstimatesForCustomer(const OptionalString& customerId,
                                                                 const Sort& sort) const = 0;
    virtual List<ZKPEstimate> getAllEstimatesForCustomerAndJobs(const OptionalString& customerId,
                                                                const Sort& sort) const = 0;

    // ---- Bills, bill payments, transfers and deposits
    virtual OptionalList<ZKPBill> getAllBills() const = 0;
    // Null is the only sign of failure for the reads in this group, since they have no error slot:
    // a missing record and a failed read look alike to the caller.
    virtual std::shared_ptr<ZKPBill> getBillDetailById(const OptionalString& entityId) const = 0;
    virtual std::shared_ptr<ZKPBillPayment> getBillPaymentDetailById(const OptionalString& entityId) const = 0;
    virtual OptionalList<ZKPTransfer> getAllTransfers() const = 0;
    virtual std::shared_ptr<ZKPTransfer> getTransferDetailById(const OptionalString& entityId) const = 0;
    virtual OptionalList<ZKPDeposit> getAllDeposits() const = 0;
    virtual std::shared_ptr<ZKPDeposit> getDepositById(const OptionalString& entityId) const = 0;

    // ---- Properties
    virtual bool isSalesTaxEnabled() const = 0;
    // Separate from isSalesTaxEnabled, so a caller that needs both facts must ask both.
    virtual bool isSalesTaxSetUp() const = 0;
};
