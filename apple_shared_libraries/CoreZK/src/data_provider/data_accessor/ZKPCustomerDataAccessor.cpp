/*
 * Reads and writes customers and jobs, which share customer_table_v3: a row with a parentId
 * becomes a ZKPJob, one without becomes a plain ZKPCustomer. The base class runs the queries and
 * hands each row to entityFromResult, which builds a summary or completes it with details, always
 * on the one object that the memory cache holds for that id. After that, fixUpAdditionalInfo links
 * a job to its parents and fills in the balance with jobs, and readContactInfoForCustomers adds
 * the contact details. fillQueryMetaData has to run first, as it sets the column count that tells
 * both row kinds apart and the accessors used for related records. The last part builds the same
 * ordered list from light rows of id, name and parent id.
 */
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"

#include <algorithm>
#include <unordered_set>

#include "base/CharacterSet.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/ObjectLock.h"
#include "base/Strings.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ResultSet+ZKPDataAccessorExtensions.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_provider/data_accessor/ZKPCustomerSubFields.h"
#include "data_provider/data_accessor/ZKPEmailAddressDA.h"
#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"
#include "data_provider/data_accessor/ZKPPhoneNumberDA.h"
#include "data_provider/data_accessor/ZKPPhysicalAddressDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "data_provider/data_accessor/ZKPWebAddressDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPJobRef.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTerms.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

constexpr std::string_view kTable = "customer_table_v3";
constexpr std::string_view kV3Type = "Customer";
constexpr std::string_view kNamelessCustomer = "Encountered a customer without a name!";

// Qualified with the table name because customersWithInvoices joins the invoice table, which also
// has columns such as id and deleted. The parentId has to stay in the list: it decides whether a
// row becomes a job or a customer.
constexpr std::string_view kSummaryFields =
    "customer_table_v3.id AS customerId, customer_table_v3.name AS customerName, customer_table_v3.firstName, "
    "customer_table_v3.lastName, customer_table_v3.openBalance AS customerOpenBalance, "
    "customer_table_v3.openBalanceWithJobs, customer_table_v3.companyName, customer_table_v3.note, "
    "customer_table_v3.parentId, customer_table_v3.billWithParent, customer_table_v3.deleted AS customerDeleted";
// Added to the summary columns for a detail read. fillQueryMetaData counts columns by their
// commas, so an entry in either list must not contain a comma of its own, as a function call with
// two arguments would.
constexpr std::string_view kDetailOnlyFields =
    "createTime, lastUpdateTime, syncToken, creditLimit, title, middleName, suffix, isOrganization, "
    "printOnCheckName, contactName, currencyCode, customerTypeId, termsId, salesTaxCodeId, salesTaxId, "
    "salesTaxGroupId, fetchedEstimates, fetchedPaidInvoices, fetchedSalesReceipts, fetchedReceivePayments, "
    "paymentMethodId, deliveryMethod, resaleNumber, active";

constexpr std::string_view kFetchedColumns[] = {"fetchedEstimates", "fetchedPaidInvoices", "fetchedSalesReceipts",
                                                "fetchedReceivePayments"};

using CustomerPtr = ZKPCustomerDataAccessor::CustomerPtr;
using CustomerList = ZKPCustomerDataAccessor::CustomerList;

// Whether the first character of the name is a letter (any script).
bool beginsWithLetter(std::string_view name) {
    // Built once and shared by later calls, since the check runs for each name in the customer
    // lists.
    static const auto letters = base::CharacterSet::letterCharacterSet();
    const auto first = letters.rangeOfCharacterFromSet(name);
    // The search finds the first letter anywhere in the name, so its position has to be tested:
    // "Adams" has it at 0 and passes, "3M" has it at 1 and fails, and "42" has none and fails.
    return first && first->location == 0;
}

// Keeps the order and drops null entries and entities of another class. A failed query and an
// empty one both come back as an empty list.
CustomerList customers(const ZKPOptionalEntityList& found) {
    CustomerList out;
    if (!found) return out;
    out.reserve(found->size());
    for (const auto& entity : *found) {
        if (auto customer = std::dynamic_pointer_cast<ZKPCustomer>(entity)) out.push_back(std::move(customer));
    }
    return out;
}

// Folds three cases into null: a failed lookup, a lookup that found nothing and an entity of
// another class.
CustomerPtr customerOf(const ZKPEntityResult& found) {
    return found ? std::dynamic_pointer_cast<ZKPCustomer>(*found) : nullptr;
}

// The direct parent id of a job; none for a customer.
std::optional<std::string> parentIdOf(const ZKPCustomer& customer) {
    // Reads the reference set from the row's parentId, not the linked parent object, so it works
    // before fixUpAdditionalInfo has run.
    const auto* job = dynamic_cast<const ZKPJob*>(&customer);
    if (!job || !job->parentCustomer()) return std::nullopt;
    return job->parentCustomer()->internalId();
}

base::Decimal balanceOf(const std::optional<base::Decimal>& balance) { return balance.value_or(base::Decimal()); }

// The ids whose parent chain is being completed on this thread: a chain that returns to one of them (cached
// data with a loop) ends there instead of recursing without end.
thread_local std::unordered_set<std::string> chainsInProgress;

const auto registration = [] {
    base::ClassBuilder<ZKPCustomerDataAccessor, ZKPNameEntityDA>::lazy("ZKPCustomerDataAccessor",
                                                                       [](auto&) {});
    // Registers, under a name, a reader that takes a customer summary from a column of a result
    // set; a null customer becomes a null value. This happens in the same static initialiser as
    // the class registration.
    registerResultSetReader("customerSummaryForColumnIndex:", [](const sql::ResultSet& rs, int index) {
        auto customer = customerSummaryForColumnIndex(rs, index);
        return customer ? base::Value(std::static_pointer_cast<base::Object>(customer)) : base::Value();
    });
    return true;
}();

}  // namespace

std::shared_ptr<ZKPCustomerDataAccessor> ZKPCustomerDataAccessor::accessor() {
    return ZKPDataAccessor::accessor<ZKPCustomerDataAccessor>();
}

// ---- Accessor protocol

