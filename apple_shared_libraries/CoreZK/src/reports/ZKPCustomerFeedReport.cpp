/*
 * Builds an activity feed by turning SQL rows and attachments into feed nodes and merging the two
 * sorted lists into one. generateForCustomer drives a run: it empties the sub-feeds, has
 * fetchTxnFeedForCustomer and fetchNotesFeedForCustomer refill them while returning their nodes,
 * then passes both lists to mergeFeeds and publishes the result. A null customer switches the run
 * to the company-wide feed, which adds company nodes and fills the needs-attention feed. The SQL
 * text, its bound values and the column positions are kept in step by hand, so a change to one
 * column list has to be repeated in the others. An empty optional from a fetch or merge step means
 * cancelled, while a failed query only yields fewer nodes.
 */
#include "reports/ZKPCustomerFeedReport.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Operation.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/feed/ZKPCompanyFeedNode.h"
#include "model/feed/ZKPEstimatesFeed.h"
#include "model/feed/ZKPExpensesFeed.h"
#include "model/feed/ZKPInvoicesFeed.h"
#include "model/feed/ZKPNeedsAttentionFeed.h"
#include "model/feed/ZKPNoteFeedNode.h"
#include "model/feed/ZKPNotesFeed.h"
#include "model/feed/ZKPPaymentsFeed.h"
#include "model/feed/ZKPSalesReceiptsFeed.h"
#include "model/feed/ZKPTxnFeedNode.h"
#include "utilities/ZKPPerformanceTimer.h"

const base::Class& ZKPCustomerFeedReport::runtimeClass =
    base::ClassBuilder<ZKPCustomerFeedReport, ZKPReport>::lazy("ZKPCustomerFeedReport", [](auto&) {});

