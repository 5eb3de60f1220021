// The v2 provider's full reads of one sales transaction or received payment: lines, customer details,
// template and the invoices a payment pays.
#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDiscount.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPOverrideItemAccount.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPReceivePaymentInfo.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPTransactionLineItem.h"

namespace {

using Provider = ZKPFinancialDataProvider;

// The sales line tables, their owner columns and header tables, by the transaction's exact class.
struct SalesTables {
    std::string_view lineTable;
    // Foreign key column in the line table that holds the transaction's id. It differs by kind:
    // invoices use invoiceId, receipts and estimates use txnId.
    std::string_view ownerColumn;
    std::string_view headerTable;
};
constexpr SalesTables kInvoiceTables{"invoice_lineitem_table", "invoiceId", "invoice_table"};
constexpr SalesTables kReceiptTables{"sales_receipt_lineitem_table", "txnId", "sales_receipt_table"};
constexpr SalesTables kEstimateTables{"estimate_lineitem_table", "txnId", "estimate_table"};

// typeid on a reference compares the object's runtime class exactly, so a class derived from
// ZKPInvoice gets nullptr rather than the invoice tables. Callers must handle nullptr.
const SalesTables* tablesOf(const ZKPSalesTransaction& sales) {
    if (typeid(sales) == typeid(ZKPInvoice)) return &kInvoiceTables;
    if (typeid(sales) == typeid(ZKPSalesReceipt)) return &kReceiptTables;
    if (typeid(sales) == typeid(ZKPEstimate)) return &kEstimateTables;
    return nullptr;
}

// Only the known line tables with their owner columns reach the SQL text.
bool knownLineTable(std::string_view table, std::string_view column) {
    // Table and column must match as a pair: invoice_lineitem_table with invoiceId passes,
    // invoice_lineitem_table with txnId is refused. A new sales type must be added to this list as
    // well as to tablesOf.
    for (const auto* known : {&kInvoiceTables, &kReceiptTables, &kEstimateTables})
        if (known->lineTable == table && known->ownerColumn == column) return true;
    return false;
}

// The service's fixed item identifiers of the shipping line and the deposit line.
constexpr std::string_view kShippingLineId = "ZKW!SHIPPING_LINE_ID";
constexpr std::string_view kDepositLineId = "ZKW!DEPOSIT_LINE_ID";

// An absent id is bound as a default-constructed Value instead of an empty string.
base::Value text(const std::optional<std::string>& value) {
    return value ? base::Value(*value) : base::Value();
}

// Replaces whatever error was already held, so the unresolved code wins over an earlier, more
// specific one.
void setUnresolved(std::optional<ZKPError>& error) { error = ZKPError(Provider::kErrorUnresolved); }

// With no configuration object the answer is false, and the stored template is read.
bool usesDummyTemplate() {
    auto configuration = ZKPAppConfig::configuration();
    return configuration && configuration->objectForKey("useDummyTemplate").boolValue();
}

// Upcasts the pointer to the common transaction class. Value and error are both carried over,
// since a read may hold the two at once.
template <class T>
Provider::WithError<std::shared_ptr<ZKPTransaction>> widened(Provider::WithError<std::shared_ptr<T>> read) {
    return {.value = std::move(read.value), .error = std::move(read.error)};
}

template <class T, class U = T>
std::expected<std::shared_ptr<U>, ZKPError> protocolForm(Provider::WithError<std::shared_ptr<T>> read) {
    // The error is reported only when there is no value. A partly resolved read, such as an
    // invoice whose customer was not found, comes back as a plain success and its error is
    // dropped. With neither value nor error the result is a success holding a null pointer.
    if (!read.value && read.error) return std::unexpected(*read.error);
    return std::shared_ptr<U>(std::move(read.value));
}

// The detail read of a summary read: completed when the summary came without an error, else 500000.
template <class T, class Complete>
Provider::WithError<std::shared_ptr<T>> detailOf(Provider::WithError<std::shared_ptr<T>> read,
                                                 Complete complete) {
    if (read.value && !read.error) {
        // The completion fills the object in place. Only its error is used here; its bool is not
        // looked at, so a completion must set an error for its failure to be noticed.
        auto completed = complete(*read.value);
        read.error = std::move(completed.error);
    } else {
        // Reached for a missing summary and also for one that came with an error. The latter is
        // still returned, but without its details, and its own error is overwritten.
        setUnresolved(read.error);
    }
    return read;
}

constexpr std::string_view kUnknownSalesType = "Unknown entity type passed to getSalesTransactionDetail.";

}  // namespace

