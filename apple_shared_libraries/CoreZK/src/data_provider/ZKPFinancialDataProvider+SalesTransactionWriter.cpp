// The writers of invoices, sales receipts, estimates and received payments in the v2 tables: the
// changed-transaction filter, the header rows, the line rows of a whole batch and the custom addresses.
#include <string>
#include <utility>

#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider+WriterSupport.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepositToAccount.h"
#include "model/accounting/ZKPEntityState.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPOverrideItemAccount.h"
#include "model/accounting/ZKPPaymentInfo.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPTransactionLineItemBase.h"
#include "utilities/ZKPLogger.h"

using namespace v2write;

namespace {

using Provider = ZKPFinancialDataProvider;
using EntityList = ZKPFinancialDataProvider::EntityList;

constexpr std::string_view kBilling = "Billing";
constexpr std::string_view kShipping = "Shipping";

constexpr std::string_view kInvoiceColumns =
    "internalId, externalId, createTime, lastUpdateTime, customerId, termsId, invoiceNumber, currency, "
    "txnDate, "
    "dueDate, discount, subTotal, taxRate, taxAmount, totalAmount, balance, status, note, msg, templateId, "
    "salesTaxId, discountRate, syncToken, customerTaxable, taxBeforeDiscount, shippingAddressFromCustomer, "
    "shippingAddressId, billingAddressFromCustomer, billingAddressId";
constexpr std::string_view kSalesReceiptColumns =
    "internalId, externalId, createTime, lastUpdateTime, customerId, checkNumber, paymentMethodId, "
    "salesReceiptNumber, currency, txnDate, discount, subTotal, taxRate, taxAmount, totalAmount, status, "
    "note, "
    "msg, templateId, salesTaxId, discountRate, syncToken, customerTaxable, taxBeforeDiscount, "
    "shippingAddressFromCustomer, shippingAddressId, billingAddressFromCustomer, billingAddressId";
constexpr std::string_view kEstimateColumns =
    "internalId, externalId, createTime, lastUpdateTime, customerId, termsId, estimateNumber, currency, "
    "txnDate, "
    "discount, subTotal, taxRate, taxAmount, totalAmount, active, note, msg, templateId, salesTaxId, status, "
    "discountRate, dueDate, syncToken, customerTaxable, taxBeforeDiscount, shippingAddressFromCustomer, "
    "shippingAddressId, billingAddressFromCustomer, billingAddressId, acceptedBy, expirationDate, "
    "acceptedDate";
constexpr std::string_view kPaymentColumns =
    "internalId, externalId, createTime, lastUpdateTime, customerId, paymentNumber, creditMemoAmount, "
    "currency, "
    "txnDate, paymentMethodId, depositToAccountId, totalAmount, note, syncToken";
constexpr std::string_view kSalesLineColumns =
    "itemId, discountId, descriptionText, quantity, unitPrice, ratePercent, amount, taxable, isGroupMember, "
    "salesTaxCodeId, overrideAccountId";

// The header table, line table and owner column of a sales transaction type; none for another type.
struct SalesTables {
    std::string_view header;
    std::string_view lines;
    std::string_view owner;
};
std::optional<SalesTables> salesTablesFor(std::string_view type) {
    if (type == "invoice") return SalesTables{"invoice_table", "invoice_lineitem_table", "invoiceId"};
    if (type == "estimate") return SalesTables{"estimate_table", "estimate_lineitem_table", "txnId"};
    if (type == "sales_receipt")
        return SalesTables{"sales_receipt_table", "sales_receipt_lineitem_table", "txnId"};
    return std::nullopt;
}

// A writer's fixed facts.
struct Writer {
    std::string_view type;
    std::string_view header;
    std::string_view lines;
    std::string_view owner;
    std::string_view failure;
};
constexpr Writer kInvoiceWriter{"invoice", "invoice_table", "invoice_lineitem_table", "invoiceId",
                                "Unable to update DB with invoice: %@"};
constexpr Writer kSalesReceiptWriter{"sales_receipt", "sales_receipt_table", "sales_receipt_lineitem_table",
                                     "txnId", "Unable to update DB with: %@"};
constexpr Writer kEstimateWriter{"estimate", "estimate_table", "estimate_lineitem_table", "txnId",
                                 "Unable to update DB with estimate: %@"};
constexpr Writer kPaymentWriter{"payment", "receive_payment_table", "receive_payment_lineitem_table",
                                "paymentId", "Unable to update DB with payment: %@"};

bool isLineTable(std::string_view table) {
    return table == "invoice_lineitem_table" || table == "sales_receipt_lineitem_table" ||
           table == "estimate_lineitem_table" || table == "receive_payment_lineitem_table";
}

template <class T>
std::vector<std::shared_ptr<T>> ofKind(const EntityList& batch) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(batch.size());
    for (const auto& element : batch)
        if (auto entity = std::dynamic_pointer_cast<T>(element)) out.push_back(std::move(entity));
    return out;
}

}  // namespace

