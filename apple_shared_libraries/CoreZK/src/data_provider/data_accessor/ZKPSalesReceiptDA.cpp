/*
 * Reads the cached sales receipts and refund receipts out of their two tables and builds model
 * objects from the rows. One column list per table supplies the field names, the names a sort may
 * use and the column count by which a full row is recognised. Building a receipt from a row leaves
 * its customer, tax code, payment method, department, class and account as hollow instances made
 * from ids; readDependentsForEntity then swaps them for cached entities. List reads stop there,
 * while the detail reads pass the receipt on to completeDetail for addresses, lines and tax
 * details. Ids are bound as parameters, and sort keys are checked against known column names
 * before they become part of a statement.
 */
#include "data_provider/data_accessor/ZKPSalesReceiptDA.h"

#include <algorithm>
#include <utility>

#include "base/ClassBuilder.h"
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
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPRefundReceipt.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {


constexpr std::string_view kSalesTable = "salesreceipt_table_v3";
constexpr std::string_view kRefundTable = "refund_receipt_table_v3";
// A receipt without a customer needs the separate NULL test: NULL IN (...) is not true in SQL, so
// the subquery alone would drop it.
constexpr std::string_view kActiveCustomerCondition =
    "( customerId IS NULL OR customerId IN (SELECT id FROM customer_table_v3 WHERE active=1) )";
constexpr std::string_view kSalesMissingDependent = "A dependent entity was missing from sales receipt.";
constexpr std::string_view kRefundMissingDependent = "A dependent entity was missing from refund receipt.";

// The tables' columns: the sales head, then the receipt's own.
const ZKPCacheColumnList& salesReceiptColumns() {
    using enum ZKPCacheColumn::From;
    // Each entry gives the column, the kind of source and where the value lies in the entity's
    // dictionary. A Path walks nested dictionaries, so cardHolderName comes from NameOnAcct inside
    // CreditChargeInfo inside CreditCardPayment. The detail reader fetches columns by these names,
    // so renaming one here means renaming it there. The static is built once, on first use.
    static const ZKPCacheColumnList table = ZKPCacheColumns::join(
        {ZKPSalesTransactionDA::salesHeadColumns({.numberColumn = "salesReceiptNumber"}),
         ZKPCacheColumnList{{"depositAmount", Key, "Deposit"}, {"depositToAccountId", Ref, "DepositToAccountRef"},
                            {"paymentMethodId", Ref, "PaymentMethodRef"}, {"paymentRefNum", Key, "PaymentRefNum"}},
         ZKPSalesTransactionDA::salesStatusColumns(),
         ZKPCacheColumnList{{"customFields", Computed, {}, &ZKPSalesTransactionDA::customFieldsValue},
                            {"deleted", Key, "Deleted"},
                            {"cardHolderName", Path, "CreditCardPayment.CreditChargeInfo.NameOnAcct"},
                            {"cardLast4Digits", LastFour, "CreditCardPayment.CreditChargeInfo.Number"},
                            {"chargeTransactionId", Path, "CreditCardPayment.CreditChargeResponse.CCTransId"},
                            {"chargeTransactionDate", Moment,
                             "CreditCardPayment.CreditChargeResponse.TxnAuthorizationTime"},
                            {"chargeAuthCode", Path, "CreditCardPayment.CreditChargeResponse.AuthCode"},
                            {"chargeStatus", Path, "CreditCardPayment.CreditChargeResponse.Status"},
                            {"txnSource", Key, "TxnSource"}},
         ZKPSalesTransactionDA::salesDeliveryColumns()});
    return table;
}

const ZKPCacheColumnList& refundReceiptColumns() {
    using enum ZKPCacheColumn::From;
    // The number and e-mail columns are named differently from those of the sales table
    // (docNumber, transactionEmailAddress), and readRefundReceiptFromDetail reads them under these
    // names. Adding a column changes the count that entityFromResult compares, so the database
    // table has to gain it as well: the list query selects * from it.
    static const ZKPCacheColumnList table = ZKPCacheColumns::join(
        {ZKPSalesTransactionDA::salesHeadColumns({.numberColumn = "docNumber", .emailColumn = "transactionEmailAddress"}),
         ZKPCacheColumnList{{"balance", Key, "Balance"}, {"depositToAccountId", Ref, "DepositToAccountRef"},
                            {"paymentMethodId", Ref, "PaymentMethodRef"}, {"paymentRefNum", Key, "PaymentRefNum"},
                            {"printStatus", Key, "PrintStatus"},
                            {"customFields", Computed, {}, &ZKPSalesTransactionDA::customFieldsValue},
                            {"deleted", Key, "Deleted"}}});
    return table;
}

// Serves as the list of permitted sort keys. It is derived from the column table, so a new column
// becomes sortable without a second edit, and the reference stays valid for the life of the
// program.
const std::vector<std::string>& salesColumns() {
    static const std::vector<std::string> names = ZKPCacheColumns::names(salesReceiptColumns());
    return names;
}

const std::vector<std::string>& refundColumns() {
    static const std::vector<std::string> names = ZKPCacheColumns::names(refundReceiptColumns());
    return names;
}

// The columns of all_sales_receipts_summary_view_v3, the summary columns by name.
const std::vector<std::string>& viewColumns() {
    // The same 20 names as in kSalesSummaryFields. Rows of the view and rows selected by that
    // field list both go through readSalesReceiptFromSummary, so a column that it reads must be
    // present in both.
    static const std::vector<std::string> names = {
        "id",       "syncToken",  "taxAmount",          "taxRate",      "txnTaxCodeId",   "paymentMethodId",
        "paymentRefNum", "subTotal", "totalAmount",     "txnDate",      "salesReceiptNumber", "currencyCode",
        "memo",     "privateNote", "shippingAmount",    "discountRate", "discountAmount", "taxAfterDiscount",
        "customerId", "globalTaxCalculation"};
    return names;
}

// Three of the fields are qualified by the table name, so this text can only be used in a query
// that reads salesreceipt_table_v3 under its own name.
constexpr std::string_view kSalesSummaryFields =
    "salesreceipt_table_v3.id, salesreceipt_table_v3.syncToken, taxAmount, taxRate, txnTaxCodeId, paymentMethodId, "
    "paymentRefNum, subTotal, totalAmount, txnDate, salesReceiptNumber, salesreceipt_table_v3.currencyCode, memo, "
    "privateNote, shippingAmount, discountRate, discountAmount, taxAfterDiscount, customerId, globalTaxCalculation";

// Resolves an id through another accessor. The result is null in three cases: there is no
// accessor, the read fails, or the entity found is not a T. Callers store the result as it is, so
// a reference that cannot be resolved ends up null instead of staying hollow. `read` may name a
// virtual method of the base class; the call still reaches the accessor's own override.
template <class T, class Accessor, class Read>
std::shared_ptr<T> lookUp(const std::shared_ptr<Accessor>& accessor, const std::optional<std::string>& id, Read read) {
    if (!accessor) return nullptr;
    auto found = ((*accessor).*read)(id);
    return found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
}

// The sort as ORDER BY text; a key that names none of the columns (bare, or qualified by `qualifier`) is left
// out with a warning, so that no caller's text reaches the statement.
std::string orderBy(const std::optional<std::vector<ZKPSortDescriptor>>& sort, const std::vector<std::string>& columns,
                    std::string_view qualifier) {
    // Without a sort the text is empty and the caller's statement simply ends after its condition.
    // The columns have to be those of the table or view being queried: with viewColumns() a key of
    // "txnDate" is kept, while "depositAmount", a column of the table only, is dropped.
    if (!sort) return {};
    return ZKPQueryDescriptor::getOrderByString(ZKPQueryDescriptor::columnSortDescriptors(
        *sort, {.table = qualifier, .columns = columns, .noun = "receipt", .qualified = false}));
}

// Completes a full receipt with addresses, lines and tax details; see getSalesReceiptDetail.
template <class T>
std::shared_ptr<T> completeDetail(ZKPSalesTransactionDA& da, std::shared_ptr<T> receipt,
                                  const std::shared_ptr<ZKPTransactionLineItemDA>& lines,
                                  std::shared_ptr<ZKPError>* error, std::string_view warning) {
    // The slot must be empty on entry. An error already in it counts as a failure even when the
    // receipt was found: the receipt is then returned without its addresses, lines and tax
    // details, and the slot is overwritten below.
    if (receipt && (!error || !*error)) {
        da.readCustomTransactionAddresses(receipt);
        // Tax details are read only after the lines were read successfully. Neither result reaches
        // the error slot, so a receipt can come back without lines or tax details and without an
        // error.
        if (lines && lines->readLineItemsForTransaction(receipt))
            if (auto details = ZKPTransactionTaxDetailDA::accessor()) (void)details->readTaxDetailsForTransaction(receipt);
        return receipt;
    }
    // Reached when no receipt was found or the slot was already filled. The warning is logged even
    // if the caller passed no slot.
    ZKP_LOG_WARNING(base::format("[WARN_PREFIX]%@", std::string(warning)));
    if (error) *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
    return receipt;
}

// Runs a query for a single entity. `condition` must contain exactly one "?", which takes the id;
// the table, fields and condition become statement text, so they have to come from constants or
// column lists and not from a caller's input. A missing id is bound as NULL, and because "id =
// NULL" is never true in SQL, it finds nothing.
template <class T>
std::shared_ptr<T> firstById(ZKPDataAccessor& da, std::string_view table, std::string fields,
                             const std::optional<std::string>& entityId, const char* condition) {
    ZKPQueryDescriptor descriptor;
    descriptor.setTableName(std::string(table));
    descriptor.setFieldNames(std::move(fields));
    descriptor.setCondition(std::string(condition));
    const auto found = da.getEntitiesWithDescriptor(
        descriptor, {entityId ? base::Value(*entityId) : base::Value()});
    // A failed query, an empty result and an entity of another class all give null, so callers
    // cannot tell them apart.
    return found && !found->empty() ? std::dynamic_pointer_cast<T>(found->front()) : nullptr;
}

// The lambda runs during static initialisation, so both classes are registered under their names,
// with ZKPSalesTransactionDA as parent, before the program asks for them. The constant exists only
// to make that call happen.
const auto registration = [] {
    base::ClassBuilder<ZKPSalesReceiptDA, ZKPSalesTransactionDA>::lazy("ZKPSalesReceiptDA", [](auto&) {});
    base::ClassBuilder<ZKPRefundReceiptDA, ZKPSalesTransactionDA>::lazy("ZKPRefundReceiptDA", [](auto&) {});
    return true;
}();

}  // namespace