void ZKPCustomerDataAccessor::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    // The table's columns, in its order.
    using enum ZKPCacheColumn::From;
    // Built on the first call and reused. The order is a contract with declaredColumnSlots, which
    // lists one slot per column by position: the four identity columns first, then these 27.
    static const ZKPCacheColumnList columns = ZKPCacheColumns::join(
        {ZKPCacheColumns::identity(),
         ZKPCacheColumnList{{"openBalance", Key, "Balance"}, {"creditLimit", Key, "CreditLimit"},
                            {"name", Key, "DisplayName"}, {"title", Key, "Title"},
                            {"firstName", Key, "GivenName"}, {"middleName", Key, "MiddleName"},
                            {"lastName", Key, "FamilyName"}, {"suffix", Key, "Suffix"},
                            {"companyName", Key, "CompanyName"}, {"isOrganization", Key, "Organization"},
                            {"contactName", Key, "ContactName"}, {"printOnCheckName", Key, "PrintOnCheckName"},
                            {"currencyCode", Ref, "CurrencyRef"}, {"note", Key, "Notes"},
                            {"customerTypeId", Ref, "CustomerTypeRef"}, {"termsId", Ref, "SalesTermRef"},
                            {"level", Key, "Level"}, {"parentId", Ref, "ParentRef"},
                            {"billWithParent", Key, "BillWithParent"},
                            {"salesTaxCodeId", Ref, "DefaultTaxCodeRef"}, {"salesTaxId", Ref, "TaxRateRef"},
                            {"salesTaxGroupId", Ref, "TaxGroupCodeRef"},
                            {"paymentMethodId", Ref, "PaymentMethodRef"},
                            {"deliveryMethod", Key, "PreferredDeliveryMethod"},
                            {"resaleNumber", Key, "ResaleNum"}, {"active", Key, "Active"},
                            {"openBalanceWithJobs", Key, "BalanceWithJobs"}}});
    metaData.entityClass = &ZKPCustomer::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.columns = columns;
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
    const std::string details = getDetailFields();
    // The number of commas plus one gives the number of columns: 11 summary and 24 detail columns
    // hold 34 commas together, so the count is 35. entityFromResult compares each result's width
    // with it.
    detailsFieldCount_ = static_cast<std::uint64_t>(std::count(details.begin(), details.end(), ',')) + 1;
    // Fetched once here and kept. Each of them can be null, and the methods that use them test for
    // that.
    emailAddressDA_ = ZKPDataAccessor::accessor<ZKPEmailAddressDA>();
    phoneNumberDA_ = ZKPDataAccessor::accessor<ZKPPhoneNumberDA>();
    physicalAddressDA_ = ZKPDataAccessor::accessor<ZKPPhysicalAddressDA>();
    webAddressDA_ = ZKPDataAccessor::accessor<ZKPWebAddressDA>();
    salesTaxCodeDA_ = ZKPSalesTaxCodeDataAccessor::accessor();
    paymentMethodDA_ = ZKPDataAccessor::accessor<ZKPPaymentMethodDA>();
    termsDA_ = ZKPDataAccessor::accessor<ZKPTermsDA>();
}

std::vector<int*> ZKPCustomerDataAccessor::declaredColumnSlots() {
    // One entry per column of fillQueryMetaData, at the same position. The null in the 21st place
    // stands for "level", which is written but has no index to read it by; removing it would shift
    // the later indexes by one column.
    return {&idIndex, &createTimeIndex, &lastUpdateTimeIndex, &syncTokenIndex, &openBalanceIndex, &creditLimitIndex,
            &nameIndex, &titleIndex, &firstNameIndex, &middleNameIndex, &lastNameIndex, &suffixIndex,
            &companyNameIndex, &isOrganizationIndex, &contactNameIndex, &printOnCheckNameIndex, &currencyCodeIndex,
            &noteIndex, &customerTypeIdIndex, &termsIdIndex, nullptr, &parentIdIndex, &billWithParentIndex,
            &salesTaxCodeIdIndex, &salesTaxIdIndex, &salesTaxGroupIdIndex, &paymentMethodIdIndex,
            &deliveryMethodIndex, &resaleNumberIndex, &activeIndex, &openBalanceWithJobsIndex};
}

// Indexes for columns that are selected but are not in the metadata's column list: the deleted
// flag and the four "fetched" flags. They are therefore given by name and not by position.
ZKPDataAccessor::ColumnSlots ZKPCustomerDataAccessor::columnSlots() { return {{"deletedIndex", &deletedIndex}, {"fetchedEstimatesIndex", &fetchedEstimatesIndex}, {"fetchedPaidInvoicesIndex", &fetchedPaidInvoicesIndex}, {"fetchedSalesReceiptsIndex", &fetchedSalesReceiptsIndex}, {"fetchedReceivePaymentsIndex", &fetchedReceivePaymentsIndex}}; }

std::string ZKPCustomerDataAccessor::getSummaryFields() const { return std::string(kSummaryFields); }

std::string ZKPCustomerDataAccessor::getDetailFields() const {
    return base::format("%@, %@", std::string(kSummaryFields), std::string(kDetailOnlyFields));
}

ZKPEntityPtr ZKPCustomerDataAccessor::entityFromResult(const sql::ResultSet& rs) {
    // The width of the result decides: 35 columns mean a detail row, any other number a summary. A
    // query that adds a column to the detail fields would be read as a summary, and its details
    // would be ignored.
    if (static_cast<std::uint64_t>(rs.columnCount()) == detailsFieldCount_) return customerDetailFromResultSet(rs);
    return customerSummaryFromResultSet(rs);
}

void ZKPCustomerDataAccessor::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto customer = std::dynamic_pointer_cast<ZKPCustomer>(entity);
    if (!customer) return;
    // Takes the id from what may be a hollow reference, and gives none when there is no reference
    // at all.
    auto idOf = [](const auto& ref) { return ref ? ref->internalId() : std::nullopt; };
    // Replaces the reference that holds only an id by the full object. value_or(nullptr) turns a
    // failed lookup into null, so a reference that cannot be resolved is cleared and does not stay
    // hollow. Payment methods are read as summaries; tax codes and terms are read with details.
    customer->setSalesTaxCode(
        salesTaxCodeDA_ ? std::dynamic_pointer_cast<ZKPSalesTaxCode>(
                              salesTaxCodeDA_->getDetailById(idOf(customer->salesTaxCode())).value_or(nullptr))
                        : nullptr);
    customer->setPaymentMethod(
        paymentMethodDA_ ? std::dynamic_pointer_cast<ZKPPaymentMethod>(
                               paymentMethodDA_->getSummaryById(idOf(customer->paymentMethod())).value_or(nullptr))
                         : nullptr);
    customer->setTerms(termsDA_ ? std::dynamic_pointer_cast<ZKPTerms>(
                                      termsDA_->getDetailById(idOf(customer->terms())).value_or(nullptr))
                                : nullptr);
}

