/*
 * Rebuilds the history of one transaction from its stored row and merges it with the notes. The
 * class name picks a query, and the label that the query returns tells entityFromRow which entity
 * to build and which columns to read, so the aliases in the queries and the names read there must
 * agree. Creation and e-mail nodes are then derived from the first row. The final merge compares
 * only the heads of the two lists, so each must already be newest first. The result stays in
 * feedForTransaction_ until it is generated or set again.
 */
#include "reports/ZKPTransactionFeedReport.h"

#include <limits>

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDeposit.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPJournalEntry.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPTransfer.h"
#include "model/accounting/ZKPVendor.h"
#include "model/feed/ZKPNoteFeedNode.h"
#include "model/feed/ZKPTxnFeedNode.h"
#include "reports/ZKPCustomerFeedReport.h"
#include "sql/ResultSet.h"

const base::Class& ZKPTransactionFeedReport::runtimeClass =
    base::ClassBuilder<ZKPTransactionFeedReport, ZKPTransactionReport>::lazy("ZKPTransactionFeedReport",
                                                                             [](auto&) {});

namespace {

// Row labels are compared without regard to ASCII case, while class names further down must match
// exactly.
bool is(std::string_view label, std::string_view word) { return base::asciiEqualsIgnoringCase(label, word); }

// Gives null when there is no account accessor, and the entity is then built without its account.
std::shared_ptr<ZKPAccount> accountFor(const sql::ResultSet& rs, std::string_view column) {
    auto accounts = ZKPAccountDA::accessor();
    return accounts ? accounts->getAccountById(rs.stringForColumn(column)) : nullptr;
}

// Both identifiers: from internalId and externalId on the older tables, else from id.
void readIdentity(const sql::ResultSet& rs, ZKPTransaction& entity) {
    // The column itself tells the table sets apart, because select() asks for internalId only on
    // the older tables. A V3 row with id 57 gets 57 as both identifiers.
    if (rs.columnIndexForName("internalId") >= 0) {
        entity.setInternalId(rs.stringForColumn("internalId"));
        entity.setExternalId(rs.stringForColumn("externalId"));
    } else {
        entity.setInternalId(rs.stringForColumn("id"));
        entity.setExternalId(rs.stringForColumn("id"));
    }
    // These columns are read for each kind of entity, so a new query has to supply txnDate,
    // totalAmount and syncToken, as a constant if the table has none.
    entity.setCreateTime(rs.dateForColumn("createTime"));
    entity.setLastUpdateTime(rs.dateForColumn("lastUpdateTime"));
    entity.setRawTxnDate(rs.dateForColumn("txnDate"));
    entity.setTotalAmount(decimalNumberForColumnIndex(rs, rs.columnIndexForName("totalAmount")));
    entity.setSyncToken(rs.stringForColumn("syncToken"));
}

// Builds a new entity and leaves the given one unchanged; the given one only lends its contact or
// customer, which are not looked up from the row. An unknown label yields null, and the caller
// then drops the row.
std::shared_ptr<ZKPTransaction> entityFromRow(const sql::ResultSet& rs, std::string_view label,
                                              const ZKPTransaction& given) {
    const auto deleted = rs.boolForColumn("deleted");
    if (is(label, "Payment") || is(label, "BillPayment")) {
        std::shared_ptr<ZKPPaymentTransaction> payment;
        if (is(label, "Payment")) {
            payment = std::make_shared<ZKPReceivePayment>();
        } else {
            payment = std::make_shared<ZKPBillPayment>();
        }
        payment->setPaymentNumber(rs.stringForColumn("txnNumber"));
        readIdentity(rs, *payment);
        // If the given transaction is not a payment, the cast yields null and the contact stays
        // unset.
        if (const auto* source = dynamic_cast<const ZKPPaymentTransaction*>(&given))
            payment->setContact(source->contact());
        payment->setIsDeleted(deleted);
        return payment;
    }
    if (is(label, "Purchase")) {
        auto purchase = std::make_shared<ZKPPurchase>();
        purchase->setPurchaseNumber(rs.stringForColumn("txnNumber"));
        readIdentity(rs, *purchase);
        purchase->setPurchaseType(
            ZKPPurchase::stringToPurchaseType(rs.stringForColumn("paymentType").value_or("")));
        purchase->setIsDeleted(deleted);
        purchase->setAccountRef(accountFor(rs, "accountRef"));
        // The reference alone does not say whose id it is, so the type chooses between the
        // customer and the vendor accessor. These two names are case-sensitive, and with another
        // type the payee stays unset.
        const auto payeeType = rs.stringForColumn("entityType");
        const auto payee = rs.stringForColumn("entityRef");
        if (payeeType == "Customer") {
            if (auto customers = ZKPCustomerDataAccessor::accessor())
                purchase->setPurchasedFrom(customers->getCustomerDetailById(payee));
        } else if (payeeType == "Vendor") {
            if (auto vendors = ZKPVendorDA::accessor())
                purchase->setPurchasedFrom(vendors->getVendorDetailById(payee));
        }
        return purchase;
    }
    if (is(label, "Bill")) {
        auto bill = std::make_shared<ZKPBill>();
        bill->setPurchaseNumber(rs.stringForColumn("txnNumber"));
        readIdentity(rs, *bill);
        bill->setDueDate(rs.dateForColumn("dueDate"));
        bill->setBalance(decimalNumberForColumnIndex(rs, rs.columnIndexForName("balance")));
        bill->setIsDeleted(deleted);
        bill->setAccountRef(accountFor(rs, "apAccountRef"));
        return bill;
    }
    if (is(label, "Deposit")) {
        auto deposit = std::make_shared<ZKPDeposit>();
        // No number is read for a deposit, whose query selects the constant 0 in that place; a
        // transfer is handled the same way.
        readIdentity(rs, *deposit);
        deposit->setBalance(decimalNumberForColumnIndex(rs, rs.columnIndexForName("balance")));
        deposit->setIsDeleted(deleted);
        deposit->setDepositToAccount(accountFor(rs, "depositToAccountId"));
        return deposit;
    }
    if (is(label, "Transfer")) {
        auto transfer = std::make_shared<ZKPTransfer>();
        readIdentity(rs, *transfer);
        transfer->setIsDeleted(deleted);
        transfer->setFromAccount(accountFor(rs, "fromAccountId"));
        transfer->setToAccount(accountFor(rs, "toAccountId"));
        return transfer;
    }
    if (is(label, "JournalEntry")) {
        auto entry = std::make_shared<ZKPJournalEntry>();
        entry->setDocNumber(rs.stringForColumn("txnNumber"));
        // This stores the query's constant 0 as the amount, so the reset to none has to come after
        // it.
        readIdentity(rs, *entry);
        // The journal entry takes no amount from its row.
        entry->setTotalAmount(std::nullopt);
        return entry;
    }
    // The three sales forms differ only in their number and the estimate's status; what they share
    // is filled in once below, through the base pointer.
    std::shared_ptr<ZKPSalesTransaction> sales;
    if (is(label, "Invoice")) {
        auto invoice = std::make_shared<ZKPInvoice>();
        invoice->setInvoiceNumber(rs.stringForColumn("txnNumber"));
        sales = invoice;
    } else if (is(label, "SalesReceipt")) {
        auto receipt = std::make_shared<ZKPSalesReceipt>();
        receipt->setSalesReceiptNumber(rs.stringForColumn("txnNumber"));
        sales = receipt;
    } else if (is(label, "Estimate")) {
        auto estimate = std::make_shared<ZKPEstimate>();
        estimate->setEstimateNumber(rs.stringForColumn("txnNumber"));
        estimate->setStatus(rs.stringForColumn("status"));
        sales = estimate;
    } else {
        return nullptr;
    }
    readIdentity(rs, *sales);
    // The customer object is carried over from the given transaction, which saves a lookup by the
    // row's customerId.
    if (const auto* source = dynamic_cast<const ZKPSalesTransaction*>(&given))
        sales->setCustomer(source->customer());
    sales->setDueDate(rs.dateForColumn("dueDate"));
    sales->setBalance(decimalNumberForColumnIndex(rs, rs.columnIndexForName("balance")));
    // Delivery time and address together decide later whether an e-mail node is added. Rows of the
    // older tables have NULL in both and so get none.
    sales->setDeliveryTime(rs.dateForColumn("deliveryTime"));
    sales->setTransactionEmailAddress(rs.stringForColumn("emailAddress"));
    sales->setIsDeleted(deleted);
    return sales;
}

// The classes of the query table, matched exactly.
bool isListedClass(const ZKPTransaction& txn) {
    // This list has to stay in step with the names in sqlForTransaction: a class added only there
    // would still get an empty feed from generate().
    static constexpr std::string_view kListed[] = {
        "ZKPInvoice",  "ZKPEstimate",    "ZKPReceivePayment", "ZKPSalesReceipt", "ZKPBill",
        "ZKPPurchase", "ZKPBillPayment", "ZKPDeposit",        "ZKPTransfer",     "ZKPJournalEntry"};
    const std::string name = txn.className();
    for (auto listed : kListed) {
        if (name == listed) return true;
    }
    return false;
}

// A node without a modified date counts as infinitely old, so it sorts behind the dated ones
// instead of breaking the comparison.
double seconds(const ZKPFeedNode& node) {
    const auto date = node.dateModified();
    return date ? date->timeIntervalSince1970() : -std::numeric_limits<double>::infinity();
}

}  // namespace