// ---- Lines

std::optional<Provider::SalesLineList> ZKPFinancialDataProvider::readSalesLines(
    const OptionalString& txnId, std::string_view lineTable, std::string_view ownerColumn,
    std::optional<ZKPError>& error) const {
    // nullopt without an error stands for four cases: no database manager, an unknown table pair,
    // a failed query or no rows. The error parameter is set only for references that do not
    // resolve.
    if (!dbManager_ || !knownLineTable(lineTable, ownerColumn)) return std::nullopt;
    const std::string t(lineTable);
    // The select order is a contract with the numeric indexes below, 0 to 27; the last two columns
    // are read by name. The format takes 19 arguments, of which the 18th is the owner column, so
    // another line table column needs another t before it. LEFT JOIN keeps a line even when its
    // item, discount or tax code has no row.
    const std::string sql = base::format(
        "SELECT %@.internalId, %@.descriptionText, %@.quantity, %@.unitPrice, %@.ratePercent, %@.amount, "
        "%@.taxable, "
        "item_table.internalId, %@.itemId, item_table.createTime, item_table.lastUpdateTime, "
        "item_table.name, "
        "item_table.type, %@.isGroupMember, discountitem_table.internalId, %@.discountId, "
        "discountitem_table.createTime, discountitem_table.lastUpdateTime, discountitem_table.name, "
        "discountitem_table.discountPercent, discountitem_table.discountAmount, "
        "salestaxcode_table.internalId, "
        "%@.salesTaxCodeId, salestaxcode_table.createTime, salestaxcode_table.lastUpdateTime, "
        "salestaxcode_table.name, salestaxcode_table.isTaxable, salestaxcode_table.descriptionText, "
        "%@.overrideAccountId AS overrideAccountId, item_table.taxable AS itemIsTaxable "
        "FROM %@ LEFT JOIN item_table ON %@.itemId=item_table.externalId "
        "LEFT JOIN discountitem_table ON %@.discountId=discountitem_table.externalId "
        "LEFT JOIN salestaxcode_table ON %@.salesTaxCodeId=salestaxcode_table.externalId "
        "WHERE %@.%@=? ORDER BY %@.rowid",
        t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, std::string(ownerColumn), t);
    // The id is a bound parameter; only the checked table and column names are formatted into the
    // text.
    auto rs = dbManager_->executeSQLQuery(sql, {text(txnId)});
    if (!rs) return std::nullopt;
    SalesLineList lines;
    while (rs->next()) {
        auto line = ZKPTransactionLineItem::makeInternal();
        line->setInternalId(rs->stringForColumnIndex(0));
        line->setDescriptionText(rs->stringForColumnIndex(1));
        // The qualified call runs the base class's setter directly, without virtual dispatch, so
        // the stored value does not pass through a setter of the derived class. The same holds for
        // the other qualified calls in this loop.
        line->ZKPTransactionLineItemBase::setQuantity(decimalNumberForColumnIndex(*rs, 2));
        line->setRawAmount(decimalNumberForColumnIndex(*rs, 5));
        line->ZKPTransactionLineItemBase::setIsTaxable(rs->boolForColumnIndex(6));
        line->setIsGroupMember(rs->boolForColumnIndex(13));
        const auto itemId = rs->stringForColumnIndex(8);
        // Column 7 comes from the joined item row and column 8 from the line itself. Null in 7
        // with a value in 8 therefore means that the line names an item which has no row.
        if (!rs->columnIsNull(7)) {
            auto item = std::make_shared<ZKPItem>();
            item->setType(rs->stringForColumnIndex(12));  // before any price: the type rules the sign
            item->setInternalId(rs->stringForColumnIndex(7));
            item->setExternalId(itemId);
            item->setCreateTime(timeStampForColumnIndex(*rs, 9));
            item->setLastUpdateTime(timeStampForColumnIndex(*rs, 10));
            item->setName(rs->stringForColumnIndex(11));
            item->setTaxable(rs->boolForColumn("itemIsTaxable"));
            // Unit price and rate are put on the line only when the item row exists, and after the
            // item's type has been set.
            line->setRawUnitPrice(decimalNumberForColumnIndex(*rs, 3));
            line->ZKPTransactionLineItemBase::setRatePercent(decimalNumberForColumnIndex(*rs, 4));
            line->ZKPTransactionLineItemBase::setItem(std::move(item));
        } else if (itemId && (*itemId == kShippingLineId || *itemId == kDepositLineId)) {
            // These two lines are not looked up further: the item carries just its external id,
            // and no error is set.
            auto item = std::make_shared<ZKPItem>();
            item->setExternalId(itemId);
            line->ZKPTransactionLineItemBase::setItem(std::move(item));
            // The amount doubles as the unit price, so a shipping line of 12.50 gets the unit
            // price 12.50.
            line->setRawUnitPrice(line->rawAmount());
        } else if (itemId) {
            // The line is still added, without an item. A line that has no itemId at all is not an
            // error.
            setUnresolved(error);
        }
        // Same test as for items: column 14 is the joined row's id, column 15 the line's own
        // reference.
        if (!rs->columnIsNull(14)) {
            auto discount = std::make_shared<ZKPDiscount>();
            discount->setInternalId(rs->stringForColumnIndex(14));
            discount->setExternalId(rs->stringForColumnIndex(15));
            discount->setCreateTime(timeStampForColumnIndex(*rs, 16));
            discount->setLastUpdateTime(timeStampForColumnIndex(*rs, 17));
            discount->setName(rs->stringForColumnIndex(18));
            // Price and rate are taken from this line, not from the discount's own row, so each
            // discount object belongs to one line.
            discount->setUnitPrice(decimalNumberForColumnIndex(*rs, 3));
            discount->setRatePercent(decimalNumberForColumnIndex(*rs, 4));
            line->ZKPTransactionLineItemBase::setDiscount(std::move(discount));
        } else if (!rs->columnIsNull(15)) {
            setUnresolved(error);
        }
        // Column 21 is the joined tax code's id and column 22 the line's reference, which sets the
        // error below if it has no row.
        if (!rs->columnIsNull(21)) {
            auto code = std::make_shared<ZKPSalesTaxCode>();
            code->setInternalId(rs->stringForColumnIndex(21));
            code->setExternalId(rs->stringForColumnIndex(22));
            code->setCreateTime(timeStampForColumnIndex(*rs, 23));
            code->setLastUpdateTime(timeStampForColumnIndex(*rs, 24));
            code->setName(rs->stringForColumnIndex(25));
            code->setIsTaxable(rs->boolForColumnIndex(26));
            code->setDescriptionText(rs->stringForColumnIndex(27));
            line->setRawSalesTaxCode(std::move(code));
        } else if (!rs->columnIsNull(22)) {
            setUnresolved(error);
        }
        // Must follow the steps above, because it reads the amount and clears what they stored. A
        // comment line keeps its figures only if it is a group member with an amount: a member
        // with amount 5 stays as read, while a non-member with amount 5 loses quantity, price,
        // rate and amount.
        if (line->isComment() && (!line->isGroupMember() || !line->rawAmount())) {
            line->ZKPTransactionLineItemBase::setQuantity(std::nullopt);
            line->setRawUnitPrice(std::nullopt);
            line->ZKPTransactionLineItemBase::setRatePercent(std::nullopt);
            line->setRawAmount(std::nullopt);
        }
        // Only the external id is known here; the account itself is not looked up.
        if (const auto account = rs->stringForColumn("overrideAccountId")) {
            auto overrideAccount = std::make_shared<ZKPOverrideItemAccount>();
            overrideAccount->setExternalId(account);
            line->setOverrideItemAccount(std::move(overrideAccount));
        }
        lines.push_back(std::move(line));
    }
    rs->close();
    // An empty result is reported as nullopt, so a returned list has at least one line.
    if (lines.empty()) return std::nullopt;
    return lines;
}

