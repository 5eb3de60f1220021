/*
 * Reads invoices from the local invoice table, as lists, as single summaries or in full detail,
 * and counts them and sums customer balances. The list queries pair a condition with its bound
 * values and go through getInvoiceSummary, which adds the customer join and the filters. Rows
 * become invoices whose links carry just an id, and readDependentsForEntity then swaps these for
 * looked-up entities. While a list is read, a thread-local memo shares look-ups, company defaults
 * and today's day among its rows. The counts and balances run their own SQL and so state their own
 * filters.
 */
#include "data_provider/data_accessor/ZKPInvoiceDA.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPEntityValues.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"
#include "data_provider/data_accessor/ZKPSalesTransactionLineItemDA.h"
#include "data_provider/data_accessor/ZKPTaxCodeDA.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "data_provider/data_accessor/ZKPTransactionTaxDetailDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPEmailAndPrintStatus.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPTransactionLineItemBase.h"
#include "sql/Database.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {


constexpr std::string_view kTable = "invoice_table_v3";
// The inner join drops invoices whose customer row is missing or not active, and it is what makes
// customer_table_v3.name available to the summary fields and to a sort by customerName.
constexpr std::string_view kCustomerJoin =
    "INNER JOIN customer_table_v3 ON customerId=customer_table_v3.id AND customer_table_v3.active=1";
// The caller's condition is bracketed, so that an OR inside it cannot reach past the filters.
constexpr std::string_view kSummaryCondition =
    "(%@) AND (invoice_table_v3.deleted IS NULL OR invoice_table_v3.deleted!=1) "
    "AND (invoice_table_v3.status IS NULL OR invoice_table_v3.status NOT LIKE 'Pending')";

// The table's columns in field-list (and bind) order: the sales head, then the invoice's own.
const ZKPCacheColumnList& invoiceColumns() {
    using enum ZKPCacheColumn::From;
    // The order of the groups matters: declaredColumnSlots() lists its index members by position
    // in this list. A column put in or moved before balance needs the same change there, and a new
    // column must also go into kSummaryOnly or kDetailOnly, because entityFromResult tells the two
    // row layouts apart by the column count.
    static const ZKPCacheColumnList table = ZKPCacheColumns::join(
        {ZKPSalesTransactionDA::salesHeadColumns({.numberColumn = "invoiceNumber", .invoice = true}),
         ZKPCacheColumnList{{"depositAmount", Key, "Deposit"}, {"depositToAccountId", Ref, "DepositToAccountRef"},
                            {"paymentMethodId", Ref, "PaymentMethodRef"}, {"paymentRefNum", Key, "PaymentRefNum"},
                            {"balance", Key, "Balance"}, {"allowOvrPayment", Key, "AllowOvrPayment"}},
         ZKPSalesTransactionDA::salesStatusColumns(),
         ZKPCacheColumnList{{"customFields", Computed, {}, &ZKPSalesTransactionDA::customFieldsValue},
                            {"deleted", Key, "Deleted"}, {"allowOnlinePayment", Key, "AllowOnlinePayment"},
                            {"allowOnlineACHPayment", Key, "AllowOnlineACHPayment"},
                            {"allowOnlineCreditCardPayment", Key, "AllowOnlineCreditCardPayment"},
                            {"eInvoiceStatus", Key, "EInvoiceStatus"}, {"txnSource", Key, "TxnSource"}},
         ZKPSalesTransactionDA::salesDeliveryColumns()});
    return table;
}

// Built from the same list as the metadata; getInvoiceSummary passes these names along to
// translate its sort descriptors.
const std::vector<std::string>& columns() {
    static const std::vector<std::string> names = ZKPCacheColumns::names(invoiceColumns());
    return names;
}

// Names such as id carry the table's prefix because the summary query joins the customer table,
// where a bare id would be ambiguous. The alias on lastUpdateTime keeps the plain column name in
// the result.
constexpr std::string_view kSummaryOnly =
    "invoice_table_v3.id, invoice_table_v3.syncToken, balance, taxAmount, taxRate, txnTaxCodeId, subTotal, "
    "totalAmount, dueDate, txnDate, invoiceNumber, invoice_table_v3.currencyCode, memo, privateNote, "
    "shippingAmount, discountRate, discountAmount, taxAfterDiscount, depositAmount, invoice_table_v3.termsId, "
    "invoice_table_v3.customerId, globalTaxCalculation, invoice_table_v3.lastUpdateTime AS lastUpdateTime";
// These names have no prefix, as the detail query reads the invoice table without a join. Together
// with the 23 summary fields they must add up to the size of invoiceColumns().
constexpr std::string_view kDetailOnly =
    "allowOvrPayment, arAccountId, classId, createTime, customFields, deleted, departmentId, depositToAccountId, "
    "emailAddress, emailStatus, exchangeRate, paymentMethodId, paymentRefNum, printStatus, shipDate, "
    "shippingMethodId, status, trackingNumber, allowOnlinePayment, allowOnlineACHPayment, "
    "allowOnlineCreditCardPayment, eInvoiceStatus, deliveryType, deliveryTime, deliveryErrorType, txnSource";

// An absent amount becomes an empty value and not a zero, so that "unknown" and "nothing owed"
// stay apart in the database.
base::Value decimalValue(const std::optional<base::Decimal>& value) { return value ? base::Value(*value) : base::Value(); }
base::Value textValue(const std::optional<std::string>& value) { return value ? base::Value(*value) : base::Value(); }

// The entity an accessor answers for the id, as a T; null when it answers none.
template <class T, class Accessor, class Read>
std::shared_ptr<T> lookUp(const std::shared_ptr<Accessor>& accessor, const std::optional<std::string>& id, Read read) {
    // A missing accessor, a failed read and an entity of another type all end as null; the read's
    // error is dropped, so callers cannot tell these cases apart.
    if (!accessor) return nullptr;
    auto found = ((*accessor).*read)(id);
    return found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
}

