/*
 * Stores customer payments and their invoice links in two cache tables and rebuilds payment
 * objects from them. On the way in, an entity dictionary becomes one payment row through
 * entityRow, and its "Line" list becomes rows of the line table. On the way out, entityFromResult
 * builds a payment whose references hold just an id, readDependentsForEntity swaps the contact and
 * payment method for looked-up objects, and readLineItemsForPayment attaches the invoices when a
 * detail is read. Written values carry no column names, so their order has to follow the column
 * lists.
 */
#include "data_provider/data_accessor/ZKPReceivePaymentDA.h"

#include <algorithm>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPEntityValues.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "data_provider/data_accessor/ZKPPaymentMethodDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "framework_extensions/ZKPObjectExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepositToAccount.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPReceivePaymentInfo.h"
#include "utilities/ZKPLogger.h"

namespace {

using ZKPEntityValues::at;
using ZKPEntityValues::dateTime;
using ZKPEntityValues::lastFour;

constexpr std::string_view kTable = "received_payment_table_v3";
constexpr std::string_view kLineTable = "received_payment_lineitem_table_v3";
// In SQL, NULL != 1 is not true, so without the IS NULL test a row with no deleted flag would drop
// out of the results. The outer parentheses let the condition be joined to others with AND.
constexpr std::string_view kLive = "(received_payment_table_v3.deleted IS NULL OR received_payment_table_v3.deleted!=1)";
constexpr std::string_view kMissingInvoices = "Payments with missing invoices found";

// Serves both as the write order for entityRow and as the list of sort keys that orderBy accepts.
// A new column therefore needs a value at the same position in entityRow. The local static is
// built on first use, so it does not depend on the order of static initialisation.
const std::vector<std::string>& columns() {
    static const std::vector<std::string> names = {
        "id",          "createTime",      "lastUpdateTime",     "syncToken",        "paymentNumber",
        "currencyCode", "status",         "customerId",         "privateNote",      "txnDate",
        "arAccountId", "depositToAccountId", "totalAmount",     "unappliedAmount",  "creditMemoAmount",
        "processPayment", "paymentMethodId", "checkNumber",     "deleted",          "cardHolderName",
        "cardLast4Digits", "chargeTransactionId", "chargeTransactionDate", "chargeAuthCode", "chargeStatus",
        "txnSource"};
    return names;
}

// The order matches the vector built in addLineItemsForTransaction; change both together.
const std::vector<std::string>& lineColumns() {
    static const std::vector<std::string> names = {"paymentTransactionId", "paymentLineNumber", "invoiceId",
                                                   "invoiceLineId", "amount"};
    return names;
}

// Gives the word for the type mismatch log. It is called just for values that are not arrays, so
// the final fallthrough does not have to tell an array from a number. A missing value and a JSON
// null both read as "null".
std::string typeName(const base::Value* value) {
    if (!value || value->isNull()) return "null";
    if (value->isString()) return "string";
    if (value->asDictionary()) return "dictionary";
    if (value->isBool()) return "boolean";
    return "number";
}

// The first entry of the line's "LinkedTxn" list; null when the list is empty or missing.
const base::Dictionary* firstLink(const base::Dictionary& line) {
    const auto* links = line.find("LinkedTxn");
    const auto* list = links ? links->asArray() : nullptr;
    // Later links of the same line are not looked at, and a first entry that is not a dictionary
    // also gives null.
    return list && !list->empty() ? (*list)[0].asDictionary() : nullptr;
}

// False for a null link and for a missing or non-text "TxnType", so the result of firstLink can be
// passed in unchecked.
bool linksTo(const base::Dictionary* link, std::string_view type) {
    const auto* found = link ? link->find("TxnType") : nullptr;
    const auto* text = found ? found->asString() : nullptr;
    return text && *text == type;
}

// One text column of the rows of the statement, bound to the id.
std::vector<std::string> texts(const std::string& sql, const std::string& id) {
    std::vector<std::string> out;
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(sql, {base::Value(id)});
    // A failed query and a query without rows look the same to the caller: an empty list.
    if (!rs) return out;
    // Rows whose column is NULL are skipped, so the list can be shorter than the number of rows.
    while (rs->next())
        if (auto text = rs->stringForColumnIndex(0)) out.push_back(std::move(*text));
    rs->close();
    return out;
}

// Gives text that can end a statement. It is empty when no sort is given, and also when
// columnSortDescriptors rejects each key, in which case the rows come in no set order.
std::string orderBy(const std::optional<std::vector<ZKPSortDescriptor>>& sort) {
    if (!sort) return {};
    return ZKPQueryDescriptor::getOrderByString(ZKPQueryDescriptor::columnSortDescriptors(
        *sort, {.table = kTable, .columns = columns(), .noun = "payment"}));
}

const auto registration = [] {
    base::ClassBuilder<ZKPReceivePaymentDA, ZKPTransactionDA>::lazy("ZKPReceivePaymentDA", [](auto&) {});
    base::ClassBuilder<ZKPReceivePaymentLineItemDA, ZKPTransactionLineItemDA>::lazy(
        "ZKPReceivePaymentLineItemDA", [](auto&) {});
    return true;
}();

}  // namespace