// ---- Sales receipts

ZKPSalesReceiptDA::ZKPSalesReceiptDA() : paymentMethodDA_(ZKPDataAccessor::accessor<ZKPPaymentMethodDA>()) {}

std::shared_ptr<ZKPSalesReceiptDA> ZKPSalesReceiptDA::accessor() { return ZKPDataAccessor::accessor<ZKPSalesReceiptDA>(); }

// The field names are derived from the same columns, so their number equals the width of a full
// row; entityFromResult relies on this.
void ZKPSalesReceiptDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPSalesReceipt::runtimeClass;
    metaData.tableName = std::string(kSalesTable);
    metaData.columns = salesReceiptColumns();
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

std::optional<std::string> ZKPSalesReceiptDA::getTxnType() const {
    return ZKPEntityBase::v3EntityType(ZKPSalesReceipt::runtimeClass);
}

// Sales lines come from the shared accessor, whereas a refund accessor holds a line accessor of
// its own that can be replaced.
std::shared_ptr<ZKPTransactionLineItemDA> ZKPSalesReceiptDA::getLineItemAccessor() {
    return ZKPSalesReceiptLineItemDA::accessor();
}

std::string ZKPSalesReceiptDA::getSummaryFields() const { return std::string(kSalesSummaryFields); }

// The number of columns alone tells a full row from a summary row. A summary has 20 columns, so
// the full list must never be exactly 20 long, and a query that selects any other set of columns
// is read as a summary.
ZKPEntityPtr ZKPSalesReceiptDA::entityFromResult(const sql::ResultSet& rs) {
    auto receipt = std::make_shared<ZKPSalesReceipt>();
    if (static_cast<std::size_t>(rs.columnCount()) == queryMetaData_.fieldNames.size())
        readSalesReceiptFromDetail(*receipt, rs);
    else
        readSalesReceiptFromSummary(*receipt, rs);
    return receipt;
}