namespace {

using OperationPtr = ZKPCustomerFeedReport::OperationPtr;

// A run started without an operation can't be cancelled, since a null pointer counts as not
// cancelled.
bool cancelled(const OperationPtr& operation) { return operation && operation->isCancelled(); }

// Seconds since 1970 of a node's modification date; a node without one sorts and merges last.
double modifiedSeconds(const ZKPFeedNode& node) {
    const auto date = node.dateModified();
    return date ? date->timeIntervalSince1970() : -std::numeric_limits<double>::infinity();
}

// "column = ?" for one id, "column IN (?, ...)" for more; the ids are appended to `args`.
std::string customerCondition(std::string_view column, const std::vector<std::string>& ids,
                              std::vector<base::Value>& args) {
    // The values go in the same order as the question marks, so the returned text must be placed
    // in the statement in the order of the calls. With ids 7 and 9 and the column customerId, the
    // text is "customerId IN (?, ?)" and `args` grows by two.
    for (const auto& id : ids) args.emplace_back(id);
    if (ids.size() == 1) return base::format("%@ = ?", column);
    std::string marks;
    for (std::size_t i = 0; i < ids.size(); ++i) marks += i ? ", ?" : "?";
    return base::format("%@ IN (%@)", column, marks);
}

// Yields 1 only when a delivery time and a non-empty address are both stored; an address alone,
// with no delivery yet, gives 0.
constexpr std::string_view kSentTest =
    "(CASE WHEN deliveryTime IS NOT NULL AND emailAddress IS NOT NULL AND emailAddress != '' THEN 1 ELSE 0 "
    "END)";

// The twenty columns of each kind; `%@` of the purchase branch is its deleted column.
std::string invoiceColumns() {
    // This select comes first in the union, so its aliases name the columns of the whole result.
    // The other branches are matched to it by position alone and fill columns they lack with NULL,
    // 0 or an empty string.
    return base::format(
        "SELECT 'Invoice' AS txnType, invoiceNumber AS txnNumber, id, createTime, lastUpdateTime, "
        "customerId, "
        "txnDate, dueDate, totalAmount, balance, deleted, syncToken, status, NULL AS expirationDate, "
        "'' AS entityType, '' AS entityRef, '' AS accountId, eInvoiceStatus, 0 AS numSplits, %@ AS wasSent "
        "FROM invoice_table_v3",
        kSentTest);
}
std::string estimateColumns() {
    return base::format(
        "SELECT 'Estimate', estimateNumber, id, createTime, lastUpdateTime, customerId, txnDate, NULL, "
        "totalAmount, 0, deleted, syncToken, status, expirationDate, '', '', '', '', 0, %@ "
        "FROM estimate_table_v3",
        kSentTest);
}
std::string salesReceiptColumns() {
    return base::format(
        "SELECT 'SalesReceipt', salesReceiptNumber, id, createTime, lastUpdateTime, customerId, txnDate, "
        "NULL, "
        "totalAmount, 0, deleted, syncToken, status, NULL, '', '', '', '', 0, %@ FROM salesreceipt_table_v3",
        kSentTest);
}
// Payments have no status, due date or sent test here, so those positions hold fillers that keep
// the later columns aligned.
constexpr std::string_view kPaymentColumns =
    "SELECT 'Payment', paymentNumber, id, createTime, lastUpdateTime, customerId, txnDate, NULL, "
    "totalAmount, 0, "
    "deleted, syncToken, '', NULL, '', '', '', '', 0, 0 FROM received_payment_table_v3";
// Joining the lines and grouping by purchase gives one row per purchase, with COUNT(*) as its
// number of lines. MIN(l.accountId) is the purchase's account only when that count is 1. A
// purchase with no lines gives no row, because the join is an inner one. The caller has to add the
// GROUP BY.
std::string purchaseColumns(std::string_view deleted) {
    return base::format(
        "SELECT 'Purchase', p.purchaseNumber, p.id, p.createTime, p.lastUpdateTime, '', p.txnDate, NULL, "
        "p.totalAmount, 0, %@, p.syncToken, '', NULL, p.entityType, p.entityRef, MIN(l.accountId), '', "
        "COUNT(*), 0 FROM purchase_table_v3 p JOIN purchase_lineitemtable_v3 l ON l.transactionId = p.id",
        deleted);
}

// Column positions of the transaction query.
enum Column : int {
    // The order must follow the select lists above exactly: kTxnType is 0 and kWasSent is 19, the
    // twentieth column. A column inserted in one place only would shift every later read without
    // an error.
    kTxnType,
    kTxnNumber,
    kId,
    kCreateTime,
    kLastUpdateTime,
    kCustomerId,
    kTxnDate,
    kDueDate,
    kTotalAmount,
    kBalance,
    kDeleted,
    kSyncToken,
    kStatus,
    kExpirationDate,
    kEntityType,
    kEntityRef,
    kAccountId,
    kEInvoiceStatus,
    kNumSplits,
    kWasSent,
};

// The id is copied even when it is null or empty, but the type is set only for a real id, so a
// contact type of "Customer" implies a non-empty contact id.
void setCustomerContact(ZKPTxnFeedNode& node, const sql::ResultSet& rs) {
    auto contact = rs.stringForColumnIndex(kCustomerId);
    node.setContactId(contact);
    if (contact && !contact->empty()) node.setContactType(std::string("Customer"));
}

bool sameDate(const std::optional<base::Date>& a, const std::optional<base::Date>& b) { return a == b; }

}  // namespace

// The sub-feeds exist from construction on, and a generation uses them without a null check, so a
// replacement given through a setter must not be null.
ZKPCustomerFeedReport::ZKPCustomerFeedReport()
    : ZKPReport(true),
      estimates_(std::make_shared<ZKPEstimatesFeed>()),
      expenses_(std::make_shared<ZKPExpensesFeed>()),
      invoices_(std::make_shared<ZKPInvoicesFeed>()),
      attention_(std::make_shared<ZKPNeedsAttentionFeed>()),
      notes_(std::make_shared<ZKPNotesFeed>()),
      payments_(std::make_shared<ZKPPaymentsFeed>()),
      salesReceipts_(std::make_shared<ZKPSalesReceiptsFeed>()) {}

ZKPCustomerFeedReport::~ZKPCustomerFeedReport() = default;

// Keeps "no feed" apart from "empty feed": nullopt clears the list and makes
// overallFeedForCustomer return null, while an empty list counts as a present feed.
void ZKPCustomerFeedReport::setOverallFeedForCustomer(std::optional<NodeList> nodes) {
    hasFeed_ = nodes.has_value();
    feed_.setList(nodes ? std::move(*nodes) : NodeList{});
}

// Runs with notes, note counts and receipts included and no operation, so this form runs to its
// end.
void ZKPCustomerFeedReport::generateForCustomer(const std::shared_ptr<ZKPCustomer>& customer, bool withJobs) {
    generateForCustomer(customer, withJobs, true, true, true, nullptr);
}

