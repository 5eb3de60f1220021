/*
 * Turns rows of the bill table into bill objects and serves them by id or as a full list. Column
 * metadata and index slots describe the row layout, and entityFromResult uses those slots to build
 * a bill whose references to vendor, account, terms and class hold just an id. A later step swaps
 * these for entities fetched through sibling accessors, while line items and tax details are read
 * separately for a single bill. The memory cache is shared by these paths: a bill built once is
 * handed out again for the same id until the cache is cleared.
 */
#include "data_provider/data_accessor/ZKPBillDA.h"

#include <utility>

#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPPurchaseLineItemDA.h"
#include "data_provider/data_accessor/ZKPPurchaseTaxCodeDA.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "data_provider/data_accessor/ZKPTransactionTaxDetailDA.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPVendor.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kTable = "bill_table_v3";
constexpr std::string_view kMissingDependent = "A dependent entity was missing from a bill.";

// The value is unused; its initializer runs during static initialization and so registers the
// class without an explicit call.
const auto registration = [] {
    base::ClassBuilder<ZKPBillDA, ZKPTaxableTransactionDA>::lazy("ZKPBillDA", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPBillDA> ZKPBillDA::accessor() { return ZKPDataAccessor::accessor<ZKPBillDA>(); }

// The field names are derived from the column list, so a column added there reaches both. Most
// entries pair a column with a key of the source data; globalTaxCalculation has an empty key and
// gets its value from a member function instead.
void ZKPBillDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    // The table's columns, in its order.
    using enum ZKPCacheColumn::From;
    static const ZKPCacheColumnList columns{
        {"id", Key, "Id"}, {"createTime", MetaTime, "CreateTime"},
        {"lastUpdateTime", MetaTime, "LastUpdatedTime"}, {"txnDate", Day, "TxnDate"},
        {"syncToken", Key, "SyncToken"}, {"purchaseNumber", Key, "DocNumber"}, {"note", Key, "PrivateNote"},
        {"vendorRef", Ref, "VendorRef"}, {"apAccountRef", Ref, "APAccountRef"},
        {"totalAmount", Key, "TotalAmt"}, {"termsRef", Ref, "SalesTermRef"}, {"dueDate", Day, "DueDate"},
        {"deleted", Key, "Deleted"}, {"balance", Key, "Balance"},
        {"globalTaxCalculation", Computed, {}, &ZKPTaxableTransactionDA::globalTaxCalculationValue},
        {"exchangeRate", Key, "ExchangeRate"}, {"currencyCode", Ref, "CurrencyRef"}};
    metaData.entityClass = &ZKPBill::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.columns = columns;
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

// Follows the column order of fillQueryMetaData position by position: vendorRef is eighth there
// and vendorRefIndex is eighth here. Adding or moving a column means changing both lists alike.
std::vector<int*> ZKPBillDA::declaredColumnSlots() {
    return {&idIndex, &createTimeIndex, &lastUpdateTimeIndex, &txnDateIndex, &syncTokenIndex, &purchaseNumberIndex,
            &noteIndex, &vendorRefIndex, &apAccountRefIndex, &totalAmountIndex, &termsRefIndex, &dueDateIndex,
            &deletedIndex, &balanceIndex, &globalTaxCalculationIndex, &exchangeRateIndex, &currencyCodeIndex};
}

// Looked up on first use and then kept. A null answer is not remembered, so the next call asks
// again; the other accessor getters below work the same way.
const std::shared_ptr<ZKPAccountDA>& ZKPBillDA::accountDA() {
    if (!accountDA_) accountDA_ = ZKPAccountDA::accessor();
    return accountDA_;
}
const std::shared_ptr<ZKPVendorDA>& ZKPBillDA::vendorDA() {
    if (!vendorDA_) vendorDA_ = ZKPVendorDA::accessor();
    return vendorDA_;
}
const std::shared_ptr<ZKPCustomerDataAccessor>& ZKPBillDA::customerDA() {
    if (!customerDA_) customerDA_ = ZKPCustomerDataAccessor::accessor();
    return customerDA_;
}
// Also makes sure a tax code accessor is set, so getLineItemAccessor(), which goes through here,
// has that effect too.
const std::shared_ptr<ZKPBillLineItemDA>& ZKPBillDA::billLineItemDA() {
    if (!billLineItemDA_) billLineItemDA_ = ZKPBillLineItemDA::accessor();
    if (!taxCodeDA()) setTaxCodeDA(newTaxCodeDA());
    return billLineItemDA_;
}
const std::shared_ptr<ZKPTermsDA>& ZKPBillDA::termsDA() {
    if (!termsDA_) termsDA_ = ZKPDataAccessor::accessor<ZKPTermsDA>();
    return termsDA_;
}

// Supplies the purchase variant of the tax codes when billLineItemDA() finds none set.
std::shared_ptr<ZKPTaxCodeDA> ZKPBillDA::newTaxCodeDA() const { return ZKPPurchaseTaxCodeDA::accessor(); }

std::shared_ptr<ZKPTransactionLineItemDA> ZKPBillDA::getLineItemAccessor() { return billLineItemDA(); }

// A cached bill wins over the row: if two rows carry id "7", the second returns the first one's
// object and its other columns are not read. A row without an id yields null and is not cached.
ZKPEntityPtr ZKPBillDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumnIndex(idIndex);
    if (auto cached = memCache().getEntity(id)) return cached;
    if (!id) return nullptr;
    auto bill = std::make_shared<ZKPBill>();
    bill->setInternalId(id);
    bill->setCreateTime(timeStampForColumnIndex(rs, createTimeIndex));
    bill->setLastUpdateTime(timeStampForColumnIndex(rs, lastUpdateTimeIndex));
    bill->setRawTxnDate(timeStampForColumnIndex(rs, txnDateIndex));
    bill->setSyncToken(rs.stringForColumnIndex(syncTokenIndex));
    // The qualified name picks the base class's setter and bypasses any virtual override; the
    // total amount below is set the same way.
    bill->ZKPPurchaseTransaction::setPurchaseNumber(rs.stringForColumnIndex(purchaseNumberIndex));
    bill->setNote(rs.stringForColumnIndex(noteIndex));
    // Holds just the id for now; readDependentsForEntity replaces it with the looked-up entity.
    bill->setVendorRef(ZKPEntityBase::hollowInstanceWithId<ZKPVendor>(rs.stringForColumnIndex(vendorRefIndex)));
    bill->setAccountRef(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumnIndex(apAccountRefIndex)));
    bill->ZKPTransaction::setTotalAmount(decimalNumberForColumnIndex(rs, totalAmountIndex));
    bill->setTerms(ZKPEntityBase::hollowInstanceWithId<ZKPTerms>(rs.stringForColumnIndex(termsRefIndex)));
    bill->setDueDate(timeStampForColumnIndex(rs, dueDateIndex));
    bill->setIsDeleted(rs.boolForColumnIndex(deletedIndex));
    bill->setBalance(decimalNumberForColumnIndex(rs, balanceIndex));
    bill->setRawAmountTaxInclusionType(rs.longLongIntForColumnIndex(globalTaxCalculationIndex));
    bill->setExchangeRate(decimalNumberForColumnIndex(rs, exchangeRateIndex));
    bill->setCurrency(rs.stringForColumnIndex(currencyCodeIndex));
    // classId is not among the table's declared columns, so it is looked up by name and skipped
    // when the result set lacks it.
    if (const int classColumn = rs.columnIndexForName("classId"); classColumn >= 0)
        bill->setCategory(ZKPEntityBase::hollowInstanceWithId<ZKPClass>(rs.stringForColumnIndex(classColumn)));
    memCache().addEntity(bill);
    return bill;
}