ZKPTransactionFeedReport::ZKPTransactionFeedReport(std::shared_ptr<ZKPTransaction> transaction,
                                                   bool autoGenerate)
    : ZKPTransactionReport(autoGenerate), transaction_(std::move(transaction)) {}

// The label is quoted and comes back as text in each row, while the number goes in bare and may be
// a column or the constant 0. The older-table switch changes the selected ids and the compared key
// together; readIdentity relies on that to recognise the table set.
std::string ZKPTransactionFeedReport::select(std::string_view label, std::string_view number, bool olderTable,
                                             std::string_view columns, std::string_view table,
                                             bool filterDeleted) const {
    std::string sql = base::format(
        "SELECT '%@' AS txnType, %@ AS txnNumber, %@, createTime, lastUpdateTime, %@ "
        "FROM %@ WHERE %@ = ?",
        label, number, olderTable ? "internalId, externalId" : "id", columns, table,
        olderTable ? "externalId" : "id");
    if (filterDeleted) sql += base::format(" AND %@", kNotDeleted);
    // The date filter applies to the stored row itself. A transaction outside the range returns no
    // row, and so it gets no creation or e-mail node either, since both are derived from that row.
    const std::string dates = getDateConditional();
    if (!dates.empty()) sql += base::format(" AND %@", dates);
    // The order matters beyond display: the first node is taken as the latest state, and the merge
    // in generate() needs newest first.
    return sql + " ORDER BY lastUpdateTime DESC";
}