// Reads only columns that summary and full rows share, because readSalesReceiptFromDetail starts
// with this method. A column read here has to be in the view, in kSalesSummaryFields and in the
// full column list.
void ZKPSalesReceiptDA::readSalesReceiptFromSummary(ZKPSalesReceipt& receipt, const sql::ResultSet& rs) {
    readSummaryHead(rs, receipt);
    receipt.setSalesReceiptNumber(rs.stringForColumn("salesReceiptNumber"));
    receipt.setPaymentMethod(ZKPEntityBase::hollowInstanceWithId<ZKPPaymentMethod>(rs.stringForColumn("paymentMethodId")));
    receipt.setCheckNumber(rs.stringForColumn("paymentRefNum"));
    // No column holds this value; it is fixed at 0 for every sales receipt.
    receipt.setNumDaysDue(0);
}

// Fills the summary part first and then adds what only a full row carries. The department, class
// and account are hollow at this point and are resolved by readDependentsForEntity.
void ZKPSalesReceiptDA::readSalesReceiptFromDetail(ZKPSalesReceipt& receipt, const sql::ResultSet& rs) {
    readSalesReceiptFromSummary(receipt, rs);
    receipt.setCreateTime(timeStampForColumn(rs, "createTime"));
    receipt.setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    receipt.setDepartment(ZKPEntityBase::hollowInstanceWithId<ZKPDepartment>(rs.stringForColumn("departmentId")));
    receipt.setCategory(ZKPEntityBase::hollowInstanceWithId<ZKPClass>(rs.stringForColumn("classId")));
    receipt.setExchangeRate(decimalNumberForColumn(rs, "exchangeRate"));
    receipt.setTransactionEmailAddress(rs.stringForColumn("emailAddress"));
    receipt.setDepositToAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumn("depositToAccountId")));
    receipt.setStatus(rs.stringForColumn("status"));
    // The table stores the status as text; it is parsed into the enumeration, and the model keeps
    // that as an integer.
    receipt.setPrintStatus(static_cast<std::int32_t>(
        printStatusFromString(rs.textForColumnIndex(rs.columnIndexForName("printStatus")))));
    receipt.setEmailStatus(static_cast<std::int32_t>(
        emailStatusFromString(rs.textForColumnIndex(rs.columnIndexForName("emailStatus")))));
    receipt.setShipDate(timeStampForColumn(rs, "shipDate"));
    receipt.setShippingMethodId(rs.stringForColumn("shippingMethodId"));
    receipt.setTrackingNumber(rs.stringForColumn("trackingNumber"));
    receipt.setIsDeleted(rs.boolForColumn("deleted"));
    receipt.setDeliveryType(rs.stringForColumn("deliveryType"));
    receipt.setDeliveryTime(timeStampForColumn(rs, "deliveryTime"));
    receipt.setDeliveryErrorType(rs.stringForColumn("deliveryErrorType"));
    readCustomFieldsFromResultSet(rs, receipt);
    // The charge transaction id decides whether there is a card charge at all. When it is NULL no
    // charge receipt is made, and the other six charge columns, txnSource among them, are ignored
    // even if they hold values.
    if (auto transactionId = rs.stringForColumn("chargeTransactionId")) {
        auto charge = std::make_shared<ZKPMerchantChargeReceipt>();
        charge->cardHolderName = rs.stringForColumn("cardHolderName");
        charge->setCardLast4Digits(rs.stringForColumn("cardLast4Digits"));
        charge->chargeTransactionId = std::move(transactionId);
        charge->chargeTransactionDate = timeStampForColumn(rs, "chargeTransactionDate");
        charge->chargeAuthCode = rs.stringForColumn("chargeAuthCode");
        charge->chargeStatus = rs.stringForColumn("chargeStatus");
        charge->txnSource = rs.stringForColumn("txnSource");
        receipt.setMasReceipt(std::move(charge));
    }
}