// Entities that are not bills are left untouched. The category is replaced by whatever the class
// lookup gives, and becomes null when there is no class accessor.
void ZKPBillDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto bill = std::dynamic_pointer_cast<ZKPBill>(entity);
    if (!bill) return;
    bill->setVendorRef(summaryOfHeld(vendorDA().get(), bill->vendorRef()));
    bill->setAccountRef(summaryOfHeld(accountDA().get(), bill->accountRef()));
    bill->setTerms(summaryOfHeld(termsDA().get(), bill->terms()));
    if (const auto& held = bill->category()) {
        auto classes = ZKPClassDA::accessor();
        bill->setCategory(classes ? classes->getClassById(held->internalId()) : nullptr);
    }
    readLinesAndTaxDetails(bill);
}

// Tax details are read only after the line items were read successfully. A failure is not reported
// to the caller.
void ZKPBillDA::readLinesAndTaxDetails(const BillPtr& bill) {
    if (!billLineItemDA()->readLineItemsForTransaction(bill)) return;
    if (auto details = ZKPTransactionTaxDetailDA::accessor()) (void)details->readTaxDetailsForTransaction(bill);  // always YES
}

ZKPEntityResult ZKPBillDA::getDetailById(const std::optional<std::string>& entityId) {
    return getBillDetail(entityId);
}