// While one list is read on this thread: the customer, terms and tax code already looked up for an id, so
// that the invoices of one customer share one look-up (a customer look-up completes the customer each time).
struct DependentMemo {
    // A null entry is meaningful here: it says that the id was looked up in this list and gave
    // nothing, so the look-up is not repeated for the next invoice with that id.
    std::unordered_map<std::string, std::shared_ptr<ZKPCustomer>> customers;
    std::unordered_map<std::string, std::shared_ptr<ZKPTerms>> terms;
    std::unordered_map<std::string, std::shared_ptr<ZKPSalesTaxCode>> taxCodes;
    // The identity-only objects the rows link to, one per id, until the dependents' read replaces them.
    std::unordered_map<std::string, std::shared_ptr<ZKPCustomer>> hollowCustomers;
    std::unordered_map<std::string, std::shared_ptr<ZKPTerms>> hollowTerms;
    std::unordered_map<std::string, std::shared_ptr<ZKPSalesTaxCode>> hollowTaxCodes;
    std::optional<ZKPInvoice::CompanyDefaults> defaults;  // taken at the list's first invoice
    double todayDay = 0;  // the UTC day number of today's day value
};
// Null outside a list read. The row readers test it to choose between shared and fresh objects, so
// it must point to a living scope or be null; DependentMemoScope sees to both.
thread_local DependentMemo* dependentMemo = nullptr;

class DependentMemoScope {
public:
    // The day number is the floor of the seconds divided by 86400, taken at noon UTC of the day.
    // For example, noon on 2 January 1970 is 129600 seconds, which gives 1.5 and so day 1. The
    // former pointer is kept because a look-up made during a list read may itself run a summary
    // query and open a scope of its own.
    explicit DependentMemoScope(base::Date today) : previous_(dependentMemo) {
        memo_.todayDay = std::floor(sameDayNoonUTC(today).timeIntervalSince1970() / 86400.0);
        dependentMemo = &memo_;
    }
    // Restores the outer scope's memo and not null, so an outer list goes on with its own entries
    // after a nested read. This relies on scopes ending in the reverse order of their opening,
    // which holds for local variables.
    ~DependentMemoScope() { dependentMemo = previous_; }
    // dependentMemo holds the address of memo_, so a copy would leave it pointing into another
    // object, and the copy's destructor would reset the pointer a second time.
    DependentMemoScope(const DependentMemoScope&) = delete;
    DependentMemoScope& operator=(const DependentMemoScope&) = delete;

private:
    DependentMemo memo_;
    DependentMemo* previous_;
};

// The memo's entry for the id, else the look-up (remembered while a memo is open).
template <class T, class LookUp>
std::shared_ptr<T> remembered(std::unordered_map<std::string, std::shared_ptr<T>>* memo,
                              const std::optional<std::string>& id, LookUp lookUp) {
    // Without a memo or without an id there is nothing to key on, and the look-up runs each time.
    // Otherwise the result is stored even when it is null. The map is searched again on insertion,
    // and no iterator is held across the look-up.
    if (!memo || !id) return lookUp();
    if (auto found = memo->find(*id); found != memo->end()) return found->second;
    auto value = lookUp();
    memo->emplace(*id, value);
    return value;
}

// The remembered object of the id when there is one, else a hollow one (one per id while a memo is
// open); null without an id.
template <class T>
std::shared_ptr<T> heldOrHollow(const std::unordered_map<std::string, std::shared_ptr<T>>* memo,
                                std::unordered_map<std::string, std::shared_ptr<T>>* hollows,
                                const std::optional<std::string>& id) {
    if (!id) return nullptr;
    // A remembered null does not count as held: the row then still gets a hollow object, so that
    // the invoice carries its id until the dependents are read.
    if (memo)
        if (auto found = memo->find(*id); found != memo->end() && found->second) return found->second;
    if (!hollows) return ZKPEntityBase::hollowInstanceWithId<T>(id);
    // The index operator inserts an empty pointer for a new id, which the next line fills. Three
    // invoices of one customer thus point to the same hollow object, and a change made through one
    // of them shows in the others.
    auto& hollow = (*hollows)[*id];
    if (!hollow) hollow = ZKPEntityBase::hollowInstanceWithId<T>(id);
    return hollow;
}

// Runs during static initialisation and registers the accessor under its class name with its base
// class; the returned true merely gives the constant a value.
const auto registration = [] {
    base::ClassBuilder<ZKPInvoiceDA, ZKPSalesTransactionDA>::lazy("ZKPInvoiceDA", [](auto&) {});
    return true;
}();

}  // namespace

// ---- Value records

std::string ZKPFunInvoice::description() const {
    return base::format("invoiceId=%@; customerName=%@; balance=%@", invoiceId, customerName,
                        balance ? std::optional<std::string>(balance->toString()) : std::optional<std::string>());
}

std::string ZKPSubFieldsInvoice::description() const {
    return base::format("invoiceId=%@; customerName=%@", invoiceId, customerName);
}

// ---- Accessor

std::shared_ptr<ZKPInvoiceDA> ZKPInvoiceDA::accessor() { return ZKPDataAccessor::accessor<ZKPInvoiceDA>(); }

// fieldNames is derived from the very list put into columns, so its size, which entityFromResult
// compares with a row's column count, cannot drift from the table's columns.
void ZKPInvoiceDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPInvoice::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.columns = invoiceColumns();
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

// Each position stands for the column at the same position of invoiceColumns(), and null marks a
// column without an index member. After depositAmountIndex, for example, come three nulls for
// depositToAccountId, paymentMethodId and paymentRefNum, and then balanceIndex. Columns with a
// null here are read by name in readInvoiceFromDetail.
std::vector<int*> ZKPInvoiceDA::declaredColumnSlots() {
    return {&idIndex, nullptr, &lastUpdateTimeIndex, &syncTokenIndex, &invoiceNumberIndex, nullptr, nullptr,
            nullptr, &customerIdIndex, &currencyCodeIndex, nullptr, nullptr, &memoIndex, &privateNoteIndex,
            &termsIdIndex, &txnDateIndex, &dueDateIndex, &subTotalIndex, &discountRateIndex, &discountAmountIndex,
            &shippingAmountIndex, &globalTaxCalculationIndex, &taxRateIndex, &taxAfterDiscountIndex,
            &taxAmountIndex, &txnTaxCodeIdIndex, &totalAmountIndex, &depositAmountIndex, nullptr, nullptr, nullptr,
            &balanceIndex};
}

std::optional<std::string> ZKPInvoiceDA::getTxnType() const { return ZKPEntityBase::v3EntityType(ZKPInvoice::runtimeClass); }

std::shared_ptr<ZKPTransactionLineItemDA> ZKPInvoiceDA::getLineItemAccessor() { return ZKPInvoiceLineItemDA::accessor(); }

std::string ZKPInvoiceDA::invoiceOnlySummaryFields() { return std::string(kSummaryOnly); }