// Expects the hollow references left by the row readers. A reference that is not set is skipped;
// one that is set is replaced by the cached entity, or by null when the cache has none. An entity
// that is not a sales receipt is left alone.
void ZKPSalesReceiptDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto receipt = std::dynamic_pointer_cast<ZKPSalesReceipt>(entity);
    if (!receipt) return;
    // The id is taken from `held` before the setter runs. `held` may refer to the receipt's own
    // field, so it must not be used once the setter has replaced that field. The same holds for
    // the blocks below.
    if (const auto& held = receipt->privateCustomer())
        receipt->setPrivateCustomer(lookUp<ZKPCustomer>(customerDA(), held->internalId(), &ZKPDataAccessor::getSummaryById));
    // The custom sales tax's pseudo code is no cached code: it stays as read.
    if (const auto& held = receipt->salesTaxCode(); held && !held->isOldSalesTaxCode())
        receipt->setSalesTaxCode(lookUp<ZKPSalesTaxCode>(taxCodeDA(), held->internalId(), &ZKPDataAccessor::getDetailById));
    if (const auto& held = receipt->paymentMethod())
        receipt->setPaymentMethod(
            lookUp<ZKPPaymentMethod>(paymentMethodDA(), held->internalId(), &ZKPDataAccessor::getDetailById));
    if (const auto& held = receipt->department()) {
        auto departments = ZKPDepartmentDA::accessor();
        receipt->setDepartment(departments ? departments->getDepartmentById(held->internalId()) : nullptr);
    }
    if (const auto& held = receipt->category()) {
        auto classes = ZKPClassDA::accessor();
        receipt->setCategory(classes ? classes->getClassById(held->internalId()) : nullptr);
    }
    if (const auto& held = receipt->depositToAccount())
        receipt->setDepositToAccount(
            lookUp<ZKPAccount>(ZKPAccountDA::accessor(), held->internalId(), &ZKPDataAccessor::getSummaryById));
}