// The steps run in a fixed order: clear, fetch transactions, fetch notes, merge, publish. The
// merged feed is replaced only in the last step, which is why each early return before it leaves
// the old one in place.
void ZKPCustomerFeedReport::generateForCustomer(const std::shared_ptr<ZKPCustomer>& customer, bool withJobs,
                                                bool includeNotes, bool includeNoteCounts,
                                                bool includeReceipts, const OperationPtr& operation) {
    auto timer =
        std::make_shared<ZKPPerformanceTimer>(std::string("ZKPCustomerFeedReport/GenerateForCustomer"), true);
    // Both fetch steps append to these feeds, so without the clearing a second run would file its
    // nodes next to those of the first.
    estimates_->clearData();
    expenses_->clearData();
    invoices_->clearData();
    attention_->clearData();
    notes_->clearData();
    payments_->clearData();
    salesReceipts_->clearData();

    auto transactions =
        fetchTxnFeedForCustomer(customer, withJobs, includeNoteCounts, includeReceipts, operation);
    timer->logLapWithDescription(std::string("fetchTxnFeedForCustomer"));
    if (!transactions || cancelled(operation)) return;

    // Stays empty when notes are not wanted, and the merge then just copies the transactions.
    NoteNodeList noteNodes;
    if (includeNotes) {
        auto fetched = fetchNotesFeedForCustomer(customer, withJobs, operation);
        timer->logLapWithDescription(std::string("fetchNotesFeedForCustomer"));
        if (!fetched) return;
        noteNodes = std::move(*fetched);
    }
    if (cancelled(operation)) return;

    auto merged = mergeFeeds(*transactions, noteNodes, operation);
    timer->logLapWithDescription(std::string("merging notes with txn feed"));
    if (!merged || cancelled(operation)) return;

    setOverallFeedForCustomer(std::move(*merged));
    // The cached search result was made from the previous feed. It is dropped together with its
    // text, so that the next filter starts from the new list.
    feed_.setLastFilteredResults(nullptr);
    feed_.setLastFilterString(std::nullopt);
    timer->stop();
    timer->logLapWithDescription(std::string("finished"));
}

std::optional<ZKPCustomerFeedReport::NodeList> ZKPCustomerFeedReport::mergeFeeds(
    const NodeList& transactions, const NoteNodeList& notes, const OperationPtr& operation) {
    // A two-pointer merge that takes the newer head each time, so it needs both lists sorted
    // already and does not sort them itself.
    NodeList merged;
    merged.reserve(transactions.size() + notes.size());
    std::size_t t = 0;
    std::size_t n = 0;
    while (t < transactions.size() && n < notes.size()) {
        if (cancelled(operation)) return std::nullopt;
        // With transactions modified at 50 and 30 and notes at 40 and 30, the result is
        // transaction 50, note 40, transaction 30, note 30. Two undated nodes compare as equal
        // too, and the transaction goes first.
        if (modifiedSeconds(*transactions[t]) >= modifiedSeconds(*notes[n])) {
            merged.push_back(transactions[t++]);
        } else {
            merged.push_back(notes[n++]);
        }
    }
    // At most one of the two lists still has elements here, so only one of these loops does any
    // work.
    for (; t < transactions.size(); ++t) {
        if (cancelled(operation)) return std::nullopt;
        merged.push_back(transactions[t]);
    }
    for (; n < notes.size(); ++n) {
        if (cancelled(operation)) return std::nullopt;
        merged.push_back(notes[n]);
    }
    return merged;
}

// An empty text resets the search cache and gives back the whole feed, which is null before a feed
// has been set.
ZKPCustomerFeedReport::ListPtr ZKPCustomerFeedReport::feedFilteredBy(std::string_view filter) {
    if (filter.empty()) {
        feed_.setLastFilterString(std::nullopt);
        feed_.setLastFilteredResults(nullptr);
        return overallFeedForCustomer();
    }
    return feed_.filteredBy(filter);
}

// The node goes to the front whatever its date, so the newest-first order holds only if the caller
// passes the latest change. Called before any generation, it creates a feed with this single node.
void ZKPCustomerFeedReport::insertIntoOverallFeedForCustomerFeedNode(
    const std::shared_ptr<ZKPFeedNode>& node) {
    NodeList nodes{node};
    if (hasFeed_) nodes.insert(nodes.end(), feed_.list()->begin(), feed_.list()->end());
    setOverallFeedForCustomer(std::move(nodes));
}