ZKPEntityResult ZKPCustomerDataAccessor::getSummaryById(const std::optional<std::string>& entityId) {
    auto found = ZKPDataAccessor::getSummaryById(entityId);
    // The customer is the same object that found points to, so the parent link and the total set
    // here are part of what is returned.
    if (auto customer = customerOf(found)) fixUpAdditionalInfo(customer);
    return found;
}

ZKPEntityResult ZKPCustomerDataAccessor::getDetailById(const std::optional<std::string>& entityId) {
    auto found = ZKPDataAccessor::getDetailById(entityId);
    if (auto customer = customerOf(found)) {
        // For a job this reads its parent through this same method, which in turn completes the
        // parent's parent, up to the top customer.
        fixUpAdditionalInfo(customer);
        (void)readContactInfoForCustomers({customer});  // always YES
    }
    return found;
}

CustomerPtr ZKPCustomerDataAccessor::getCustomerDetailById(const std::optional<std::string>& entityId) {
    return customerOf(getDetailById(entityId));
}

ZKPEntityList ZKPCustomerDataAccessor::getEntityDetailsWithIds(const std::vector<std::string>& ids) {
    // Only contact details and photos are added by this override. Unlike getDetailById, it does
    // not call fixUpAdditionalInfo, so it links no parents and computes no totals.
    auto found = ZKPDataAccessor::getEntityDetailsWithIds(ids);
    (void)readContactInfoForCustomers(customers(found));  // always YES
    return found;
}

bool ZKPCustomerDataAccessor::updateContainedEntities(const ZKPV3Batch& entities) {
    if (entities.empty()) return true;
    ZKPContactInfoDA* const order[] = {physicalAddressDA_.get(), emailAddressDA_.get(), phoneNumberDA_.get(),
                                       webAddressDA_.get()};
    // Stops at the first accessor that is missing or fails; what the earlier ones wrote has to be
    // undone by the caller.
    for (auto* da : order) {
        if (!da || !da->updateWithEntities(entities, kV3Type)) return false;
    }
    return true;
}

bool ZKPCustomerDataAccessor::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    // The row passes exactAmounts before it is bound; if that refuses, the statement is not run
    // and the answer is false.
    std::vector<base::Value> values = columnRow(*e);
    // The cache manager logs a failure.
    return exactAmounts(values) && ZKPDBManager::sharedInstance()->executeSQLUpdate(getUpdateSQL(), std::move(values));
}

// ---- Rows

CustomerPtr ZKPCustomerDataAccessor::customerSummaryFromResultSet(const sql::ResultSet& rs) {
    auto id = rs.stringForColumnIndex(idIndex);
    if (!id) return nullptr;
    // A cached customer is returned as it is and the row's values are not compared with it. New
    // column values therefore show only after the cached object has been evicted. In return, all
    // holders share one object per id, which the parent links and totals rely on.
    if (auto cached = std::dynamic_pointer_cast<ZKPCustomer>(memCache().getEntity(id))) return cached;
    CustomerPtr customer;
    // The class is fixed here, when the object is first built: a NULL parentId makes a customer,
    // anything else a job.
    if (!rs.columnIsNull(parentIdIndex)) {
        auto job = std::make_shared<ZKPJob>();
        // Holds nothing but the parent's id for now. fixUpAdditionalInfo or getJobsForCustomer
        // sets the real parent object later.
        auto parent = std::make_shared<ZKPJobRef>();
        parent->setInternalId(rs.stringForColumnIndex(parentIdIndex));
        job->setParentCustomer(std::move(parent));
        job->setBillWithParent(rs.boolForColumnIndex(billWithParentIndex));
        customer = std::move(job);
    } else {
        customer = std::make_shared<ZKPCustomer>();
    }
    customer->setInternalId(id);
    customer->setName(rs.stringForColumnIndex(nameIndex));
    customer->setFirstName(rs.stringForColumnIndex(firstNameIndex));
    customer->setLastName(rs.stringForColumnIndex(lastNameIndex));
    customer->setCompanyName(rs.stringForColumnIndex(companyNameIndex));
    customer->setOpenBalance(decimalNumberForColumnIndex(rs, openBalanceIndex));
    customer->setOpenBalanceWithJobs(decimalNumberForColumnIndex(rs, openBalanceWithJobsIndex));
    customer->setNote(rs.stringForColumnIndex(noteIndex));
    customer->setIsDeleted(rs.boolForColumnIndex(deletedIndex));
    // Cached while still a summary, so that a detail read and the reads of parents and jobs find
    // this object and complete it, and do not build a second one for the same id.
    memCache().addEntity(customer);
    return customer;
}