Provider::WithError<std::optional<Provider::SalesLineList>>
ZKPFinancialDataProvider::getSalesTransactionLineItems(const OptionalString& txnId,
                                                       std::string_view lineTable,
                                                       std::string_view ownerColumn) const {
    // The value and the error can both be set: the lines are returned even if some of their
    // references did not resolve.
    WithError<std::optional<SalesLineList>> read;
    read.value = readSalesLines(txnId, lineTable, ownerColumn, read.error);
    return read;
}

Provider::WithError<std::optional<Provider::PaymentLineList>> ZKPFinancialDataProvider::getPaymentLineItems(
    const OptionalString& paymentId) const {
    WithError<std::optional<PaymentLineList>> read;
    // As with the sales lines, no manager, a failed query and no rows all give neither a value nor
    // an error.
    if (!dbManager_) return read;
    auto rs = dbManager_->executeSQLQuery(
        "SELECT txnId, amount FROM receive_payment_lineitem_table WHERE paymentId=? ORDER BY rowid",
        {text(paymentId)});
    if (!rs) return read;
    // All rows are copied out first so that the result set can be closed before any invoice is
    // read.
    std::vector<std::pair<OptionalString, std::optional<base::Decimal>>> rows;
    while (rs->next()) rows.emplace_back(rs->stringForColumnIndex(0), decimalNumberForColumnIndex(*rs, 1));
    rs->close();  // the invoice reads below run on the same connection
    if (rows.empty()) return read;
    PaymentLineList lines;
    lines.reserve(rows.size());
    for (auto& [txnId, amount] : rows) {
        auto info = std::make_shared<ZKPReceivePaymentInfo>();
        info->setTxnId(txnId);
        info->setAmount(std::move(amount));  // before the invoice: stored as it is
        info->setPaymentId(paymentId);
        auto invoice = getInvoiceSummaryError(txnId);
        // An error does not stop the loop. Only one is kept, so a later line's error replaces an
        // earlier one's.
        if (invoice.error) read.error = invoice.error;
        // An invoice without an internalId counts as not found. The payment line is kept with its
        // txnId and amount, but without a transaction.
        if (invoice.value && invoice.value->internalId())
            info->setTransaction(std::move(invoice.value));
        else
            setUnresolved(read.error);
        lines.push_back(std::move(info));
    }
    // By due day, earliest first; lines without an invoice or a due day after them, in stored order.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        const auto dueOf = [](const auto& line) {
            const auto& paid = line->transaction();
            return paid ? paid->dueDate() : std::nullopt;
        };
        const auto dueA = dueOf(a);
        const auto dueB = dueOf(b);
        // Two lines without a due day compare as equal, which keeps the ordering valid and lets
        // the stable sort hold their stored order. Due days 5, none, 3 become 3, 5, none.
        if (!dueA || !dueB) return dueA.has_value() && !dueB.has_value();
        return *dueA < *dueB;
    });
    read.value = std::move(lines);
    return read;
}