// The older invoice and sales-receipt tables keep no delivery: those columns read as NULL there.
std::string ZKPTransactionFeedReport::sqlForInvoiceTransaction(const ZKPTransaction&) const {
    const bool older = !usesV3Tables();
    // Both table sets return the same delivery and status names, so entityFromRow needs no second
    // branch for the older rows.
    return select(
        "Invoice", "invoiceNumber", older,
        base::format("customerId, txnDate, dueDate, totalAmount, balance, deleted, syncToken, '' AS status, "
                     "%@",
                     older ? "NULL AS deliveryTime, NULL AS emailAddress" : "deliveryTime, emailAddress"),
        older ? "invoice_table" : "invoice_table_v3", true);
}

std::string ZKPTransactionFeedReport::sqlForEstimateTransaction(const ZKPTransaction&) const {
    const bool older = !usesV3Tables();
    // The shared sales branch reads a due date and a balance, so NULL and 0 stand in for them
    // here; the status is a real column only in this query.
    return select(
        "Estimate", "estimateNumber", older,
        base::format("customerId, txnDate, NULL AS dueDate, totalAmount, 0 AS balance, deleted, syncToken, "
                     "status, %@",
                     older ? "NULL AS deliveryTime, NULL AS emailAddress" : "deliveryTime, emailAddress"),
        older ? "estimate_table" : "estimate_table_v3", true);
}

