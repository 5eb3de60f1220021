/*
 * Reads estimates from the local database and builds model objects from the rows. The list queries
 * differ in condition, sort and limit and end in getEstimates, which assembles one query
 * descriptor for either a summary or a detail read. entityFromResult later tells the two kinds of
 * row apart by their column count. A detail read by id goes on to load addresses, line items and
 * tax details, in that order. readDependentsForEntity swaps references that are held by id for
 * objects from their own accessors.
 */
#include "data_provider/data_accessor/ZKPEstimateDA.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPEntityValues.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPSalesTransactionLineItemDA.h"
#include "data_provider/data_accessor/ZKPTaxCodeDA.h"
#include "data_provider/data_accessor/ZKPTransactionTaxDetailDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPEmailAndPrintStatus.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/attachables/ZKPAttachable.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {


constexpr std::string_view kTable = "estimate_table_v3";
// Being an inner join, this drops every estimate whose customer is missing or inactive. Only
// summary reads use it, so such an estimate is absent from the lists but can still be read in
// detail by its id.
constexpr std::string_view kCustomerJoin =
    "INNER JOIN customer_table_v3 on customerId=customer_table_v3.id AND customer_table_v3.active=1";

// The table's columns: the sales head, then the estimate's own.
const ZKPCacheColumnList& estimateColumns() {
    using enum ZKPCacheColumn::From;
    // Built once, on first use. The sizes of this list and of kSummaryFields must stay different,
    // because entityFromResult recognises a detail row by this list's length. The custom fields
    // are computed by a function instead of being taken from a key of the service entity.
    static const ZKPCacheColumnList table = ZKPCacheColumns::join(
        {ZKPSalesTransactionDA::salesHeadColumns({.numberColumn = "estimateNumber"}),
         ZKPCacheColumnList{{"balance", Key, "Balance"}}, ZKPSalesTransactionDA::salesStatusColumns(),
         ZKPCacheColumnList{{"expirationDate", Day, "ExpirationDate"}, {"acceptedBy", Key, "AcceptedBy"},
                            {"acceptedDate", Day, "AcceptedDate"},
                            {"customFields", Computed, {}, &ZKPSalesTransactionDA::customFieldsValue},
                            {"deleted", Key, "Deleted"}},
         ZKPSalesTransactionDA::salesDeliveryColumns()});
    return table;
}

// Derived from estimateColumns(), so that the names used for sorting can't drift from the table's
// definition.
const std::vector<std::string>& columns() {
    static const std::vector<std::string> names = ZKPCacheColumns::names(estimateColumns());
    return names;
}

// Both joined tables have an id, so it must carry its table's name or the SQL would be ambiguous.
// The 24 fields include customerName, which comes from the customer table and therefore needs the
// join.
constexpr std::string_view kSummaryFields =
    "estimate_table_v3.id, estimate_table_v3.syncToken, balance, taxAmount, taxRate, txnTaxCodeId, subTotal, "
    "totalAmount, txnDate, estimateNumber, estimate_table_v3.currencyCode, memo, privateNote, shippingAmount, "
    "discountRate, discountAmount, taxAfterDiscount, status, expirationDate, acceptedBy, acceptedDate, customerId, "
    "customer_table_v3.name customerName, globalTaxCalculation";

// A missing id is bound as SQL NULL. A comparison such as id=NULL is never true, so looking up no
// id finds no row instead of failing.
base::Value textValue(const std::optional<std::string>& value) { return value ? base::Value(*value) : base::Value(); }

// Null stands for three cases alike: no accessor, a look-up that failed, and a found object that
// is not a T. `detail` chooses between the accessor's detail and summary look-up.
template <class T, class Accessor>
std::shared_ptr<T> lookUp(const std::shared_ptr<Accessor>& accessor, const std::optional<std::string>& id, bool detail) {
    if (!accessor) return nullptr;
    auto found = detail ? accessor->getDetailById(id) : accessor->getSummaryById(id);
    return found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
}

// Today's day value less the days: stored days are noon UTC, so this is the first day counted.
base::Value pastDays(std::int64_t days) {
    // With 30 days on 31 March the bound is noon UTC on 1 March, and an estimate dated 1 March
    // still passes a >= test. Counting back from the present moment, say 15:00, would lose that
    // first day.
    return base::Value(dateByAddingDaysUTC(sameDayNoonUTC(base::Clock::now()), -days));
}

