/*
 * Turns the line list of a sales transaction into rows for one of four line tables, and turns such
 * rows back into line objects. Writing goes through lineRowMaker, whose function walks the list
 * and yields fourteen values for each stored line. Reading goes through lineItemFromResult, which
 * attaches item, class and tax code as hollow objects, and then readDependentsForLineItem, which
 * swaps those for looked-up ones. The field names and the row.add calls share one column order and
 * must change together. The informant held by the accessor switches the two gross values in both
 * directions.
 */
#include "data_provider/data_accessor/ZKPSalesTransactionLineItemDA.h"

#include <utility>
#include <vector>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPItemDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

const base::Dictionary& emptyDictionary() {
    // Static, because callers keep references to it after the call returns.
    static const base::Dictionary empty;
    return empty;
}

// Null both for a missing key and for a value that is not text. The pointer leads into the
// dictionary, so it must not outlive it.
const std::string* textAt(const base::Dictionary& d, std::string_view key) {
    const auto* found = d.find(key);
    return found ? found->asString() : nullptr;
}

// A missing key or a value of another type gives the shared empty dictionary, so callers can go on
// with find without a null check.
const base::Dictionary& dictionaryAt(const base::Dictionary& d, std::string_view key) {
    const auto* found = d.find(key);
    const auto* inner = found ? found->asDictionary() : nullptr;
    return inner ? *inner : emptyDictionary();
}

bool isStoredKind(const std::string* type) {
    return type && (*type == ZKP_V3_SALES_ITEM_LINE_DETAIL || *type == ZKP_V3_DESCRIPTION_ONLY_LINE);
}

// The detail's "ServiceDate" at 12:00 UTC of its day; null when missing or not a day.
base::Value serviceDate(const base::Dictionary& detail) {
    const auto* text = textAt(detail, "ServiceDate");
    if (!text) return {};
    const auto date = parseV3DataServicesTxnDate(*text, "ServiceDate");
    return date ? base::Value(*date) : base::Value();
}

// Runs during static initialization; the returned true only gives the constant a value to hold.
// The empty lambdas add no properties, so just the names and parent classes are registered.
const auto registration = [] {
    base::ClassBuilder<ZKPSalesTransactionLineItemDA, ZKPTransactionLineItemDA>::lazy(
        "ZKPSalesTransactionLineItemDA", [](auto&) {});
    base::ClassBuilder<ZKPInvoiceLineItemDA, ZKPSalesTransactionLineItemDA>::lazy("ZKPInvoiceLineItemDA",
                                                                                  [](auto&) {});
    base::ClassBuilder<ZKPEstimateLineItemDA, ZKPSalesTransactionLineItemDA>::lazy("ZKPEstimateLineItemDA",
                                                                                   [](auto&) {});
    base::ClassBuilder<ZKPRefundReceiptLineItemDA, ZKPSalesTransactionLineItemDA>::lazy(
        "ZKPRefundReceiptLineItemDA", [](auto&) {});
    base::ClassBuilder<ZKPSalesReceiptLineItemDA, ZKPSalesTransactionLineItemDA>::lazy(
        "ZKPSalesReceiptLineItemDA", [](auto&) {});
    return true;
}();

}  // namespace

// A null informant is allowed: the code below tests the pointer first and treats null as both
// gross features off.
ZKPSalesTransactionLineItemDA::ZKPSalesTransactionLineItemDA() : enablingInformant_(ZKPEnablingInformant::configured()) {}

void ZKPSalesTransactionLineItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPTransactionLineItem::runtimeClass;
    // lineRows adds its values in exactly this order. discountId keeps its place although lineRows
    // writes null there.
    metaData.fieldNames = {"transactionId", "lineId",     "lineNumber",      "serviceDate", "itemId",
                           "discountId",    "descriptionText", "quantity",   "unitPrice",   "amount",
                           "salesTaxCodeId", "classId",   "grossRate",       "grossAmount"};
}

// Thirteen slots for fourteen columns: discountId has none because lineItemFromResult does not
// read it. The slots hold addresses of this object's own index fields, so they must not outlive
// it.
ZKPDataAccessor::ColumnSlots ZKPSalesTransactionLineItemDA::columnSlots() {
    return {{"transactionIdIndex", &transactionIdIndex},
            {"lineIdIndex", &lineIdIndex},
            {"lineNumberIndex", &lineNumberIndex},
            {"serviceDateIndex", &serviceDateIndex},
            {"itemIdIndex", &itemIdIndex},
            {"descriptionTextIndex", &descriptionTextIndex},
            {"quantityIndex", &quantityIndex},
            {"unitPriceIndex", &unitPriceIndex},
            {"amountIndex", &amountIndex},
            {"salesTaxCodeIdIndex", &salesTaxCodeIdIndex},
            {"classIdIndex", &classIdIndex},
            {"grossRateIndex", &grossRateIndex},
            {"grossAmountIndex", &grossAmountIndex}};
}