CustomerPtr ZKPCustomerDataAccessor::customerDetailFromResultSet(const sql::ResultSet& rs) {
    // Starts from the summary, new or cached, so an object that lists already hold gains its
    // details in place.
    auto customer = customerSummaryFromResultSet(rs);
    if (!customer) return nullptr;
    // Completed in place, once, under the entity's lock (the base tests hasDetails under it too).
    base::ObjectLock::synchronized(customer.get(), [&] {
        // Tested inside the lock: two threads can both get the same cached object, and the second
        // one must not write the details again.
        if (customer->hasDetails()) return;
        customer->setCreateTime(timeStampForColumnIndex(rs, createTimeIndex));
        customer->setLastUpdateTime(timeStampForColumnIndex(rs, lastUpdateTimeIndex));
        customer->setSyncToken(rs.stringForColumnIndex(syncTokenIndex));
        customer->setCreditLimit(decimalNumberForColumnIndex(rs, creditLimitIndex));
        customer->setTitle(rs.stringForColumnIndex(titleIndex));
        customer->setMiddleName(rs.stringForColumnIndex(middleNameIndex));
        customer->setSuffix(rs.stringForColumnIndex(suffixIndex));
        customer->setIsOrganization(rs.boolForColumnIndex(isOrganizationIndex));
        customer->setCurrencyCode(rs.stringForColumnIndex(currencyCodeIndex));
        customer->setContactName(rs.stringForColumnIndex(contactNameIndex));
        customer->setPrintOnCheckName(rs.stringForColumnIndex(printOnCheckNameIndex));
        // The row has only the ids of the tax code, the payment method and the terms. Hollow
        // objects carry them until readDependentsForEntity loads the real ones.
        customer->setSalesTaxCode(
            ZKPEntityBase::hollowInstanceWithId<ZKPSalesTaxCode>(rs.stringForColumnIndex(salesTaxCodeIdIndex)));
        customer->setPaymentMethod(
            ZKPEntityBase::hollowInstanceWithId<ZKPPaymentMethod>(rs.stringForColumnIndex(paymentMethodIdIndex)));
        customer->setDeliveryMethod(rs.stringForColumnIndex(deliveryMethodIndex));
        customer->setResaleNumber(rs.stringForColumnIndex(resaleNumberIndex));
        customer->setTerms(ZKPEntityBase::hollowInstanceWithId<ZKPTerms>(rs.stringForColumnIndex(termsIdIndex)));
        customer->setIsActive(rs.boolForColumnIndex(activeIndex));
        customer->setFetchedEstimates(rs.boolForColumnIndex(fetchedEstimatesIndex));
        customer->setFetchedPaidInvoices(rs.boolForColumnIndex(fetchedPaidInvoicesIndex));
        customer->setFetchedSalesReceipts(rs.boolForColumnIndex(fetchedSalesReceiptsIndex));
        customer->setFetchedReceivePayments(rs.boolForColumnIndex(fetchedReceivePaymentsIndex));
    });
    return customer;
}

// ---- Single customers

CustomerPtr ZKPCustomerDataAccessor::getCustomerDetailFromName(const std::optional<std::string>& name) {
    ZKPQueryDescriptor descriptor;
    // Matches top-level customers only, with the exact name. A deleted flag of NULL counts as not
    // deleted, which "deleted!=1" alone would miss, since a comparison with NULL is not true in
    // SQL. A missing name binds null and matches nothing.
    descriptor.setCondition("name=? AND (deleted IS NULL OR deleted!=1) AND (parentId IS NULL)");
    auto found = customers(getEntitiesWithDescriptor(descriptor, {name ? base::Value(*name) : base::Value()}));
    if (found.empty()) return nullptr;
    // Several customers can have the same name; the first row is taken, and the query asks for no
    // order.
    auto customer = found.front();
    fixUpAdditionalInfo(customer);
    (void)readContactInfoForCustomers({customer});  // always YES
    return customer;
}

CustomerPtr ZKPCustomerDataAccessor::getCustomerDetailFromFullPathName(const std::optional<std::string>& fullPathName) {
    if (!fullPathName || fullPathName->empty()) return nullptr;
    // The path runs from the customer down to the job: "Acme:House:Kitchen" gives three parts, and
    // the last one, "Kitchen", is what the query looks for. A path with a single part names a
    // customer and takes the other method.
    const auto components = base::split(*fullPathName, ':');
    if (components.size() == 1) return getCustomerDetailFromName(fullPathName);
    // The last name is matched without regard to case here as well: the path comparison below decides.
    ZKPQueryDescriptor descriptor;
    descriptor.setCondition("name=? COLLATE NOCASE AND (deleted IS NULL OR deleted!=1) AND (parentId NOT NULL)");
    auto found = customers(getEntitiesWithDescriptor(descriptor, {base::Value(std::string(components.back()))}));
    (void)readContactInfoForCustomers(found);  // always YES
    const std::string wanted = base::foldCase(*fullPathName);
    for (const auto& job : found) {
        // The path is made from the parents' names, so the parent chain has to be linked before
        // the comparison. Two jobs named "Kitchen" under different customers are told apart only
        // by this step.
        fixUpAdditionalInfo(job);
        if (auto path = job->fullPathName(); path && base::foldCase(*path) == wanted) return job;
    }
    return nullptr;
}

std::int64_t ZKPCustomerDataAccessor::getNumberOfCustomers() {
    // Counts rows of the table, so active jobs are included along with customers. A failed query
    // gives 0, the same as an empty table.
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(
        "SELECT count(*) FROM customer_table_v3 WHERE active=1 AND (deleted IS NULL OR deleted!=1)");
    if (!rs) return 0;
    std::int64_t count = 0;
    if (rs->next()) count = rs->longLongIntForColumnIndex(0);
    rs->close();
    return count;
}

bool ZKPCustomerDataAccessor::readContactInfoForCustomers(const CustomerList& customers) {
    if (customers.empty()) return true;
    // The contact accessors take owners as base-class pointers, so the list is copied; the objects
    // themselves are shared and get their lists filled in place.
    const ZKPContactInfoDA::OwnerList owners(customers.begin(), customers.end());
    for (const auto& da : {std::static_pointer_cast<ZKPContactInfoDA>(emailAddressDA_),
                           std::static_pointer_cast<ZKPContactInfoDA>(phoneNumberDA_),
                           std::static_pointer_cast<ZKPContactInfoDA>(physicalAddressDA_),
                           std::static_pointer_cast<ZKPContactInfoDA>(webAddressDA_)}) {
        // A missing accessor is skipped, so the customers simply lack that kind of detail; here,
        // unlike in updateContainedEntities, that is no failure.
        if (da) (void)da->readContactInfoForEntities(owners);  // always YES
    }
    if (auto attachables = ZKPDataAccessor::accessor<ZKPAttachableDA>()) attachables->readContactPhotoAttachablesForCustomers(customers);
    return true;
}

bool ZKPCustomerDataAccessor::setCustomerEstimateListFetchedStatus(const std::string& customerId) {
    return setCustomerTxnListFetchedStatus(customerId, "fetchedEstimates");
}

bool ZKPCustomerDataAccessor::setCustomerPaidInvoiceListFetchedStatus(const std::string& customerId) {
    return setCustomerTxnListFetchedStatus(customerId, "fetchedPaidInvoices");
}