// customerName exists only in a query that uses kCustomerJoin, so these fields cannot be selected
// from the invoice table alone.
std::string ZKPInvoiceDA::getSummaryFields() const {
    return std::string(kSummaryOnly) + ", customer_table_v3.name AS customerName";
}

// Starts with the summary fields, so the columns both layouts share stand at the same positions
// and readInvoiceFromSummary can serve a detail row too. customerName is left out, which lets the
// query do without the join and keeps the column count equal to that of the table's list.
std::string ZKPInvoiceDA::getDetailFields() const { return std::string(kSummaryOnly) + ", " + std::string(kDetailOnly); }

// ---- Writing

ZKPReferenceMap ZKPInvoiceDA::entitiesAlreadyAvailableWithKeyFields(const ZKPV3Batch&) {
    // The batch is not consulted: the answer is an empty map with room reserved for 50 entries.
    ZKPReferenceMap none;
    none.reserve(50);
    return none;
}

// ---- Reading

void ZKPInvoiceDA::cacheToday() { datesCache_.setObject(base::Clock::now(), std::string(kCachedTodayKey)); }

// Falls back to the clock when no day has been cached. The reads call cacheToday() first, so that
// the rows of one read are measured against one moment even if midnight passes meanwhile.
base::Date ZKPInvoiceDA::cachedToday() const {
    return datesCache_.objectForKey(std::string(kCachedTodayKey)).value_or(base::Clock::now());
}

// The first argument is the condition text and the rest are its bound values, in the order of the
// question marks: {"customerId=?", "42"} becomes "(customerId=?) AND ..." with "42" bound. Callers
// must put values into the arguments and not into the text, since the text goes into the SQL as it
// is.
std::optional<std::vector<ZKPInvoiceDA::InvoicePtr>> ZKPInvoiceDA::getInvoiceSummary(
    const SortDescriptors& sort, const std::vector<base::Value>& arguments, std::uint64_t limit) {
    ZKPQueryDescriptor descriptor;
    // Zero means no limit. Larger numbers are capped before the narrowing cast: 3000000000 becomes
    // 2147483647, where a plain cast would turn it negative.
    if (limit != 0)
        descriptor.setLimit(static_cast<std::int32_t>(
            std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))));
    descriptor.setTableName(std::string(kTable));
    descriptor.setFieldNames(getSummaryFields());
    descriptor.setJoinSource(std::string(kCustomerJoin));
    // Without arguments, or with a first argument that is no text, the condition is "1", which is
    // true for every row, so just the fixed filters remain. The first argument is left out of the
    // bound values in either case.
    const auto* condition = arguments.empty() ? nullptr : arguments.front().asString();
    descriptor.setCondition(base::format(kSummaryCondition, condition ? *condition : std::string("1")));
    // customerName is an alias from the join and not a column of the invoice table, so it is named
    // separately to be accepted as a sort key.
    if (sort)
        descriptor.setSortDescriptors(ZKPQueryDescriptor::columnSortDescriptors(
            *sort, {.table = kTable, .columns = columns(), .noun = "invoice", .passThrough = {"customerName"}}));
    // Must come before the memo scope, which takes its day number from cachedToday(); in the other
    // order the list would be measured against the day of an earlier read.
    cacheToday();
    std::vector<base::Value> args;
    if (arguments.size() > 1) args.assign(arguments.begin() + 1, arguments.end());
    // Has to stay open during the query, since the row readers and the dependents' look-ups find
    // the memo through the thread-local pointer. The objects it shares live on in the invoices
    // after it closes.
    DependentMemoScope memo(cachedToday());
    const auto found = getEntitiesWithDescriptor(descriptor, std::move(args));
    if (!found) return std::nullopt;
    std::vector<InvoicePtr> invoices;
    invoices.reserve(found->size());
    for (const auto& entity : *found)
        if (auto invoice = std::dynamic_pointer_cast<ZKPInvoice>(entity)) invoices.push_back(std::move(invoice));
    // An empty result is reported like a failed read, as none. A list that is returned therefore
    // holds at least one invoice, which is why callers may take front() without a check.
    if (invoices.empty()) return std::nullopt;
    return invoices;
}

ZKPInvoiceDA::InvoicePtr ZKPInvoiceDA::getInvoiceSummary(const std::optional<std::string>& entityId,
                                                         std::shared_ptr<ZKPError>* error) {
    // Goes through the list query, so its filters apply here too: an invoice that is deleted,
    // Pending or belongs to an inactive customer is reported as not found. A missing id is bound
    // as null, and as "id=NULL" is not true for any row, it ends the same way.
    const auto found = getInvoiceSummary(std::nullopt, {base::Value(std::string("invoice_table_v3.id=?")), textValue(entityId)});
    if (found) return found->front();
    if (error) *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
    return nullptr;
}

ZKPEntityResult ZKPInvoiceDA::getSummaryById(const std::optional<std::string>& entityId) {
    std::shared_ptr<ZKPError> error;
    if (auto invoice = getInvoiceSummary(entityId, &error)) return invoice;
    return std::unexpected(error);
}

// Reads one invoice with its addresses, line items, payment amount and tax details. A missing id
// has its own error code and does not reach the database; a failed query and an unknown id both
// give "entity not found". The error pointer may be null.
ZKPInvoiceDA::InvoicePtr ZKPInvoiceDA::getInvoiceDetail(const std::optional<std::string>& entityId,
                                                        std::shared_ptr<ZKPError>* error) {
    if (!entityId) {
        if (error) *error = ZKPError::errorWithCode(kZKPErrorInvoiceReadWithoutId);
        return nullptr;
    }
    ZKPQueryDescriptor descriptor;
    descriptor.setTableName(std::string(kTable));
    descriptor.setFieldNames(getDetailFields());
    // Unlike the summary, this condition has no filter on deleted, status or customer, so an
    // invoice absent from the lists can still be opened by its id.
    descriptor.setCondition("id=?");
    cacheToday();
    const auto found = getEntitiesWithDescriptor(descriptor, {base::Value(*entityId)});
    auto invoice = found && !found->empty() ? std::dynamic_pointer_cast<ZKPInvoice>(found->front()) : nullptr;
    if (!invoice) {
        if (error) *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
        return nullptr;
    }
    if (error && *error) {
        *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
        return invoice;
    }
    readCustomTransactionAddresses(invoice);
    auto lines = getLineItemAccessor();
    // The payment amount and the tax details are filled in just when the lines were read. If that
    // fails, the invoice is still returned without them and no error is set.
    if (lines && lines->readLineItemsForTransaction(invoice)) {
        if (invoice->hasPayment()) {
            // What was paid is the total less what is still owed, and less the deposit, which is
            // held separately. With a total of 100, a balance of 30 and a deposit of 20, the
            // payment amount is 50. A missing balance counts as zero, so the whole total then
            // counts as settled.
            auto paid = invoice->totalAmount().subtracting(invoice->balance().value_or(base::Decimal()));
            if (invoice->hasDeposit()) paid = paid.subtracting(invoice->depositAmount().value_or(base::Decimal()));
            invoice->setPaymentAmount(paid);
        }
        // The result is dropped on purpose with the void cast: an invoice whose tax details cannot
        // be read is still returned.
        if (auto details = ZKPTransactionTaxDetailDA::accessor()) (void)details->readTaxDetailsForTransaction(invoice);
    }
    return invoice;
}