ZKPTransactionLineItemDA::LinePtr ZKPSalesTransactionLineItemDA::lineItemFromResult(const sql::ResultSet& rs) {
    auto line = ZKPTransactionLineItem::makeInternal();
    line->setTxnId(rs.stringForColumnIndex(transactionIdIndex));
    line->setInternalId(rs.stringForColumnIndex(lineIdIndex));
    // A NULL number leaves the line number as makeInternal set it, where reading the column as an
    // integer would hide that it was missing.
    if (!rs.columnIsNull(lineNumberIndex)) line->setLineNumber(rs.longLongIntForColumnIndex(lineNumberIndex));
    line->setServiceDate(timeStampForColumnIndex(rs, serviceDateIndex));
    // The hollow item carries the id that readDependentsForLineItem later looks up. The qualified
    // call picks the base class setter, so a setItem defined by ZKPTransactionLineItem itself is
    // not run.
    if (auto id = rs.stringForColumnIndex(itemIdIndex))
        line->ZKPTransactionLineItemBase::setItem(ZKPEntityBase::hollowInstanceWithId<ZKPItem>(id));
    line->setDescriptionText(rs.stringForColumnIndex(descriptionTextIndex));
    // Read before the unit price, which falls back on it.
    const auto amount = decimalNumberForColumnIndex(rs, amountIndex);
    line->setRawAmount(amount);
    const auto quantity = decimalNumberForColumnIndex(rs, quantityIndex);
    // A row holding just an amount of 30 reads as quantity 1 at unit price 30, which still
    // multiplies to 30.
    line->ZKPTransactionLineItemBase::setQuantity(quantity ? quantity : base::Decimal::fromString("1"));
    const auto price = decimalNumberForColumnIndex(rs, unitPriceIndex);
    line->setRawUnitPrice(price ? price : amount);
    if (auto id = rs.stringForColumnIndex(salesTaxCodeIdIndex))
        line->setRawSalesTaxCode(ZKPEntityBase::hollowInstanceWithId<ZKPSalesTaxCode>(id));
    if (auto id = rs.stringForColumnIndex(classIdIndex))
        line->setCategory(ZKPEntityBase::hollowInstanceWithId<ZKPClass>(id));
    // With no informant or a disabled feature the setter is not called, even if the column holds a
    // value from a time when the feature was on.
    if (enablingInformant_) {
        if (enablingInformant_->isGrossRateEnabled()) line->setRawGrossRate(decimalNumberForColumnIndex(rs, grossRateIndex));
        if (enablingInformant_->isGrossAmountEnabled())
            line->setRawGrossAmount(decimalNumberForColumnIndex(rs, grossAmountIndex));
    }
    return line;
}

void ZKPSalesTransactionLineItemDA::readDependentsForLineItem(const LinePtr& line) {
    if (!line) return;
    // held may refer to the line's own field, so its id is taken before setCategory replaces the
    // object, and held is not used afterwards.
    if (const auto& held = line->category()) {
        auto classes = ZKPClassDA::accessor();
        line->setCategory(classes ? classes->getClassById(held->internalId()) : nullptr);
    }
    if (const auto held = line->ZKPTransactionLineItemBase::item()) {
        std::shared_ptr<ZKPItem> item;
        // A missing accessor, a failed lookup and an entity of another type all leave item null,
        // so the hollow item does not stay on the line.
        if (auto items = ZKPItemDA::accessor())
            if (auto found = items->getDetailById(held->internalId()); found) item = std::dynamic_pointer_cast<ZKPItem>(*found);
        line->ZKPTransactionLineItemBase::setItem(std::move(item));
    }
    if (const auto& held = line->rawSalesTaxCode()) {
        std::shared_ptr<ZKPSalesTaxCode> code;
        if (auto codes = ZKPSalesTaxCodeDataAccessor::accessor())
            if (auto found = codes->getSummaryById(held->internalId()); found)
                code = std::dynamic_pointer_cast<ZKPSalesTaxCode>(*found);
        line->setRawSalesTaxCode(std::move(code));
    }
    // Must follow the lookup above, since the flag has to come from the full tax code and not the
    // hollow one. A line without a code is set to not taxable.
    const auto& code = line->rawSalesTaxCode();
    line->ZKPTransactionLineItemBase::setIsTaxable(code && code->isTaxable());
}