bool ZKPCustomerDataAccessor::setCustomerSalesReceiptListFetchedStatus(const std::string& customerId) {
    return setCustomerTxnListFetchedStatus(customerId, "fetchedSalesReceipts");
}

bool ZKPCustomerDataAccessor::setCustomerReceivePaymentListFetchedStatus(const std::string& customerId) {
    return setCustomerTxnListFetchedStatus(customerId, "fetchedReceivePayments");
}

bool ZKPCustomerDataAccessor::setCustomerTxnListFetchedStatus(const std::string& customerId,
                                                              std::string_view listColumnName) {
    // The column name goes into the statement's text: only the four flag columns are taken.
    const bool known = std::find(std::begin(kFetchedColumns), std::end(kFetchedColumns), listColumnName) !=
                       std::end(kFetchedColumns);
    // An unknown column name stops before any statement is built, and is then logged in the same
    // way as a statement that failed.
    const bool updated =
        known && ZKPDBManager::sharedInstance()->executeUncachedSQLUpdate(
                     base::format("UPDATE customer_table_v3 SET %@=1 WHERE id=?", std::string(listColumnName)),
                     {base::Value(customerId)});
    if (!updated) {
        ZKP_LOG_ERROR(
            base::format("Unable to set %@ to true for customer %@", std::string(listColumnName), customerId));
    }
    auto accessor = ZKPCustomerDataAccessor::accessor();
    // Runs whether or not the update succeeded. The customer is read through the normal detail
    // path and put in the cache, while the result still reports only the update.
    if (auto customer = accessor ? accessor->getCustomerDetailById(customerId) : nullptr) {
        memCache().addEntity(customer);
    }
    return updated;
}

// ---- Lists and the job hierarchy

CustomerList ZKPCustomerDataAccessor::getAllCustomersSortedBy(const SortDescriptors& sortDescriptors) {
    auto timer = std::make_shared<ZKPPerformanceTimer>(std::string("getAllCustomersSortedBy:"), true);
    // The sort is done by SQL, and the steps below only append to lists, so the requested order
    // survives within each group.
    const auto rows = customers(getEntitiesWithSQL(
        base::format("SELECT %@ FROM customer_table_v3 WHERE active=1 AND (deleted IS NULL OR deleted!=1) %@",
                     getSummaryFields(), ZKPQueryDescriptor::getOrderByString(sortDescriptors)),
        {}));
    timer->logLapWithDescription(std::string("Executing customer query on DB"), true);

    // Names that begin with a letter are to come before names that begin with a digit or a sign,
    // hence two lists each for customers and jobs. The reserved sizes only save reallocations and
    // are no limits.
    CustomerList letterCustomers, nonLetterCustomers, letterJobs, nonLetterJobs;
    letterCustomers.reserve(150);
    letterJobs.reserve(150);
    nonLetterCustomers.reserve(50);
    nonLetterJobs.reserve(50);
    for (const auto& customer : rows) {
        const auto& name = customer->name();
        // A row without a name is logged and left out. If it is a parent, its jobs are left out
        // too, because the final walk reaches a job only through its parent.
        if (!name || name->empty()) {
            ZKP_LOG_ERROR(std::string(kNamelessCustomer));
            continue;
        }
        const bool letter = beginsWithLetter(*name);
        // A ZKPJob is also a ZKPCustomer, so the test has to be for the exact class; a dynamic
        // cast to ZKPCustomer would accept both.
        if (zkpIsExactlyCustomer(customer.get())) {
            (letter ? letterCustomers : nonLetterCustomers).push_back(customer);
        } else {
            (letter ? letterJobs : nonLetterJobs).push_back(customer);
        }
    }
    timer->logLapWithDescription(std::string("Walking, filtering and bucketing customers"), true);

    JobMapping mapping;
    mapping.reserve(200);
    // Joined with the letter jobs first, so that the children of each parent come out in that
    // order as well.
    letterJobs.insert(letterJobs.end(), nonLetterJobs.begin(), nonLetterJobs.end());
    for (const auto& job : letterJobs) {
        // Groups jobs by direct parent. One pass here replaces a query per customer when the tree
        // is walked below.
        if (auto parentId = parentIdOf(*job)) mapping[*parentId].push_back(job);
    }
    timer->logLapWithDescription(std::string("Setting up job mappings"), true);

    letterCustomers.insert(letterCustomers.end(), nonLetterCustomers.begin(), nonLetterCustomers.end());
    CustomerList out;
    out.reserve(std::max<std::size_t>(200, rows.size()));
    for (const auto& customer : letterCustomers) {
        // Each customer is followed at once by its whole subtree. Rows sorted as "3M", "Adams" and
        // the job "Kitchen" under Adams come out as Adams, Kitchen, 3M.
        out.push_back(customer);
        auto jobs = getJobsForCustomer(customer, mapping);
        out.insert(out.end(), jobs.begin(), jobs.end());
    }
    timer->logLapWithDescription(base::format("Building final array of %ld customers", static_cast<long>(out.size())));
    return out;
}

CustomerList ZKPCustomerDataAccessor::getAllCustomersAndAddressesSortedBy(const SortDescriptors& sortDescriptors) {
    // Adds postal addresses alone, read in groups for the whole list; the other kinds of contact
    // detail are not loaded by this method.
    auto list = getAllCustomersSortedBy(sortDescriptors);
    if (physicalAddressDA_ && !list.empty()) {
        (void)physicalAddressDA_->readContactInfoForEntities(
            ZKPContactInfoDA::OwnerList(list.begin(), list.end()));  // always YES
    }
    return list;
}

// Returns everything below the customer, depth first, and on the way links each child to its
// parent and sets the totals. The recursion keeps no record of visited jobs, so the mapping must
// have no loop below the customer.
CustomerList ZKPCustomerDataAccessor::getJobsForCustomer(const CustomerPtr& customer, const JobMapping& mapping) {
    CustomerList out;
    if (!customer) return out;
    const auto& id = customer->internalId();
    if (id) {
        if (auto children = mapping.find(*id); children != mapping.end()) {
            for (const auto& child : children->second) {
                child->setParent(customer);
                out.push_back(child);
                // The child's own subtree is done before the customer's total is formed, because
                // that sets the child's balance with jobs, which the sum below needs.
                auto below = getJobsForCustomer(child, mapping);
                out.insert(out.end(), below.begin(), below.end());
            }
        }
    }
    base::Decimal total = balanceOf(customer->openBalance());
    for (const auto& job : out) {
        // The list holds descendants of every depth, but only direct children are added, since a
        // child's total already includes what is below it. With a customer at 100, a job at 50 and
        // a sub-job at 20, the job gets 70 and the customer 170; adding the sub-job again would
        // give 190.
        if (id && parentIdOf(*job) == *id) total += balanceOf(job->openBalanceWithJobs());
    }
    customer->setOpenBalanceWithJobs(total);
    return out;
}

