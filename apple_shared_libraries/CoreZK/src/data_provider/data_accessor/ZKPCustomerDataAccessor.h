#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data_provider/data_accessor/ZKPNameEntityDA.h"

class ZKPCustomer;
class ZKPCustomerSubFields;
class ZKPEmailAddressDA;
class ZKPJob;
class ZKPPaymentMethodDA;
class ZKPPhoneNumberDA;
class ZKPPhysicalAddressDA;
class ZKPSalesTaxCodeDataAccessor;
class ZKPTermsDA;
class ZKPWebAddressDA;

// The cached customers and jobs ("Customer"), table customer_table_v3: a row with a parent id is a job.
// Rows are read at two depths that share one set of column positions: the summary columns are a prefix of
// the detail columns, and only a row of exactly the detail column count is read as a detail. Objects come
// from and go back into the memory cache, so later reads (details, parents, contact lists, balances)
// complete the objects other callers hold.
class ZKPCustomerDataAccessor : public ZKPNameEntityDA {
public:
    using CustomerPtr = std::shared_ptr<ZKPCustomer>;
    using CustomerList = std::vector<CustomerPtr>;
    // Direct parent id to its jobs, in list order.
    using JobMapping = std::unordered_map<std::string, CustomerList>;
    using SubFieldsPtr = std::shared_ptr<ZKPCustomerSubFields>;
    using SubFieldsList = std::vector<SubFieldsPtr>;
    using SubFieldsMapping = std::unordered_map<std::string, SubFieldsList>;
    using SortDescriptors = std::vector<ZKPSortDescriptor>;

    std::string className() const override { return "ZKPCustomerDataAccessor"; }
    static std::shared_ptr<ZKPCustomerDataAccessor> accessor();

    // ---- Accessor protocol

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    ColumnSlots columnSlots() override;
    std::vector<int*> declaredColumnSlots() override;
    std::string getSummaryFields() const override;
    std::string getDetailFields() const override;
    // A detail for a row of exactly detailsFieldCount columns, else a summary.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // The sales tax code and terms in full, the payment method as a summary; null where there is none.
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    // The base's reads, then the parent chain and balance roll-up of a found object; the detail read also
    // fills its contact lists.
    ZKPEntityResult getSummaryById(const std::optional<std::string>& entityId) override;
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;
    CustomerPtr getCustomerDetailById(const std::optional<std::string>& entityId);
    ZKPEntityList getEntityDetailsWithIds(const std::vector<std::string>& ids) override;
    // Postal, e-mail, phone and web rows of the batch, in that order; NO at the first failure.
    bool updateContainedEntities(const ZKPV3Batch& entities) override;
    bool updateOneEntity(const base::Value& entity) override;
    bool isCustomerDeleted(const std::string& entityId) { return isEntityMarkedAsDeleted(entityId); }

    // ---- Rows

    CustomerPtr customerSummaryFromResultSet(const sql::ResultSet& resultSet);
    CustomerPtr customerDetailFromResultSet(const sql::ResultSet& resultSet);

    // ---- Single customers

    // The live top-level customer of that name in full; never a job.
    CustomerPtr getCustomerDetailFromName(const std::optional<std::string>& name);
    // "Customer:Job:Sub-job", compared without regard to case; one component is a top-level name.
    CustomerPtr getCustomerDetailFromFullPathName(const std::optional<std::string>& fullPathName);
    // Active live customers and jobs.
    std::int64_t getNumberOfCustomers();
    // The four contact lists of each object (owners without rows keep theirs) and the contact photos. YES.
    bool readContactInfoForCustomers(const CustomerList& customers);

    // Sets that fetched-list flag of the customer's row, then refreshes the memory cache from the row.
    bool setCustomerEstimateListFetchedStatus(const std::string& customerId);
    bool setCustomerPaidInvoiceListFetchedStatus(const std::string& customerId);
    bool setCustomerSalesReceiptListFetchedStatus(const std::string& customerId);
    bool setCustomerReceivePaymentListFetchedStatus(const std::string& customerId);
    bool setCustomerTxnListFetchedStatus(const std::string& customerId, std::string_view listColumnName);