// Nodes are compared by pointer, so another node object for the same transaction stays in the
// feed. Afterwards a feed is present even if there was none before, possibly an empty one.
void ZKPCustomerFeedReport::removeFeedNode(const std::shared_ptr<ZKPFeedNode>& node) {
    NodeList nodes;
    if (hasFeed_) {
        for (const auto& each : *feed_.list()) {
            if (each != node) nodes.push_back(each);
        }
    }
    setOverallFeedForCustomer(std::move(nodes));
}

// A null customer gives an empty list, and so does a customer without an external id when jobs are
// not asked for. With jobs, the provider's order is kept.
std::vector<std::string> ZKPCustomerFeedReport::customerIds(const std::shared_ptr<ZKPCustomer>& customer,
                                                            bool withJobs) {
    std::vector<std::string> ids;
    if (!customer) return ids;
    if (!withJobs) {
        if (customer->externalId()) ids.push_back(*customer->externalId());
        return ids;
    }
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    ZKPFinancialDataProtocol::List<ZKPCustomer> all;
    if (provider) all = provider->getAllJobsForCustomer(customer);
    // Repeated ids are dropped at their second appearance, so each one is bound only once per
    // condition.
    std::unordered_set<std::string> seen;
    for (const auto& each : all) {
        if (each && each->externalId() && seen.insert(*each->externalId()).second)
            ids.push_back(*each->externalId());
    }
    // A provider that does not answer the customer itself still gives the customer's own rows.
    if (ids.empty() && customer->externalId()) ids.push_back(*customer->externalId());
    return ids;
}

// Produces one of two shapes: a filtered union without a row limit when there are ids, or a
// limited union without bound values. With two ids the filtered shape carries twelve values, two
// for each of its six conditions.
ZKPCustomerFeedReport::Statement ZKPCustomerFeedReport::transactionQuery(
    const std::optional<std::vector<std::string>>& ids) {
    Statement statement;
    const std::string notDeletedRow = std::string(kNotDeleted);
    if (ids && !ids->empty()) {
        auto& args = statement.args;
        std::string sql;
        sql += base::format("%@ WHERE %@ AND %@", invoiceColumns(), notDeletedRow,
                            customerCondition("customerId", *ids, args));
        sql += base::format(" UNION ALL %@ WHERE %@ AND %@", estimateColumns(), notDeletedRow,
                            customerCondition("customerId", *ids, args));
        sql += base::format(" UNION ALL %@ WHERE %@ AND %@", salesReceiptColumns(), notDeletedRow,
                            customerCondition("customerId", *ids, args));
        sql += base::format(" UNION ALL %@ WHERE %@ AND %@", kPaymentColumns, notDeletedRow,
                            customerCondition("customerId", *ids, args));
        // The payee and line conditions are built in separate statements because each call appends
        // to `args` and C++ leaves the evaluation order of function arguments open. The payee
        // values must come first, as their marks do in the text.
        const std::string payee = customerCondition("p.entityRef", *ids, args);
        // The line test is one uncorrelated set of purchase ids (a correlated test per purchase walks the
        // customer's lines once per purchase).
        const std::string line = customerCondition("x.customerId", *ids, args);
        // A purchase matches when the customer is its payee or is named on one of its lines. The
        // line test selects purchase ids and does not filter the joined lines, so COUNT(*) still
        // counts the whole purchase: with three lines, one of them for this customer, the count is
        // 3.
        sql += base::format(
            " UNION ALL %@ WHERE %@ AND ((p.entityType = 'Customer' AND %@) OR p.id IN (SELECT "
            "x.transactionId "
            "FROM purchase_lineitemtable_v3 x WHERE %@)) GROUP BY p.id",
            purchaseColumns("p.deleted"), notDeleted("p"), payee, line);
        statement.sql = std::move(sql);
        return statement;
    }
    // Each kind is wrapped in its own subquery because a member of a union can't carry ORDER BY
    // and LIMIT directly. The limit therefore applies per kind, and a busy kind can't push out the
    // others.
    const auto newest = [](const std::string& select, std::string_view where, std::string_view tail) {
        return base::format("SELECT * FROM (%@ WHERE %@%@ ORDER BY lastUpdateTime DESC LIMIT 100)", select,
                            where, tail);
    };
    // Five kinds of at most 100 rows give no more than 500 rows. For purchases the grouping
    // happens before the limit, so it counts purchases and not lines.
    statement.sql =
        newest(invoiceColumns(), notDeletedRow, "") + " UNION ALL " +
        newest(estimateColumns(), notDeletedRow, "") + " UNION ALL " +
        newest(salesReceiptColumns(), notDeletedRow, "") + " UNION ALL " +
        newest(std::string(kPaymentColumns), notDeletedRow, "") + " UNION ALL " +
        base::format("SELECT * FROM (%@ WHERE %@ GROUP BY p.id ORDER BY p.lastUpdateTime DESC LIMIT 100)",
                     purchaseColumns("0"), notDeleted("p"));
    return statement;
}