// ---- Lines

std::shared_ptr<ZKPReceivePaymentLineItemDA> ZKPReceivePaymentLineItemDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPReceivePaymentLineItemDA>();
}

void ZKPReceivePaymentLineItemDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPReceivePaymentInfo::runtimeClass;
    metaData.tableName = std::string(kLineTable);
    metaData.fieldNames = lineColumns();
}

// Replaces lines instead of merging them: the old rows of the whole batch go first, so a line that
// is gone from the new entity does not linger. It stops at the first failure, by which time old
// rows may already have been deleted.
bool ZKPReceivePaymentLineItemDA::updateLineItemsForTransactions(const ZKPV3Batch& entities) {
    if (!deleteLineItemsForTransactions(entities)) return false;
    for (const auto& value : entities) {
        const auto* entity = value.asDictionary();
        if (entity && !addLineItemsForTransaction(*entity)) return false;
    }
    return true;
}

// Works in chunks to limit the number of bound values in one statement. If kDeleteBatchSize were
// 100, 250 entities would take three statements with 100, 100 and 50 ids.
bool ZKPReceivePaymentLineItemDA::deleteLineItemsForTransactions(const ZKPV3Batch& entities) {
    auto manager = ZKPDBManager::sharedInstance();
    std::vector<const base::Value*> ids;
    for (std::size_t from = 0; from < entities.size(); from += kDeleteBatchSize) {
        const std::size_t to = std::min(entities.size(), from + kDeleteBatchSize);
        ids.clear();
        for (std::size_t i = from; i < to; ++i) {
            const base::Value* id = idOf(entities[i]);
            // The cached entry is dropped along with the rows, so that a later read does not find
            // lines that no longer exist.
            if (const auto* text = id ? id->asString() : nullptr) memCache().removeObject(*text);
            // Pushed even when the id is null, which keeps one slot for each entity of the chunk;
            // a null matches no row in an IN list.
            ids.push_back(id);
        }
        const std::string sql = base::format("DELETE FROM %@ WHERE paymentTransactionId IN (%@)",
                                             std::string(kLineTable), placeholders(ids.size()));
        // The last argument is true for full chunks, which all share the same SQL text; a shorter
        // final chunk has fewer placeholders and so a different text.
        if (!manager->executeGroupSQLUpdate(sql, ids, to - from == kDeleteBatchSize)) return false;
    }
    return true;
}

// An entity without a non-empty text "Id" is a failure and ends the batch update, because its rows
// could not be tied to a payment. An entity without a "Line" list is a success with nothing to
// write.
bool ZKPReceivePaymentLineItemDA::addLineItemsForTransaction(const base::Dictionary& entity) {
    const base::Value id = bindValue(entity, "Id");
    const auto* idText = id.asString();
    if (!idText || idText->empty()) return false;
    const auto* lines = entity.find("Line");
    const auto* list = lines ? lines->asArray() : nullptr;
    if (!list) return true;
    std::int64_t position = 0;
    for (const auto& element : *list) {
        // Counted before the filter below, so the stored number is the 1-based place in the
        // entity's own list. For a credit memo line followed by two invoice lines, the stored
        // numbers are 2 and 3.
        ++position;
        const auto* line = element.asDictionary();
        const auto* link = line ? firstLink(*line) : nullptr;
        // Credit memo lines are not stored here; getCreditMemoAmount sums them into the payment
        // row. Passing this test also proves that link and line are not null, which the
        // dereferences below rely on.
        if (!linksTo(link, "Invoice")) continue;
        std::vector<base::Value> values{id, base::Value(position), bindValue(*link, "TxnId"),
                                        bindValue(*link, "TxnLineId"), bindValue(*line, "Amount")};
        if (!updateRow(std::move(values))) return false;
    }
    return true;
}