// ---- Completing summaries

Provider::WithError<bool> ZKPFinancialDataProvider::readSalesTransactionDetails(
    ZKPSalesTransaction& summary) const {
    WithError<bool> read;
    // Null for any other class, in which case the line items are left as they were and no stored
    // template is read.
    const SalesTables* tables = tablesOf(summary);
    if (tables) {
        auto lines = readSalesLines(summary.internalId(), tables->lineTable, tables->ownerColumn, read.error);
        // Missing lines become an empty list, so the transaction never keeps lines from before
        // this read.
        summary.setLineItems(lines.value_or(SalesLineList{}));
    }
    const auto& held = summary.customer();
    // The summary's customer serves only for its external id and is replaced by the full record.
    // If that lookup finds nothing, the customer ends up null, which the check below relies on.
    summary.setPrivateCustomer(held ? getCustomerDetailById(held->externalId()) : nullptr);
    if (usesDummyTemplate())
        summary.setTemplate(getZKWTemplateForTransactionType(summary.getType()));
    else if (tables)
        summary.setTemplate(getTemplateByTransactionId(summary.internalId(), tables->headerTable));
    const bool receipt = typeid(summary) == typeid(ZKPSalesReceipt);
    // A sales receipt may stand without a customer; other sales transactions may not.
    read.value = receipt || summary.customer() != nullptr;
    if (!read.value) setUnresolved(read.error);
    if (tables && !receipt) {
        // Terms that the summary could only hold as a reference (no cached terms row).
        const auto& terms = summary.terms();
        // The terms object stays on the transaction even when its row is missing; only the result
        // is marked unresolved. Sales receipts skip this check.
        if (terms && terms->externalId() && !getTerms(terms->externalId())) {
            read.value = false;
            setUnresolved(read.error);
        }
    }
    return read;
}