// Reads the lookups first, then turns each row into a node, sorts the nodes and files them into
// the sub-feeds. If the query gives no result set, the list holds only the company nodes, or
// nothing for a single customer.
std::optional<ZKPCustomerFeedReport::NodeList> ZKPCustomerFeedReport::fetchTxnFeedForCustomer(
    const std::shared_ptr<ZKPCustomer>& customer, bool withJobs, bool includeNoteCounts, bool includeReceipts,
    const OperationPtr& operation) {
    auto timer = std::make_shared<ZKPPerformanceTimer>(
        std::string("ZKPCustomerFeedReport/fetchTxnFeedForCustomer"), true);
    const bool companyWide = !customer;

    if (includeNoteCounts) {
        // The counts are stored in the report at once, so they stay replaced even if the run is
        // cancelled right after.
        fetchNoteCountsForTransactions();
        timer->logLapWithDescription(std::string("ZKPCustomerFeedReport: Fetching note counts"));
        if (cancelled(operation)) return std::nullopt;
    }
    ReceiptMap receipts;
    if (includeReceipts) {
        // Covers the purchases of the whole company, not just this customer's; the row loop picks
        // from it by purchase id.
        receipts = fetchReceiptsForExpenses();
        timer->logLapWithDescription(
            std::string("ZKPCustomerFeedReport: Fetching receipt image attachments for expenses"));
        if (cancelled(operation)) return std::nullopt;
    }

    auto provider = ZKPFinancialDataProvider::sharedInstance();
    const auto preferences = provider ? provider->getCompanyPreferences() : nullptr;
    const bool eTransactions = preferences && preferences->eTransactionEnabled();
    const auto informant = ZKPEnablingInformant::configured();
    // Without an informant purchases count as disabled. They are still queried then, but their
    // rows are dropped in the loop.
    const bool purchasesEnabled =
        informant && informant->isEntityEnabled(ZKPEntityBase::entityType(ZKPPurchase::runtimeClass));

    const Statement statement =
        transactionQuery(companyWide ? std::nullopt : std::optional(customerIds(customer, withJobs)));
    auto rs = query(statement.sql, statement.args);
    timer->logLapWithDescription(std::string("ZKPCustomerFeedReport: SQL query for transaction data"));
    if (cancelled(operation)) return std::nullopt;
    // Due dates are held days: the run compares them with today's day value. The needs-attention feed takes
    // a local moment of today (it makes the day itself), the local start of the same day.
    const double today = todayDay().timeIntervalSince1970();
    const double startOfTodayMoment = startOfToday().timeIntervalSince1970();

    NodeList nodes;
    if (rs) {
        auto accounts = ZKPAccountDA::accessor();
        // Account names found in this run, including accounts without a name.
        std::unordered_map<std::string, std::optional<std::string>> categories;
        while (rs->next()) {
            if (cancelled(operation)) return std::nullopt;
            auto node = std::make_shared<ZKPTxnFeedNode>();
            const auto type = rs->stringForColumnIndex(kTxnType).value_or("");
            node->setTxnNumber(rs->stringForColumnIndex(kTxnNumber));
            node->setTxnType(type);
            node->setTxnId(rs->stringForColumnIndex(kId));
            node->setDateCreated(rs->dateForColumnIndex(kCreateTime));
            node->setDateModified(rs->dateForColumnIndex(kLastUpdateTime));
            node->setTxnDate(rs->dateForColumnIndex(kTxnDate));
            node->setTotalAmount(decimalNumberForColumnIndex(*rs, kTotalAmount));
            node->setIsDeleted(rs->boolForColumnIndex(kDeleted));
            node->setSyncToken(rs->stringForColumnIndex(kSyncToken));
            const bool sent = rs->boolForColumnIndex(kWasSent);
            const bool salesForm = base::asciiEqualsIgnoringCase(type, "Invoice") ||
                                   base::asciiEqualsIgnoringCase(type, "Estimate") ||
                                   base::asciiEqualsIgnoringCase(type, "SalesReceipt");
            if (base::asciiEqualsIgnoringCase(type, "Payment")) {
                setCustomerContact(*node, *rs);
            } else if (base::asciiEqualsIgnoringCase(type, "Purchase")) {
                if (!purchasesEnabled) continue;
                const auto payeeType = rs->stringForColumnIndex(kEntityType);
                // Other payee types, and a null one, leave the purchase without a contact.
                if (payeeType == "Customer" || payeeType == "Vendor") {
                    node->setContactId(rs->stringForColumnIndex(kEntityRef));
                    node->setContactType(payeeType);
                }
                if (includeReceipts && node->txnId()) {
                    const auto found = receipts.find(*node->txnId());
                    if (found != receipts.end()) node->setAttachableId(found->second);
                }
                // With one line, MIN(accountId) is that line's own account, so the category can be
                // named. With more lines it would be an arbitrary pick, hence the general text in
                // the other branch.
                if (rs->intForColumnIndex(kNumSplits) == 1) {
                    // One lookup per account in a run.
                    const std::string accountId = rs->stringForColumnIndex(kAccountId).value_or("");
                    auto found = categories.find(accountId);
                    // An unknown account is stored as nullopt, so a failed lookup isn't repeated
                    // for later rows either.
                    if (found == categories.end()) {
                        const auto account = accounts ? accounts->getAccountById(accountId) : nullptr;
                        found = categories
                                    .emplace(accountId,
                                             account ? ZKPAccount::displayNameWithParent(*account, true)
                                                     : std::nullopt)
                                    .first;
                    }
                    node->setCategory(found->second);
                } else {
                    node->setCategory(
                        ZKPAppConfig::sharedInstance()
                            ->localizedStringForKey(std::string("PURCHASES.MULTIPLE.CATEGORIES"),
                                                    std::string("Multiple Categories"), std::nullopt)
                            .value_or("Multiple Categories"));
                }
            } else if (base::asciiEqualsIgnoringCase(type, "Invoice")) {
                const auto due = rs->dateForColumnIndex(kDueDate);
                // The comparison is strict: an invoice due yesterday gets its due date as
                // alternate date, one due today does not. This has to happen before the sort,
                // which asks each node for its modification date.
                if (due && due->timeIntervalSince1970() < today) {
                    node->setAlternateDate(due);
                    node->setUseAlternateDateToComputeDateModified(true);
                }
                // With e-transactions enabled the stored status is used as it is, even when null.
                // Otherwise "Sent" is derived from the delivery columns, and an unsent invoice
                // gets no status.
                if (eTransactions) {
                    node->setEInvoiceStatus(rs->stringForColumnIndex(kEInvoiceStatus));
                } else if (sent) {
                    node->setEInvoiceStatus(std::string("Sent"));
                }
            } else if (base::asciiEqualsIgnoringCase(type, "Estimate")) {
                // Goes with the needs-attention feed, to which estimates are offered only in the
                // company-wide run.
                if (companyWide) node->setExpirationDate(rs->dateForColumnIndex(kExpirationDate));
                if (sent) node->setEInvoiceStatus(std::string("Sent"));
            } else if (base::asciiEqualsIgnoringCase(type, "SalesReceipt")) {
                if (sent) node->setEInvoiceStatus(std::string("Sent"));
            }
            // Estimates and sales receipts pass here too, with the NULL due date and zero balance
            // that their select lists supply.
            if (salesForm) {
                setCustomerContact(*node, *rs);
                node->setDueDate(rs->dateForColumnIndex(kDueDate));
                node->setBalance(decimalNumberForColumnIndex(*rs, kBalance));
                node->setStatus(rs->stringForColumnIndex(kStatus));
                // Asked only now, when the due date, balance and status are already on the node.
                if (node->isInvoice() && node->isOverdue()) {
                    node->setAlternateDate(node->dueDate());
                    node->setUseAlternateDateToComputeDateModified(true);
                }
            }
            nodes.push_back(std::move(node));
        }
        rs->close();
    }
    timer->logLapWithDescription(std::string("ZKPCustomerFeedReport: Populating txn feed nodes"));
    if (cancelled(operation)) return std::nullopt;

    // Status 0 marks the creation of the company and 1 a later change. A company whose update time
    // equals its creation time gives just the first node, and one without a creation time gives
    // none.
    if (companyWide) {
        const auto info = provider ? provider->getCompanyInfo() : nullptr;
        if (info && info->createTime()) {
            auto created = std::make_shared<ZKPCompanyFeedNode>();
            created->setStatus(0);
            created->setStartDate(info->createTime());
            created->setModifiedDate(info->createTime());
            nodes.push_back(created);
            if (info->lastUpdateTime() && !sameDate(info->lastUpdateTime(), info->createTime())) {
                auto changed = std::make_shared<ZKPCompanyFeedNode>();
                changed->setStatus(1);
                changed->setStartDate(info->createTime());
                changed->setModifiedDate(info->lastUpdateTime());
                nodes.push_back(changed);
            }
        }
        timer->logLapWithDescription(std::string("ZKPCustomerFeedReport: Fetching company info"));
    }

    // Newest change first; equal dates keep the row order.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto& a, const auto& b) { return modifiedSeconds(*a) > modifiedSeconds(*b); });
    // Filing runs after the sort, so each sub-feed receives its nodes newest first.
    for (const auto& each : nodes) {
        if (cancelled(operation)) return std::nullopt;
        auto node = std::dynamic_pointer_cast<ZKPTxnFeedNode>(each);
        // Company nodes are not transaction nodes; they stay in the returned list but belong to no
        // sub-feed.
        if (!node) continue;
        if (node->isInvoice()) {
            invoices_->addInvoiceNode(node);
            if (companyWide) attention_->addInvoiceNodeIfAppropriate(node);
        } else if (node->isEstimate()) {
            estimates_->addEstimateNode(node);
            if (companyWide) attention_->addEstimateNodeIfAppropriate(node, startOfTodayMoment);
        } else if (node->isSalesReceipt()) {
            salesReceipts_->addSalesReceiptNode(node);
        } else if (node->isPurchase()) {
            expenses_->addExpenseNode(node);
        } else if (node->isReceivePayment()) {
            payments_->addPaymentNode(node);
        }
    }
    timer->logLapWithDescription(std::string("ZKPCustomerFeedReport: Populating subfeeds with txn nodes"));
    if (cancelled(operation)) return std::nullopt;
    if (companyWide) {
        // Invoices and estimates were offered to this feed in one mixed pass, so it is put in its
        // own order once the pass is over.
        attention_->sort();
        timer->logLapWithDescription(std::string("ZKPCustomerFeedReport: Sorting txns"));
    }
    timer->logInfo(std::string("Finished Constructing feed activity data"));
    return nodes;
}