// The constant exists for its side effect: its initialiser registers the class by name, with
// ZKPSalesTransactionDA as its parent.
const auto registration = [] {
    base::ClassBuilder<ZKPEstimateDA, ZKPSalesTransactionDA>::lazy("ZKPEstimateDA", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPEstimateDA> ZKPEstimateDA::accessor() { return ZKPDataAccessor::accessor<ZKPEstimateDA>(); }

void ZKPEstimateDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPEstimate::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.columns = estimateColumns();
    // Taken from the columns set just above, so the order of these two lines matters.
    // entityFromResult relies on the size of this list.
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

std::optional<std::string> ZKPEstimateDA::getTxnType() const {
    return ZKPEntityBase::v3EntityType(ZKPEstimate::runtimeClass);
}

std::shared_ptr<ZKPTransactionLineItemDA> ZKPEstimateDA::getLineItemAccessor() { return ZKPEstimateLineItemDA::accessor(); }

std::string ZKPEstimateDA::getSummaryFields() const { return std::string(kSummaryFields); }

ZKPEntityPtr ZKPEstimateDA::entityFromResult(const sql::ResultSet& rs) {
    auto estimate = std::make_shared<ZKPEstimate>();
    // A row as wide as the full column list is a detail row; any other width is read as a summary.
    // Adding or removing summary fields until the two counts met would send summary rows to the
    // detail reader, which asks for columns they lack.
    if (static_cast<std::size_t>(rs.columnCount()) == queryMetaData_.fieldNames.size())
        readEstimateDetail(*estimate, rs);
    else
        readEstimateSummary(*estimate, rs);
    return estimate;
}

void ZKPEstimateDA::readEstimateSummary(ZKPEstimate& estimate, const sql::ResultSet& rs) {
    // The base class reads the part of the row that sales transactions share; the lines below add
    // what belongs to an estimate.
    readSummaryHead(rs, estimate);
    estimate.setEstimateNumber(rs.stringForColumn("estimateNumber"));
    estimate.setBalance(decimalNumberForColumn(rs, "balance"));
    const auto status = rs.stringForColumn("status");
    estimate.setStatus(status);
    // An estimate without a status counts as active, in line with the filter in getEstimates,
    // which doesn't treat a missing status as a rejection either.
    estimate.setIsActive(status != ZKPEstimate::kStatusRejected);
    estimate.setExpirationDate(timeStampForColumn(rs, "expirationDate"));
    estimate.setAcceptedBy(rs.stringForColumn("acceptedBy"));
    estimate.setAcceptedDate(timeStampForColumn(rs, "acceptedDate"));
}

void ZKPEstimateDA::readEstimateDetail(ZKPEstimate& estimate, const sql::ResultSet& rs) {
    // A detail row holds the estimate's summary columns under the same names, so the summary
    // reader does the first part and also derives the active flag from the status.
    readEstimateSummary(estimate, rs);
    estimate.setCreateTime(timeStampForColumn(rs, "createTime"));
    estimate.setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    // Only the id is known from the row. The department and the class below are placeholders until
    // readDependentsForEntity looks them up.
    estimate.setDepartment(ZKPEntityBase::hollowInstanceWithId<ZKPDepartment>(rs.stringForColumn("departmentId")));
    estimate.setCategory(ZKPEntityBase::hollowInstanceWithId<ZKPClass>(rs.stringForColumn("classId")));
    estimate.setExchangeRate(decimalNumberForColumn(rs, "exchangeRate"));
    estimate.setTransactionEmailAddress(rs.stringForColumn("emailAddress"));
    estimate.setStatus(rs.stringForColumn("status"));
    const int print = rs.columnIndexForName("printStatus");
    // The column holds text, which is turned into the enum's value and kept in the model as a
    // 32-bit integer. The email status below is treated the same way.
    estimate.setPrintStatus(static_cast<std::int32_t>(printStatusFromString(rs.textForColumnIndex(print))));
    const int email = rs.columnIndexForName("emailStatus");
    estimate.setEmailStatus(static_cast<std::int32_t>(emailStatusFromString(rs.textForColumnIndex(email))));
    estimate.setShipDate(timeStampForColumn(rs, "shipDate"));
    estimate.setShippingMethodId(rs.stringForColumn("shippingMethodId"));
    estimate.setTrackingNumber(rs.stringForColumn("trackingNumber"));
    estimate.setIsDeleted(rs.boolForColumn("deleted"));
    estimate.setDeliveryType(rs.stringForColumn("deliveryType"));
    estimate.setDeliveryTime(timeStampForColumn(rs, "deliveryTime"));
    estimate.setDeliveryErrorType(rs.stringForColumn("deliveryErrorType"));
    readCustomFieldsFromResultSet(rs, estimate);
}

// Replaces the references an estimate holds by id with looked-up objects. A look-up that finds
// nothing stores null, so the placeholder and its id are then gone from the estimate. Entities of
// another class are left alone.
void ZKPEstimateDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto estimate = std::dynamic_pointer_cast<ZKPEstimate>(entity);
    if (!estimate) return;
    // The customer's summary is enough here, while the tax code below is looked up in detail.
    if (const auto& held = estimate->privateCustomer())
        estimate->setPrivateCustomer(lookUp<ZKPCustomer>(customerDA(), held->internalId(), false));
    // The custom sales tax's pseudo code is no cached code: it stays as read.
    if (const auto& held = estimate->salesTaxCode(); held && !held->isOldSalesTaxCode())
        estimate->setSalesTaxCode(lookUp<ZKPSalesTaxCode>(taxCodeDA(), held->internalId(), true));
    // Unlike the other dependents, the signature is searched for by the estimate itself and a
    // category, since the row has no id for it. Without an attachable accessor the field stays as
    // it was.
    if (auto attachables = ZKPDataAccessor::accessor<ZKPAttachableDA>())
        estimate->setSignatureImageAttachable(
            attachables->firstAttachableForEntity(estimate, std::string(kAttachableCategorySignature)));
    if (const auto& held = estimate->department()) {
        auto departments = ZKPDepartmentDA::accessor();
        estimate->setDepartment(departments ? departments->getDepartmentById(held->internalId()) : nullptr);
    }
    if (const auto& held = estimate->category()) {
        auto classes = ZKPClassDA::accessor();
        estimate->setCategory(classes ? classes->getClassById(held->internalId()) : nullptr);
    }
}

// Returns nothing both when the query fails and when it yields no estimates. A list that is
// present therefore has at least one element, and the by-id readers depend on this when they take
// front().
ZKPEstimateDA::EstimateList ZKPEstimateDA::getEstimates(const std::optional<std::string>& condition,
                                                        std::vector<base::Value> arguments,
                                                        const SortDescriptors& sort, std::uint64_t limit,
                                                        bool includeDeleted, bool includeRejected, bool summary) {
    ZKPQueryDescriptor descriptor;
    descriptor.setTableName(std::string(kTable));
    // `summary` decides the field list here and the join further down, and the two must go
    // together. A condition that names customer_table_v3 works only in a summary read.
    descriptor.setFieldNames(summary ? getSummaryFields() : getDetailFields());
    // The caller's condition is bracketed, so that an OR inside it cannot reach past the filters; an
    // estimate without a status is not a rejected one.
    descriptor.setCondition(base::format("(%@) %@ %@", condition.value_or("1"),
                                         std::string(includeRejected ? ""
                                                                     : "AND (estimate_table_v3.status IS NULL OR "
                                                                       "estimate_table_v3.status!='Rejected')"),
                                         std::string(includeDeleted ? ""
                                                                    : "AND (estimate_table_v3.deleted IS NULL OR "
                                                                      "estimate_table_v3.deleted!=1)")));
    // Zero means no limit. A larger value than the descriptor's 32-bit field can hold is capped,
    // so 5000000000 becomes 2147483647 instead of wrapping round to some other number.
    if (limit != 0)
        descriptor.setLimit(static_cast<std::int32_t>(
            std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))));
    if (sort) {
        std::vector<std::string_view> passThrough;
        // customerName is an alias from the joined table and not one of this table's columns, so
        // it has to be let through by name, and only where the join exists.
        if (summary) passThrough.push_back("customerName");
        descriptor.setSortDescriptors(ZKPQueryDescriptor::columnSortDescriptors(
            *sort, {.table = kTable, .columns = columns(), .noun = "estimate", .passThrough = std::move(passThrough)}));
    }
    if (summary) descriptor.setJoinSource(std::string(kCustomerJoin));
    const auto found = getEntitiesWithDescriptor(descriptor, std::move(arguments));
    if (!found) return std::nullopt;
    std::vector<EstimatePtr> estimates;
    estimates.reserve(found->size());
    for (const auto& entity : *found)
        if (auto estimate = std::dynamic_pointer_cast<ZKPEstimate>(entity)) estimates.push_back(std::move(estimate));
    if (estimates.empty()) return std::nullopt;
    return estimates;
}