Provider::WithError<bool> ZKPFinancialDataProvider::readReceivePaymentsDetails(
    ZKPReceivePayment& summary) const {
    WithError<bool> read;
    auto lines = getPaymentLineItems(summary.internalId());
    read.error = std::move(lines.error);
    std::optional<ZKPPaymentTransaction::PaymentInfoList> infos;
    // Copies the lines into the list type that the payment expects. Unlike sales lines, an absent
    // list stays nullopt and is not turned into an empty one.
    if (lines.value) infos.emplace(lines.value->begin(), lines.value->end());
    summary.setTxnLineItems(infos);
    const auto& held = summary.contact();
    summary.setContact(held ? getCustomerDetailById(held->externalId()) : nullptr);
    // A payment always needs its contact. Unresolved invoices do not change this bool; they show
    // only in the error.
    read.value = summary.contact() != nullptr;
    if (!read.value) setUnresolved(read.error);
    return read;
}

// ---- Detail reads

Provider::WithError<std::shared_ptr<ZKPInvoice>> ZKPFinancialDataProvider::getInvoiceDetailError(
    const OptionalString& invoiceId) const {
    // The completion runs before detailOf returns, so capturing by reference is sound. It is
    // skipped when the summary is missing or has an error.
    return detailOf(getInvoiceSummaryError(invoiceId),
                    [&](ZKPInvoice& found) { return readSalesTransactionDetails(found); });
}

Provider::WithError<std::shared_ptr<ZKPSalesReceipt>> ZKPFinancialDataProvider::getSalesReceiptDetailError(
    const OptionalString& entityId) const {
    return detailOf(getSalesReceiptSummaryError(entityId),
                    [&](ZKPSalesReceipt& found) { return readSalesTransactionDetails(found); });
}

Provider::WithError<std::shared_ptr<ZKPEstimate>> ZKPFinancialDataProvider::getEstimateDetailError(
    const OptionalString& entityId) const {
    return detailOf(getEstimateSummaryError(entityId),
                    [&](ZKPEstimate& found) { return readSalesTransactionDetails(found); });
}

Provider::WithError<std::shared_ptr<ZKPReceivePayment>>
ZKPFinancialDataProvider::getReceivePaymentDetailError(const OptionalString& entityId) const {
    return detailOf(getReceivePaymentSummaryError(entityId),
                    [&](ZKPReceivePayment& found) { return readReceivePaymentsDetails(found); });
}