ZKPEntityResult ZKPInvoiceDA::getDetailById(const std::optional<std::string>& entityId) {
    // Must start out null, because getInvoiceDetail treats an error already held by the caller as
    // a reason to return before the lines are read.
    std::shared_ptr<ZKPError> error;
    if (auto invoice = getInvoiceDetail(entityId, &error)) return invoice;
    return std::unexpected(error);
}

ZKPEntityPtr ZKPInvoiceDA::entityFromResult(const sql::ResultSet& rs) {
    DependentMemo* memo = dependentMemo;
    // The company defaults are fetched once, at the first row of a list, and reused for the
    // following rows. Without a memo the invoice's default constructor is used instead.
    if (memo && !memo->defaults) memo->defaults = ZKPInvoice::CompanyDefaults::current();
    auto invoice = memo ? std::make_shared<ZKPInvoice>(*memo->defaults) : std::make_shared<ZKPInvoice>();
    // The layout is recognised by its width alone: a summary row has 24 columns, the 23 summary
    // fields and customerName, while a detail row has as many as the table's column list. A change
    // to one of the field lists that breaks this equality would send detail rows to the summary
    // reader, and their other fields would stay unset.
    if (static_cast<std::size_t>(rs.columnCount()) == queryMetaData_.fieldNames.size())
        readInvoiceFromDetail(*invoice, rs);
    else
        readInvoiceFromSummary(*invoice, rs);
    return invoice;
}

// Reads by the index members and serves both layouts. It leaves the linked customer, terms and tax
// code with little more than their id; readDependentsForEntity completes them.
void ZKPInvoiceDA::readInvoiceFromSummary(ZKPInvoice& invoice, const sql::ResultSet& rs) {
    invoice.setInternalId(rs.stringForColumnIndex(idIndex));
    invoice.setSyncToken(rs.stringForColumnIndex(syncTokenIndex));
    invoice.setBalance(decimalNumberForColumnIndex(rs, balanceIndex));
    invoice.setTaxAmount(decimalNumberForColumnIndex(rs, taxAmountIndex));
    invoice.setTaxRate(decimalNumberForColumnIndex(rs, taxRateIndex));
    invoice.setSubTotal(decimalNumberForColumnIndex(rs, subTotalIndex));
    // The qualified name runs the base class's setter, even where ZKPInvoice has one of its own.
    invoice.ZKPTransaction::setTotalAmount(decimalNumberForColumnIndex(rs, totalAmountIndex));
    const auto due = timeStampForColumnIndex(rs, dueDateIndex);
    invoice.setDueDate(due);
    if (!due) {
        invoice.setNumDaysDue(0);
    } else if (const auto* memo = dependentMemo) {  // today's day taken once for the list
        // Subtracts whole day numbers, so the hour of the due date has no effect: with today at
        // 19700 and a due day of 19690 the result is 10, and a due day still to come gives a
        // negative number. A value that is not finite cannot be cast to an integer, so it becomes
        // 0, as for an invoice without a due date.
        const double days = memo->todayDay - std::floor(due->timeIntervalSince1970() / 86400.0);
        invoice.setNumDaysDue(std::isfinite(days) ? static_cast<std::int32_t>(days) : 0);
    } else {
        // Taken when no list is being read, as in a plain detail read; today is then the day
        // stored by cacheToday().
        invoice.setNumDaysDue(static_cast<std::int32_t>(daysFromLocalDateToUTCNoonDate(cachedToday(), *due)));
    }
    invoice.setRawTxnDate(timeStampForColumnIndex(rs, txnDateIndex));
    invoice.setInvoiceNumber(rs.stringForColumnIndex(invoiceNumberIndex));
    invoice.setCurrency(rs.stringForColumnIndex(currencyCodeIndex));
    invoice.setNote(rs.stringForColumnIndex(privateNoteIndex));
    invoice.setMsg(rs.stringForColumnIndex(memoIndex));
    // Set only when the column holds a value, so an empty column leaves what the constructor put
    // there. The deposit below is treated the same way, unlike the other amounts, where an empty
    // column clears the field.
    if (auto shipping = decimalNumberForColumnIndex(rs, shippingAmountIndex)) invoice.setShippingAmount(shipping);
    invoice.setDiscountRate(decimalNumberForColumnIndex(rs, discountRateIndex));
    invoice.setDiscount(decimalNumberForColumnIndex(rs, discountAmountIndex));
    // The column and the property state opposite things, hence the negation: a stored 1 for tax
    // after discount becomes false for tax before discount.
    invoice.setTaxBeforeDiscount(!rs.boolForColumnIndex(taxAfterDiscountIndex));
    invoice.setAmountTaxInclusionType(rs.longLongIntForColumnIndex(globalTaxCalculationIndex));
    if (auto deposit = decimalNumberForColumnIndex(rs, depositAmountIndex)) invoice.setDepositAmount(deposit);
    invoice.setLastUpdateTime(timeStampForColumnIndex(rs, lastUpdateTimeIndex));
    // Within a list, an id already looked up gets its object at once (the dependents' read keeps it).
    DependentMemo* memo = dependentMemo;
    // Without a memo both maps are null and each row gets a hollow object of its own.
    invoice.setPrivateCustomer(heldOrHollow(memo ? &memo->customers : nullptr,
                                            memo ? &memo->hollowCustomers : nullptr,
                                            rs.stringForColumnIndex(customerIdIndex)));
    invoice.setTerms(heldOrHollow(memo ? &memo->terms : nullptr, memo ? &memo->hollowTerms : nullptr,
                                  rs.stringForColumnIndex(termsIdIndex)));
    invoice.setSalesTaxCode(heldOrHollow(memo ? &memo->taxCodes : nullptr,
                                         memo ? &memo->hollowTaxCodes : nullptr,
                                         rs.stringForColumnIndex(txnTaxCodeIdIndex)));
}