// Reads the line rows, looks up the invoice of each, sorts the lines by due date and sets them on
// the payment. It returns true on each path: a missing invoice is reported through error alone,
// and the payment still gets all its lines. A null payment or one without an id is left untouched,
// and a failed query sets an empty list.
bool ZKPReceivePaymentLineItemDA::readLineItemsForPayment(const std::shared_ptr<ZKPReceivePayment>& payment,
                                                          std::shared_ptr<ZKPError>* error) {
    if (!payment || !payment->internalId()) return true;
    std::vector<std::shared_ptr<ZKPReceivePaymentInfo>> lines;
    {
        // The inner block closes and releases this result set before the invoice lookups below,
        // which may run queries of their own.
        auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(
            base::format("SELECT paymentTransactionId, invoiceId, amount FROM %@ WHERE paymentTransactionId=?",
                         std::string(kLineTable)),
            {base::Value(*payment->internalId())});
        if (rs) {
            while (rs->next()) {
                auto info = std::make_shared<ZKPReceivePaymentInfo>();
                info->setPaymentId(rs->stringForColumnIndex(0));
                info->setTxnId(rs->stringForColumnIndex(1));
                info->setAmount(decimalNumberForColumnIndex(*rs, 2));
                lines.push_back(std::move(info));
            }
            rs->close();
        }
    }
    auto invoices = ZKPInvoiceDA::accessor();
    bool missing = false;
    for (const auto& info : lines) {
        // A line without an invoice id is kept but gets no transaction, and it does not count as a
        // missing invoice.
        if (!info->txnId()) continue;
        // The null error stands in for a failed lookup when there is no accessor, so both cases
        // take the same branch below.
        auto found = invoices ? invoices->getSummaryById(info->txnId()) : ZKPEntityResult(std::unexpected(nullptr));
        auto invoice = found ? std::dynamic_pointer_cast<ZKPInvoice>(*found) : nullptr;
        if (!invoice) {
            ZKP_LOG_WARNING(std::string(kMissingInvoices));
            missing = true;
            // A placeholder that carries just the id keeps the line in the list, with its amount
            // and a reference to the invoice that was not found.
            invoice = ZKPEntityBase::hollowInstanceWithId<ZKPInvoice>(info->txnId());
        }
        info->setTransaction(invoice);
    }
    // Earliest due date first, lines without one last: 20, none, 10 becomes 10, 20, none. Two
    // undated lines compare as false both ways, which the sort needs for a consistent order, and
    // stability keeps them in the order they were read.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        const auto* ia = dynamic_cast<const ZKPInvoice*>(a->transaction().get());
        const auto* ib = dynamic_cast<const ZKPInvoice*>(b->transaction().get());
        const auto da = ia ? ia->rawDueDate() : std::nullopt;
        const auto db = ib ? ib->rawDueDate() : std::nullopt;
        if (!da || !db) return da.has_value() && !db.has_value();
        return *da < *db;
    });
    ZKPPaymentTransaction::PaymentInfoList list(lines.begin(), lines.end());
    payment->setTxnLineItems(list);
    // Set after the payment has been filled, so a caller that sees this error can still use the
    // lines.
    if (missing && error) *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
    return true;
}

// No value means the invoice has no id; an empty list means that no rows were found or the query
// failed. There is one entry per line row, so a payment linked twice to the invoice appears twice.
std::optional<std::vector<std::string>> ZKPReceivePaymentLineItemDA::getPaymentIdsForInvoice(const ZKPInvoice& invoice) {
    if (!invoice.internalId()) return std::nullopt;
    return texts(base::format("SELECT paymentTransactionId from %@ WHERE invoiceId=?", std::string(kLineTable)),
                 *invoice.internalId());
}

// The reverse lookup, with the same meaning for no value and for an empty list.
std::optional<std::vector<std::string>> ZKPReceivePaymentLineItemDA::getInvoiceIdsForPayment(
    const ZKPReceivePayment& payment) {
    if (!payment.internalId()) return std::nullopt;
    return texts(base::format("SELECT invoiceId from %@ WHERE paymentTransactionId=?", std::string(kLineTable)),
                 *payment.internalId());
}

