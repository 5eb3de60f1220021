/*
 * Turns rows of bill_payment_table_v3 into ZKPBillPayment objects and keeps them in the memory
 * cache by id. The column list in fillQueryMetaData and the slots in declaredColumnSlots describe
 * the same table in the same order, and entityFromResult reads through those slots. A detail read
 * tries the cache, then queries by id, then has the line accessor attach the lines. Vendor,
 * accounts and department start as hollow objects that know their id, and readDependentsForEntity
 * swaps them for summaries.
 */
#include "data_provider/data_accessor/ZKPBillPaymentDA.h"

#include <utility>

#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPBillPaymentLineItemDA.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPEntityValues.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPVendor.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kTable = "bill_payment_table_v3";
constexpr std::string_view kMissingDependent = "A dependent entity was missing from a bill.";

// The payment's type ("PayType") as its stored number.
std::int64_t payType(const base::Dictionary& entity) {
    // A missing "PayType" and one that is not text are treated alike: both reach
    // stringToPaymentType as an empty view.
    const auto* found = entity.find("PayType");
    const auto* text = found ? found->asString() : nullptr;
    return ZKPBillPayment::stringToPaymentType(text ? *text : std::string_view());
}

base::Value payTypeValue(const base::Dictionary& entity) { return base::Value(payType(entity)); }

// The account the payment's type names the field of; null for a type without one.
base::Value paymentAccountValue(const base::Dictionary& entity) {
    // The type decides which field holds the account, so this column and payType both derive from
    // payType(entity) and cannot disagree. A type without a field gives a null value.
    const auto field = ZKPBillPayment::paymentTypeToV3Field(payType(entity));
    return field ? ZKPEntityValues::at(entity, *field) : base::Value();
}

// The lambda runs during static initialisation for its side effect, registering the class under
// the text className() returns; the bool merely gives the constant something to hold.
const auto registration = [] {
    base::ClassBuilder<ZKPBillPaymentDA, ZKPTransactionDA>::lazy("ZKPBillPaymentDA", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPBillPaymentDA> ZKPBillPaymentDA::accessor() { return ZKPDataAccessor::accessor<ZKPBillPaymentDA>(); }

void ZKPBillPaymentDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    // The table's columns, in its order.
    using enum ZKPCacheColumn::From;
    // Built once, on the first call. join copies its pieces, so the temporary list in the middle
    // needs to live no longer than this statement.
    static const ZKPCacheColumnList columns = ZKPCacheColumns::join(
        {ZKPCacheColumns::identityTokenFirst(),
         ZKPCacheColumnList{{"paymentNumber", Key, "DocNumber"}, {"txnDate", Day, "TxnDate"},
                            {"note", Key, "PrivateNote"}, {"vendorId", Ref, "VendorRef"},
                            {"apAccountId", Ref, "APAccountRef"}, {"payType", Computed, {}, &payTypeValue},
                            {"paymentAccountId", Computed, {}, &paymentAccountValue},
                            {"totalAmount", Key, "TotalAmt"}, {"exchangeRate", Key, "ExchangeRate"},
                            {"currencyCode", Ref, "CurrencyRef"}, {"deleted", Key, "Deleted"},
                            {"departmentId", Ref, "DepartmentRef"}}});
    metaData.entityClass = &ZKPBillPayment::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.columns = columns;
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

std::vector<int*> ZKPBillPaymentDA::declaredColumnSlots() {
    // Slot n belongs to column n of the list in fillQueryMetaData: "payType" is the tenth name and
    // payTypeIndex the tenth slot, position 9. A column added to one list needs the same place in
    // the other, or entityFromResult would read a neighbour's value.
    return {&idIndex, &syncTokenIndex, &createTimeIndex, &lastUpdateTimeIndex, &paymentNumberIndex, &txnDateIndex,
            &noteIndex, &vendorIdIndex, &apAccountIdIndex, &payTypeIndex, &paymentAccountIdIndex, &totalAmountIndex,
            &exchangeRateIndex, &currencyCodeIndex, &deletedIndex, &departmentIdIndex};
}

const std::shared_ptr<ZKPAccountDA>& ZKPBillPaymentDA::accountDA() {
    // Looked up on first use and then kept, so an accessor put in with setAccountDA beforehand is
    // the one used. A lookup that gave null is tried again on the next call. The vendor and
    // department getters work the same way.
    if (!accountDA_) accountDA_ = ZKPAccountDA::accessor();
    return accountDA_;
}
const std::shared_ptr<ZKPVendorDA>& ZKPBillPaymentDA::vendorDA() {
    if (!vendorDA_) vendorDA_ = ZKPVendorDA::accessor();
    return vendorDA_;
}
const std::shared_ptr<ZKPDepartmentDA>& ZKPBillPaymentDA::departmentDA() {
    if (!departmentDA_) departmentDA_ = ZKPDepartmentDA::accessor();
    return departmentDA_;
}

std::shared_ptr<ZKPTransactionLineItemDA> ZKPBillPaymentDA::getLineItemAccessor() {
    return ZKPBillPaymentLineItemDA::accessor();
}

ZKPEntityPtr ZKPBillPaymentDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumnIndex(idIndex);
    if (!id) return nullptr;
    // A cached payment wins over the row, so reading a row again does not refresh the object
    // already held for its id.
    if (auto cached = memCache().getEntity(id)) return cached;
    auto payment = std::make_shared<ZKPBillPayment>();
    payment->setInternalId(id);
    payment->setSyncToken(rs.stringForColumnIndex(syncTokenIndex));
    payment->setCreateTime(timeStampForColumnIndex(rs, createTimeIndex));
    payment->setLastUpdateTime(timeStampForColumnIndex(rs, lastUpdateTimeIndex));
    payment->setPaymentNumber(rs.stringForColumnIndex(paymentNumberIndex));
    payment->setRawTxnDate(timeStampForColumnIndex(rs, txnDateIndex));
    payment->setNote(rs.stringForColumnIndex(noteIndex));
    // The row stores just the vendor's id; the hollow vendor carries it until
    // readDependentsForEntity uses it to fetch the summary. The two accounts and the department
    // are handled likewise.
    payment->setContact(ZKPEntityBase::hollowInstanceWithId<ZKPVendor>(rs.stringForColumnIndex(vendorIdIndex)));
    payment->setApAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumnIndex(apAccountIdIndex)));
    payment->setPaymentType(rs.longLongIntForColumnIndex(payTypeIndex));
    payment->setPaymentAccount(
        ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumnIndex(paymentAccountIdIndex)));
    payment->setTotalAmount(decimalNumberForColumnIndex(rs, totalAmountIndex));
    payment->setExchangeRate(decimalNumberForColumnIndex(rs, exchangeRateIndex));
    payment->setCurrency(rs.stringForColumnIndex(currencyCodeIndex));
    payment->setIsDeleted(rs.boolForColumnIndex(deletedIndex));
    payment->setDepartment(
        ZKPEntityBase::hollowInstanceWithId<ZKPDepartment>(rs.stringForColumnIndex(departmentIdIndex)));
    // Added last, once the columns are set, so that later rows with this id take the early return
    // above.
    memCache().addEntity(payment);
    return payment;
}

void ZKPBillPaymentDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    // A null entity or one of another type fails the cast and is left untouched.
    auto payment = std::dynamic_pointer_cast<ZKPBillPayment>(entity);
    if (!payment) return;
    payment->setContact(summaryOfHeld(vendorDA().get(), payment->contact()));
    // Payables and paying account are separate fields but go through the same account accessor.
    payment->setApAccount(summaryOfHeld(accountDA().get(), payment->apAccount()));
    payment->setPaymentAccount(summaryOfHeld(accountDA().get(), payment->paymentAccount()));
    payment->setDepartment(summaryOfHeld(departmentDA().get(), payment->department()));
}

ZKPEntityResult ZKPBillPaymentDA::getDetailById(const std::optional<std::string>& entityId) {
    // With no error slot, a bill missing from the lines goes unreported here, while a missing
    // payment row still comes back as the result's error.
    return getBillPaymentDetail(entityId, nullptr);
}

ZKPEntityResult ZKPBillPaymentDA::getBillPaymentDetail(const std::optional<std::string>& entityId,
                                                       std::shared_ptr<ZKPError>* error) {
    if (auto cached = memCache().getEntity(entityId)) return cached;
    // A null id is a success holding a null pointer, unlike an id without a row, which is an
    // error. Callers have to test the pointer as well as the result.
    if (!entityId) return ZKPEntityPtr();
    ZKPQueryDescriptor descriptor;
    descriptor.setTableName(std::string(kTable));
    descriptor.setFieldNames(getDetailFields());
    descriptor.setCondition("id=?");
    const auto found = getEntitiesWithDescriptor(descriptor, {base::Value(*entityId)});
    // A failed query, an empty result and an entity of another type all end as null and are
    // reported as not found.
    auto payment = found && !found->empty() ? std::dynamic_pointer_cast<ZKPBillPayment>(found->front()) : nullptr;
    if (!payment) {
        ZKP_LOG_WARNING(std::string(kMissingDependent));
        auto notFound = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
        // The slot takes its copy before the move below, which would leave notFound empty.
        if (error) *error = notFound;
        return std::unexpected(std::move(notFound));
    }
    // A missing bill does not fail the read: it shows up in `error` while the payment is still
    // returned, so a result with a value can come with an error set.
    if (auto lines = ZKPBillPaymentLineItemDA::accessor()) (void)lines->readLineItemsForPayment(payment, error);  // always YES
    return payment;
}

ZKPBillPaymentDA::BillPaymentPtr ZKPBillPaymentDA::getBillPaymentDetailById(const std::optional<std::string>& entityId) {
    auto found = getBillPaymentDetail(entityId, nullptr);
    // Null stands for both a failed read and a null id; the caller cannot tell them apart.
    return found ? std::dynamic_pointer_cast<ZKPBillPayment>(*found) : nullptr;
}

std::optional<ZKPBillPaymentDA::BillPaymentList> ZKPBillPaymentDA::getAllBillPayments() {
    // With SELECT * the table's own column order decides the positions, so it has to agree with
    // the declared columns.
    auto found = getEntitiesWithSQL("SELECT * FROM bill_payment_table_v3", {});
    if (!found) return std::nullopt;
    BillPaymentList payments;
    payments.reserve(found->size());
    for (auto& entity : *found)
        if (auto payment = std::dynamic_pointer_cast<ZKPBillPayment>(std::move(entity)))
            payments.push_back(std::move(payment));
    return payments;
}

void ZKPBillPaymentDA::cacheSubObjects() {
    // These are the accessors readDependentsForEntity asks for its summaries.
    accountDA()->readEntitiesIntoMemCache();
    vendorDA()->readEntitiesIntoMemCache();
    departmentDA()->readEntitiesIntoMemCache();
}

// This clears the cache entityFromResult fills, so payments are dropped, not bills, and the next
// read builds them from their rows again.
void ZKPBillPaymentDA::clearBillsCache() { clearMemCache(); }