ZKPEstimateDA::EstimateList ZKPEstimateDA::getEstimateSummaryWithCondition(const std::optional<std::string>& condition,
                                                                           std::vector<base::Value> arguments,
                                                                           const SortDescriptors& sort,
                                                                           std::uint64_t limit) {
    // Deleted estimates are left out but rejected ones are kept. The queries named active are
    // built on this, so they return rejected estimates too, with the active flag set to false.
    return getEstimates(condition, std::move(arguments), sort, limit, false, true, true);
}

ZKPEstimateDA::EstimatePtr ZKPEstimateDA::getEstimateSummary(const std::optional<std::string>& entityId,
                                                             std::shared_ptr<ZKPError>* error) {
    const auto found = getEstimateSummaryWithCondition("estimate_table_v3.id=?", {textValue(entityId)}, std::nullopt, 0);
    if (found) return found->front();
    // The same code is given whether the query failed or no row matched; the two can't be told
    // apart here. The caller may pass no error slot.
    if (error) *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
    return nullptr;
}

ZKPEntityResult ZKPEstimateDA::getSummaryById(const std::optional<std::string>& entityId) {
    std::shared_ptr<ZKPError> error;
    // getEstimateSummary fills the error whenever it returns null, so the unexpected result below
    // carries one.
    if (auto estimate = getEstimateSummary(entityId, &error)) return estimate;
    return std::unexpected(error);
}