std::string ZKPTransactionFeedReport::sqlForReceivePaymentTransaction(const ZKPTransaction&) const {
    const bool older = !usesV3Tables();
    // No delivery columns are selected, because the payment branch of entityFromRow reads none.
    return select(
        "Payment", "paymentNumber", older,
        "customerId, txnDate, NULL AS dueDate, totalAmount, 0 AS balance, deleted, syncToken, '' AS status",
        older ? "receive_payment_table" : "received_payment_table_v3", true);
}

std::string ZKPTransactionFeedReport::sqlForSalesReceiptTransaction(const ZKPTransaction&) const {
    const bool older = !usesV3Tables();
    // The constant due date and balance are there for the shared sales branch, as with estimates.
    return select(
        "SalesReceipt", "salesReceiptNumber", older,
        base::format("customerId, txnDate, NULL AS dueDate, totalAmount, 0 AS balance, deleted, syncToken, "
                     "'' AS status, %@",
                     older ? "NULL AS deliveryTime, NULL AS emailAddress" : "deliveryTime, emailAddress"),
        older ? "sales_receipt_table" : "salesreceipt_table_v3", true);
}

std::string ZKPTransactionFeedReport::sqlForBillTransaction(const ZKPTransaction&) const {
    // The V3 table is read whatever usesV3Tables() answers, and the row is matched on id. The same
    // holds for bill payments, deposits, transfers and journal entries.
    return select("Bill", "purchaseNumber", false,
                  "apAccountRef, txnDate, dueDate, totalAmount, balance, deleted, syncToken, '' AS status",
                  "bill_table_v3", true);
}

std::optional<std::string> ZKPTransactionFeedReport::sqlForPurchaseTransaction(const ZKPTransaction&) const {
    // Without the V3 tables there is no purchase query. The caller gets none, and the feed of a
    // purchase then consists of its notes.
    if (!usesV3Tables()) return std::nullopt;
    return select("Purchase", "purchaseNumber", false,
                  "accountRef, paymentType, entityType, entityRef, txnDate, NULL AS dueDate, totalAmount, "
                  "0 AS balance, 0 AS deleted, syncToken, '' AS status",
                  "purchase_table_v3", true);
}

std::string ZKPTransactionFeedReport::sqlForBillPaymentTransaction(const ZKPTransaction&) const {
    return select("BillPayment", "paymentNumber", false,
                  "txnDate, totalAmount, 0 AS balance, deleted, syncToken, '' AS status",
                  "bill_payment_table_v3", true);
}

std::string ZKPTransactionFeedReport::sqlForDepositTransaction(const ZKPTransaction&) const {
    // The account column at the end is needed by entityFromRow to look up the account deposited
    // to.
    return select("Deposit", "0", false,
                  "txnDate, totalAmount, 0 AS balance, deleted, syncToken, '' AS status, depositToAccountId",
                  "deposit_table_v3", true);
}

std::string ZKPTransactionFeedReport::sqlForTransferTransaction(const ZKPTransaction&) const {
    // Both account ids must be selected, since the entity looks up its source and its target
    // account from them.
    return select(
        "Transfer", "0", false,
        "txnDate, totalAmount, 0 AS balance, deleted, syncToken, '' AS status, fromAccountId, toAccountId",
        "transfer_table_v3", true);
}