// Queries the view, whose rows have the summary's width, so these receipts carry summary fields
// only. The customer condition is added here, and receipts without a customer pass it.
std::vector<ZKPSalesReceiptDA::ReceiptPtr> ZKPSalesReceiptDA::getAllSalesReceipts(const SortDescriptors& sort) {
    auto timer = ZKPPerformanceTimer::timer();
    auto found = entitiesOfClass<ZKPSalesReceipt>(getEntitiesWithSQL(
        base::format("SELECT * FROM all_sales_receipts_summary_view_v3 WHERE %@ %@", std::string(kActiveCustomerCondition),
                     orderBy(sort, viewColumns(), "all_sales_receipts_summary_view_v3")),
        {}));
    timer->logLapWithDescription(std::string("Reading sales receipts"));
    return found;
}

// Gives summaries of one customer's receipts, leaving out deleted and pending ones. The customer's
// active flag is not tested here. Without a customer id, NULL is bound and no row matches, not
// even a receipt that has no customer.
std::vector<ZKPSalesReceiptDA::ReceiptPtr> ZKPSalesReceiptDA::getAllSalesReceiptsForCustomer(
    const std::optional<std::string>& customerId, const SortDescriptors& sort) {
    auto timer = ZKPPerformanceTimer::timer();
    ZKPQueryDescriptor descriptor;
    descriptor.setTableName(std::string(kSalesTable));
    descriptor.setFieldNames(getSummaryFields());
    // The IS NULL tests keep rows where the flag or status was never set: NULL != 1 is not true in
    // SQL, so without them such receipts would vanish from the list.
    descriptor.setCondition(std::string(
        "customerId=? AND (salesreceipt_table_v3.deleted IS NULL OR salesreceipt_table_v3.deleted!=1) "
        "AND (salesreceipt_table_v3.status IS NULL OR salesreceipt_table_v3.status NOT LIKE 'Pending')"));
    // The sort is checked against the full table's columns and not just the summary's, since a row
    // may be ordered by a column that is not selected, such as depositAmount.
    if (sort)
        descriptor.setSortDescriptors(ZKPQueryDescriptor::columnSortDescriptors(
            *sort, {.table = kSalesTable, .columns = salesColumns(), .noun = "receipt"}));
    auto found = entitiesOfClass<ZKPSalesReceipt>(
        getEntitiesWithDescriptor(descriptor, {customerId ? base::Value(*customerId) : base::Value()}));
    timer->logLapWithDescription(base::format("Reading sales receipts for customer %@", customerId));
    return found;
}