ZKPEstimateDA::EstimatePtr ZKPEstimateDA::getEstimateDetail(const std::optional<std::string>& entityId,
                                                            std::shared_ptr<ZKPError>* error) {
    // Deleted and rejected estimates are included and no customer join is made, so an estimate
    // that the summary lists hide can still be opened by its id.
    const auto found =
        getEstimates("estimate_table_v3.id=?", {textValue(entityId)}, std::nullopt, 0, true, true, false);
    if (!found) {
        if (error) *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
        return nullptr;
    }
    auto estimate = found->front();
    if (error && *error) {
        *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
        return estimate;
    }
    readCustomTransactionAddresses(estimate);
    auto lines = getLineItemAccessor();
    // Tax details are read only after the line items were read successfully. The result of the tax
    // read is ignored on purpose: the estimate is returned even if lines or tax details could not
    // be loaded.
    if (lines && lines->readLineItemsForTransaction(estimate))
        if (auto details = ZKPTransactionTaxDetailDA::accessor()) (void)details->readTaxDetailsForTransaction(estimate);
    return estimate;
}

ZKPEntityResult ZKPEstimateDA::getDetailById(const std::optional<std::string>& entityId) {
    // Starts out null, so getEstimateDetail goes on to load the addresses and lines; it is filled
    // only when no estimate was found.
    std::shared_ptr<ZKPError> error;
    if (auto estimate = getEstimateDetail(entityId, &error)) return estimate;
    return std::unexpected(error);
}

// ---- Queries

namespace {

// Runs the query once, before returning, which is why the callers' lambdas can capture their
// arguments by reference. The time is logged for an empty or failed read as well.
template <class Query>
ZKPEstimateDA::EstimateList timed(const std::string& task, Query query) {
    auto timer = ZKPPerformanceTimer::timer();
    auto found = query();
    timer->log(task);
    return found;
}

}  // namespace

ZKPEstimateDA::EstimateList ZKPEstimateDA::getAllActiveEstimates(const SortDescriptors& sort) {
    return timed("Reading all active Estimates",
                 [&] { return getEstimateSummaryWithCondition(std::nullopt, {}, sort, 0); });
}

// No order is added here: the caller's sort decides which estimates fall within the limit. A limit
// of 0 reads them all.
ZKPEstimateDA::EstimateList ZKPEstimateDA::getRecentActiveEstimates(const SortDescriptors& sort, std::uint64_t limit) {
    return timed(base::format("Reading the %ld most recent active Estimates", static_cast<long>(limit)),
                 [&] { return getEstimateSummaryWithCondition(std::nullopt, {}, sort, limit); });
}