// Has three kinds of outcome: no id gives a successful result holding null, a known or found bill
// gives that bill, and anything else gives the entity-not-found error. Callers must therefore
// check the pointer as well as the result.
ZKPEntityResult ZKPBillDA::getBillDetail(const std::optional<std::string>& entityId) {
    if (!entityId) return ZKPEntityPtr();
    if (auto cached = memCache().getEntity(entityId)) return cached;
    ZKPQueryDescriptor descriptor;
    descriptor.setTableName(std::string(kTable));
    descriptor.setFieldNames(getDetailFields());
    descriptor.setCondition("id=?");
    const auto found = getEntitiesWithDescriptor(descriptor, {base::Value(*entityId)});
    // A failed query, an empty result and an entity of another type all end up as null here, and
    // so as the same error.
    auto bill = found && !found->empty() ? std::dynamic_pointer_cast<ZKPBill>(found->front()) : nullptr;
    if (!bill) {
        ZKP_LOG_WARNING(std::string(kMissingDependent));
        return std::unexpected(ZKPError::errorWithCode(kZKPErrorEntityNotFound));
    }
    readLinesAndTaxDetails(bill);
    return bill;
}

// Folds the error and the null success into a plain null, for callers that need no reason.
ZKPBillDA::BillPtr ZKPBillDA::getBillDetailById(const std::optional<std::string>& entityId) {
    auto found = getBillDetail(entityId);
    return found ? std::dynamic_pointer_cast<ZKPBill>(*found) : nullptr;
}

// No value means the query failed, while an empty list means there are no bills. The query has no
// condition, so rows marked deleted are included, and its table name must be kept equal to kTable.
std::optional<ZKPBillDA::BillList> ZKPBillDA::getAllBills() {
    auto found = getEntitiesWithSQL("SELECT * FROM bill_table_v3", {});
    if (!found) return std::nullopt;
    BillList bills;
    bills.reserve(found->size());
    for (auto& entity : *found)
        if (auto bill = std::dynamic_pointer_cast<ZKPBill>(std::move(entity))) bills.push_back(std::move(bill));
    return bills;
}

// Loads the related entities into their own accessors' caches; the bills themselves are not loaded
// here.
void ZKPBillDA::cacheSubObjects() {
    accountDA()->readEntitiesIntoMemCache();
    customerDA()->readEntitiesIntoMemCache();
    vendorDA()->readEntitiesIntoMemCache();
    billLineItemDA()->readEntitiesIntoMemCache();
    termsDA()->readEntitiesIntoMemCache();
}

void ZKPBillDA::clearBillsCache() { clearMemCache(); }