CustomerList ZKPCustomerDataAccessor::customersWithInvoices(bool overdue, const SortDescriptors& sortDescriptors) {
    // The join yields one row per invoice and GROUP BY folds them into one per customer. Overdue
    // means due before today, so an invoice due today counts as upcoming. The status test names
    // NULL separately because NOT LIKE on NULL is not true and would drop invoices without a
    // status.
    const std::string sql = base::format(
        "SELECT %@%@ FROM customer_table_v3 INNER JOIN invoice_table_v3 ON "
        "customer_table_v3.id = invoice_table_v3.customerId "
        "WHERE (invoice_table_v3.deleted IS NULL OR invoice_table_v3.deleted!=1) "
        "AND ZKP_is_decimal(invoice_table_v3.balance, 'invoice', invoice_table_v3.id) AND invoice_table_v3.balance > 0.0 "
        "AND invoice_table_v3.dueDate %@ ? "
        "AND (invoice_table_v3.status IS NULL OR invoice_table_v3.status NOT LIKE 'Pending') "
        "AND customer_table_v3.active=1 GROUP BY customer_table_v3.id %@",
        getSummaryFields(), std::string(overdue ? ", ZKP_financial_sum(invoice_table_v3.balance) AS totalOverdueBalance" : ""),
        std::string(overdue ? "<" : ">="), ZKPQueryDescriptor::getOrderByString(sortDescriptors));
    // Due dates are held days: today is compared as a day too.
    const base::Date today = sameDayNoonUTC(base::Clock::now());
    CustomerList out;
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(sql, {base::Value(today)});
    if (!rs) return out;
    while (rs->next()) {
        auto customer = customerSummaryFromResultSet(*rs);
        if (!customer) continue;
        if (!customer->name() || customer->name()->empty()) {
            ZKP_LOG_ERROR(std::string(kNamelessCustomer));
            continue;
        }
        // Read by its alias, because this extra column has no index slot. The value is set on the
        // shared cached object, so other holders of this customer see it too.
        if (overdue) customer->setOverdueBalance(decimalNumberForColumn(*rs, "totalOverdueBalance"));
        out.push_back(std::move(customer));
    }
    // The result set is closed before the next two steps, each of which runs queries of its own.
    rs->close();
    for (const auto& customer : out) readDependentsForEntity(customer);
    fixUpAdditionalInfoForCustomers(out);
    return out;
}

CustomerList ZKPCustomerDataAccessor::getAllCustomersWithOverdueInvoices(const SortDescriptors& sortDescriptors) {
    return customersWithInvoices(true, sortDescriptors);
}

CustomerList ZKPCustomerDataAccessor::getAllCustomersWithUpcomingInvoices(const SortDescriptors& sortDescriptors) {
    return customersWithInvoices(false, sortDescriptors);
}

// Direct jobs only, and the condition tests nothing but the parent, so inactive and deleted jobs
// are included. None means that the query failed; an empty list means that there are no jobs. A
// missing id binds null, which matches no row.
std::optional<CustomerList> ZKPCustomerDataAccessor::getJobsForCustomerById(const std::optional<std::string>& customerId) {
    ZKPQueryDescriptor descriptor;
    descriptor.setFieldNames(getSummaryFields());
    descriptor.setCondition("parentId=?");
    auto found = getEntitiesWithDescriptor(descriptor, {customerId ? base::Value(*customerId) : base::Value()});
    if (!found) return std::nullopt;
    auto jobs = customers(found);
    // Completing the jobs also computes each one's total, which reads its own jobs through this
    // method. One call can therefore run down the whole tree below the customer.
    fixUpAdditionalInfoForCustomers(jobs);
    return jobs;
}

std::vector<std::string> ZKPCustomerDataAccessor::getAllJobIdsForCustomerById(const std::optional<std::string>& customerId) {
    std::vector<std::string> ids;
    if (!customerId) return ids;
    // Ids already taken. The set keeps a job from being listed twice and ends the walk if the
    // parent ids form a loop.
    std::unordered_set<std::string> seen{*customerId};
    ids.push_back(*customerId);
    // The list is both the result and the queue, which gives the ids level by level with the given
    // one first: if 1 has jobs 2 and 3, and 2 has job 4, the result is 1, 2, 3, 4. An index is
    // used because push_back can move the storage and would invalidate iterators.
    for (std::size_t position = 0; position < ids.size(); ++position) {
        const auto jobs = getJobsForCustomerById(ids[position]);
        if (!jobs) continue;
        for (const auto& job : *jobs) {
            const auto& id = job->externalId();
            if (id && seen.insert(*id).second) ids.push_back(*id);
        }
    }
    return ids;
}

CustomerList ZKPCustomerDataAccessor::getAllJobsForCustomer(const CustomerPtr& customer) {
    CustomerList all;
    if (!customer) return all;
    // Compares objects and not ids. This stops loops because customerSummaryFromResultSet returns
    // the cached object for an id it has seen before.
    std::unordered_set<const ZKPCustomer*> seen{customer.get()};
    all.push_back(customer);
    for (std::size_t position = 0; position < all.size(); ++position) {
        const auto jobs = getJobsForCustomerById(all[position]->externalId());
        if (!jobs) continue;
        for (const auto& job : *jobs) {
            if (seen.insert(job.get()).second) all.push_back(job);
        }
    }
    return all;
}