// ---- Payments

std::shared_ptr<ZKPReceivePaymentDA> ZKPReceivePaymentDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPReceivePaymentDA>();
}

void ZKPReceivePaymentDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPReceivePayment::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.fieldNames = columns();
}

std::optional<std::string> ZKPReceivePaymentDA::getTxnType() const {
    return ZKPEntityBase::v3EntityType(ZKPReceivePayment::runtimeClass);
}

std::shared_ptr<ZKPTransactionLineItemDA> ZKPReceivePaymentDA::getLineItemAccessor() {
    return ZKPReceivePaymentLineItemDA::accessor();
}

// The first key in this order that holds a dictionary wins; a key with another kind of value is
// passed over. The pointer leads into the entity, so it must not outlive it.
const base::Dictionary* ZKPReceivePaymentDA::getPaymentInfo(const base::Dictionary& entity) {
    for (const char* key : {"CashPayment", "CheckPayment", "CreditCardPayment", "OtherPayment"})
        if (const auto* found = entity.find(key); found && found->asDictionary()) return found->asDictionary();
    return nullptr;
}

// Adds up the amounts of the lines whose first link is a credit memo. Lines of 30 (credit memo),
// 100 (invoice) and 12.50 (credit memo) give 42.50.
std::optional<base::Decimal> ZKPReceivePaymentDA::getCreditMemoAmount(const base::Dictionary& entity) {
    base::Decimal sum;
    const auto* lines = entity.find("Line");
    const auto* list = lines ? lines->asArray() : nullptr;
    if (list)
        for (const auto& element : *list) {
            const auto* line = element.asDictionary();
            const auto* links = line ? line->find("LinkedTxn") : nullptr;
            // One line without a link list gives up the whole sum, including what was added so
            // far, and so does an element that is not a dictionary. An empty list passes this test
            // and is then skipped as linking to nothing.
            if (!links || !links->asArray()) {
                ZKP_LOG_ERROR(base::format("Response data type mismatch, it should be %@, but it was %@",
                                           std::string("array"), typeName(links)));
                return std::nullopt;
            }
            if (!linksTo(firstLink(*line), "CreditMemo")) continue;
            const auto* amount = line->find("Amount");
            // An amount that is missing or cannot be read adds nothing and does not stop the sum.
            if (auto value = amount ? decimalNumberFromZKWAmountOrQty(*amount) : std::nullopt) sum = sum + *value;
        }
    // No credit memo and a total of zero are treated alike: the column is stored as NULL, and
    // entityFromResult then sets no credit memo amount.
    if (sum.isZero()) return std::nullopt;
    return sum;
}

// Writes the payment row alone; the lines are written by updateLineItemsForTransactions of the
// line accessor.
bool ZKPReceivePaymentDA::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    ZKPRowArguments row = entityRow(*e);
    return updateRow(row);
}

// Builds the values in the order of columns(). Each add fills exactly one position, even when the
// entity lacks the key, because a skipped value would shift all later ones into the wrong columns.
ZKPRowArguments ZKPReceivePaymentDA::entityRow(const base::Dictionary& e) const {
    const auto* method = getPaymentInfo(e);
    const auto creditMemo = getCreditMemoAmount(e);
    const auto* txnDate = e.find("TxnDate");
    const auto* txnDateText = txnDate ? txnDate->asString() : nullptr;
    // A missing, non-text or unparsable date gives no value, and the column is stored as NULL.
    // Such a payment is left out of getNumPaymentsByMonth.
    const auto day = txnDateText ? parseV3DataServicesTxnDate(*txnDateText, "TxnDate") : std::nullopt;
    const base::Value* none = nullptr;
    // 26 is the number of names in columns() and of the add calls below; the three must change
    // together.
    ZKPRowArguments row(26);
    row.add(e.find("Id"));
    row.add(metaDataTime(e, "CreateTime"));
    row.add(metaDataTime(e, "LastUpdatedTime"));
    row.add(e.find("SyncToken"));
    row.add(e.find("PaymentRefNum"));
    row.add(refValue(e, "CurrencyRef"));
    row.add(e.find("TxnStatus"));
    row.add(refValue(e, "CustomerRef"));
    row.add(e.find("PrivateNote"));
    row.add(day ? base::Value(*day) : base::Value());
    row.add(refValue(e, "ARAccountRef"));
    row.add(refValue(e, "DepositToAccountRef"));
    row.add(e.find("TotalAmt"));
    row.add(e.find("UnappliedAmt"));
    row.add(creditMemo ? base::Value(*creditMemo) : base::Value());
    row.add(e.find("ProcessPayment"));
    row.add(refValue(e, "PaymentMethodRef"));
    // The number is taken from whichever payment kind getPaymentInfo found; with none, a null
    // still holds the place.
    row.add(method ? method->find("CheckNum") : none);
    row.add(e.find("Deleted"));
    row.add(at(e, "CreditCardPayment.CreditChargeInfo.NameOnAcct"));
    row.add(lastFour(e, "CreditCardPayment.CreditChargeInfo.Number"));
    row.add(at(e, "CreditCardPayment.CreditChargeResponse.CCTransId"));
    row.add(dateTime(e, "CreditCardPayment.CreditChargeResponse.TxnAuthorizationTime"));
    row.add(at(e, "CreditCardPayment.CreditChargeResponse.AuthCode"));
    row.add(at(e, "CreditCardPayment.CreditChargeResponse.Status"));
    row.add(e.find("TxnSource"));
    return row;
}