// ---- Changed-transaction filter

std::optional<base::Dictionary> Provider::getFilteringInfoForSalesTransaction(
    const OptionalString& transactionId, std::string_view type) const {
    const auto tables = salesTablesFor(type);
    if (!tables || !dbManager_) return std::nullopt;
    auto rs = dbManager_->executeSQLQuery(
        base::format("SELECT h.lastUpdateTime, h.syncToken, COUNT(l.internalId) AS lineItemCount FROM %@ h "
                     "INNER JOIN %@ l ON h.internalId=l.%@ WHERE h.externalId=? OR h.internalId=?",
                     std::string(tables->header), std::string(tables->lines), std::string(tables->owner)),
        {text(transactionId), text(transactionId)});
    if (!rs) return std::nullopt;
    std::optional<base::Dictionary> info;
    if (rs->next() && !rs->columnIsNull(0) && !rs->columnIsNull(1) && rs->longLongIntForColumnIndex(2) != 0) {
        info.emplace();
        info->set("lastUpdateTime", base::Value(*rs->dateForColumnIndex(0)));
        info->set("lineItemCount", base::Value(base::Decimal::fromInt64(rs->longLongIntForColumnIndex(2))));
        info->set("syncToken", base::Value(*rs->stringForColumnIndex(1)));
    }
    rs->close();
    return info;
}

EntityList Provider::changedSalesTransactionsSinceLastRefresh(const EntityList& transactions,
                                                              std::string_view entityType) const {
    EntityList changed;
    changed.reserve(transactions.size());
    for (const auto& transaction : transactions) {
        if (!transaction) continue;
        const auto info = getFilteringInfoForSalesTransaction(transaction->internalId(), entityType);
        if (!info) {
            changed.push_back(transaction);
            continue;
        }
        const auto cachedTime = info->get("lastUpdateTime").asDate();
        if (transaction->lastUpdateTime() && cachedTime && *cachedTime < *transaction->lastUpdateTime()) {
            changed.push_back(transaction);
            continue;
        }
        if (transaction->syncToken() != std::optional<std::string>(info->get("syncToken").stringValue()))
            changed.push_back(transaction);
    }
    return changed;
}

// ---- Line rows