std::string ZKPTransactionFeedReport::sqlForJournalEntryTransaction(const ZKPTransaction&) const {
    // The one query that passes false for the deletion filter: rows are not filtered by that flag,
    // and the deleted column is a constant 0, as is the amount.
    return select("JournalEntry", "docNumber", false,
                  "txnDate, 0 AS totalAmount, 0 AS balance, 0 AS deleted, syncToken, '' AS status",
                  "journal_entry_table_v3", false);
}

// The name reported by className() decides, not the C++ type, so a subclass that reports a name of
// its own gets no query.
std::optional<std::string> ZKPTransactionFeedReport::sqlForTransaction(const ZKPTransaction& txn) const {
    const std::string name = txn.className();
    if (name == "ZKPInvoice") return sqlForInvoiceTransaction(txn);
    if (name == "ZKPEstimate") return sqlForEstimateTransaction(txn);
    if (name == "ZKPReceivePayment") return sqlForReceivePaymentTransaction(txn);
    if (name == "ZKPSalesReceipt") return sqlForSalesReceiptTransaction(txn);
    if (name == "ZKPBill") return sqlForBillTransaction(txn);
    if (name == "ZKPPurchase") return sqlForPurchaseTransaction(txn);
    if (name == "ZKPBillPayment") return sqlForBillPaymentTransaction(txn);
    if (name == "ZKPDeposit") return sqlForDepositTransaction(txn);
    if (name == "ZKPTransfer") return sqlForTransferTransaction(txn);
    if (name == "ZKPJournalEntry") return sqlForJournalEntryTransaction(txn);
    return std::nullopt;
}

std::optional<ZKPTransactionFeedReport::TxnNodeList> ZKPTransactionFeedReport::fetchTxnFeedForTransaction(
    const std::shared_ptr<ZKPTransaction>& transaction) const {
    // None is kept for a missing transaction or a class without a query; a failed query or one
    // without rows gives an empty list instead.
    if (!transaction) return std::nullopt;
    const auto sql = sqlForTransaction(*transaction);
    if (!sql) return std::nullopt;
    TxnNodeList nodes;
    // The external id is bound for both table sets; it is compared with externalId in the older
    // tables and with id in the V3 ones.
    auto rs = query(*sql, {base::Value(transaction->externalId().value_or(""))});
    if (!rs) return nodes;
    while (rs->next()) {
        const std::string label = rs->stringForColumn("txnType").value_or("");
        auto entity = entityFromRow(*rs, label, *transaction);
        if (!entity) continue;
        auto node = std::make_shared<ZKPTxnFeedNode>();
        // The node gets its own copies of the dates, and sorting and merging look at the node's
        // modified date, not at the entity's.
        node->setDateCreated(entity->createTime());
        node->setDateModified(entity->lastUpdateTime());
        node->setTxnType(label);
        node->setTransaction(entity);
        nodes.push_back(std::move(node));
    }
    rs->close();
    if (nodes.empty()) return nodes;

    // Copying the pointer keeps this node alive and reachable while the insertions below may move
    // the vector's storage; a reference to the front element could dangle.
    const auto first = nodes.front();
    const auto& entity = first->transaction();
    // A row without a creation time takes its update time, and no separate creation node is made
    // for it.
    if (!entity->createTime()) {
        // Equal times mean no later change, so one node is enough. Created at 10:00 and updated at
        // 12:00 gives two nodes: the stored state at 12:00 and, behind it, the creation at 10:00.
        entity->setCreateTime(entity->lastUpdateTime());
    } else if (entity->createTime() != entity->lastUpdateTime()) {
        // Carries only the two times, both set to the creation. Ids, number and amount are not
        // set, so a reader of this node has to rely on its dates and type.
        auto creation = std::make_shared<ZKPTransaction>();
        creation->setCreateTime(entity->createTime());
        creation->setLastUpdateTime(entity->createTime());
        auto node = std::make_shared<ZKPTxnFeedNode>();
        node->setTransaction(creation);
        node->setDateCreated(entity->createTime());
        node->setDateModified(entity->createTime());
        node->setTxnType(first->txnType());
        nodes.push_back(std::move(node));
    }

    // The cast yields null for payments, purchases and the other kinds that are not sales forms,
    // so these skip the e-mail step. A sales form needs both a delivery time and a non-empty
    // address.
    const auto sales = std::dynamic_pointer_cast<ZKPSalesTransaction>(entity);
    if (sales && sales->deliveryTime() && sales->transactionEmailAddress() &&
        !sales->transactionEmailAddress()->empty()) {
        auto sent = std::make_shared<ZKPSalesTransaction>();
        sent->setCreateTime(sales->createTime());
        sent->setLastUpdateTime(sales->deliveryTime());
        sent->setTransactionEmailAddress(sales->transactionEmailAddress());
        auto node = std::make_shared<ZKPTxnFeedNode>();
        node->setTransaction(sent);
        node->setDateCreated(sales->createTime());
        node->setDateModified(sales->deliveryTime());
        node->setTxnType(first->txnType());
        // The type is the same as that of the first node, so this flag is what marks the node as
        // an e-mail delivery.
        node->setIsEmailStatusNode(true);
        const double at = sales->deliveryTime()->timeIntervalSince1970();
        // Walks past the strictly newer nodes to keep the list newest first. With nodes at 12:00
        // and 10:00, a delivery at 11:00 lands between them, and one at 12:00 goes in front of the
        // node with the same time.
        auto position = nodes.begin();
        while (position != nodes.end() && seconds(**position) > at) ++position;
        nodes.insert(position, std::move(node));
    }
    return nodes;
}