std::vector<std::string> ZKPCustomerDataAccessor::getAllBillableJobIdsForCustomerById(
    const std::optional<std::string>& customerId) {
    std::vector<std::string> ids;
    if (!customerId) return ids;
    ids.push_back(*customerId);
    for (std::size_t position = 0; position < ids.size(); ++position) {
        const auto jobs = getJobsForCustomerById(ids[position]);
        if (!jobs) continue;
        for (const auto& customer : *jobs) {
            const auto* job = dynamic_cast<const ZKPJob*>(customer.get());
            const auto& id = customer->externalId();
            // Only a job billed with its parent is followed, so a job that is billed on its own
            // also cuts off the jobs below it. If 1 has job 2, not billed with it, and 2 has job
            // 3, which is billed with 2, the result is just 1. The search through the list keeps
            // repeats and loops out.
            if (job && job->billWithParent() && id && std::find(ids.begin(), ids.end(), *id) == ids.end()) {
                ids.push_back(*id);
            }
        }
    }
    return ids;
}

CustomerList ZKPCustomerDataAccessor::getParentsForJob(const ZKPCustomer& job) {
    CustomerList parents;
    std::unordered_set<const ZKPCustomer*> seen{&job};
    // Goes upward from the nearest parent to the top customer. The insert in the condition ends
    // the walk when an object comes up a second time, the job itself included.
    for (auto parent = job.parent(); parent && seen.insert(parent.get()).second; parent = parent->parent()) {
        parents.push_back(parent);
    }
    if (parents.empty()) ZKP_LOG_WARNING(std::string("getParentsForJob was passed a ZKPJob with a nil parent"));
    return parents;
}

std::vector<std::optional<std::string>> ZKPCustomerDataAccessor::getParentNamesForJob(const ZKPCustomer& job) {
    std::vector<std::optional<std::string>> names;
    std::unordered_set<const ZKPCustomer*> seen{&job};
    for (auto parent = job.parent(); parent && seen.insert(parent.get()).second; parent = parent->parent()) {
        // A parent without a name still adds an empty entry, so positions match those of
        // getParentsForJob. A job without a parent gives an empty list and no warning here.
        names.push_back(parent->name());
    }
    return names;
}

void ZKPCustomerDataAccessor::setCustomerOpenBalanceWithJobs(const CustomerPtr& customer) {
    // A total that is already there, whether read from the table or computed before, is kept and
    // not worked out again.
    if (!customer || customer->openBalanceWithJobs()) return;
    // A missing balance counts as zero; the total is set before the jobs are read, so that a job's own
    // chain completion finds it set.
    base::Decimal total = balanceOf(customer->openBalance());
    customer->setOpenBalanceWithJobs(total);
    const auto jobs = getJobsForCustomerById(customer->internalId());
    if (!jobs) return;
    for (const auto& job : *jobs) {
        // getJobsForCustomerById has normally completed each job already, in which case this
        // returns at once. The sum then takes the children's totals: 100 with jobs at 50 and 20
        // gives 170. If the jobs cannot be read, the customer keeps its own balance as the total.
        setCustomerOpenBalanceWithJobs(job);
        total += balanceOf(job->openBalanceWithJobs());
    }
    customer->setOpenBalanceWithJobs(total);
}

// Links a job to its parent chain and makes sure that the balance with jobs is set. A plain
// customer has no chain, so only the second part applies. The parent's balance can lead back to
// this job through its list of jobs, which is why the total and the chain each have their own
// guard.
void ZKPCustomerDataAccessor::fixUpAdditionalInfo(const CustomerPtr& customer) {
    if (!customer) return;
    auto* job = zkpIsExactlyJob(customer.get()) ? static_cast<ZKPJob*>(customer.get()) : nullptr;
    const auto& id = customer->internalId();
    if (job && !job->parent() && id && !chainsInProgress.contains(*id)) {
        // Marked before the parent is read, because that read completes the parent in turn and can
        // come back to this id. It is removed right after, so that a later call for the same job
        // can try again if no parent was found.
        chainsInProgress.insert(*id);
        auto parent = job->parentCustomer() ? getCustomerDetailById(job->parentCustomer()->internalId()) : nullptr;
        chainsInProgress.erase(*id);
        job->setParent(parent);
        fixUpAdditionalInfo(parent);
    }
    setCustomerOpenBalanceWithJobs(customer);
}

void ZKPCustomerDataAccessor::fixUpAdditionalInfoForCustomers(const CustomerList& customers) {
    for (const auto& customer : customers) fixUpAdditionalInfo(customer);
}

// ---- Light rows

namespace {

using SubFieldsList = ZKPCustomerDataAccessor::SubFieldsList;

SubFieldsList subFieldsOf(const std::optional<std::vector<std::shared_ptr<base::Object>>>& objects) {
    SubFieldsList out;
    if (!objects) return out;
    out.reserve(objects->size());
    for (const auto& object : *objects) {
        // Objects of another class are left out, and a failed query gives an empty list, as for
        // full customers.
        if (auto row = std::dynamic_pointer_cast<ZKPCustomerSubFields>(object)) out.push_back(std::move(row));
    }
    return out;
}

std::string subObjectsQuery(const ZKPCustomerDataAccessor::SortDescriptors& sortDescriptors) {
    // The same filter as in getAllCustomersSortedBy, so both ways of building the list start from
    // the same rows.
    return base::format(
        "SELECT id, name, parentId FROM customer_table_v3 WHERE active=1 AND (deleted IS NULL OR deleted!=1) %@",
        ZKPQueryDescriptor::getOrderByString(sortDescriptors));
}

const std::vector<std::string>& subObjectProperties() {
    // These names match the columns that both light queries select; a column added to one of them
    // needs its property here.
    static const std::vector<std::string> properties{"id", "name", "parentId"};
    return properties;
}

}  // namespace

SubFieldsList ZKPCustomerDataAccessor::queryForCustomerSubObjects(const SortDescriptors& sortDescriptors) {
    return subFieldsOf(ZKPDBManager::sharedInstance()->queryForProperties(
        subObjectProperties(), ZKPCustomerSubFields::runtimeClass, subObjectsQuery(sortDescriptors), {}));
}

SubFieldsList ZKPCustomerDataAccessor::queryForCustomerSubObjectsV2(const SortDescriptors& sortDescriptors) {
    auto manager = ZKPDBManager::sharedInstance();
    // Writes the sorted rows into a helper table that is replaced on each call, then reads them
    // back by rowid, which keeps the order in which they were stored. If the table cannot be
    // created, the result is empty, the same as for no customers.
    if (!manager->createOrReplaceTableWithName(kSubObjectsTableName, subObjectsQuery(sortDescriptors), {})) return {};
    return subFieldsOf(manager->queryForProperties(
        subObjectProperties(), ZKPCustomerSubFields::runtimeClass,
        base::format("SELECT id, name, parentId FROM %@ ORDER BY rowid", std::string(kSubObjectsTableName)), {}));
}