ZKPFinancialDataProvider::SalesLineList Provider::collectLineItems(const EntityList& transactions) {
    SalesLineList lines;
    for (const auto& transaction : ofKind<ZKPSalesTransaction>(transactions)) {
        auto own = transaction->sLineItems();
        lines.insert(lines.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    }
    return lines;
}

std::vector<std::shared_ptr<ZKPPaymentInfo>> Provider::collectPaymentLineItems(const EntityList& payments) {
    std::vector<std::shared_ptr<ZKPPaymentInfo>> lines;
    for (const auto& payment : ofKind<ZKPReceivePayment>(payments)) {
        if (!payment->txnLineItems()) continue;
        for (const auto& line : *payment->txnLineItems()) {
            if (!line) continue;
            line->setPaymentId(payment->externalId());
            lines.push_back(line);
        }
    }
    return lines;
}

bool Provider::updateSalesLineItems(const SalesLineList& lines, std::string_view lineTable,
                                    std::string_view idField,
                                    const std::vector<std::string>& onTransactions) const {
    if (!dbManager_ || !isLineTable(lineTable) || !isWriterColumn(idField)) return false;
    if (!deleteRowsOwnedBy(*dbManager_, lineTable, idField, onTransactions)) return false;
    const std::string sql =
        insertStatement("INSERT INTO", lineTable,
                        "internalId, " + std::string(idField) + ", " + std::string(kSalesLineColumns));
    for (const auto& line : lines) {
        if (!line) continue;
        if (!dbManager_->executeSQLUpdate(
                sql, {text(line->internalId()), text(line->txnId()), reference(line->item()),
                      reference(line->discount()), text(line->descriptionText()), decimal(line->quantity()),
                      decimal(line->unitPrice()), decimal(line->ratePercent()), decimal(line->amount()),
                      flag(line->isTaxable()), flag(line->isGroupMember()), reference(line->salesTaxCode()),
                      reference(line->overrideItemAccount())})) {
            ZKP_LOG_ERROR(base::format("Unable to update DB table %@ with: %@", std::string(lineTable),
                                       "line " + line->internalId().value_or("(no id)") + " of " +
                                           line->txnId().value_or("(no id)")));
            return false;
        }
    }
    return true;
}

bool Provider::updatePaymentLineItems(const std::vector<std::shared_ptr<ZKPPaymentInfo>>& lines,
                                      std::string_view lineTable, std::string_view idField,
                                      const std::vector<std::string>& onTransactions) const {
    if (!dbManager_ || !isLineTable(lineTable) || !isWriterColumn(idField)) return false;
    if (!deleteRowsOwnedBy(*dbManager_, lineTable, idField, onTransactions)) return false;
    const std::string sql =
        insertStatement("INSERT INTO", lineTable, "txnId, " + std::string(idField) + ", amount");
    for (const auto& line : lines) {
        if (!line) continue;
        if (!dbManager_->executeSQLUpdate(
                sql, {text(line->txnId()), text(line->paymentId()), decimal(line->amount())})) {
            ZKP_LOG_ERROR(base::format("Unable to update DB table %@ with: %@", std::string(lineTable),
                                       "payment line of " + line->paymentId().value_or("(no id)") + " for " +
                                           line->txnId().value_or("(no id)")));
            return false;
        }
    }
    return true;
}

// ---- Custom addresses

std::expected<std::string, base::Error> Provider::updateCustomAddresses(
    const ZKPSalesTransaction& transaction, std::string_view type) const {
    const auto& address =
        type == kBilling ? transaction.customBillingAddress() : transaction.customShippingAddress();
    if (!address) return std::string();
    auto values = addressValues(*address, std::string(type));
    values.insert(values.begin(), base::Value(std::string()));
    if (!dbManager_ || !dbManager_->executeSQLUpdate(
                           insertStatement("INSERT INTO", "address_table",
                                           "listElementId, line1, line2, line3, line4, line5, city, state, "
                                           "zip, country, type, geoCode"),
                           std::move(values))) {
        logFailedWrite(transaction, "Unable to update DB with custom address: %@");
        return std::unexpected(base::Error("ZKPFinancialDataProvider", 1, {}));
    }
    const auto rowId = dbManager_->lastInsertRowId();
    return rowId > 0 ? std::to_string(rowId) : std::string();
}

bool Provider::deleteCustomAddressForId(const std::string& addressId) const {
    if (addressId.empty() || !dbManager_) return false;
    return dbManager_->executeSQLUpdate("DELETE FROM address_table WHERE pk=?", {base::Value(addressId)});
}

bool Provider::deleteCustomAddressesForSalesTransactionId(const OptionalString& entityId,
                                                          std::string_view type) const {
    if (!entityId || entityId->empty() || !dbManager_) return false;
    const auto tables = salesTablesFor(type);
    if (!tables) return false;
    auto rs = dbManager_->executeSQLQuery(
        base::format("SELECT billingAddressId, shippingAddressId FROM %@ WHERE internalId=?",
                     std::string(tables->header)),
        {text(entityId)});
    if (!rs) return false;
    std::vector<std::string> addressIds;
    const bool found = rs->next();
    if (found)
        for (int column = 0; column < 2; ++column)
            if (auto id = rs->stringForColumnIndex(column); id && !id->empty())
                addressIds.push_back(std::move(*id));
    rs->close();
    if (addressIds.empty()) return false;
    bool ok = true;
    for (const auto& id : addressIds) ok = deleteCustomAddressForId(id) && ok;
    return ok;
}

// ---- Transaction writers

namespace {

// The external id of the transaction's customer; by name among the cached top-level customers when the
// reference has none.
base::Value customerIdOf(const Provider& provider, const std::shared_ptr<ZKPCustomer>& customer) {
    if (!customer) return base::Value();
    if (customer->externalId() && !customer->externalId()->empty()) return text(customer->externalId());
    auto cached = provider.getCustomerDetailFromName(customer->name());
    return cached ? text(cached->externalId()) : base::Value();
}
base::Value contactIdOf(const Provider& provider, const std::shared_ptr<ZKPContact>& contact) {
    if (!contact) return base::Value();
    if (contact->externalId() && !contact->externalId()->empty()) return text(contact->externalId());
    auto cached = provider.getCustomerDetailFromName(contact->name());
    return cached ? text(cached->externalId()) : base::Value();
}
base::Value termsIdOf(const Provider& provider, const std::shared_ptr<ZKPTerms>& terms) {
    if (!terms) return base::Value();
    if (terms->externalId() && !terms->externalId()->empty()) return text(terms->externalId());
    auto cached = provider.getTermsFromName(terms->name());
    return cached ? text(cached->externalId()) : base::Value();
}

struct AddressIds {
    std::string billing;
    std::string shipping;
};

// The batch's frame: filter (when asked), begin, the line rows of the whole list, one header step per
// transaction, commit or roll back, the conflicting list handed out.
template <class T, class Lines, class Header>
bool writeTransactions(const Provider& provider, ZKPDBManager& db, const EntityList& batch,
                       const Writer& writer, bool filter, EntityList* conflictingOut, Lines writeLines,
                       Header writeHeader) {
    const EntityList list =
        filter ? provider.changedSalesTransactionsSinceLastRefresh(batch, writer.type) : batch;
    if (list.empty()) return true;
    BatchTransaction transaction(db);
    if (!transaction.begin()) return false;
    if (!writeLines(list, Provider::getPropertyValuesList(list))) return transaction.finish(false);
    EntityList conflicting;
    for (const auto& entity : ofKind<T>(list)) {
        if (entity->isDeleted()) {
            if (!provider.setEntityAsDeleted(entity->internalId(), writer.header, "internalId")) {
                logFailedWrite(*entity, writer.failure);
                return transaction.finish(false);
            }
            if (entity->state() && entity->state()->isError()) conflicting.push_back(entity);
            continue;
        }
        if (!writeHeader(*entity)) {
            logFailedWrite(*entity, writer.failure);
            return transaction.finish(false);
        }
    }
    if (!transaction.finish(true)) return false;
    if (conflictingOut && !conflicting.empty()) *conflictingOut = std::move(conflicting);
    return true;
}

// The custom address rows of a sales transaction: the cached ones removed, the current ones stored.
std::optional<AddressIds> replaceCustomAddresses(const Provider& provider,
                                                 const ZKPSalesTransaction& transaction) {
    // False also for a new transaction or one without custom addresses, the usual case: not a failure.
    (void)provider.deleteCustomAddressesForSalesTransactionId(transaction.internalId(),
                                                              transaction.getType());
    auto billing = provider.updateCustomAddresses(transaction, kBilling);
    if (!billing) return std::nullopt;
    auto shipping = provider.updateCustomAddresses(transaction, kShipping);
    if (!shipping) return std::nullopt;
    return AddressIds{std::move(*billing), std::move(*shipping)};
}

// The entity columns that open every header row.
std::vector<base::Value> headerStart(const ZKPEntityBase& entity) {
    return {text(entity.internalId()), text(entity.externalId()), date(entity.createTime()),
            date(entity.lastUpdateTime())};
}

}  // namespace

bool Provider::updateInvoices(const EntityList& invoices, EntityList* conflictingInvoices) const {
    if (!dbManager_) return false;
    static const std::string sql =
        insertStatement("INSERT OR REPLACE INTO", "invoice_table", kInvoiceColumns);
    const auto& w = kInvoiceWriter;
    return writeTransactions<ZKPInvoice>(
        *this, *dbManager_, invoices, w, true, conflictingInvoices,
        [&](const EntityList& list, const std::vector<std::string>& ids) {
            return updateSalesLineItems(collectLineItems(list), w.lines, w.owner, ids);
        },
        [&](const ZKPInvoice& invoice) {
            const auto addresses = replaceCustomAddresses(*this, invoice);
            if (!addresses) return false;
            auto v = headerStart(invoice);
            v.insert(v.end(), {customerIdOf(*this, invoice.customer()),
                               termsIdOf(*this, invoice.terms()),
                               text(invoice.invoiceNumber()),
                               text(invoice.currency()),
                               date(invoice.txnDate()),
                               date(invoice.dueDate()),
                               decimal(invoice.ZKPBillableTransaction::discount()),
                               decimal(invoice.subTotal()),
                               decimal(invoice.taxRate()),
                               decimal(invoice.taxAmount()),
                               decimal(invoice.storedTotalAmount()),
                               decimal(invoice.balance()),
                               text(invoice.status()),
                               text(invoice.note()),
                               text(invoice.msg()),
                               reference(invoice.getTemplate()),
                               reference(invoice.salesTax()),
                               decimal(invoice.discountRate()),
                               text(invoice.syncToken()),
                               flag(invoice.isTaxable()),
                               flag(invoice.taxBeforeDiscount()),
                               flag(invoice.isCustomerShippingAddress()),
                               base::Value(addresses->shipping),
                               flag(invoice.isCustomerBillingAddress()),
                               base::Value(addresses->billing)});
            return dbManager_->executeSQLUpdate(sql, std::move(v));
        });
}

bool Provider::updateSalesReceipts(const EntityList& salesReceipts,
                                   EntityList* conflictingSalesReceipts) const {
    if (!dbManager_) return false;
    static const std::string sql =
        insertStatement("INSERT OR REPLACE INTO", "sales_receipt_table", kSalesReceiptColumns);
    const auto& w = kSalesReceiptWriter;
    return writeTransactions<ZKPSalesReceipt>(
        *this, *dbManager_, salesReceipts, w, true, conflictingSalesReceipts,
        [&](const EntityList& list, const std::vector<std::string>& ids) {
            return updateSalesLineItems(collectLineItems(list), w.lines, w.owner, ids);
        },
        [&](const ZKPSalesReceipt& receipt) {
            const auto addresses = replaceCustomAddresses(*this, receipt);
            if (!addresses) return false;
            auto v = headerStart(receipt);
            v.insert(v.end(), {customerIdOf(*this, receipt.customer()),
                               text(receipt.checkNumber()),
                               reference(receipt.paymentMethod()),
                               text(receipt.salesReceiptNumber()),
                               text(receipt.currency()),
                               date(receipt.txnDate()),
                               decimal(receipt.ZKPBillableTransaction::discount()),
                               decimal(receipt.subTotal()),
                               decimal(receipt.taxRate()),
                               decimal(receipt.taxAmount()),
                               decimal(receipt.storedTotalAmount()),
                               text(receipt.status()),
                               text(receipt.note()),
                               text(receipt.msg()),
                               reference(receipt.getTemplate()),
                               reference(receipt.salesTax()),
                               decimal(receipt.discountRate()),
                               text(receipt.syncToken()),
                               flag(receipt.isTaxable()),
                               flag(receipt.taxBeforeDiscount()),
                               flag(receipt.isCustomerShippingAddress()),
                               base::Value(addresses->shipping),
                               flag(receipt.isCustomerBillingAddress()),
                               base::Value(addresses->billing)});
            return dbManager_->executeSQLUpdate(sql, std::move(v));
        });
}

bool Provider::updateEstimates(const EntityList& estimates, EntityList* conflictingEstimates) const {
    if (!dbManager_) return false;
    static const std::string sql =
        insertStatement("INSERT OR REPLACE INTO", "estimate_table", kEstimateColumns);
    const auto& w = kEstimateWriter;
    return writeTransactions<ZKPEstimate>(
        *this, *dbManager_, estimates, w, false, conflictingEstimates,
        [&](const EntityList& list, const std::vector<std::string>& ids) {
            return updateSalesLineItems(collectLineItems(list), w.lines, w.owner, ids);
        },
        [&](const ZKPEstimate& estimate) {
            const auto addresses = replaceCustomAddresses(*this, estimate);
            if (!addresses) return false;
            auto v = headerStart(estimate);
            v.insert(v.end(), {customerIdOf(*this, estimate.customer()),
                               termsIdOf(*this, estimate.terms()),
                               text(estimate.estimateNumber()),
                               text(estimate.currency()),
                               date(estimate.txnDate()),
                               decimal(estimate.ZKPBillableTransaction::discount()),
                               decimal(estimate.subTotal()),
                               decimal(estimate.taxRate()),
                               decimal(estimate.taxAmount()),
                               decimal(estimate.storedTotalAmount()),
                               flag(estimate.isActive()),
                               text(estimate.note()),
                               text(estimate.msg()),
                               reference(estimate.getTemplate()),
                               reference(estimate.salesTax()),
                               text(estimate.status()),
                               decimal(estimate.discountRate()),
                               date(estimate.dueDate()),
                               text(estimate.syncToken()),
                               flag(estimate.isTaxable()),
                               flag(estimate.taxBeforeDiscount()),
                               flag(estimate.isCustomerShippingAddress()),
                               base::Value(addresses->shipping),
                               flag(estimate.isCustomerBillingAddress()),
                               base::Value(addresses->billing),
                               text(estimate.acceptedBy()),
                               date(estimate.expirationDate()),
                               date(estimate.acceptedDate())});
            return dbManager_->executeSQLUpdate(sql, std::move(v));
        });
}

bool Provider::updateReceivePayments(const EntityList& payments) const {
    if (!dbManager_) return false;
    static const std::string sql =
        insertStatement("INSERT OR REPLACE INTO", "receive_payment_table", kPaymentColumns);
    const auto& w = kPaymentWriter;
    return writeTransactions<ZKPReceivePayment>(
        *this, *dbManager_, payments, w, false, nullptr,
        [&](const EntityList& list, const std::vector<std::string>& ids) {
            return updatePaymentLineItems(collectPaymentLineItems(list), w.lines, w.owner, ids);
        },
        [&](const ZKPReceivePayment& payment) {
            auto v = headerStart(payment);
            v.insert(v.end(),
                     {contactIdOf(*this, payment.contact()), text(payment.paymentNumber()),
                      text(payment.creditMemoAmount()), text(payment.currency()), date(payment.txnDate()),
                      reference(payment.paymentMethod()), reference(payment.depositToAccount()),
                      decimal(payment.storedTotalAmount()), text(payment.note()), text(payment.syncToken())});
            return dbManager_->executeSQLUpdate(sql, std::move(v));
        });
}