// The range has no upper end, so estimates dated after today are included. With 0 days it starts
// at today.
ZKPEstimateDA::EstimateList ZKPEstimateDA::getActiveEstimatesInPastDays(const SortDescriptors& sort, std::int64_t days) {
    return timed(base::format("Reading active Estimates in past %ld days", static_cast<long>(days)), [&] {
        return getEstimateSummaryWithCondition("estimate_table_v3.txnDate >= ?", {pastDays(days)}, sort, 0);
    });
}

ZKPEstimateDA::EstimateList ZKPEstimateDA::getRecentActiveEstimatesForCustomer(
    const std::optional<std::string>& customerId, const SortDescriptors& sort, std::uint64_t limit) {
    // The customer is matched on the joined table's id, which is available because the read is a
    // summary one.
    return timed(base::format("Reading the %ld most recent active Estimates for customer %@", static_cast<long>(limit),
                              customerId),
                 [&] { return getEstimateSummaryWithCondition("customer_table_v3.id=?", {textValue(customerId)}, sort, limit); });
}

ZKPEstimateDA::EstimateList ZKPEstimateDA::getActiveEstimatesInPastDaysForCustomer(
    const std::optional<std::string>& customerId, std::int64_t days, const SortDescriptors& sort) {
    return timed(base::format("Reading Estimates in past %ld days for customer %@", static_cast<long>(days), customerId),
                 [&] {
                     // The arguments are bound by position, so the customer id must come before
                     // the day, as in the condition.
                     return getEstimateSummaryWithCondition("customer_table_v3.id=? AND estimate_table_v3.txnDate >= ?",
                                                            {textValue(customerId), pastDays(days)}, sort, 0);
                 });
}

// "All" means without limit or date range; deleted estimates and those of an inactive customer are
// still left out.
ZKPEstimateDA::EstimateList ZKPEstimateDA::getAllEstimatesForCustomer(const std::optional<std::string>& customerId,
                                                                      const SortDescriptors& sort) {
    return timed(base::format("Reading Estimates for customer %@", customerId), [&] {
        return getEstimateSummaryWithCondition("customer_table_v3.id=?", {textValue(customerId)}, sort, 0);
    });
}

// Runs the query once for each id the customer accessor lists and appends the results. The sort
// holds only within one id's part, so the whole list is in the order of the ids. An id without
// estimates adds nothing, and the result is an empty list, not an absent one, when there are none
// at all or no customer accessor.
template <class Query>
std::vector<ZKPEstimateDA::EstimatePtr> ZKPEstimateDA::forCustomerAndJobs(const std::optional<std::string>& customerId,
                                                                           Query query) {
    std::vector<EstimatePtr> estimates;
    if (!customerDA()) return estimates;
    for (const auto& id : customerDA()->getAllJobIdsForCustomerById(customerId))
        if (const auto found = query(std::optional<std::string>(id)))
            estimates.insert(estimates.end(), found->begin(), found->end());
    return estimates;
}

std::vector<ZKPEstimateDA::EstimatePtr> ZKPEstimateDA::getRecentActiveEstimatesForCustomerAndJobs(
    const std::optional<std::string>& customerId, const SortDescriptors& sort, std::uint64_t limit) {
    // The limit applies to each id separately: with a limit of 10 and three ids, up to 30
    // estimates come back.
    return forCustomerAndJobs(customerId, [&](const auto& id) { return getRecentActiveEstimatesForCustomer(id, sort, limit); });
}

std::vector<ZKPEstimateDA::EstimatePtr> ZKPEstimateDA::getActiveEstimatesInPastDaysForCustomerAndJobs(
    const std::optional<std::string>& customerId, std::int64_t days, const SortDescriptors& sort) {
    // The first day is worked out anew for each id, so a run that passes midnight UTC can use two
    // different bounds.
    return forCustomerAndJobs(customerId,
                              [&](const auto& id) { return getActiveEstimatesInPastDaysForCustomer(id, days, sort); });
}

std::vector<ZKPEstimateDA::EstimatePtr> ZKPEstimateDA::getAllEstimatesForCustomerAndJobs(
    const std::optional<std::string>& customerId, const SortDescriptors& sort) {
    // Each id costs a database query of its own, with its own line in the timing log.
    return forCustomerAndJobs(customerId, [&](const auto& id) { return getAllEstimatesForCustomer(id, sort); });
}