// Runs one query per id and appends the results, so the sort holds within each customer and not
// across the whole list. With two ids whose receipts sort to days 1, 5 and 2, 3, the answer is 1,
// 5, 2, 3.
std::vector<ZKPSalesReceiptDA::ReceiptPtr> ZKPSalesReceiptDA::getAllSalesReceiptsForCustomerAndJobs(
    const std::optional<std::string>& customerId, const SortDescriptors& sort) {
    std::vector<ReceiptPtr> all;
    // The customer accessor held by this object is preferred, with the shared one as fallback.
    // With neither, the list is empty.
    auto customers = customerDA() ? customerDA() : ZKPCustomerDataAccessor::accessor();
    if (!customers) return all;
    for (const auto& id : customers->getAllJobIdsForCustomerById(customerId)) {
        auto some = getAllSalesReceiptsForCustomer(id, sort);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

// Looks the receipt up by id alone, so deleted and pending receipts that
// getAllSalesReceiptsForCustomer leaves out are found here. The slot is written only on failure;
// on success it keeps whatever it held.
ZKPSalesReceiptDA::ReceiptPtr ZKPSalesReceiptDA::getSalesReceiptSummary(const std::optional<std::string>& entityId,
                                                                        std::shared_ptr<ZKPError>* error) {
    auto receipt = firstById<ZKPSalesReceipt>(*this, kSalesTable, getSummaryFields(), entityId, "salesreceipt_table_v3.id=?");
    if (!receipt && error) *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
    return receipt;
}

// Turns the error slot into a result. A null receipt always comes with an error because a slot is
// passed, so the unexpected value is never null.
ZKPEntityResult ZKPSalesReceiptDA::getSummaryById(const std::optional<std::string>& entityId) {
    std::shared_ptr<ZKPError> error;
    if (auto receipt = getSalesReceiptSummary(entityId, &error)) return receipt;
    return std::unexpected(error);
}

// The query supplies the table's own fields, and completeDetail adds the parts kept elsewhere. A
// caller that passes a slot must clear it first, or the receipt found is treated as a failure.
ZKPSalesReceiptDA::ReceiptPtr ZKPSalesReceiptDA::getSalesReceiptDetail(const std::optional<std::string>& entityId,
                                                                       std::shared_ptr<ZKPError>* error) {
    auto receipt = firstById<ZKPSalesReceipt>(*this, kSalesTable, getDetailFields(), entityId, "id=?");
    return completeDetail(*this, std::move(receipt), getLineItemAccessor(), error, kSalesMissingDependent);
}

// Starts with an empty slot, as completeDetail requires. Success needs both a receipt and an empty
// slot; the fallback code makes sure that the unexpected value is never a null error.
ZKPEntityResult ZKPSalesReceiptDA::getDetailById(const std::optional<std::string>& entityId) {
    std::shared_ptr<ZKPError> error;
    auto receipt = getSalesReceiptDetail(entityId, &error);
    if (receipt && !error) return receipt;
    return std::unexpected(error ? error : ZKPError::errorWithCode(kZKPErrorEntityNotFound));
}

// ---- Refund receipts

std::shared_ptr<ZKPRefundReceiptDA> ZKPRefundReceiptDA::accessor() { return ZKPDataAccessor::accessor<ZKPRefundReceiptDA>(); }

void ZKPRefundReceiptDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPRefundReceipt::runtimeClass;
    metaData.tableName = std::string(kRefundTable);
    metaData.columns = refundReceiptColumns();
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

std::optional<std::string> ZKPRefundReceiptDA::getTxnType() const {
    return ZKPEntityBase::v3EntityType(ZKPRefundReceipt::runtimeClass);
}

// Creates the line accessor on first use, unless setLineItemDA supplied one before. If creation
// throws, the once flag stays open and the next call tries again. init() must not call back into
// this method on the same object, because a nested call_once on one flag deadlocks.
std::shared_ptr<ZKPRefundReceiptLineItemDA> ZKPRefundReceiptDA::lineItemDA() {
    std::call_once(lineItemOnce_, [this] {
        std::lock_guard lock(lineItemMutex_);
        if (lineItemDA_) return;
        auto made = std::make_shared<ZKPRefundReceiptLineItemDA>();
        made->init();
        lineItemDA_ = std::move(made);
    });
    // call_once orders only the creation. The lock is still needed here because setLineItemDA may
    // replace the pointer at any time; the copy returned keeps the old accessor alive for its
    // user.
    std::lock_guard lock(lineItemMutex_);
    return lineItemDA_;
}

// An accessor set before the first lineItemDA() call prevents the default from being made. After
// that call nothing is created again, so setting null makes later calls return null, and detail
// reads then skip lines and tax details.
void ZKPRefundReceiptDA::setLineItemDA(std::shared_ptr<ZKPRefundReceiptLineItemDA> v) {
    std::lock_guard lock(lineItemMutex_);
    lineItemDA_ = std::move(v);
}

std::shared_ptr<ZKPTransactionLineItemDA> ZKPRefundReceiptDA::getLineItemAccessor() { return lineItemDA(); }

// Refund receipts have no summary form. Only a row exactly as wide as the column list is read; any
// other width gives a receipt with none of its fields set, not even the id.
ZKPEntityPtr ZKPRefundReceiptDA::entityFromResult(const sql::ResultSet& rs) {
    auto receipt = std::make_shared<ZKPRefundReceipt>();
    if (static_cast<std::size_t>(rs.columnCount()) == queryMetaData_.fieldNames.size())
        readRefundReceiptFromDetail(*receipt, rs);
    return receipt;
}

// Reads the whole row by column name, with no summary step before it. The references become hollow
// instances here, and the amounts are read by the method inherited for sales transactions.
void ZKPRefundReceiptDA::readRefundReceiptFromDetail(ZKPRefundReceipt& receipt, const sql::ResultSet& rs) {
    receipt.setInternalId(rs.stringForColumn("id"));
    receipt.setCreateTime(timeStampForColumn(rs, "createTime"));
    receipt.setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    receipt.setSyncToken(rs.stringForColumn("syncToken"));
    receipt.setReceiptNumber(rs.stringForColumn("docNumber"));
    receipt.setDepartment(ZKPEntityBase::hollowInstanceWithId<ZKPDepartment>(rs.stringForColumn("departmentId")));
    receipt.setCategory(ZKPEntityBase::hollowInstanceWithId<ZKPClass>(rs.stringForColumn("classId")));
    receipt.setPrivateCustomer(ZKPEntityBase::hollowInstanceWithId<ZKPCustomer>(rs.stringForColumn("customerId")));
    receipt.setCurrency(rs.stringForColumn("currencyCode"));
    receipt.setExchangeRate(decimalNumberForColumn(rs, "exchangeRate"));
    receipt.setTransactionEmailAddress(rs.stringForColumn("transactionEmailAddress"));
    readAmountColumnsFromResultSet(rs, receipt);
    receipt.setBalance(decimalNumberForColumn(rs, "balance"));
    receipt.setDepositToAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumn("depositToAccountId")));
    receipt.setPaymentMethod(ZKPEntityBase::hollowInstanceWithId<ZKPPaymentMethod>(rs.stringForColumn("paymentMethodId")));
    receipt.setCheckNumber(rs.stringForColumn("paymentRefNum"));
    receipt.setPrintStatus(static_cast<std::int32_t>(
        printStatusFromString(rs.textForColumnIndex(rs.columnIndexForName("printStatus")))));
    receipt.setIsDeleted(rs.boolForColumn("deleted"));
    readCustomFieldsFromResultSet(rs, receipt);
}