void ZKPInvoiceDA::readInvoiceFromDetail(ZKPInvoice& invoice, const sql::ResultSet& rs) {
    // Comes first because a detail row begins with the summary fields. The columns after them are
    // looked up by name, so their order within kDetailOnly does not matter here.
    readInvoiceFromSummary(invoice, rs);
    invoice.setCreateTime(timeStampForColumn(rs, "createTime"));
    invoice.setArAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumn("arAccountId")));
    invoice.setDepartment(ZKPEntityBase::hollowInstanceWithId<ZKPDepartment>(rs.stringForColumn("departmentId")));
    invoice.setCategory(ZKPEntityBase::hollowInstanceWithId<ZKPClass>(rs.stringForColumn("classId")));
    invoice.setExchangeRate(decimalNumberForColumn(rs, "exchangeRate"));
    invoice.setTransactionEmailAddress(rs.stringForColumn("emailAddress"));
    invoice.setDepositToAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumn("depositToAccountId")));
    invoice.setPaymentMethod(ZKPEntityBase::hollowInstanceWithId<ZKPPaymentMethod>(rs.stringForColumn("paymentMethodId")));
    invoice.setCheckNumber(rs.stringForColumn("paymentRefNum"));
    invoice.setAllowOvrPayment(rs.boolForColumn("allowOvrPayment"));
    invoice.setStatus(rs.stringForColumn("status"));
    // The print and email statuses are stored as text and held as numbers; each is converted
    // through its own parser.
    const int print = rs.columnIndexForName("printStatus");
    invoice.setPrintStatus(static_cast<std::int32_t>(printStatusFromString(rs.textForColumnIndex(print))));
    const int email = rs.columnIndexForName("emailStatus");
    invoice.setEmailStatus(static_cast<std::int32_t>(emailStatusFromString(rs.textForColumnIndex(email))));
    invoice.setShipDate(timeStampForColumn(rs, "shipDate"));
    invoice.setShippingMethodId(rs.stringForColumn("shippingMethodId"));
    invoice.setTrackingNumber(rs.stringForColumn("trackingNumber"));
    invoice.setIsDeleted(rs.boolForColumn("deleted"));
    invoice.setAllowOnlinePayment(rs.boolForColumn("allowOnlinePayment"));
    invoice.setAllowOnlineACHPayment(rs.boolForColumn("allowOnlineACHPayment"));
    invoice.setAllowOnlineCreditCardPayment(rs.boolForColumn("allowOnlineCreditCardPayment"));
    invoice.setEInvoiceStatus(rs.stringForColumn("eInvoiceStatus"));
    invoice.setTxnSource(rs.stringForColumn("txnSource"));
    invoice.setDeliveryType(rs.stringForColumn("deliveryType"));
    invoice.setDeliveryTime(timeStampForColumn(rs, "deliveryTime"));
    invoice.setDeliveryErrorType(rs.stringForColumn("deliveryErrorType"));
    readCustomFieldsFromResultSet(rs, invoice);
}

// Replaces each id-only link by the entity its accessor finds. A look-up that finds nothing sets
// the link to null, so the invoice then no longer carries that id. An entity of another class is
// ignored.
void ZKPInvoiceDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto invoice = std::dynamic_pointer_cast<ZKPInvoice>(entity);
    if (!invoice) return;
    DependentMemo* memo = dependentMemo;
    if (const auto& held = invoice->privateCustomer()) {
        // held and id may refer into the link that is about to be replaced. remembered() has
        // finished with them before the setter runs, so neither may be read after the set call.
        const auto& id = held->internalId();
        invoice->setPrivateCustomer(remembered(memo ? &memo->customers : nullptr, id, [&] {
            return lookUp<ZKPCustomer>(customerDA(), id, &ZKPDataAccessor::getSummaryById);
        }));
    }
    if (const auto& held = invoice->terms()) {
        const auto& id = held->internalId();
        invoice->setTerms(remembered(memo ? &memo->terms : nullptr, id, [&] {
            return lookUp<ZKPTerms>(termsDA(), id, &ZKPDataAccessor::getDetailById);
        }));
    }
    // The custom sales tax's pseudo code is no cached code: it stays as read.
    if (const auto& held = invoice->salesTaxCode(); held && !held->isOldSalesTaxCode()) {
        const auto& id = held->internalId();
        invoice->setSalesTaxCode(remembered(memo ? &memo->taxCodes : nullptr, id, [&] {
            return lookUp<ZKPSalesTaxCode>(taxCodeDA(), id, &ZKPDataAccessor::getDetailById);
        }));
    }
    // The account accessor is fetched once for both links, and not at all when neither is set,
    // which spares summary rows the call, since their reader fills neither.
    std::shared_ptr<ZKPAccountDA> accounts;
    if (invoice->arAccount() || invoice->depositToAccount()) accounts = ZKPAccountDA::accessor();
    if (const auto& held = invoice->arAccount())
        invoice->setArAccount(lookUp<ZKPAccount>(accounts, held->internalId(), &ZKPDataAccessor::getSummaryById));
    // Department, class, accounts and payment method are looked up without the memo. The summary
    // reader does not set them, so these look-ups serve detail rows, which come one at a time.
    if (const auto& held = invoice->department()) {
        auto departments = ZKPDepartmentDA::accessor();
        invoice->setDepartment(departments ? departments->getDepartmentById(held->internalId()) : nullptr);
    }
    if (const auto& held = invoice->category()) {
        auto classes = ZKPClassDA::accessor();
        invoice->setCategory(classes ? classes->getClassById(held->internalId()) : nullptr);
    }
    if (const auto& held = invoice->depositToAccount())
        invoice->setDepositToAccount(lookUp<ZKPAccount>(accounts, held->internalId(), &ZKPDataAccessor::getSummaryById));
    if (const auto& held = invoice->paymentMethod())
        invoice->setPaymentMethod(lookUp<ZKPPaymentMethod>(ZKPDataAccessor::accessor<ZKPPaymentMethodDA>(),
                                                           held->internalId(), &ZKPDataAccessor::getSummaryById));
}