// A missing accessor or an absent answer gives an empty list, not nullopt, so the caller goes on
// and publishes the transactions alone.
std::optional<ZKPCustomerFeedReport::NoteNodeList> ZKPCustomerFeedReport::fetchNotesFeedForCustomer(
    const std::shared_ptr<ZKPCustomer>& customer, bool withJobs, const OperationPtr& operation) {
    auto attachables = ZKPDataAccessor::accessor<ZKPAttachableDA>();
    ZKPAttachableDA::AttachableList found;
    if (attachables) {
        if (customer) {
            found = attachables->feedAttachablesForEntityIncludeSubs(customer, withJobs).value_or(found);
        } else {
            // The company-wide notes come from two queries of at most 50 each, so up to 100
            // attachments are joined here. Two sorted lists placed end to end are not sorted,
            // which is why the sort below is needed.
            found = attachables->feedAttachablesForV3EntityTypeLimitedTo("Customer", 50).value_or(found);
            const auto unlinked = attachables->feedAttachablesForEntityLimitedTo(nullptr, 50);
            if (unlinked) found.insert(found.end(), unlinked->begin(), unlinked->end());
            // An attachment linked to two customers is answered twice: one node each.
            std::unordered_set<std::string> seen;
            // Null entries must go before the sort, whose comparison dereferences both sides.
            // Attachments without an id can't be compared, so they are kept.
            std::erase_if(found, [&](const auto& attachable) {
                const auto id = attachable ? attachable->internalId() : std::nullopt;
                return !attachable || (id && !seen.insert(*id).second);
            });
            std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
                const auto da = a->lastUpdateTime();
                const auto db = b->lastUpdateTime();
                // A dated attachment comes before an undated one, and two undated ones count as
                // equal. This puts undated notes last, where mergeFeeds expects them.
                if (!da || !db) return da.has_value() && !db.has_value();
                return *da > *db;
            });
        }
    }
    NoteNodeList nodes;
    nodes.reserve(found.size());
    for (const auto& attachable : found) {
        if (cancelled(operation)) return std::nullopt;
        auto node = std::make_shared<ZKPNoteFeedNode>();
        node->setAttachable(attachable);
        nodes.push_back(node);
        notes_->addNoteNode(node);
    }
    return nodes;
}