ZKPTransactionFeedReport::NoteNodeList ZKPTransactionFeedReport::fetchNotesFeedForTransaction(
    const std::shared_ptr<ZKPTransaction>& transaction) {
    // The notes are taken in the order the customer feed report returns them; nothing here sorts
    // them again before the merge.
    return ZKPCustomerFeedReport::fetchNotesFeedForTransaction(transaction);
}

void ZKPTransactionFeedReport::generate() {
    // A class without a query has no feed at all, its notes included.
    if (!transaction_ || !isListedClass(*transaction_)) {
        // Stores an empty list and not none, so that a feed generated without nodes differs from
        // one that was not generated yet.
        feedForTransaction_ = NodeList{};
        return;
    }
    // None and an empty list are treated alike from here on, so a listed class whose query is
    // missing or fails still shows its notes.
    const TxnNodeList transactions = fetchTxnFeedForTransaction(transaction_).value_or(TxnNodeList{});
    const NoteNodeList notes = fetchNotesFeedForTransaction(transaction_);
    NodeList merged;
    merged.reserve(transactions.size() + notes.size());
    std::size_t t = 0;
    std::size_t n = 0;
    // Takes the newer of the two heads each time, and the note on a tie. Transactions at 12 and 10
    // with notes at 12 and 11 give note 12, transaction 12, note 11, transaction 10.
    while (t < transactions.size() && n < notes.size()) {
        if (seconds(*transactions[t]) > seconds(*notes[n])) {
            merged.push_back(transactions[t++]);
        } else {
            merged.push_back(notes[n++]);
        }
    }
    // At least one list is used up by now, so of these two appends at most one adds anything, and
    // its nodes are already in order. The casts are there because iterator offsets are signed.
    merged.insert(merged.end(), transactions.begin() + static_cast<std::ptrdiff_t>(t), transactions.end());
    merged.insert(merged.end(), notes.begin() + static_cast<std::ptrdiff_t>(n), notes.end());
    // The finished list replaces the old feed in one step, so the member does not hold a
    // half-merged feed.
    feedForTransaction_ = std::move(merged);
}