std::function<ZKPTransactionLineItemDA::LineRows(const base::Dictionary&)>
ZKPSalesTransactionLineItemDA::lineRowMaker() const {
    // The flags are copied into the returned function instead of this, so it can outlive the
    // accessor, and a later setEnablingInformant does not change a function already made.
    const bool grossRate = enablingInformant_ && enablingInformant_->isGrossRateEnabled();
    const bool grossAmount = enablingInformant_ && enablingInformant_->isGrossAmountEnabled();
    return [grossRate, grossAmount](const base::Dictionary& transaction) {
        return lineRows(transaction, grossRate, grossAmount);
    };
}

ZKPTransactionLineItemDA::LineRows ZKPSalesTransactionLineItemDA::lineRows(const base::Dictionary& transaction,
                                                                           bool grossRate, bool grossAmount) {
    LineRows rows;
    const auto* found = transaction.find(ZKP_V3_LINE);
    const auto* lines = found ? found->asArray() : nullptr;
    if (!lines) return rows;
    rows.reserve(lines->size());
    // A typed null pointer, so the conditionals below have one type and row.add is called just as
    // for a key that find does not have.
    const base::Value* none = nullptr;
    // For a sales line, a line of another kind and a description-only line, in that order, the
    // stored rows get the numbers 1 and 3.
    std::int64_t number = 0;
    for (const auto& line : *lines) {
        ++number;  // every line counts, stored or not
        const auto* l = line.asDictionary();
        const auto* type = l ? textAt(*l, ZKP_V3_DETAIL_TYPE) : nullptr;
        // Also drops entries that are no dictionary, as their type is null. Past this test l is
        // known to be set, which the code below relies on.
        if (!isStoredKind(type)) continue;
        const bool descriptionOnly = *type == ZKP_V3_DESCRIPTION_ONLY_LINE;
        // A description-only line has no sales detail: its tax code and service date come from its own detail.
        const base::Dictionary& detail = descriptionOnly ? emptyDictionary() : dictionaryAt(*l, ZKP_V3_SALES_ITEM_LINE_DETAIL);
        // With detail empty, a description-only line stores NULL for item, quantity, unit price,
        // class and gross values. It therefore reads back with quantity 1 and its amount as the
        // unit price.
        const base::Dictionary& dated = descriptionOnly ? dictionaryAt(*l, ZKP_V3_DESCRIPTION_LINE_DETAIL) : detail;
        // Values are matched to columns by position, so a value moved or left out here alone would
        // shift the ones after it into wrong columns.
        ZKPRowArguments row(14);
        row.add(transaction.find("Id"));
        row.add(l->find("Id"));
        row.add(base::Value(number));
        row.add(serviceDate(dated));
        row.add(refValue(detail, "ItemRef"));
        row.add(none);  // discountId
        row.add(l->find("Description"));
        row.add(detail.find("Qty"));
        row.add(detail.find("UnitPrice"));
        row.add(l->find(ZKP_V3_AMOUNT));
        row.add(refValue(dated, "TaxCodeRef"));
        row.add(refValue(detail, "ClassRef"));
        // A disabled feature writes NULL instead of dropping the value, which keeps the row at
        // fourteen.
        row.add(grossRate ? detail.find("GrossRate") : none);
        row.add(grossAmount ? detail.find("TaxInclusiveAmt") : none);
        // The row keeps a pointer into the transaction's own array, so the rows must not outlive
        // the transaction or be used after its line list changes.
        rows.push_back({&line, std::move(row)});
    }
    return rows;
}

// ---- The four line tables

std::shared_ptr<ZKPInvoiceLineItemDA> ZKPInvoiceLineItemDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPInvoiceLineItemDA>();
}
// The parent call supplies the entity class and field names; the table name is all that is added
// here and in the three classes below.
void ZKPInvoiceLineItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    ZKPSalesTransactionLineItemDA::fillQueryMetaData(metaData);
    metaData.tableName = "invoice_lineitemtable_v3";
}

std::shared_ptr<ZKPEstimateLineItemDA> ZKPEstimateLineItemDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPEstimateLineItemDA>();
}
void ZKPEstimateLineItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    ZKPSalesTransactionLineItemDA::fillQueryMetaData(metaData);
    metaData.tableName = "estimate_lineitemtable_v3";
}

std::shared_ptr<ZKPRefundReceiptLineItemDA> ZKPRefundReceiptLineItemDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPRefundReceiptLineItemDA>();
}
void ZKPRefundReceiptLineItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    ZKPSalesTransactionLineItemDA::fillQueryMetaData(metaData);
    metaData.tableName = "refundreceipt_lineitemtable_v3";
}

std::shared_ptr<ZKPSalesReceiptLineItemDA> ZKPSalesReceiptLineItemDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPSalesReceiptLineItemDA>();
}
void ZKPSalesReceiptLineItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    ZKPSalesTransactionLineItemDA::fillQueryMetaData(metaData);
    metaData.tableName = "salesreceipt_lineitemtable_v3";
}