// Works like the sales receipt's version: unset references are skipped, and those that cannot be
// resolved become null. The payment method accessor is fetched at each call here, not held from
// construction.
void ZKPRefundReceiptDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto receipt = std::dynamic_pointer_cast<ZKPRefundReceipt>(entity);
    if (!receipt) return;
    if (const auto& held = receipt->department()) {
        auto departments = ZKPDepartmentDA::accessor();
        receipt->setDepartment(departments ? departments->getDepartmentById(held->internalId()) : nullptr);
    }
    if (const auto& held = receipt->category()) {
        auto classes = ZKPClassDA::accessor();
        receipt->setCategory(classes ? classes->getClassById(held->internalId()) : nullptr);
    }
    if (const auto& held = receipt->privateCustomer())
        receipt->setPrivateCustomer(lookUp<ZKPCustomer>(customerDA(), held->internalId(), &ZKPDataAccessor::getSummaryById));
    // The custom sales tax's pseudo code is no cached code: it stays as read.
    if (const auto& held = receipt->salesTaxCode(); held && !held->isOldSalesTaxCode())
        receipt->setSalesTaxCode(lookUp<ZKPSalesTaxCode>(taxCodeDA(), held->internalId(), &ZKPDataAccessor::getDetailById));
    if (const auto& held = receipt->depositToAccount())
        receipt->setDepositToAccount(
            lookUp<ZKPAccount>(ZKPAccountDA::accessor(), held->internalId(), &ZKPDataAccessor::getSummaryById));
    if (const auto& held = receipt->paymentMethod())
        receipt->setPaymentMethod(lookUp<ZKPPaymentMethod>(ZKPDataAccessor::accessor<ZKPPaymentMethodDA>(),
                                                           held->internalId(), &ZKPDataAccessor::getDetailById));
}