// Reads by column name, so the order of the selected columns does not matter here, but each name
// used must be in the result. The status, arAccountId, unappliedAmount, processPayment and
// checkNumber columns are written by entityRow but not read back.
ZKPEntityPtr ZKPReceivePaymentDA::entityFromResult(const sql::ResultSet& rs) {
    auto payment = std::make_shared<ZKPReceivePayment>();
    payment->setInternalId(rs.stringForColumn("id"));
    payment->setCreateTime(timeStampForColumn(rs, "createTime"));
    payment->setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    payment->setSyncToken(rs.stringForColumn("syncToken"));
    payment->setPaymentNumber(rs.stringForColumn("paymentNumber"));
    payment->setCurrency(rs.stringForColumn("currencyCode"));
    // The customer, deposit account and payment method start as objects with just an id.
    // readDependentsForEntity later replaces the customer and the payment method; the account
    // keeps its id-only form.
    if (auto customer = rs.stringForColumn("customerId"))
        payment->setContact(ZKPEntityBase::hollowInstanceWithId<ZKPCustomer>(customer));
    payment->setNote(rs.stringForColumn("privateNote"));
    payment->setRawTxnDate(timeStampForColumn(rs, "txnDate"));
    if (auto account = rs.stringForColumn("depositToAccountId"))
        payment->setDepositToAccount(ZKPEntityBase::hollowInstanceWithId<ZKPDepositToAccount>(account));
    // The qualified name calls the ZKPTransaction setter itself, bypassing any override or hiding
    // declaration in ZKPReceivePayment.
    payment->ZKPTransaction::setTotalAmount(decimalNumberForColumn(rs, "totalAmount"));
    if (auto memo = decimalNumberForColumn(rs, "creditMemoAmount")) payment->setCreditMemoAmount(memo->toString());
    if (auto method = rs.stringForColumn("paymentMethodId"))
        payment->setPaymentMethod(ZKPEntityBase::hollowInstanceWithId<ZKPPaymentMethod>(method));
    payment->setIsDeleted(rs.boolForColumn("deleted"));
    // A charge receipt exists only for a payment with a charge transaction id. Without that id,
    // the other card columns and txnSource are not carried over to the object.
    if (auto transactionId = rs.stringForColumn("chargeTransactionId")) {
        auto charge = std::make_shared<ZKPMerchantChargeReceipt>();
        charge->cardHolderName = rs.stringForColumn("cardHolderName");
        charge->setCardLast4Digits(rs.stringForColumn("cardLast4Digits"));
        charge->chargeTransactionId = std::move(transactionId);
        charge->chargeTransactionDate = timeStampForColumn(rs, "chargeTransactionDate");
        charge->chargeAuthCode = rs.stringForColumn("chargeAuthCode");
        charge->chargeStatus = rs.stringForColumn("chargeStatus");
        charge->txnSource = rs.stringForColumn("txnSource");
        payment->setMasReceipt(std::move(charge));
    }
    return payment;
}