// A null transaction, a missing accessor and an absent answer all give an empty list. The report's
// state isn't used, so it can be called without a generation.
ZKPCustomerFeedReport::NoteNodeList ZKPCustomerFeedReport::fetchNotesFeedForTransaction(
    const std::shared_ptr<ZKPTransaction>& transaction) {
    NoteNodeList nodes;
    auto attachables = ZKPDataAccessor::accessor<ZKPAttachableDA>();
    if (!attachables || !transaction) return nodes;
    const auto found = attachables->feedAttachablesForEntity(transaction);
    if (!found) return nodes;
    for (const auto& attachable : *found) {
        auto node = std::make_shared<ZKPNoteFeedNode>();
        node->setAttachable(attachable);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

void ZKPCustomerFeedReport::fetchNoteCountsForTransactions() {
    // A fresh map is made instead of clearing the old one, so whoever holds the earlier pointer
    // keeps its counts unchanged. If the query fails, the report is left with an empty map.
    noteCounts_ = std::make_shared<NoteCounts>();
    // IFNULL keeps attachments without a category: NULL != 'Signature' is not true in SQL and
    // would drop them. An invoice with id 42, two photos and one signature gets the entry
    // "Invoice:42" with 2, while a transaction without notes has no entry at all.
    auto rs = query(
        "SELECT a.linkedEntityType, a.linkedEntityId, COUNT(*) FROM attachable_association_table_v3 a "
        "JOIN attachable_table_v3 t ON t.id = a.attachableId "
        "WHERE a.linkedEntityType IN ('Invoice', 'Estimate', 'SalesReceipt', 'Payment', 'Purchase') "
        "AND IFNULL(t.category, '') != 'Signature' GROUP BY a.linkedEntityType, a.linkedEntityId");
    if (!rs) return;
    while (rs->next()) {
        const auto type = rs->stringForColumnIndex(0).value_or("");
        const auto id = rs->stringForColumnIndex(1).value_or("");
        (*noteCounts_)[base::format("%@:%@", type, id)] = rs->longLongIntForColumnIndex(2);
    }
    rs->close();
}

// Depends on the ascending order of the query: later rows overwrite earlier ones, so the last one
// written is the newest.
ZKPCustomerFeedReport::ReceiptMap ZKPCustomerFeedReport::fetchReceiptsForExpenses() {
    ReceiptMap receipts;
    auto rs = query(
        "SELECT a.linkedEntityId, t.id FROM attachable_table_v3 t "
        "JOIN attachable_association_table_v3 a ON a.attachableId = t.id "
        "WHERE a.linkedEntityType = 'Purchase' AND t.contentType IN ('jpg', 'png', 'image/jpeg', "
        "'image/png') "
        "ORDER BY t.lastUpdateTime ASC");
    if (!rs) return receipts;
    while (rs->next()) {
        auto purchase = rs->stringForColumnIndex(0);
        auto attachment = rs->stringForColumnIndex(1);
        // If purchase 5 has image A and a later image B, A is stored first and then replaced by B.
        // With plain insert the oldest image would win. Rows that lack either id are skipped.
        if (purchase && attachment) receipts.insert_or_assign(std::move(*purchase), std::move(*attachment));
    }
    rs->close();
    return receipts;
}