Provider::WithError<std::shared_ptr<ZKPTransaction>> ZKPFinancialDataProvider::getSalesTransactionDetailError(
    const OptionalString& entityId, std::string_view type) const {
    // The type strings must match exactly, including case. Anything else throws instead of
    // returning an error, and that includes "payment", which the general read below handles first.
    if (type == "estimate") return widened(getEstimateDetailError(entityId));
    if (type == "invoice") return widened(getInvoiceDetailError(entityId));
    if (type == "sales_receipt") return widened(getSalesReceiptDetailError(entityId));
    throw base::InternalInconsistency(std::string(kUnknownSalesType));
}

Provider::WithError<std::shared_ptr<ZKPTransaction>> ZKPFinancialDataProvider::getTransactionDetailError(
    const OptionalString& entityId, std::string_view type) const {
    // Payments are picked out here; an unknown type falls through to the sales read and throws
    // there.
    if (type == "payment") return widened(getReceivePaymentDetailError(entityId));
    return getSalesTransactionDetailError(entityId, type);
}

Provider::WithError<std::shared_ptr<ZKPTransaction>> ZKPFinancialDataProvider::getTransactionDetailError(
    const ZKPTransaction& transaction) const {
    // Only the internal id and the class of the given object are used. The details go into a newly
    // read object, and the argument is not changed.
    const auto& id = transaction.internalId();
    if (typeid(transaction) == typeid(ZKPInvoice)) return widened(getInvoiceDetailError(id));
    if (typeid(transaction) == typeid(ZKPSalesReceipt)) return widened(getSalesReceiptDetailError(id));
    if (typeid(transaction) == typeid(ZKPEstimate)) return widened(getEstimateDetailError(id));
    if (typeid(transaction) == typeid(ZKPReceivePayment)) return widened(getReceivePaymentDetailError(id));
    // An unsupported class gives neither value nor error, unlike an unknown type string, which
    // throws.
    return {};
}

// ---- The protocol's forms

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPFinancialDataProvider::getTransactionDetail(
    const OptionalString& entityId, std::string_view type) const {
    // An unknown type still throws from here; it is not turned into an unexpected result.
    return protocolForm(getTransactionDetailError(entityId, type));
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPFinancialDataProvider::getTransactionDetail(
    const ZKPTransaction& transaction) const {
    // For an unsupported class this is a success with a null pointer, so callers must test the
    // pointer as well as the result.
    return protocolForm(getTransactionDetailError(transaction));
}

ZKPFinancialDataProvider::Read<ZKPTransaction> ZKPFinancialDataProvider::getSalesTransactionDetail(
    const OptionalString& entityId, std::string_view type) const {
    return protocolForm(getSalesTransactionDetailError(entityId, type));
}

ZKPFinancialDataProvider::Read<ZKPInvoice> ZKPFinancialDataProvider::getInvoiceDetail(
    const OptionalString& invoiceId) const {
    // An invoice with unresolved lines, customer or terms is returned as a success. A caller that
    // must know about the gaps needs getInvoiceDetailError.
    return protocolForm(getInvoiceDetailError(invoiceId));
}

ZKPFinancialDataProvider::Read<ZKPSalesReceipt> ZKPFinancialDataProvider::getSalesReceiptDetail(
    const OptionalString& entityId) const {
    return protocolForm(getSalesReceiptDetailError(entityId));
}

ZKPFinancialDataProvider::Read<ZKPEstimate> ZKPFinancialDataProvider::getEstimateDetail(
    const OptionalString& entityId) const {
    return protocolForm(getEstimateDetailError(entityId));
}

ZKPFinancialDataProvider::Read<ZKPReceivePayment> ZKPFinancialDataProvider::getReceivePaymentDetail(
    const OptionalString& entityId) const {
    // A payment is returned even when one of its invoices was not found; the affected line simply
    // has no transaction.
    return protocolForm(getReceivePaymentDetailError(entityId));
}