// Swaps the id-only contact and payment method for the stored ones. Anything but a payment is
// ignored.
void ZKPReceivePaymentDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto payment = std::dynamic_pointer_cast<ZKPReceivePayment>(entity);
    if (!payment) return;
    if (const auto& held = payment->contact()) {
        auto customers = ZKPCustomerDataAccessor::accessor();
        auto found = customers ? customers->getSummaryById(held->internalId()) : ZKPEntityResult(std::unexpected(nullptr));
        // A customer that cannot be found leaves the contact null instead of id-only;
        // getPaymentDetail relies on this to report an error.
        payment->setContact(found ? std::dynamic_pointer_cast<ZKPCustomer>(*found) : nullptr);
    }
    if (const auto& held = payment->paymentMethod()) {
        auto methods = ZKPDataAccessor::accessor<ZKPPaymentMethodDA>();
        auto found = methods ? methods->getSummaryById(held->internalId()) : ZKPEntityResult(std::unexpected(nullptr));
        // A missing payment method becomes null too, but getPaymentDetail does not report it.
        payment->setPaymentMethod(found ? std::dynamic_pointer_cast<ZKPPaymentMethod>(*found) : nullptr);
    }
}

// Lists the payments that are not deleted and belong to an active customer. A payment without a
// customer id is left out as well, since NULL is never in the subquery's list. No value is
// returned in place of an empty list.
std::optional<std::vector<ZKPReceivePaymentDA::PaymentPtr>> ZKPReceivePaymentDA::getAllReceivePayments(
    const SortDescriptors& sort) {
    auto found = entitiesOfClass<ZKPReceivePayment>(getEntitiesWithSQL(
        base::format("SELECT * FROM %@ WHERE %@ AND customerId IN (SELECT id FROM customer_table_v3 WHERE active=1) %@",
                     std::string(kTable), std::string(kLive), orderBy(sort)),
        {}));
    if (found.empty()) return std::nullopt;
    return found;
}

// Unlike getAllReceivePayments, this does not ask whether the customer is active. A missing
// customerId is bound as NULL, and since customerId=NULL is not true for any row, the result is
// then no value.
std::optional<std::vector<ZKPReceivePaymentDA::PaymentPtr>> ZKPReceivePaymentDA::getAllReceivePaymentsForCustomer(
    const std::optional<std::string>& customerId, const SortDescriptors& sort) {
    auto found = entitiesOfClass<ZKPReceivePayment>(getEntitiesWithSQL(
        base::format("SELECT * FROM %@ WHERE customerId=? AND %@ %@", std::string(kTable), std::string(kLive),
                     orderBy(sort)),
        {customerId ? base::Value(*customerId) : base::Value()}));
    if (found.empty()) return std::nullopt;
    return found;
}

// Runs one query per id and appends the results. The sort therefore holds within the payments of
// one id, not across the whole list. Finding nothing gives an empty list, not a missing value.
std::vector<ZKPReceivePaymentDA::PaymentPtr> ZKPReceivePaymentDA::getAllReceivePaymentsForCustomerAndJobs(
    const std::optional<std::string>& customerId, const SortDescriptors& sort) {
    std::vector<PaymentPtr> all;
    auto customers = ZKPCustomerDataAccessor::accessor();
    if (!customers) return all;
    for (const auto& id : customers->getAllJobIdsForCustomerById(customerId))
        if (auto some = getAllReceivePaymentsForCustomer(id, sort)) all.insert(all.end(), some->begin(), some->end());
    return all;
}

// Goes from the invoice through the line table to the payments. No value means that no line links
// to the invoice; an empty list means that links exist but each linked payment is deleted or could
// not be loaded.
std::optional<std::vector<ZKPReceivePaymentDA::PaymentPtr>> ZKPReceivePaymentDA::getPaymentsForInvoice(
    const ZKPInvoice& invoice) {
    auto lines = ZKPReceivePaymentLineItemDA::accessor();
    const auto ids = lines ? lines->getPaymentIdsForInvoice(invoice) : std::nullopt;
    if (!ids || ids->empty()) return std::nullopt;
    std::vector<PaymentPtr> payments;
    for (const auto& id : *ids) {
        auto found = getSummaryById(id);
        auto payment = found ? std::dynamic_pointer_cast<ZKPReceivePayment>(*found) : nullptr;
        // The line table has no deleted flag, so deleted payments can only be filtered out once
        // they are loaded.
        if (payment && !payment->isDeleted()) payments.push_back(std::move(payment));
    }
    return payments;
}