    // ---- Lists and the job hierarchy

    // Active live customers in letter-first order, each followed by its jobs depth first, balances rolled
    // up over the jobs listed; a job whose parent is not listed is left out.
    CustomerList getAllCustomersSortedBy(const SortDescriptors& sortDescriptors);
    CustomerList getAllCustomersAndAddressesSortedBy(const SortDescriptors& sortDescriptors);
    // Customers and jobs with an open, non-pending invoice due before today (overdueBalance set) or from
    // today on, in query order; empty when there is none.
    CustomerList getAllCustomersWithOverdueInvoices(const SortDescriptors& sortDescriptors);
    CustomerList getAllCustomersWithUpcomingInvoices(const SortDescriptors& sortDescriptors);
    // The direct jobs, inactive and deleted ones included; none when there is none.
    std::optional<CustomerList> getJobsForCustomerById(const std::optional<std::string>& customerId);
    // The id, then the ids of every job below it, level by level; empty for no id.
    std::vector<std::string> getAllJobIdsForCustomerById(const std::optional<std::string>& customerId);
    CustomerList getAllJobsForCustomer(const CustomerPtr& customer);
    // As getAllJobIdsForCustomerById, through jobs billed with their parent only.
    std::vector<std::string> getAllBillableJobIdsForCustomerById(const std::optional<std::string>& customerId);
    // Ancestors, nearest first.
    CustomerList getParentsForJob(const ZKPCustomer& job);
    std::vector<std::optional<std::string>> getParentNamesForJob(const ZKPCustomer& job);
    // When openBalanceWithJobs is empty: the own balance plus the rolled-up totals of the direct jobs.
    void setCustomerOpenBalanceWithJobs(const CustomerPtr& customer);
    // A job's parent chain (read in full), then the balance roll-up.
    void fixUpAdditionalInfo(const CustomerPtr& customer);
    void fixUpAdditionalInfoForCustomers(const CustomerList& customers);
    // The jobs below the object from the map, depth first, each given its parent; the object's total
    // becomes its balance plus the totals of its direct jobs.
    CustomerList getJobsForCustomer(const CustomerPtr& customer, const JobMapping& mapping);

    // ---- Light rows (id, name, parentId)

    static SubFieldsList queryForCustomerSubObjects(const SortDescriptors& sortDescriptors);
    // Through the table "customers_query_results_temp_table_v3", read back in rowid order.
    static SubFieldsList queryForCustomerSubObjectsV2(const SortDescriptors& sortDescriptors);
    static void partitionByName(const SubFieldsList& rows, SubFieldsList& letterCustomers,
                                SubFieldsList& nonLetterCustomers, SubFieldsList& letterJobs,
                                SubFieldsList& nonLetterJobs);
    // None when there are no jobs.
    static std::optional<SubFieldsMapping> mappingForCustomers(const SubFieldsList& rows,
                                                               const SubFieldsList& letterJobs,
                                                               const SubFieldsList& nonLetterJobs);
    // None for a row without children.
    static std::optional<SubFieldsList> getJobsForCustomerV2(const ZKPCustomerSubFields& row,
                                                             const std::optional<SubFieldsMapping>& mapping);
    // The light rows in the order of getAllCustomersSortedBy.
    static SubFieldsList testReadingSubsetOfCustomerFields(const SortDescriptors& sortDescriptors);
    // Throws base::InternalInconsistency when the lists differ in count or in an id at a position.
    void validateNewResults(const SubFieldsList& newResults, const CustomerList& oldResults);

    static constexpr std::string_view kSubObjectsTableName = "customers_query_results_temp_table_v3";

    // ---- Properties