// Sorts light rows into the same four groups as getAllCustomersSortedBy. It appends to the lists
// passed in and does not clear them, so the caller has to pass empty ones.
void ZKPCustomerDataAccessor::partitionByName(const SubFieldsList& rows, SubFieldsList& letterCustomers,
                                              SubFieldsList& nonLetterCustomers, SubFieldsList& letterJobs,
                                              SubFieldsList& nonLetterJobs) {
    for (const auto& row : rows) {
        if (!row) continue;
        const auto& name = row->name();
        if (!name || name->empty()) {
            ZKP_LOG_ERROR(std::string(kNamelessCustomer));
            continue;
        }
        const bool letter = beginsWithLetter(*name);
        // A light row has no job class, so the presence of a parent id alone makes it a job.
        if (row->parentId()) {
            (letter ? letterJobs : nonLetterJobs).push_back(row);
        } else {
            (letter ? letterCustomers : nonLetterCustomers).push_back(row);
        }
    }
}

std::optional<ZKPCustomerDataAccessor::SubFieldsMapping> ZKPCustomerDataAccessor::mappingForCustomers(
    const SubFieldsList& rows, const SubFieldsList& letterJobs, const SubFieldsList& nonLetterJobs) {
    // None tells getJobsForCustomerV2 at once that no customer has jobs. Otherwise the mapping is
    // returned, even if it turns out empty.
    if (letterJobs.empty() && nonLetterJobs.empty()) return std::nullopt;
    std::unordered_set<std::string> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) {
        // Collects the ids of all rows, nameless ones included. A job whose parent is not among
        // them, for instance because the parent is inactive, is left out of the mapping and so of
        // the final list.
        if (row && row->id()) ids.insert(*row->id());
    }
    SubFieldsMapping mapping;
    mapping.reserve(200);
    // Letter jobs go in first, so children under one parent have the same order as in the full
    // version.
    for (const auto* jobs : {&letterJobs, &nonLetterJobs}) {
        for (const auto& job : *jobs) {
            if (job->parentId() && ids.contains(*job->parentId())) mapping[*job->parentId()].push_back(job);
        }
    }
    return mapping;
}

std::optional<SubFieldsList> ZKPCustomerDataAccessor::getJobsForCustomerV2(const ZKPCustomerSubFields& row,
                                                                           const std::optional<SubFieldsMapping>& mapping) {
    // None stands for "no jobs", also for a row without an id, so the caller appends only when
    // there is something to add.
    if (!mapping || !row.id()) return std::nullopt;
    const auto children = mapping->find(*row.id());
    if (children == mapping->end() || children->second.empty()) return std::nullopt;
    SubFieldsList out;
    for (const auto& child : children->second) {
        out.push_back(child);
        // Depth first, each job right before its own sub-jobs. As in getJobsForCustomer, visited
        // rows are not recorded, so the mapping must be free of loops below the row. Nothing is
        // linked or totalled here.
        if (auto below = getJobsForCustomerV2(*child, mapping)) out.insert(out.end(), below->begin(), below->end());
    }
    return out;
}

SubFieldsList ZKPCustomerDataAccessor::testReadingSubsetOfCustomerFields(const SortDescriptors& sortDescriptors) {
    auto timer = std::make_shared<ZKPPerformanceTimer>(std::string("testReadingSubsetOfCustomerFields:"), true);
    const auto rows = queryForCustomerSubObjectsV2(sortDescriptors);
    timer->logLapWithDescription(std::string("Querying for subfields"), true);
    SubFieldsList letterCustomers, nonLetterCustomers, letterJobs, nonLetterJobs;
    letterCustomers.reserve(150);
    nonLetterCustomers.reserve(50);
    letterJobs.reserve(500);
    nonLetterJobs.reserve(100);
    partitionByName(rows, letterCustomers, nonLetterCustomers, letterJobs, nonLetterJobs);
    timer->logLapWithDescription(std::string("Walking, filtering and bucketing customers"), true);
    const auto mapping = mappingForCustomers(rows, letterJobs, nonLetterJobs);
    timer->logLapWithDescription(std::string("Setting up job mappings"), true);
    SubFieldsList out;
    out.reserve(letterCustomers.size() + nonLetterCustomers.size() + 100);
    // Customers with a letter first, then the others, each followed by its jobs. This is the order
    // of getAllCustomersSortedBy, and validateNewResults depends on it, since it compares the two
    // lists position by position.
    for (const auto* bucket : {&letterCustomers, &nonLetterCustomers}) {
        for (const auto& customer : *bucket) {
            out.push_back(customer);
            if (auto jobs = getJobsForCustomerV2(*customer, mapping)) out.insert(out.end(), jobs->begin(), jobs->end());
        }
    }
    timer->logLapWithDescription(std::string("Reading a subset of fields for customers"));
    return out;
}

void ZKPCustomerDataAccessor::validateNewResults(const SubFieldsList& newResults, const CustomerList& oldResults) {
    // Tested first because the loop below uses one index for both lists and would otherwise read
    // past the end of a shorter one.
    if (newResults.size() != oldResults.size()) throw base::InternalInconsistency("Counts don't match");
    for (std::size_t i = 0; i < newResults.size(); ++i) {
        const auto& light = newResults[i];
        const auto& full = oldResults[i];
        const std::optional<std::string> lightId = light ? light->id() : std::nullopt;
        const std::optional<std::string> fullId = full ? full->internalId() : std::nullopt;
        // Both ids have to be present and equal. Two rows that both lack an id count as a
        // mismatch, so the first such position is logged and throws.
        if (lightId && fullId && *lightId == *fullId) continue;
        ZKP_LOG_ERROR(base::format("Validation ERROR: %@ != %@", lightId, fullId));
        throw base::InternalInconsistency(
            base::format("Internal id of %@ doesn't match the internal id of %@",
                         full ? full->description() : std::string("(null)"),
                         light ? light->description() : std::string("(null)")));
    }
}