// Loads the full detail of each linked invoice. No error is collected, so an invoice that fails to
// load is just absent, and the list can be shorter than the number of links.
std::optional<std::vector<ZKPReceivePaymentDA::InvoicePtr>> ZKPReceivePaymentDA::getInvoicesForPayment(
    const ZKPReceivePayment& payment) {
    auto lines = ZKPReceivePaymentLineItemDA::accessor();
    const auto ids = lines ? lines->getInvoiceIdsForPayment(payment) : std::nullopt;
    if (!ids || ids->empty()) return std::nullopt;
    auto invoices = ZKPInvoiceDA::accessor();
    std::vector<InvoicePtr> found;
    for (const auto& id : *ids) {
        auto invoice = invoices ? invoices->getInvoiceDetail(id, nullptr) : nullptr;
        if (invoice) found.push_back(std::move(invoice));
    }
    return found;
}

// Counts payments of inactive customers too, so the number can exceed the size of the list from
// getAllReceivePayments. A failed query counts as 0.
std::int64_t ZKPReceivePaymentDA::getNumPayments() {
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(
        base::format("SELECT COUNT(*) FROM %@ WHERE %@", std::string(kTable), std::string(kLive)));
    std::int64_t count = 0;
    if (rs) {
        if (rs->next()) count = rs->longLongIntForColumnIndex(0);
        rs->close();
    }
    return count;
}

// Gives one single-entry dictionary per month, from month text to count, newest first; months
// without payments do not appear. The date is read as seconds since 1970 in UTC, so 2678400 (31
// days) falls in "1970-02". The year-first text makes sorting by text the same as sorting by time.
std::vector<base::Dictionary> ZKPReceivePaymentDA::getNumPaymentsByMonth() {
    std::vector<base::Dictionary> months;
    auto rs = ZKPDBManager::sharedInstance()->executeSQLQuery(base::format(
        "SELECT strftime('%Y-%m', txnDate, 'unixepoch') AS month, COUNT(*) FROM %@ WHERE %@ AND txnDate IS NOT NULL "
        "GROUP BY month ORDER BY month DESC",
        std::string(kTable), std::string(kLive)));
    if (!rs) return months;
    while (rs->next()) {
        base::Dictionary entry;
        entry.set(rs->stringForColumnIndex(0).value_or(""), base::Value(base::Decimal::fromInt64(rs->longLongIntForColumnIndex(1))));
        months.push_back(std::move(entry));
    }
    rs->close();
    return months;
}

// Loads a payment with its lines. A payment can come back together with an error, when an invoice
// or the contact is missing; a null result means that the payment itself was not available.
ZKPReceivePaymentDA::PaymentPtr ZKPReceivePaymentDA::getPaymentDetail(const std::optional<std::string>& entityId,
                                                                      std::shared_ptr<ZKPError>* error) {
    auto found = getSummaryById(entityId);
    auto payment = found ? std::dynamic_pointer_cast<ZKPReceivePayment>(*found) : nullptr;
    if (!payment) {
        // A lookup that succeeded but gave no payment object counts as not found; a failed lookup
        // passes on its own error.
        if (error) *error = found ? ZKPError::errorWithCode(kZKPErrorEntityNotFound) : found.error();
        return nullptr;
    }
    // An error already set by the caller skips the lines, so pass in an empty one to get them.
    // Passing no error pointer at all still reads them.
    if (!error || !*error)
        if (auto lines = ZKPReceivePaymentLineItemDA::accessor()) (void)lines->readLineItemsForPayment(payment, error);
    // An earlier error, such as the one for missing invoices, is kept and not overwritten.
    if (error && !payment->contact() && !*error) *error = ZKPError::errorWithCode(kZKPErrorEntityNotFound);
    return payment;
}

// A payment takes precedence over an error: with a missing invoice or contact the call still
// succeeds, and that error is dropped.
ZKPEntityResult ZKPReceivePaymentDA::getDetailById(const std::optional<std::string>& entityId) {
    std::shared_ptr<ZKPError> error;
    if (auto payment = getPaymentDetail(entityId, &error)) return payment;
    // The fallback makes sure that a failure always carries an error object, even when the lookup
    // failed with a null one.
    return std::unexpected(error ? error : ZKPError::errorWithCode(kZKPErrorEntityNotFound));
}