    std::uint64_t detailsFieldCount() const { return detailsFieldCount_; }
    const std::shared_ptr<ZKPEmailAddressDA>& emailAddressDA() const { return emailAddressDA_; }
    void setEmailAddressDA(std::shared_ptr<ZKPEmailAddressDA> v) { emailAddressDA_ = std::move(v); }
    const std::shared_ptr<ZKPPhoneNumberDA>& phoneNumberDA() const { return phoneNumberDA_; }
    void setPhoneNumberDA(std::shared_ptr<ZKPPhoneNumberDA> v) { phoneNumberDA_ = std::move(v); }
    const std::shared_ptr<ZKPPhysicalAddressDA>& physicalAddressDA() const { return physicalAddressDA_; }
    void setPhysicalAddressDA(std::shared_ptr<ZKPPhysicalAddressDA> v) { physicalAddressDA_ = std::move(v); }
    const std::shared_ptr<ZKPWebAddressDA>& webAddressDA() const { return webAddressDA_; }
    void setWebAddressDA(std::shared_ptr<ZKPWebAddressDA> v) { webAddressDA_ = std::move(v); }
    const std::shared_ptr<ZKPSalesTaxCodeDataAccessor>& salesTaxCodeDA() const { return salesTaxCodeDA_; }
    void setSalesTaxCodeDA(std::shared_ptr<ZKPSalesTaxCodeDataAccessor> v) { salesTaxCodeDA_ = std::move(v); }
    const std::shared_ptr<ZKPPaymentMethodDA>& paymentMethodDA() const { return paymentMethodDA_; }
    void setPaymentMethodDA(std::shared_ptr<ZKPPaymentMethodDA> v) { paymentMethodDA_ = std::move(v); }
    const std::shared_ptr<ZKPTermsDA>& termsDA() const { return termsDA_; }
    void setTermsDA(std::shared_ptr<ZKPTermsDA> v) { termsDA_ = std::move(v); }

    int idIndex = -1, parentIdIndex = -1, billWithParentIndex = -1, nameIndex = -1, firstNameIndex = -1,
        lastNameIndex = -1, companyNameIndex = -1, openBalanceIndex = -1, noteIndex = -1, deletedIndex = -1,
        createTimeIndex = -1, lastUpdateTimeIndex = -1, syncTokenIndex = -1, creditLimitIndex = -1,
        titleIndex = -1, middleNameIndex = -1, suffixIndex = -1, isOrganizationIndex = -1,
        printOnCheckNameIndex = -1, contactNameIndex = -1, currencyCodeIndex = -1, customerTypeIdIndex = -1,
        termsIdIndex = -1, salesTaxCodeIdIndex = -1, salesTaxIdIndex = -1, salesTaxGroupIdIndex = -1,
        fetchedEstimatesIndex = -1, fetchedPaidInvoicesIndex = -1, fetchedSalesReceiptsIndex = -1,
        fetchedReceivePaymentsIndex = -1, paymentMethodIdIndex = -1, deliveryMethodIndex = -1,
        resaleNumberIndex = -1, activeIndex = -1, openBalanceWithJobsIndex = -1;

private:
    // The rows of an overdue or upcoming statement as summaries, each read with its dependents.
    CustomerList customersWithInvoices(bool overdue, const SortDescriptors& sortDescriptors);

    std::uint64_t detailsFieldCount_ = 0;
    std::shared_ptr<ZKPEmailAddressDA> emailAddressDA_;
    std::shared_ptr<ZKPPhoneNumberDA> phoneNumberDA_;
    std::shared_ptr<ZKPPhysicalAddressDA> physicalAddressDA_;
    std::shared_ptr<ZKPWebAddressDA> webAddressDA_;
    std::shared_ptr<ZKPSalesTaxCodeDataAccessor> salesTaxCodeDA_;
    std::shared_ptr<ZKPPaymentMethodDA> paymentMethodDA_;
    std::shared_ptr<ZKPTermsDA> termsDA_;
};