// Selects every column of the table, so each receipt is read in full, but addresses, lines and tax
// details are added only by getRefundReceiptDetail. The sort accepts the table's own column names.
std::vector<ZKPRefundReceiptDA::ReceiptPtr> ZKPRefundReceiptDA::getAllRefundReceipts(const SortDescriptors& sort) {
    auto timer = ZKPPerformanceTimer::timer();
    auto found = entitiesOfClass<ZKPRefundReceipt>(getEntitiesWithSQL(
        base::format("SELECT * FROM refund_receipt_table_v3 WHERE %@ %@", std::string(kActiveCustomerCondition),
                     orderBy(sort, refundColumns(), kRefundTable)),
        {}));
    timer->logLapWithDescription(std::string("Reading refund receipts"));
    return found;
}

// Finds the refund by id whatever the state of its customer, then completes it as a sales receipt
// is completed. The same rule applies to the error slot: it must be empty on entry.
ZKPRefundReceiptDA::ReceiptPtr ZKPRefundReceiptDA::getRefundReceiptDetail(const std::optional<std::string>& entityId,
                                                                          std::shared_ptr<ZKPError>* error) {
    auto receipt = firstById<ZKPRefundReceipt>(*this, kRefundTable, getDetailFields(), entityId, "id=?");
    return completeDetail(*this, std::move(receipt), getLineItemAccessor(), error, kRefundMissingDependent);
}