// The result shares the line objects with the invoices and does not copy them, so a change to a
// line is seen on both sides. The order is that of the invoices and, within each, of its lines;
// null invoices are skipped.
std::vector<std::shared_ptr<ZKPTransactionLineItemBase>> ZKPInvoiceDA::collectLineItems(
    const std::vector<InvoicePtr>& invoices) {
    std::vector<std::shared_ptr<ZKPTransactionLineItemBase>> lines;
    lines.reserve(100);
    for (const auto& invoice : invoices)
        if (invoice) lines.insert(lines.end(), invoice->lineItems().begin(), invoice->lineItems().end());
    return lines;
}

// Inserts the lines one by one into the given table, where idField names the column for the
// transaction's id. Table and column names cannot be bound in SQL, so they are quoted as
// identifiers, while the values are bound.
bool ZKPInvoiceDA::addSalesLineItems(const std::vector<std::shared_ptr<ZKPTransactionLineItemBase>>& lines,
                                     std::string_view table, std::string_view idField) {
    if (lines.empty()) return true;
    const std::string sql = base::format(
        "INSERT INTO %@ (lineNumber, %@, itemId, discountId, descriptionText, quantity, unitPrice, amount, taxable) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        sql::Database::quotedIdentifier(table), sql::Database::quotedIdentifier(idField));
    auto manager = ZKPDBManager::sharedInstance();
    for (const auto& line : lines) {
        if (!line) continue;
        const auto item = line->item();
        const auto number = line->lineNumber();
        // The order must match the nine columns named in the statement, as binding goes by
        // position; two values swapped here would land in each other's column without an error.
        std::vector<base::Value> values{number ? base::Value(*number) : base::Value(),
                                        textValue(line->txnId()),
                                        textValue(item ? item->internalId() : std::nullopt),
                                        base::Value(std::string()),
                                        textValue(line->descriptionText()),
                                        decimalValue(line->quantity()),
                                        decimalValue(line->unitPrice()),
                                        decimalValue(line->amount()),
                                        base::Value(static_cast<std::int64_t>(line->isTaxable() ? 1 : 0))};
        // Stops at the first line that cannot be written. No transaction is opened here, so the
        // lines before it stay in the table unless the caller rolls them back.
        if (!manager->executeSQLUpdateWithArgs(sql, std::move(values))) {
            ZKP_LOG_ERROR(base::format("Unable to update DB table %@ with: %@", std::string(table), line->description()));
            return false;
        }
    }
    return true;
}

// ---- Queries and balances

namespace {

// SQLite limits how many parameters one statement may bind, so long id lists are split into parts
// of this size.
constexpr std::size_t kIdsPerQuery = 500;

// Today's day value: a due day before it is past.
base::Value startOfToday() { return base::Value(sameDayNoonUTC(base::Clock::now())); }

// Builds the layout that getInvoiceSummary takes apart again: the condition first, then its values
// in the order of their question marks.
std::vector<base::Value> withCondition(std::string condition, std::vector<base::Value> values = {}) {
    std::vector<base::Value> arguments{base::Value(std::move(condition))};
    for (auto& value : values) arguments.push_back(std::move(value));
    return arguments;
}

// For a count of 3 this gives "?, ?, ?". The reserved 9 characters cover the 7 needed, so the text
// does not grow in steps.
std::string idPlaceholders(std::size_t count) {
    std::string text;
    text.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "?" : ", ?";
    return text;
}

}  // namespace

// The time is logged after the read whether or not it found anything, so failed and empty reads
// show up in the timings as well.
ZKPInvoiceDA::InvoiceList ZKPInvoiceDA::timedSummary(const SortDescriptors& sort, std::vector<base::Value> arguments,
                                                     const std::string& task, std::uint64_t limit) {
    auto timer = ZKPPerformanceTimer::timer();
    auto found = getInvoiceSummary(sort, arguments, limit);
    timer->log(task);
    return found;
}

// An invoice without a due date is not overdue: in SQL a comparison with null is not true, so the
// row is left out.
ZKPInvoiceDA::InvoiceList ZKPInvoiceDA::getAllOverdueInvoices(const SortDescriptors& sort) {
    return timedSummary(sort, withCondition("balance > 0.0 AND dueDate < ?", {startOfToday()}),
                        "Reading overdue invoices");
}

// Overdue invoices are included, since the due date plays no part here.
ZKPInvoiceDA::InvoiceList ZKPInvoiceDA::getAllOpenInvoices(const SortDescriptors& sort) {
    return timedSummary(sort, withCondition("balance > 0.0"), "Reading open invoices");
}

// An invoice with a null or negative balance is neither paid nor open by these conditions, so the
// two lists together need not cover the whole table.
ZKPInvoiceDA::InvoiceList ZKPInvoiceDA::getAllPaidInvoices(const SortDescriptors& sort) {
    return timedSummary(sort, withCondition("balance = 0.0"), "Reading paid invoices");
}

ZKPInvoiceDA::InvoiceList ZKPInvoiceDA::getAllOverdueInvoicesForCustomer(const std::optional<std::string>& customerId,
                                                                         const SortDescriptors& sort) {
    // Today's value goes before the customer id, as the question marks stand in that order.
    return timedSummary(sort,
                        withCondition("balance > 0.0 AND dueDate < ? AND customerId=?",
                                      {startOfToday(), textValue(customerId)}),
                        base::format("Reading overdue invoices for customer id: %@", customerId));
}

ZKPInvoiceDA::InvoiceList ZKPInvoiceDA::getAllOpenInvoicesForCustomer(const std::optional<std::string>& customerId,
                                                                      const SortDescriptors& sort) {
    return timedSummary(sort, withCondition("balance > 0.0 AND customerId=?", {textValue(customerId)}),
                        base::format("Reading open invoices for customer id: %@", customerId));
}

// Uses the same condition as getAllOpenInvoicesForCustomer and differs just in the logged task.
// The variants for a customer and its jobs do differ, in the ids they ask for.
ZKPInvoiceDA::InvoiceList ZKPInvoiceDA::getAllUnpaidInvoicesForCustomer(const std::optional<std::string>& customerId,
                                                                        const SortDescriptors& sort) {
    return timedSummary(sort, withCondition("balance > 0.0 AND customerId=?", {textValue(customerId)}),
                        base::format("Reading all unpaid invoices for customer id: %@", customerId));
}

ZKPInvoiceDA::InvoiceList ZKPInvoiceDA::getAllPaidInvoicesForCustomer(const std::optional<std::string>& customerId,
                                                                      const SortDescriptors& sort) {
    return timedSummary(sort, withCondition("balance = 0.0 AND customerId=?", {textValue(customerId)}),
                        base::format("Reading paid invoices for customerId: %@", customerId));
}

// "All" means whatever the balance: getInvoiceSummary still leaves out deleted and Pending
// invoices and those of inactive customers.
ZKPInvoiceDA::InvoiceList ZKPInvoiceDA::getAllInvoicesForCustomer(const std::optional<std::string>& customerId,
                                                                  const SortDescriptors& sort) {
    return timedSummary(sort, withCondition("customerId=?", {textValue(customerId)}),
                        base::format("Reading ALL invoices for customer id: %@", customerId));
}

// Strictly later than the date, so an invoice dated exactly then is left out, as is one without a
// date.
ZKPInvoiceDA::InvoiceList ZKPInvoiceDA::getAllInvoicesSince(base::Date date, const SortDescriptors& sort) {
    return timedSummary(sort, withCondition("txnDate > ?", {base::Value(date)}), "Reading all invoices since date");
}

// One query per batch of ids instead of one per id: the SQL sort orders the rows, and a stable split by
// customer keeps that order inside each id's part.
std::vector<ZKPInvoiceDA::InvoicePtr> ZKPInvoiceDA::forCustomerAndJobs(const std::vector<std::string>& ids,
                                                                       std::string_view condition, bool overdue,
                                                                       const SortDescriptors& sort,
                                                                       const std::string& task) {
    auto timer = ZKPPerformanceTimer::timer();
    std::unordered_map<std::string, std::vector<InvoicePtr>> parts;
    // With 1200 ids this runs three queries, for the ids 0 to 499, 500 to 999 and 1000 to 1199. An
    // empty id list runs none and gives an empty result.
    for (std::size_t from = 0; from < ids.size(); from += kIdsPerQuery) {
        const std::size_t to = std::min(ids.size(), from + kIdsPerQuery);
        std::vector<base::Value> values;
        values.reserve(to - from + 1);
        // The question mark for the date stands before the id list in the condition, so its value
        // is bound first, and again in every batch. The flag must therefore agree with the
        // condition text the caller passes.
        if (overdue) values.push_back(startOfToday());
        for (std::size_t i = from; i < to; ++i) values.emplace_back(ids[i]);
        // The condition is a prefix that ends in "AND " or is empty. For overdue invoices of two
        // ids the text is "balance > 0.0 AND dueDate < ? AND customerId IN (?, ?)", with three
        // values bound.
        const auto found = getInvoiceSummary(
            sort, withCondition(base::format("%@customerId IN (%@)", std::string(condition), idPlaceholders(to - from)),
                                std::move(values)));
        // None stands for a failed query as well as for no match; either way the other batches are
        // still read, and the caller is not told.
        if (!found) continue;
        for (const auto& invoice : *found) {
            // An invoice whose customer look-up gave nothing has lost its customer link and cannot
            // be assigned to an id, so it is left out.
            const auto& customer = invoice->privateCustomer();
            const auto id = customer ? customer->internalId() : std::nullopt;
            if (id) parts[*id].push_back(invoice);
        }
    }
    std::vector<InvoicePtr> invoices;
    // The result follows the order of the ids, so the requested sort holds within each customer
    // and not across the whole list: sorted by date, the invoices of the first id all come before
    // those of the second.
    for (const auto& id : ids) {
        const auto part = parts.find(id);
        if (part == parts.end()) continue;
        invoices.insert(invoices.end(), part->second.begin(), part->second.end());
        parts.erase(part);  // an id given twice contributes once
    }
    timer->log(task);
    return invoices;
}

std::vector<ZKPInvoiceDA::InvoicePtr> ZKPInvoiceDA::getAllOverdueInvoicesForCustomerAndJobs(
    const std::optional<std::string>& customerId, const SortDescriptors& sort) {
    // Without a customer accessor there are no ids, so no query runs and the list is empty. The
    // same holds for the other variants below.
    const auto ids = customerDA() ? customerDA()->getAllJobIdsForCustomerById(customerId) : std::vector<std::string>();
    return forCustomerAndJobs(ids, "balance > 0.0 AND dueDate < ? AND ", true, sort,
                              base::format("Reading overdue invoices for customer id: %@", customerId));
}

std::vector<ZKPInvoiceDA::InvoicePtr> ZKPInvoiceDA::getAllOpenInvoicesForCustomerAndJobs(
    const std::optional<std::string>& customerId, const SortDescriptors& sort) {
    const auto ids = customerDA() ? customerDA()->getAllJobIdsForCustomerById(customerId) : std::vector<std::string>();
    return forCustomerAndJobs(ids, "balance > 0.0 AND ", false, sort,
                              base::format("Reading open invoices for customer id: %@", customerId));
}

std::vector<ZKPInvoiceDA::InvoicePtr> ZKPInvoiceDA::getAllPaidInvoicesForCustomerAndJobs(
    const std::optional<std::string>& customerId, const SortDescriptors& sort) {
    const auto ids = customerDA() ? customerDA()->getAllJobIdsForCustomerById(customerId) : std::vector<std::string>();
    return forCustomerAndJobs(ids, "balance = 0.0 AND ", false, sort,
                              base::format("Reading paid invoices for customerId: %@", customerId));
}

std::vector<ZKPInvoiceDA::InvoicePtr> ZKPInvoiceDA::getAllInvoicesForCustomerAndJobs(
    const std::optional<std::string>& customerId, const SortDescriptors& sort) {
    const auto ids = customerDA() ? customerDA()->getAllJobIdsForCustomerById(customerId) : std::vector<std::string>();
    return forCustomerAndJobs(ids, "", false, sort,
                              base::format("Reading ALL invoices for customer id: %@", customerId));
}

std::vector<ZKPInvoiceDA::InvoicePtr> ZKPInvoiceDA::getAllUnpaidInvoicesForCustomerAndJobs(
    const std::optional<std::string>& customerId, const SortDescriptors& sort) {
    // Asks for the billable job ids and not for all of them, which is what sets this apart from
    // getAllOpenInvoicesForCustomerAndJobs.
    const auto ids =
        customerDA() ? customerDA()->getAllBillableJobIdsForCustomerById(customerId) : std::vector<std::string>();
    return forCustomerAndJobs(ids, "balance > 0.0 AND ", false, sort,
                              base::format("Reading all unpaid invoices for customer id: %@", customerId));
}

// Sorts by date ascending and takes one row. The condition on txnDate is needed because SQLite
// puts nulls first in ascending order, so an undated invoice would otherwise win.
ZKPInvoiceDA::InvoicePtr ZKPInvoiceDA::getOldestInvoiceSummary() {
    const auto found = timedSummary(std::vector<ZKPSortDescriptor>{{"txnDate", true}},
                                    withCondition("txnDate IS NOT NULL"), "getOldestInvoiceSummary", 1);
    return found ? found->front() : nullptr;
}

// Descending order puts nulls last, so here the condition matters when no invoice has a date: the
// answer is then null and not an undated invoice.
ZKPInvoiceDA::InvoicePtr ZKPInvoiceDA::getNewestInvoiceSummary() {
    const auto found = timedSummary(std::vector<ZKPSortDescriptor>{{"txnDate", false}},
                                    withCondition("txnDate IS NOT NULL"), "getNewestInvoiceSummary", 1);
    return found ? found->front() : nullptr;
}

// Counts in the invoice table alone, without the customer join or the Pending filter, so the
// number can be higher than the length of getAllOverdueInvoices().
std::int32_t ZKPInvoiceDA::getNumOverdueInvoices() {
    return ZKPDBManager::sharedInstance()->intForSQLQuery(
        base::format("SELECT COUNT(*) FROM %@ WHERE balance > 0.0 AND dueDate < ? AND (deleted IS NULL OR deleted != 1)",
                     std::string(kTable)),
        {startOfToday()});
}

std::int32_t ZKPInvoiceDA::getNumInvoices() {
    return ZKPDBManager::sharedInstance()->intForSQLQuery(
        base::format("SELECT COUNT(*) FROM %@ WHERE deleted IS NULL OR deleted != 1", std::string(kTable)));
}

// Answers one dictionary per month, newest first, each with a single pair of month and count.
// txnDate is read as Unix seconds in UTC: 129600 falls on 2 January 1970 and is counted under
// "1970-01". The doubled percent signs come out of base::format as single ones, which strftime
// needs.
std::vector<base::Dictionary> ZKPInvoiceDA::getNumInvoicesByMonth() {
    std::vector<base::Dictionary> months;
    auto rs = executeQuery(base::format(
        "SELECT COUNT(*), strftime('%%Y-%%m', datetime(txnDate, 'unixepoch')) AS month FROM %@ "
        "WHERE deleted IS NULL OR deleted != 1 GROUP BY month ORDER BY month DESC",
        std::string(kTable)));
    if (!rs) return months;
    while (rs->next()) {
        base::Dictionary entry;
        // Column 0 is the count and column 1 the month. Undated invoices form a group whose month
        // is null, and value_or supplies its key.
        entry.set(rs->stringForColumnIndex(1).value_or(""), base::Value(base::Decimal::fromInt64(rs->longLongIntForColumnIndex(0))));
        months.push_back(std::move(entry));
    }
    rs->close();
    return months;
}

// Invoices without a status count as the summary query counts them (a bare NOT LIKE would leave them out).
// The sum is exact (none when no invoice is open); an invoice whose balance is no decimal number is left
// out with a log line.
std::optional<base::Decimal> ZKPInvoiceDA::calculateBalanceForCustomer(const std::shared_ptr<ZKPCustomer>& customer,
                                                                       std::int32_t balanceType) {
    // 0 asks for the open balance and 1 for the overdue one. Any other type is logged and answered
    // with zero, without a query.
    if (balanceType != 0 && balanceType != 1) {
        ZKP_LOG_ERROR(std::string("Invalid balance type queried for."));
        return base::Decimal();
    }
    std::vector<base::Value> values;
    // Bound only for the overdue type, because only then does the SQL contain the question mark
    // for the date, which stands before the one for the customer. A null customer binds null and
    // matches no invoice.
    if (balanceType == 1) values.push_back(startOfToday());
    values.push_back(textValue(customer ? customer->externalId() : std::nullopt));
    // COUNT(*) tells "no open invoice" from a sum: with no row left the CASE yields null, which
    // becomes none. The join has no condition on active, so inactive customers have a balance here
    // although their invoices are absent from the lists. "1=1" fills the place of the date
    // condition for the open type.
    auto rs = executeQuery(
        base::format("SELECT CASE WHEN COUNT(*) > 0 THEN ZKP_financial_sum(invoice_table_v3.balance) END "
                     "FROM invoice_table_v3 INNER JOIN customer_table_v3 on customerId=customer_table_v3.id "
                     "WHERE ZKP_is_decimal(invoice_table_v3.balance, 'invoice', invoice_table_v3.id) "
                     "AND invoice_table_v3.balance > 0.0 AND %@ AND customerId=? "
                     "AND (invoice_table_v3.deleted IS NULL OR invoice_table_v3.deleted!=1) "
                     "AND (invoice_table_v3.status IS NULL OR invoice_table_v3.status NOT LIKE 'Pending')",
                     std::string(balanceType == 1 ? "dueDate < ?" : "1=1")),
        std::move(values));
    // A query that cannot be run answers zero, while a customer without open invoices gets none,
    // so the two results differ for a caller that checks.
    if (!rs) return base::Decimal();
    std::optional<base::Decimal> balance = base::Decimal();
    // An aggregate without GROUP BY gives one row even when nothing matches, so the zero set above
    // remains only if that row cannot be read.
    if (rs->next()) balance = decimalNumberForColumnIndex(*rs, 0);
    rs->close();
    return balance;
}

// Includes the overdue part, as type 0 puts no condition on the due date.
std::optional<base::Decimal> ZKPInvoiceDA::getOpenBalanceForCustomer(const std::shared_ptr<ZKPCustomer>& customer) {
    return calculateBalanceForCustomer(customer, 0);
}

// Sums just the invoices due before today's day value; those due today or without a due date do
// not count.
std::optional<base::Decimal> ZKPInvoiceDA::getOverdueBalanceForCustomer(const std::shared_ptr<ZKPCustomer>& customer) {
    return calculateBalanceForCustomer(customer, 1);
}
