// The v2 provider's sales transaction summaries: the four summary queries over the v2 tables, the lists
// built on them and the reads by identifier with their 500000 rule.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Clock.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "db/ZKPDatabase.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDepositToAccount.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPTerms.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"

// Reads invoices, sales receipts, received payments and estimates as summary objects from joined
// SQL. A summary query pastes fixed columns, the caller's condition, its own filters and an ORDER
// BY into one statement, then hands each result row to a row reader that fills the object and
// flags unresolved references. This struct lives for one such query and carries what its rows
// share: the clock reading and lookups already made. The list methods keep the objects and drop
// the flags, while the reads by identifier turn a flag into an error. Values travel beside the
// condition and must follow the order of its question marks.
struct ZKPFinancialDataProvider::SummaryCall {
    // Taken once per query, so that the due days of one list are counted from the same instant
    // even if the read runs past midnight.
    base::Date now;
    // Holds found terms only. An id that getTerms cannot find is looked up again for the next
    // invoice that names it.
    std::unordered_map<std::string, std::shared_ptr<ZKPTerms>> terms;
    // Holds found methods only, filled by paymentMethodOfCall for receipts and payments.
    std::unordered_map<std::string, std::shared_ptr<ZKPPaymentMethod>> paymentMethods;
    // Found and not found alike: the rows of one call share a sales tax.
    std::unordered_map<std::string, std::shared_ptr<ZKPSalesTax>> salesTaxes;

    // Calls look at most once per id within a query. If 200 rows name the same sales tax, the
    // first row pays for the lookup and 199 take the held pointer, so they share one object and a
    // change made through one row shows in the others.
    template <class Look>
    std::shared_ptr<ZKPSalesTax> salesTax(const std::optional<std::string>& id, Look look) {
        // A row without a sales tax id gets null here and leaves no entry in the map.
        if (!id) return nullptr;
        if (auto held = salesTaxes.find(*id); held != salesTaxes.end()) return held->second;
        // The result is stored even when it is null, so an id that is not cached costs one lookup
        // and not one per row.
        return salesTaxes.emplace(*id, look(id)).first->second;
    }
};

namespace {

using Provider = ZKPFinancialDataProvider;

// The customer columns that the customer row reader reads by name, the customer's note among them.
constexpr std::string_view kCustomerColumns =
    "customer_table.internalId AS customerInternalId, customer_table.externalId AS customerExternalId, "
    "customer_table.name AS customerName, customer_table.firstName AS firstName, "
    "customer_table.lastName AS lastName, customer_table.companyName AS customerCompanyName, "
    "customer_table.openBalance AS customerOpenBalance, customer_table.note AS note, "
    "customer_table.parentCustomerId AS parentCustomerId, customer_table.parentCustomerName AS "
    "parentCustomerName, "
    "customer_table.topLevelCustomerId AS topLevelCustomerId, "
    "customer_table.topLevelCustomerName AS topLevelCustomerName, customer_table.billWithParent AS "
    "billWithParent, "
    "customer_table.deleted AS customerDeleted";

// The header columns named alike in the three sales tables.
std::string salesNamedColumns(std::string_view table) {
    // The six placeholders take the same table name six times. The text ends in a comma and a
    // space because the queries paste the customer columns directly behind it; without them the
    // SELECT list would not parse.
    return base::format(
        "%@.customerTaxable AS customerTaxable, %@.taxBeforeDiscount AS taxBeforeDiscount, "
        "%@.shippingAddressFromCustomer AS shippingAddressFromCustomer, %@.shippingAddressId AS "
        "shippingAddressId, "
        "%@.billingAddressFromCustomer AS billingAddressFromCustomer, %@.billingAddressId AS "
        "billingAddressId, ",
        std::string(table), std::string(table), std::string(table), std::string(table), std::string(table),
        std::string(table));
}

// A transaction may hold either the external or the internal id of its customer, so both are
// compared. The join keyword is left to the query: INNER JOIN drops transactions without a
// matching customer row, LEFT JOIN keeps them with null customer columns.
std::string customerJoin(std::string_view table) {
    return base::format(
        "customer_table ON (%@.customerId=customer_table.externalId OR "
        "%@.customerId=customer_table.internalId)",
        std::string(table), std::string(table));
}

// The join is a LEFT JOIN so that a transaction with no terms, or with terms that are not cached,
// stays in the result. The SELECT lists here take no column of terms_table; the row readers fetch
// the terms by id through getTerms.
std::string termsJoin(std::string_view table) {
    return base::format(
        "LEFT JOIN terms_table ON (%@.termsId=terms_table.externalId OR %@.termsId=terms_table.internalId)",
        std::string(table), std::string(table));
}

// The caller's condition is bracketed, so that an OR inside it cannot reach past the filters after it.
std::string bracketed(std::string_view condition) { return "(" + std::string(condition) + ")"; }

// The NULL test is needed because NULL!=1 yields NULL in SQL, and WHERE drops such a row. A row
// whose deleted column was never filled therefore counts as present.
std::string notDeleted(std::string_view table) {
    return base::format("(%@.deleted IS NULL OR %@.deleted!=1)", std::string(table), std::string(table));
}

// A transaction without a status is not pending (a bare NOT LIKE would leave it out).
std::string notPending(std::string_view table) {
    // The pattern has no wildcard, so it is compared with the whole status: 'Pending' is filtered
    // out, while 'Pending approval' stays. The invoice and receipt queries use this filter; the
    // estimate and payment queries do not.
    return base::format("(%@.status IS NULL OR %@.status NOT LIKE 'Pending')", std::string(table),
                        std::string(table));
}

// The columns of the four header tables, in table order.
const std::vector<std::string>& headerColumns(std::string_view table) {
    // The four lists are built on the first call and live until the program ends, so the returned
    // references stay valid. orderBy offers these names as the sortable columns, so a new header
    // column has to be added here before a caller can sort by it.
    static const std::vector<std::string> invoice = {"internalId",
                                                     "externalId",
                                                     "createTime",
                                                     "lastUpdateTime",
                                                     "customerId",
                                                     "termsId",
                                                     "invoiceNumber",
                                                     "currency",
                                                     "txnDate",
                                                     "dueDate",
                                                     "discount",
                                                     "subTotal",
                                                     "taxRate",
                                                     "taxAmount",
                                                     "totalAmount",
                                                     "balance",
                                                     "status",
                                                     "note",
                                                     "msg",
                                                     "templateId",
                                                     "salesTaxId",
                                                     "discountRate",
                                                     "syncToken",
                                                     "customerTaxable",
                                                     "taxBeforeDiscount",
                                                     "shippingAddressFromCustomer",
                                                     "shippingAddressId",
                                                     "billingAddressFromCustomer",
                                                     "billingAddressId",
                                                     "deleted"};
    static const std::vector<std::string> receipt = {"internalId",
                                                     "externalId",
                                                     "createTime",
                                                     "lastUpdateTime",
                                                     "customerId",
                                                     "checkNumber",
                                                     "paymentMethodId",
                                                     "salesReceiptNumber",
                                                     "currency",
                                                     "txnDate",
                                                     "discount",
                                                     "subTotal",
                                                     "taxRate",
                                                     "taxAmount",
                                                     "totalAmount",
                                                     "status",
                                                     "note",
                                                     "msg",
                                                     "templateId",
                                                     "salesTaxId",
                                                     "discountRate",
                                                     "syncToken",
                                                     "customerTaxable",
                                                     "taxBeforeDiscount",
                                                     "shippingAddressFromCustomer",
                                                     "shippingAddressId",
                                                     "billingAddressFromCustomer",
                                                     "billingAddressId",
                                                     "deleted"};
    // Payments have no status, balance, tax or discount columns in this list, so a sort by one of
    // those names does not match a column of their table.
    static const std::vector<std::string> payment = {
        "internalId",         "externalId",       "createTime", "lastUpdateTime", "customerId",
        "paymentNumber",      "creditMemoAmount", "currency",   "txnDate",        "paymentMethodId",
        "depositToAccountId", "totalAmount",      "note",       "syncToken",      "deleted"};
    static const std::vector<std::string> estimate = {"internalId",
                                                      "externalId",
                                                      "createTime",
                                                      "lastUpdateTime",
                                                      "customerId",
                                                      "termsId",
                                                      "estimateNumber",
                                                      "currency",
                                                      "txnDate",
                                                      "discount",
                                                      "subTotal",
                                                      "taxRate",
                                                      "taxAmount",
                                                      "totalAmount",
                                                      "active",
                                                      "note",
                                                      "msg",
                                                      "templateId",
                                                      "salesTaxId",
                                                      "status",
                                                      "discountRate",
                                                      "dueDate",
                                                      "syncToken",
                                                      "customerTaxable",
                                                      "taxBeforeDiscount",
                                                      "shippingAddressFromCustomer",
                                                      "shippingAddressId",
                                                      "billingAddressFromCustomer",
                                                      "billingAddressId",
                                                      "acceptedBy",
                                                      "expirationDate",
                                                      "acceptedDate",
                                                      "deleted"};
    // The name must match exactly. Any name other than the first three falls through to the
    // estimate columns, so a further table needs its own branch here.
    if (table == "invoice_table") return invoice;
    if (table == "sales_receipt_table") return receipt;
    if (table == "receive_payment_table") return payment;
    return estimate;
}

// The ORDER BY of the descriptors that name a column of the header table (written qualified) or one of
// the queries' customer aliases; any other key is logged and left out, so that no caller's text reaches
// the statement.
std::string orderBy(const Provider::Sort& sort, std::string_view table) {
    // Without descriptors the statement gets no ORDER BY, and the row order is then whatever the
    // database delivers.
    if (!sort) return {};
    // Header columns are written with their table name because names such as internalId,
    // externalId and deleted exist in customer_table too and would be ambiguous alone. The
    // pass-through names are aliases from the SELECT lists, so they stay unqualified.
    return ZKPQueryDescriptor::getOrderByString(ZKPQueryDescriptor::columnSortDescriptors(
        *sort,
        {.table = table,
         .columns = headerColumns(table),
         .noun = "transaction",
         .passThrough = {"customerInternalId", "customerExternalId", "customerName", "customerCompanyName",
                         "customerOpenBalance", "firstName", "lastName", "paymentId"}}));
}

// A missing identifier becomes a default-constructed value rather than an empty string, so that it
// is not compared as if it were an id of no characters.
base::Value text(const std::optional<std::string>& value) {
    return value ? base::Value(*value) : base::Value();
}

// Today's day value: due days before it are past.
base::Date todaysDay() { return sameDayNoonUTC(base::Clock::now()); }

// The first day counted by a past-days read: today's day value less the days.
base::Date pastDays(std::int64_t days) { return dateByAddingDaysUTC(todaysDay(), -days); }

// Counts whole days between the local date of now and the due day, which is held as noon UTC. A
// missing due date gives 0, the same number as a bill due today, so a caller who must tell them
// apart has to look at the due date itself.
std::int32_t daysDue(const std::optional<base::Date>& due, base::Date now) {
    if (!due) return 0;
    const auto days = daysFromLocalDateToUTCNoonDate(now, *due);
    // The clamp comes before the narrowing cast, so a far-off date stops at the limit instead of
    // wrapping. A distance of 3000000000 days, for example, becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(days, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The customer reference of a row names no cached customer row: a reference without a customer id.
bool customerUnresolved(const sql::ResultSet& rs, int referenceIndex, int customerIdIndex) {
    // Three cases matter. No reference at all is false, because the transaction simply has no
    // customer. A reference with a matched customer id is false as well. A reference beside a null
    // customer id is true, which is what a LEFT JOIN without a match leaves behind.
    return !rs.columnIsNull(referenceIndex) && rs.columnIsNull(customerIdIndex);
}

// Keeps the order of the rows and copies the shared pointers, not the objects. The unresolved
// flags end here, so a list gives its caller no sign that one of its entries has a missing
// reference.
template <class Row>
std::vector<decltype(Row::object)> objects(const std::vector<Row>& rows) {
    std::vector<decltype(Row::object)> made;
    made.reserve(rows.size());
    for (const auto& row : rows) made.push_back(row.object);
    return made;
}

// The list of one summary query, timed under `task`.
template <class T, class Query>
std::vector<std::shared_ptr<T>> timed(const std::string& task, Query query) {
    // The query arrives as a callable and runs after the timer has started, so the logged time
    // covers the SQL, the row readers with their lookups, and the unwrapping. Passing a finished
    // result instead would measure next to nothing.
    auto timer = ZKPPerformanceTimer::timer();
    auto made = objects(query());
    timer->log(task);
    return made;
}

// The per-identifier read for the customer and every job below it, concatenated in identifier order.
template <class T, class Read>
std::vector<std::shared_ptr<T>> concatenated(const std::vector<std::string>& ids, Read read) {
    // The sort given to the per-identifier read orders each part by itself, and the parts are not
    // merged. With three invoices for the customer and two for a job, the result is the customer's
    // three in order followed by the job's two in order. An id listed twice contributes its rows
    // twice.
    std::vector<std::shared_ptr<T>> made;
    for (const auto& id : ids) {
        auto part = read(std::optional<std::string>(id));
        // Some of the per-identifier reads return an optional list and others a plain one. The
        // test is made at compile time, so the branch that does not fit the type is never
        // compiled.
        if constexpr (requires { part.has_value(); }) {
            // A part without a value adds nothing and does not stop the reads for the remaining
            // ids.
            if (part) made.insert(made.end(), part->begin(), part->end());
        } else {
            made.insert(made.end(), part.begin(), part.end());
        }
    }
    return made;
}

// The temporary estimate table lives on one connection; reads of it on one connection take turns.
std::mutex& temporaryTableLock(const void* connection) {
    // This mutex protects only the map of locks and is released on return; the caller then waits
    // on the connection's own mutex. A slow read on one connection therefore does not hold up
    // another connection that is just fetching its lock.
    static std::mutex guard;
    // Allocated once and never freed, so a thread still reading while the program shuts down finds
    // the map intact. Nodes of a std::map do not move when others are added, which keeps each
    // returned reference valid.
    static auto* locks = new std::map<const void*, std::mutex>();
    const std::lock_guard lock(guard);
    // The first request for a connection creates its mutex in place. Entries are not removed, so a
    // later connection at the same address takes over the mutex already there.
    return (*locks)[connection];
}

// Holds two question marks, so callers bind the customer id twice. It compares with the joined
// customer row and so finds the customer by either id, whichever of them the transaction stores.
constexpr std::string_view kCustomerIdCondition =
    "(customer_table.externalId=? OR customer_table.internalId=?)";

}  // namespace

// ---- The summary queries

std::vector<Provider::SummaryRow<ZKPInvoice>> ZKPFinancialDataProvider::getInvoiceSummaryArguments(
    const Sort& sort, std::string_view condition, std::vector<base::Value> values) const {
    // An empty result has several possible causes: no database manager, a failed statement or no
    // matching rows. The caller cannot tell them apart from the return value.
    std::vector<SummaryRow<ZKPInvoice>> rows;
    if (!dbManager_) return rows;
    // The row reader takes the first 23 columns by position, 0 for the invoice id up to 22 for the
    // customer's open balance, so a column inserted among them shifts every later index. The
    // invoice's own note is renamed invoiceNote because the plain name note belongs to the
    // customer's note, which is read by name. The inner join and active=1 leave out invoices whose
    // customer is inactive or not cached.
    const std::string sql = base::format(
        "SELECT invoice_table.internalId, invoice_table.customerId, customer_table.internalId, "
        "invoice_table.balance, "
        "invoice_table.taxAmount, invoice_table.taxRate, invoice_table.subTotal, invoice_table.totalAmount, "
        "invoice_table.dueDate, invoice_table.txnDate, invoice_table.invoiceNumber, customer_table.name, "
        "invoice_table.currency, invoice_table.termsId, invoice_table.note AS invoiceNote, "
        "invoice_table.msg, "
        "invoice_table.discount, invoice_table.salesTaxId, invoice_table.discountRate, "
        "customer_table.companyName, "
        "invoice_table.lastUpdateTime, invoice_table.syncToken, customer_table.openBalance, %@%@ "
        "FROM invoice_table INNER JOIN %@ %@ "
        "WHERE %@ AND %@ AND %@ AND customer_table.active=1 %@",
        salesNamedColumns("invoice_table"), std::string(kCustomerColumns), customerJoin("invoice_table"),
        termsJoin("invoice_table"), bracketed(condition), notDeleted("invoice_table"),
        notPending("invoice_table"), orderBy(sort, "invoice_table"));
    // The question marks all come from the caller's condition, since the fixed parts of this
    // statement have none. Text from outside belongs in values and not in the condition, which is
    // pasted in as SQL.
    auto rs = dbManager_->executeSQLQuery(sql, std::move(values));
    if (!rs) return rows;
    // Created after the query has succeeded and dropped with it, so lookups held for one list are
    // never reused by a later one.
    SummaryCall call{.now = base::Clock::now()};
    while (rs->next()) rows.push_back(newInvoiceFromResultSet(*rs, call));
    rs->close();
    return rows;
}

// Expects the column order of the invoice query and a result set already standing on a row. It
// does not advance or close the result set.
Provider::SummaryRow<ZKPInvoice> ZKPFinancialDataProvider::newInvoiceFromResultSet(const sql::ResultSet& rs,
                                                                                   SummaryCall& call) const {
    auto invoice = std::make_shared<ZKPInvoice>();
    // Column 1 is the customer reference stored on the invoice and column 2 is the internal id of
    // the joined customer row.
    SummaryRow<ZKPInvoice> row{.object = invoice, .unresolved = customerUnresolved(rs, 1, 2)};
    invoice->setInternalId(rs.stringForColumnIndex(0));
    invoice->setBalance(decimalNumberForColumnIndex(rs, 3));
    invoice->setTaxAmount(decimalNumberForColumnIndex(rs, 4));
    invoice->setTaxRate(decimalNumberForColumnIndex(rs, 5));
    invoice->setSubTotal(decimalNumberForColumnIndex(rs, 6));
    // The qualified call takes the base class's setter directly, even if the invoice type has an
    // override of its own. The receipt, payment and estimate readers do the same.
    invoice->ZKPTransaction::setTotalAmount(decimalNumberForColumnIndex(rs, 7));
    const auto due = timeStampForColumnIndex(rs, 8);
    invoice->setDueDate(due);
    // Uses the query's shared clock reading, not a fresh one, and gives 0 when the invoice has no
    // due date.
    invoice->setNumDaysDue(daysDue(due, call.now));
    invoice->setRawTxnDate(timeStampForColumnIndex(rs, 9));
    invoice->setInvoiceNumber(rs.stringForColumnIndex(10));
    invoice->setCurrency(rs.stringForColumnIndex(12));
    invoice->setNote(rs.stringForColumnIndex(14));
    invoice->setMsg(rs.stringForColumnIndex(15));
    invoice->setDiscount(decimalNumberForColumnIndex(rs, 16));
    invoice->setDiscountRate(decimalNumberForColumnIndex(rs, 18));
    invoice->setLastUpdateTime(timeStampForColumnIndex(rs, 20));
    invoice->setSyncToken(rs.stringForColumnIndex(21));
    readSalesSummaryNamedColumns(*invoice, rs);
    // Terms take one of three paths: already held from an earlier row, found by getTerms and then
    // held, or not found and replaced by a placeholder. An invoice without a terms id skips them
    // all and stays resolved.
    if (const auto termsId = rs.stringForColumnIndex(13)) {
        if (auto held = call.terms.find(*termsId); held != call.terms.end()) {
            invoice->setTerms(held->second);
        } else if (auto terms = getTerms(termsId)) {
            // The map gets its copy of the pointer first, because the next line moves the pointer
            // away.
            call.terms.emplace(*termsId, terms);
            invoice->setTerms(std::move(terms));
        } else {
            ZKP_LOG_ERROR(std::string(
                "Terms id referenced in invoice not found in terms table. Need to fetch from server."));
            // The placeholder carries nothing but the id, so the caller can still see which terms
            // are wanted. It is not put into the map, so each further invoice with this id repeats
            // the lookup and the log line and is flagged too.
            auto placeholder = std::make_shared<ZKPTerms>();
            placeholder->setExternalId(termsId);
            invoice->setTerms(std::move(placeholder));
            row.unresolved = true;
        }
    }
    // A sales tax that is not cached leaves the invoice without one and, unlike missing terms,
    // does not mark the row as unresolved.
    if (auto salesTax =
            call.salesTax(rs.stringForColumnIndex(17), [&](const auto& id) { return getSalesTax(id); }))
        invoice->setSalesTax(std::move(salesTax));
    return row;
}

// Differs from the invoice query in the customer join: a receipt may have no customer, as with a
// sale over the counter, and must still be listed.
std::vector<Provider::SummaryRow<ZKPSalesReceipt>> ZKPFinancialDataProvider::getSalesReceiptSummaryArguments(
    const Sort& sort, std::string_view condition, std::vector<base::Value> values) const {
    std::vector<SummaryRow<ZKPSalesReceipt>> rows;
    if (!dbManager_) return rows;
    // Because of the LEFT JOIN, a receipt without a customer row has a null customer_table.active;
    // the IS NULL branch in the WHERE lets it through, and a plain active=1 would turn the join
    // back into an inner one. Columns 0 to 21 are read by position, so this order and
    // newSalesReceiptFromResultSet must change together. The receipt's note is renamed to keep
    // note free for the customer's.
    const std::string sql = base::format(
        "SELECT sales_receipt_table.internalId, sales_receipt_table.customerId, customer_table.internalId, "
        "sales_receipt_table.taxAmount, sales_receipt_table.taxRate, sales_receipt_table.subTotal, "
        "sales_receipt_table.totalAmount, sales_receipt_table.txnDate, "
        "sales_receipt_table.salesReceiptNumber, "
        "customer_table.name, sales_receipt_table.currency, sales_receipt_table.note AS receiptNote, "
        "sales_receipt_table.msg, sales_receipt_table.checkNumber, sales_receipt_table.paymentMethodId, "
        "sales_receipt_table.discount, sales_receipt_table.salesTaxId, sales_receipt_table.discountRate, "
        "sales_receipt_table.syncToken, sales_receipt_table.lastUpdateTime, customer_table.companyName, "
        "customer_table.openBalance, %@%@ "
        "FROM sales_receipt_table LEFT JOIN %@ LEFT JOIN payment_method_table ON "
        "(sales_receipt_table.paymentMethodId=payment_method_table.externalId OR "
        "sales_receipt_table.paymentMethodId=payment_method_table.internalId) "
        "WHERE %@ AND %@ AND %@ AND (customer_table.active=1 OR customer_table.active IS NULL) %@",
        salesNamedColumns("sales_receipt_table"), std::string(kCustomerColumns),
        customerJoin("sales_receipt_table"), bracketed(condition), notDeleted("sales_receipt_table"),
        notPending("sales_receipt_table"), orderBy(sort, "sales_receipt_table"));
    auto rs = dbManager_->executeSQLQuery(sql, std::move(values));
    if (!rs) return rows;
    SummaryCall call{.now = base::Clock::now()};
    while (rs->next()) rows.push_back(newSalesReceiptFromResultSet(*rs, call));
    rs->close();
    return rows;
}

// Expects the column order of the receipt query. The payment method and sales tax are looked up by
// id, and a miss on either leaves the row resolved; the flag depends on the customer alone.
Provider::SummaryRow<ZKPSalesReceipt> ZKPFinancialDataProvider::newSalesReceiptFromResultSet(
    const sql::ResultSet& rs, SummaryCall& call) const {
    auto receipt = std::make_shared<ZKPSalesReceipt>();
    // This can be true here because of the LEFT JOIN. A null customerId gives false, while a
    // customerId such as 17 with no matching customer row gives true.
    SummaryRow<ZKPSalesReceipt> row{.object = receipt, .unresolved = customerUnresolved(rs, 1, 2)};
    receipt->setInternalId(rs.stringForColumnIndex(0));
    receipt->setTaxAmount(decimalNumberForColumnIndex(rs, 3));
    receipt->setTaxRate(decimalNumberForColumnIndex(rs, 4));
    receipt->setSubTotal(decimalNumberForColumnIndex(rs, 5));
    receipt->ZKPTransaction::setTotalAmount(decimalNumberForColumnIndex(rs, 6));
    receipt->setRawTxnDate(timeStampForColumnIndex(rs, 7));
    receipt->setSalesReceiptNumber(rs.stringForColumnIndex(8));
    receipt->setCurrency(rs.stringForColumnIndex(10));
    receipt->setNote(rs.stringForColumnIndex(11));
    receipt->setMsg(rs.stringForColumnIndex(12));
    receipt->setCheckNumber(rs.stringForColumnIndex(13));
    receipt->setDiscountRate(decimalNumberForColumnIndex(rs, 17));
    receipt->setLastUpdateTime(timeStampForColumnIndex(rs, 19));
    receipt->setSyncToken(rs.stringForColumnIndex(18));
    readSalesSummaryNamedColumns(*receipt, rs);
    // When the id is set but the method is not cached, the receipt is given a null method, which
    // looks the same as a receipt that names none.
    if (!rs.columnIsNull(14))
        receipt->setPaymentMethod(paymentMethodOfCall(rs.stringForColumnIndex(14), call));
    if (auto salesTax =
            call.salesTax(rs.stringForColumnIndex(16), [&](const auto& id) { return getSalesTax(id); }))
        receipt->setSalesTax(std::move(salesTax));
    receipt->setDiscount(decimalNumberForColumnIndex(rs, 15));
    return row;
}

std::vector<Provider::SummaryRow<ZKPReceivePayment>>
ZKPFinancialDataProvider::getReceivePaymentSummaryArguments(const Sort& sort, std::string_view condition,
                                                            std::vector<base::Value> values) const {
    // Payments go without the pending filter and the terms join of the invoice query. The inner
    // join still leaves out payments whose customer is inactive or not cached.
    std::vector<SummaryRow<ZKPReceivePayment>> rows;
    if (!dbManager_) return rows;
    // The customer reference is read as customerExternalId, so that the customer columns list it once.
    const std::string sql = base::format(
        "SELECT receive_payment_table.internalId AS paymentId, receive_payment_table.customerId AS "
        "customerExternalId, "
        "customer_table.internalId AS customerInternalId, receive_payment_table.totalAmount AS totalAmount, "
        "receive_payment_table.txnDate AS txnDate, receive_payment_table.paymentNumber AS paymentNumber, "
        "receive_payment_table.creditMemoAmount AS creditMemoAmount, customer_table.name AS customerName, "
        "receive_payment_table.currency AS currency, receive_payment_table.note AS paymentNote, "
        "receive_payment_table.paymentMethodId AS paymentMethodId, "
        "receive_payment_table.depositToAccountId AS depositToAccountId, "
        "customer_table.companyName AS customerCompanyName, receive_payment_table.lastUpdateTime AS "
        "lastUpdateTime, "
        "receive_payment_table.syncToken AS syncToken, customer_table.openBalance AS customerOpenBalance, "
        "customer_table.firstName AS firstName, customer_table.lastName AS lastName, customer_table.note AS "
        "note, "
        "customer_table.parentCustomerId AS parentCustomerId, customer_table.parentCustomerName AS "
        "parentCustomerName, "
        "customer_table.topLevelCustomerId AS topLevelCustomerId, "
        "customer_table.topLevelCustomerName AS topLevelCustomerName, customer_table.billWithParent AS "
        "billWithParent, "
        "customer_table.deleted AS customerDeleted "
        "FROM receive_payment_table INNER JOIN %@ WHERE %@ AND %@ AND customer_table.active=1 %@",
        customerJoin("receive_payment_table"), bracketed(condition), notDeleted("receive_payment_table"),
        orderBy(sort, "receive_payment_table"));
    auto rs = dbManager_->executeSQLQuery(sql, std::move(values));
    if (!rs) return rows;
    SummaryCall call{.now = base::Clock::now()};
    while (rs->next()) rows.push_back(newReceivePaymentFromResultSet(*rs, call));
    rs->close();
    return rows;
}

// Reads by alias instead of by position, so the columns of the payment query may be reordered
// freely, but an alias must be renamed in both places at once.
Provider::SummaryRow<ZKPReceivePayment> ZKPFinancialDataProvider::newReceivePaymentFromResultSet(
    const sql::ResultSet& rs, SummaryCall& call) const {
    auto payment = std::make_shared<ZKPReceivePayment>();
    // The two indexes are looked up by name because customerUnresolved works on positions.
    // customerExternalId is the reference stored on the payment and customerInternalId comes from
    // the joined customer row.
    SummaryRow<ZKPReceivePayment> row{
        .object = payment,
        .unresolved = customerUnresolved(rs, rs.columnIndexForName("customerExternalId"),
                                         rs.columnIndexForName("customerInternalId"))};
    payment->setInternalId(rs.stringForColumn("paymentId"));
    payment->ZKPTransaction::setTotalAmount(decimalNumberForColumn(rs, "totalAmount"));
    payment->setRawTxnDate(timeStampForColumn(rs, "txnDate"));
    payment->setPaymentNumber(rs.stringForColumn("paymentNumber"));
    // The credit memo amount is handed over as text, while the total amount above is read as a
    // decimal number.
    payment->setCreditMemoAmount(rs.stringForColumn("creditMemoAmount"));
    payment->setCurrency(rs.stringForColumn("currency"));
    // The payment's note has its own alias, since the name note in this result is the customer's.
    payment->setNote(rs.stringForColumn("paymentNote"));
    payment->setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    payment->setSyncToken(rs.stringForColumn("syncToken"));
    payment->setContact(customerFromResultSet(rs));
    if (const auto methodId = rs.stringForColumn("paymentMethodId"))
        payment->setPaymentMethod(paymentMethodOfCall(methodId, call));
    // The account is not looked up; the object carries the external id alone. It is set even when
    // the payment names no account, so a caller must test the id and not the pointer.
    auto account = std::make_shared<ZKPDepositToAccount>();
    account->setExternalId(rs.stringForColumn("depositToAccountId"));
    payment->setDepositToAccount(std::move(account));
    return row;
}

// The pending filter is not applied to estimates, so pending ones are listed. The flag decides
// whether inactive estimates are kept; the customer must be active in both cases.
std::vector<Provider::SummaryRow<ZKPEstimate>> ZKPFinancialDataProvider::getEstimateSummaryArguments(
    const Sort& sort, std::string_view condition, std::vector<base::Value> values,
    bool includeInactive) const {
    std::vector<SummaryRow<ZKPEstimate>> rows;
    if (!dbManager_) return rows;
    // Columns 0 to 21 are read by position, and the accepted and expiration columns behind the
    // pasted groups are read by name. The comma after the two placeholders is needed because the
    // customer columns end without one. The same SELECT list is repeated in
    // getEstimateSummaryLimitToFirst and served by the same row reader, so both must be changed
    // alike.
    const std::string sql = base::format(
        "SELECT estimate_table.internalId, estimate_table.customerId, customer_table.internalId, "
        "estimate_table.taxAmount, estimate_table.taxRate, estimate_table.subTotal, "
        "estimate_table.totalAmount, "
        "estimate_table.txnDate, estimate_table.estimateNumber, customer_table.name, "
        "estimate_table.currency, "
        "estimate_table.termsId, estimate_table.note AS estimateNote, estimate_table.msg, "
        "estimate_table.active, "
        "estimate_table.salesTaxId, estimate_table.discount, estimate_table.status, "
        "estimate_table.discountRate, "
        "estimate_table.dueDate, estimate_table.syncToken, estimate_table.lastUpdateTime, %@%@, "
        "estimate_table.acceptedBy AS acceptedBy, estimate_table.acceptedDate AS acceptedDate, "
        "estimate_table.expirationDate AS expirationDate "
        "FROM estimate_table INNER JOIN %@ %@ WHERE %@ AND %@ AND customer_table.active=1%@ %@",
        salesNamedColumns("estimate_table"), std::string(kCustomerColumns), customerJoin("estimate_table"),
        termsJoin("estimate_table"), bracketed(condition), notDeleted("estimate_table"),
        std::string(includeInactive ? "" : " AND estimate_table.active=1"), orderBy(sort, "estimate_table"));
    auto rs = dbManager_->executeSQLQuery(sql, std::move(values));
    if (!rs) return rows;
    SummaryCall call{.now = base::Clock::now()};
    while (rs->next()) rows.push_back(newEstimateFromResultSet(*rs, call));
    rs->close();
    return rows;
}

// Works in two steps, because the choice of rows and their display order may differ. The first
// step copies the newest estimates into a temporary table; the second reads summaries from that
// table in the caller's order. With a limit of 5 and a sort by customer name, the result is the
// five latest estimates listed by name, not the first five names.
std::vector<Provider::SummaryRow<ZKPEstimate>> ZKPFinancialDataProvider::getEstimateSummaryLimitToFirst(
    const Sort& sort, std::uint64_t limit, std::string_view condition,
    std::vector<base::Value> values) const {
    std::vector<SummaryRow<ZKPEstimate>> rows;
    if (!dbManager_) return rows;
    // The connection serves as the key of the lock, since a temporary table is visible only on the
    // connection that made it.
    const auto connection = dbManager_->dbConnection();
    // Held until the method returns, so it covers both drops, the CREATE and the read. Without it,
    // a second call on the same connection could drop or replace the table between this call's
    // CREATE and its SELECT.
    const std::lock_guard turn(temporaryTableLock(connection.get()));
    constexpr std::string_view kDrop = "DROP TABLE IF EXISTS temp_estimate_table";
    (void)dbManager_->executeUncachedSQLUpdate(
        kDrop);  // absent is the usual case; the CREATE reports the rest
    // Appended last because LIMIT holds the last question mark: a customer condition with a limit
    // of 3 binds id, id, 3. The cap keeps the unsigned limit within the signed range; a larger one
    // would turn negative in the cast, and SQLite treats a negative LIMIT as no limit.
    values.emplace_back(static_cast<std::int64_t>(std::min<std::uint64_t>(
        limit, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))));
    // The condition and the deleted, active and customer filters are applied here, before the
    // LIMIT, so that rows filtered out do not use up places. Taking only the estimate_table
    // columns keeps the copy's column names the same as the original's.
    const std::string create = base::format(
        "CREATE TEMP TABLE temp_estimate_table AS SELECT estimate_table.* FROM estimate_table INNER JOIN %@ "
        "WHERE %@ AND estimate_table.active=1 AND %@ AND customer_table.active=1 "
        "ORDER BY estimate_table.txnDate DESC LIMIT ?",
        customerJoin("estimate_table"), bracketed(condition), notDeleted("estimate_table"));
    // If the CREATE fails, the SELECT is skipped, the result stays empty and the final drop still
    // runs.
    if (dbManager_->executeUncachedSQLUpdate(create, std::move(values))) {
        // The selection read as estimate_table, so that the summary columns and the caller's order apply.
        const std::string sql = base::format(
            "SELECT estimate_table.internalId, estimate_table.customerId, customer_table.internalId, "
            "estimate_table.taxAmount, estimate_table.taxRate, estimate_table.subTotal, "
            "estimate_table.totalAmount, "
            "estimate_table.txnDate, estimate_table.estimateNumber, customer_table.name, "
            "estimate_table.currency, "
            "estimate_table.termsId, estimate_table.note AS estimateNote, estimate_table.msg, "
            "estimate_table.active, "
            "estimate_table.salesTaxId, estimate_table.discount, estimate_table.status, "
            "estimate_table.discountRate, "
            "estimate_table.dueDate, estimate_table.syncToken, estimate_table.lastUpdateTime, %@%@, "
            "estimate_table.acceptedBy AS acceptedBy, estimate_table.acceptedDate AS acceptedDate, "
            "estimate_table.expirationDate AS expirationDate "
            "FROM temp_estimate_table AS estimate_table INNER JOIN %@ %@ %@",
            salesNamedColumns("estimate_table"), std::string(kCustomerColumns),
            customerJoin("estimate_table"), termsJoin("estimate_table"), orderBy(sort, "estimate_table"));
        // No values are bound, because the condition was already spent on the selection. The
        // customer is joined again for its columns only.
        if (auto rs = dbManager_->executeSQLQuery(sql)) {
            SummaryCall call{.now = base::Clock::now()};
            while (rs->next()) rows.push_back(newEstimateFromResultSet(*rs, call));
            // Closed before the table is dropped, because SQLite refuses to drop a table while a
            // statement is still reading it.
            rs->close();
        }
    }
    (void)dbManager_->executeUncachedSQLUpdate(kDrop);  // a table left over is dropped by the next call
    return rows;
}

// Serves both estimate queries and relies on their identical column order. The unresolved flag
// comes from the customer alone: terms or a sales tax that are not cached do not set it.
Provider::SummaryRow<ZKPEstimate> ZKPFinancialDataProvider::newEstimateFromResultSet(
    const sql::ResultSet& rs, SummaryCall& call) const {
    auto estimate = std::make_shared<ZKPEstimate>();
    SummaryRow<ZKPEstimate> row{.object = estimate, .unresolved = customerUnresolved(rs, 1, 2)};
    estimate->setInternalId(rs.stringForColumnIndex(0));
    estimate->setSyncToken(rs.stringForColumnIndex(20));
    estimate->setLastUpdateTime(timeStampForColumnIndex(rs, 21));
    estimate->setTaxAmount(decimalNumberForColumnIndex(rs, 3));
    estimate->setTaxRate(decimalNumberForColumnIndex(rs, 4));
    estimate->setSubTotal(decimalNumberForColumnIndex(rs, 5));
    estimate->ZKPTransaction::setTotalAmount(decimalNumberForColumnIndex(rs, 6));
    estimate->setRawTxnDate(timeStampForColumnIndex(rs, 7));
    estimate->setDueDate(timeStampForColumnIndex(rs, 19));
    // Read by name because it stands behind the pasted sales and customer columns, where a fixed
    // index would shift whenever one of those groups changes.
    estimate->setExpirationDate(timeStampForColumn(rs, "expirationDate"));
    estimate->setEstimateNumber(rs.stringForColumnIndex(8));
    estimate->setCurrency(rs.stringForColumnIndex(10));
    estimate->setNote(rs.stringForColumnIndex(12));
    estimate->setMsg(rs.stringForColumnIndex(13));
    estimate->setIsActive(rs.boolForColumnIndex(14));
    estimate->setDiscount(decimalNumberForColumnIndex(rs, 16));
    estimate->setStatus(rs.stringForColumnIndex(17));
    estimate->setDiscountRate(decimalNumberForColumnIndex(rs, 18));
    readSalesSummaryNamedColumns(*estimate, rs);
    // Terms are looked up for each row here and are not held in the call, unlike those of
    // invoices. No placeholder is made for terms that cannot be found.
    if (!rs.columnIsNull(11))
        estimate->setTerms(getTerms(rs.stringForColumnIndex(11)));  // none when not cached
    if (!rs.columnIsNull(15))
        estimate->setSalesTax(
            call.salesTax(rs.stringForColumnIndex(15), [&](const auto& id) { return getSalesTax(id); }));
    estimate->setAcceptedBy(rs.stringForColumn("acceptedBy"));
    estimate->setAcceptedDate(timeStampForColumn(rs, "acceptedDate"));
    return row;
}

// Shared by invoices, receipts and estimates. The query must contain both salesNamedColumns and
// kCustomerColumns, since the fields are found by alias. Payments do not pass through here.
void ZKPFinancialDataProvider::readSalesSummaryNamedColumns(ZKPSalesTransaction& sales,
                                                            const sql::ResultSet& rs) const {
    sales.setTaxBeforeDiscount(rs.boolForColumn("taxBeforeDiscount"));
    sales.setIsCustomerBillingAddress(rs.boolForColumn("billingAddressFromCustomer"));
    sales.setIsCustomerShippingAddress(rs.boolForColumn("shippingAddressFromCustomer"));
    // Both addresses are looked up for each row and not held in the call, so a long list makes up
    // to two address reads per transaction on top of its other lookups.
    sales.setCustomShippingAddress(getCustomAddress(rs.stringForColumn("shippingAddressId")));
    sales.setCustomBillingAddress(getCustomAddress(rs.stringForColumn("billingAddressId")));
    // The customer is built from the joined columns of this same row, so it needs no further
    // query.
    sales.setPrivateCustomer(customerFromResultSet(rs));
    sales.setIsTaxable(rs.boolForColumn("customerTaxable"));
}

// Answers from the call's map when the method was found before. A miss is returned as null and not
// stored, so the next row with that id asks getPaymentMethod again; sales taxes, by contrast, hold
// their misses.
std::shared_ptr<ZKPPaymentMethod> ZKPFinancialDataProvider::paymentMethodOfCall(const OptionalString& id,
                                                                                SummaryCall& call) const {
    if (!id) return nullptr;
    if (auto held = call.paymentMethods.find(*id); held != call.paymentMethods.end()) return held->second;
    auto method = getPaymentMethod(id);
    if (method) call.paymentMethods.emplace(*id, method);
    return method;
}

// ---- Lists

ZKPFinancialDataProvider::OptionalList<ZKPInvoice> ZKPFinancialDataProvider::getAllOverdueInvoices(
    const Sort& sort) const {
    // An invoice due today is not yet overdue, because the comparison with today's day value is
    // strict. One without a due date is left out as well, since a comparison with NULL never
    // holds. The returned optional has a value even after a failed query; the list in it is then
    // empty.
    return timed<ZKPInvoice>("Reading overdue invoices", [&] {
        return getInvoiceSummaryArguments(sort, "balance > 0.0 AND dueDate < ?", {base::Value(todaysDay())});
    });
}

ZKPFinancialDataProvider::OptionalList<ZKPInvoice> ZKPFinancialDataProvider::getAllOpenInvoices(
    const Sort& sort) const {
    // Overdue invoices are part of this list too, because the due date plays no role here.
    return timed<ZKPInvoice>("Reading open invoices",
                             [&] { return getInvoiceSummaryArguments(sort, "balance > 0.0", {}); });
}

ZKPFinancialDataProvider::OptionalList<ZKPInvoice> ZKPFinancialDataProvider::getAllPaidInvoices(
    const Sort& sort) const {
    // Paid means a balance of exactly zero. An invoice with a negative or null balance appears
    // neither here nor among the open ones.
    return timed<ZKPInvoice>("Reading paid invoices",
                             [&] { return getInvoiceSummaryArguments(sort, "balance = 0.0", {}); });
}

ZKPFinancialDataProvider::OptionalList<ZKPInvoice> ZKPFinancialDataProvider::getAllInvoicesSince(
    base::Date date, const Sort& sort) const {
    // The bound is strict, so an invoice whose stored date equals the given one is left out.
    return timed<ZKPInvoice>("Reading all invoices since date", [&] {
        return getInvoiceSummaryArguments(sort, "txnDate > ?", {base::Value(date)});
    });
}

ZKPFinancialDataProvider::OptionalList<ZKPInvoice> ZKPFinancialDataProvider::getAllOverdueInvoicesForCustomer(
    const OptionalString& customerId, const Sort& sort) const {
    return timed<ZKPInvoice>(base::format("Reading overdue invoices for customer %@", customerId), [&] {
        // The three values follow the question marks: the day first, then the customer id twice.
        // The unqualified balance and dueDate work because the customer columns used here have
        // other names, such as openBalance.
        return getInvoiceSummaryArguments(
            sort,
            "balance > 0.0 AND dueDate < ? AND (customer_table.externalId=? OR customer_table.internalId=?)",
            {base::Value(todaysDay()), text(customerId), text(customerId)});
    });
}

ZKPFinancialDataProvider::OptionalList<ZKPInvoice> ZKPFinancialDataProvider::getAllOpenInvoicesForCustomer(
    const OptionalString& customerId, const Sort& sort) const {
    // The id is compared with the customer row, so an invoice that stores the external id is also
    // found when the caller passes the internal one.
    return timed<ZKPInvoice>(base::format("Reading open invoices for customer %@", customerId), [&] {
        return getInvoiceSummaryArguments(
            sort, "balance > 0.0 AND (customer_table.externalId=? OR customer_table.internalId=?)",
            {text(customerId), text(customerId)});
    });
}

ZKPFinancialDataProvider::OptionalList<ZKPInvoice> ZKPFinancialDataProvider::getAllPaidInvoicesForCustomer(
    const OptionalString& customerId, const Sort& sort) const {
    return timed<ZKPInvoice>(base::format("Reading paid invoices for customer %@", customerId), [&] {
        return getInvoiceSummaryArguments(
            sort, "balance = 0.0 AND (customer_table.externalId=? OR customer_table.internalId=?)",
            {text(customerId), text(customerId)});
    });
}

ZKPFinancialDataProvider::OptionalList<ZKPInvoice> ZKPFinancialDataProvider::getAllUnpaidInvoicesForCustomer(
    const OptionalString& customerId, const Sort& sort) const {
    return timed<ZKPInvoice>(
        base::format("Reading all unpaid invoices for customer id: %@", customerId), [&] {
            // Here the id is compared with the reference stored on the invoice. If the customer
            // has external id 42 and internal id 7 and the invoice stores 42, passing 42 finds it
            // and passing 7 does not, whereas getAllOpenInvoicesForCustomer finds it with both.
            return getInvoiceSummaryArguments(sort, "balance > 0.0 AND invoice_table.customerId=?",
                                              {text(customerId)});
        });
}

ZKPFinancialDataProvider::OptionalList<ZKPInvoice> ZKPFinancialDataProvider::getAllInvoicesForCustomer(
    const OptionalString& customerId, const Sort& sort) const {
    return timed<ZKPInvoice>(base::format("Reading ALL invoices for customer id: %@", customerId), [&] {
        // Compares the stored reference, as the unpaid read does. No balance condition is set, but
        // the deleted, pending and customer filters of the query still apply.
        return getInvoiceSummaryArguments(sort, "invoice_table.customerId=?", {text(customerId)});
    });
}

ZKPFinancialDataProvider::List<ZKPSalesReceipt> ZKPFinancialDataProvider::getAllSalesReceipts(
    const Sort& sort) const {
    // A condition that is true for every row stands in for no condition, because an empty one
    // would leave a bare pair of brackets in the WHERE, which is not valid SQL.
    return timed<ZKPSalesReceipt>("Reading sales receipts",
                                  [&] { return getSalesReceiptSummaryArguments(sort, "1=1", {}); });
}

ZKPFinancialDataProvider::List<ZKPSalesReceipt> ZKPFinancialDataProvider::getAllSalesReceiptsForCustomer(
    const OptionalString& customerId, const Sort& sort) const {
    return timed<ZKPSalesReceipt>(base::format("Reading sales receipts for customer %@", customerId), [&] {
        // Naming a customer means that receipts without one cannot appear here, despite the LEFT
        // JOIN of the query.
        return getSalesReceiptSummaryArguments(sort, kCustomerIdCondition,
                                               {text(customerId), text(customerId)});
    });
}

ZKPFinancialDataProvider::OptionalList<ZKPReceivePayment> ZKPFinancialDataProvider::getAllReceivePayments(
    const Sort& sort) const {
    auto payments = timed<ZKPReceivePayment>(
        "Reading receive payments", [&] { return getReceivePaymentSummaryArguments(sort, "1=1", {}); });
    // Void payments are removed after the read, since isVoid is asked of the finished object and
    // the query has no filter for it. The remaining payments keep their order.
    std::erase_if(payments, [](const auto& payment) { return payment->isVoid(); });
    return payments;
}

ZKPFinancialDataProvider::OptionalList<ZKPReceivePayment>
ZKPFinancialDataProvider::getAllReceivePaymentsForCustomer(const OptionalString& customerId,
                                                           const Sort& sort) const {
    // Void payments stay in this list; the removal is done in getAllReceivePayments alone.
    return timed<ZKPReceivePayment>(base::format("Reading receive payments for customer %@", customerId),
                                    [&] {
                                        return getReceivePaymentSummaryArguments(
                                            sort, kCustomerIdCondition, {text(customerId), text(customerId)});
                                    });
}

ZKPFinancialDataProvider::OptionalList<ZKPEstimate> ZKPFinancialDataProvider::getAllActiveEstimates(
    const Sort& sort) const {
    return timed<ZKPEstimate>("Reading all active Estimates",
                              [&] { return getEstimateSummaryArguments(sort, "1=1", {}); });
}

ZKPFinancialDataProvider::OptionalList<ZKPEstimate> ZKPFinancialDataProvider::getActiveEstimatesInPastDays(
    const Sort& sort, std::int64_t days) const {
    return timed<ZKPEstimate>(
        base::format("Reading active Estimates in past %ld days", static_cast<long>(days)), [&] {
            // The first day is included. With 7 days on 15 March, the bound is the day value of 8
            // March, and an estimate dated with exactly that value is listed. With 0 days, the
            // bound is today's day value.
            return getEstimateSummaryArguments(sort, "estimate_table.txnDate >= ?",
                                               {base::Value(pastDays(days))});
        });
}

ZKPFinancialDataProvider::OptionalList<ZKPEstimate> ZKPFinancialDataProvider::getRecentActiveEstimates(
    const Sort& sort, std::uint64_t limit) const {
    // The cast to long serves the log text only; the query receives the full unsigned limit.
    return timed<ZKPEstimate>(
        base::format("Reading the %ld most recent active Estimates", static_cast<long>(limit)),
        [&] { return getEstimateSummaryLimitToFirst(sort, limit, "1=1", {}); });
}

ZKPFinancialDataProvider::List<ZKPEstimate> ZKPFinancialDataProvider::getRecentActiveEstimatesForCustomer(
    const OptionalString& customerId, const Sort& sort, std::uint64_t limit) const {
    return timed<ZKPEstimate>(base::format("Reading the %ld most recent active Estimates for customer %@",
                                           static_cast<long>(limit), customerId),
                              [&] {
                                  // The customer condition is applied while the newest rows are
                                  // chosen, so the limit counts this customer's estimates and not
                                  // the latest ones of everybody.
                                  return getEstimateSummaryLimitToFirst(sort, limit, kCustomerIdCondition,
                                                                        {text(customerId), text(customerId)});
                              });
}

ZKPFinancialDataProvider::OptionalList<ZKPEstimate>
ZKPFinancialDataProvider::getActiveEstimatesInPastDaysForCustomer(const OptionalString& customerId,
                                                                  std::int64_t days, const Sort& sort) const {
    return timed<ZKPEstimate>(base::format("Reading Estimates in past %ld days for customer %@",
                                           static_cast<long>(days), customerId),
                              [&] {
                                  // The values keep the order of the condition: the customer id
                                  // twice, then the first day. Binding the day first would compare
                                  // it with the customer ids.
                                  return getEstimateSummaryArguments(
                                      sort,
                                      "(customer_table.externalId=? OR customer_table.internalId=?) AND "
                                      "estimate_table.txnDate >= ?",
                                      {text(customerId), text(customerId), base::Value(pastDays(days))});
                              });
}

ZKPFinancialDataProvider::OptionalList<ZKPEstimate> ZKPFinancialDataProvider::getAllEstimatesForCustomer(
    const OptionalString& customerId, const Sort& sort) const {
    return timed<ZKPEstimate>(base::format("Reading Estimates for customer %@", customerId), [&] {
        return getEstimateSummaryArguments(sort, kCustomerIdCondition, {text(customerId), text(customerId)});
    });
}

// ---- The customer and its jobs

ZKPFinancialDataProvider::List<ZKPInvoice> ZKPFinancialDataProvider::getAllOverdueInvoicesForCustomerAndJobs(
    const OptionalString& customerId, const Sort& sort) const {
    // Runs one query per id, so the cost grows with the number of jobs. The given sort holds
    // within one customer's or job's invoices, not across the joined list.
    return concatenated<ZKPInvoice>(getAllJobIdsForCustomerById(customerId), [&](const auto& id) {
        return getAllOverdueInvoicesForCustomer(id, sort);
    });
}

ZKPFinancialDataProvider::List<ZKPInvoice> ZKPFinancialDataProvider::getAllOpenInvoicesForCustomerAndJobs(
    const OptionalString& customerId, const Sort& sort) const {
    return concatenated<ZKPInvoice>(getAllJobIdsForCustomerById(customerId),
                                    [&](const auto& id) { return getAllOpenInvoicesForCustomer(id, sort); });
}

ZKPFinancialDataProvider::List<ZKPInvoice> ZKPFinancialDataProvider::getAllPaidInvoicesForCustomerAndJobs(
    const OptionalString& customerId, const Sort& sort) const {
    return concatenated<ZKPInvoice>(getAllJobIdsForCustomerById(customerId),
                                    [&](const auto& id) { return getAllPaidInvoicesForCustomer(id, sort); });
}

std::vector<std::shared_ptr<ZKPInvoice>> ZKPFinancialDataProvider::getAllUnpaidInvoicesForCustomerAndJobs(
    const std::optional<std::string>& customerId,
    const std::vector<ZKPSortDescriptor>& sortDescriptors) const {
    // The parameter is a plain vector, while the per-customer read takes the optional Sort. The
    // wrapped value is always present, even when the vector is empty.
    const Sort sort = sortDescriptors;
    // Goes through the billable jobs rather than all jobs, unlike the other reads in this group.
    // Each id is then compared with the reference stored on the invoices, so it must have the form
    // stored there.
    return concatenated<ZKPInvoice>(getAllBillableJobIdsForCustomerById(customerId), [&](const auto& id) {
        return getAllUnpaidInvoicesForCustomer(id, sort);
    });
}

ZKPFinancialDataProvider::List<ZKPInvoice> ZKPFinancialDataProvider::getAllInvoicesForCustomerAndJobs(
    const OptionalString& customerId, const Sort& sort) const {
    return concatenated<ZKPInvoice>(getAllJobIdsForCustomerById(customerId),
                                    [&](const auto& id) { return getAllInvoicesForCustomer(id, sort); });
}

ZKPFinancialDataProvider::List<ZKPSalesReceipt>
ZKPFinancialDataProvider::getAllSalesReceiptsForCustomerAndJobs(const OptionalString& customerId,
                                                                const Sort& sort) const {
    return concatenated<ZKPSalesReceipt>(getAllJobIdsForCustomerById(customerId), [&](const auto& id) {
        return getAllSalesReceiptsForCustomer(id, sort);
    });
}

ZKPFinancialDataProvider::List<ZKPReceivePayment>
ZKPFinancialDataProvider::getAllReceivePaymentsForCustomerAndJobs(const OptionalString& customerId,
                                                                  const Sort& sort) const {
    // Void payments of the customer and its jobs are included, as in the per-customer read this is
    // built on.
    return concatenated<ZKPReceivePayment>(getAllJobIdsForCustomerById(customerId), [&](const auto& id) {
        return getAllReceivePaymentsForCustomer(id, sort);
    });
}

ZKPFinancialDataProvider::List<ZKPEstimate>
ZKPFinancialDataProvider::getRecentActiveEstimatesForCustomerAndJobs(const OptionalString& customerId,
                                                                     const Sort& sort,
                                                                     std::uint64_t limit) const {
    // The limit applies to each id separately: with a limit of 5, a customer with two jobs, giving
    // three ids, can return up to 15 estimates. They are not cut down again to the five newest
    // overall.
    return concatenated<ZKPEstimate>(getAllJobIdsForCustomerById(customerId), [&](const auto& id) {
        return getRecentActiveEstimatesForCustomer(id, sort, limit);
    });
}

ZKPFinancialDataProvider::List<ZKPEstimate>
ZKPFinancialDataProvider::getActiveEstimatesInPastDaysForCustomerAndJobs(const OptionalString& customerId,
                                                                         std::int64_t days,
                                                                         const Sort& sort) const {
    // Today's day value is worked out anew for each id, so the bound belongs to the moment of each
    // query and not to the start of the whole read.
    return concatenated<ZKPEstimate>(getAllJobIdsForCustomerById(customerId), [&](const auto& id) {
        return getActiveEstimatesInPastDaysForCustomer(id, days, sort);
    });
}

ZKPFinancialDataProvider::List<ZKPEstimate> ZKPFinancialDataProvider::getAllEstimatesForCustomerAndJobs(
    const OptionalString& customerId, const Sort& sort) const {
    return concatenated<ZKPEstimate>(getAllJobIdsForCustomerById(customerId),
                                     [&](const auto& id) { return getAllEstimatesForCustomer(id, sort); });
}

// ---- Reads by identifier

namespace {

// The first row's object, with 500000 when a reference of it is unresolved.
template <class Row>
Provider::WithError<decltype(Row::object)> firstRow(const std::vector<Row>& rows) {
    // No rows gives neither a value nor an error, and the callers decide what that means. A row
    // with an unresolved reference gives both at once, so the caller can show the object and still
    // fetch what is missing.
    Provider::WithError<decltype(Row::object)> read;
    if (rows.empty()) return read;
    read.value = rows.front().object;
    if (rows.front().unresolved) read.error = ZKPError(Provider::kErrorUnresolved);
    return read;
}

// The protocol's form: the object when there is one, else the error when there is one.
template <class T, class U = T>
std::expected<std::shared_ptr<U>, ZKPError> protocolForm(Provider::WithError<std::shared_ptr<T>> read) {
    // An error beside an object is dropped: an invoice with placeholder terms comes back as a
    // success. With neither object nor error, the result is a success holding a null pointer, so
    // callers must test the pointer as well as the expected.
    if (!read.value && read.error) return std::unexpected(*read.error);
    return std::shared_ptr<U>(std::move(read.value));
}

constexpr std::string_view kUnknownSalesType = "Unknown entity type passed to getSalesTransactionDetail.";

}  // namespace

Provider::WithError<std::shared_ptr<ZKPInvoice>> ZKPFinancialDataProvider::getInvoiceSummaryError(
    const OptionalString& invoiceId) const {
    // The OR in the condition is harmless because the query puts brackets around it. No sort is
    // passed, so if the two ids should match different invoices, whichever row the database
    // delivers first is taken.
    auto read = firstRow(
        getInvoiceSummaryArguments(std::nullopt, "invoice_table.externalId=? OR invoice_table.internalId=?",
                                   {text(invoiceId), text(invoiceId)}));
    // The summary query hides deleted and pending invoices and those without an active cached
    // customer. If the bare table still has the id, the invoice is known but cannot be shown,
    // which counts as unresolved. An id that is not in the table at all leaves both value and
    // error empty.
    if (!read.value && transactionExists(invoiceId, "invoice")) read.error = ZKPError(kErrorUnresolved);
    return read;
}

Provider::WithError<std::shared_ptr<ZKPEstimate>> ZKPFinancialDataProvider::getEstimateSummaryError(
    const OptionalString& entityId) const {
    // The last argument lets inactive estimates through, so one can still be opened by its id
    // after the lists for active estimates have dropped it.
    auto read = firstRow(getEstimateSummaryArguments(
        std::nullopt, "estimate_table.externalId=? OR estimate_table.internalId=?",
        {text(entityId), text(entityId)}, true));
    if (!read.value && transactionExists(entityId, "estimate")) read.error = ZKPError(kErrorUnresolved);
    return read;
}

// Stricter than the invoice and estimate reads: when no row comes back, the error is set without
// asking whether the receipt exists. An unknown id and a filtered receipt therefore look alike.
Provider::WithError<std::shared_ptr<ZKPSalesReceipt>> ZKPFinancialDataProvider::getSalesReceiptSummaryError(
    const OptionalString& entityId) const {
    const auto rows = getSalesReceiptSummaryArguments(
        std::nullopt, "sales_receipt_table.externalId=? OR sales_receipt_table.internalId=?",
        {text(entityId), text(entityId)});
    WithError<std::shared_ptr<ZKPSalesReceipt>> read;
    if (rows.empty()) {
        read.error = ZKPError(kErrorUnresolved);
        return read;
    }
    // Set before the checks below, so the caller receives the receipt together with the error when
    // its customer is missing.
    read.value = rows.front().object;
    // A receipt without any customer is valid; one whose row names a customer that is not cached is not.
    if (rows.front().unresolved ||
        (!read.value->customer() && salesReceiptHasCustomerId(read.value->internalId())))
        read.error = ZKPError(kErrorUnresolved);
    return read;
}

Provider::WithError<std::shared_ptr<ZKPReceivePayment>>
ZKPFinancialDataProvider::getReceivePaymentSummaryError(const OptionalString& entityId) const {
    // As with receipts, no row means an error here, with no check of the bare table. An unresolved
    // customer gives both the payment and the error.
    auto read = firstRow(getReceivePaymentSummaryArguments(
        std::nullopt, "receive_payment_table.externalId=? OR receive_payment_table.internalId=?",
        {text(entityId), text(entityId)}));
    if (!read.value) read.error = ZKPError(kErrorUnresolved);
    return read;
}

Provider::WithError<std::shared_ptr<ZKPTransaction>>
ZKPFinancialDataProvider::getSalesTransactionSummaryError(const OptionalString& entityId,
                                                          std::string_view type) const {
    // Moves the pointer into one of the base type and carries the error along unchanged, so the
    // three kinds of read can return one common type.
    const auto widened = [](auto read) {
        return WithError<std::shared_ptr<ZKPTransaction>>{.value = std::move(read.value),
                                                          .error = std::move(read.error)};
    };
    // The types are compared as exact text. Payments are not among them, so a payment type ends in
    // the exception below, as does any other unknown name.
    if (type == "estimate") return widened(getEstimateSummaryError(entityId));
    if (type == "invoice") return widened(getInvoiceSummaryError(entityId));
    if (type == "sales_receipt") return widened(getSalesReceiptSummaryError(entityId));
    throw base::InternalInconsistency(std::string(kUnknownSalesType));
}

bool ZKPFinancialDataProvider::transactionExists(const OptionalString& entityId,
                                                 std::string_view type) const {
    // The check comes first because the type becomes part of the table name in the SQL, where no
    // value can be bound. It throws even when there is no database manager.
    if (type != "estimate" && type != "invoice")
        throw base::InternalInconsistency("Unexpected transaction type");
    if (!dbManager_) return false;
    // Deliberately free of joins and filters: deleted, pending and inactive rows count as
    // existing, which is what separates a hidden transaction from an unknown one.
    const std::string sql =
        base::format("SELECT internalId FROM %@_table WHERE externalId=? OR internalId=?", std::string(type));
    auto rs = dbManager_->executeSQLQuery(sql, {text(entityId), text(entityId)});
    if (!rs) return false;
    // A row whose internal id is null does not count as found.
    const bool found = rs->next() && !rs->columnIsNull(0);
    rs->close();
    return found;
}

// Distinguishes a receipt that never had a customer from one whose customer is not cached. It
// takes the internal id only, which getSalesReceiptSummaryError reads from the receipt it has just
// built.
bool ZKPFinancialDataProvider::salesReceiptHasCustomerId(const OptionalString& receiptId) const {
    if (!dbManager_) return false;
    auto rs = dbManager_->executeSQLQuery("SELECT customerId FROM sales_receipt_table WHERE internalId=?",
                                          {text(receiptId)});
    if (!rs) return false;
    const bool named = rs->next() && !rs->columnIsNull(0);
    rs->close();
    return named;
}

// Tells whether line items are stored for the invoice. The id must be the one stored in the line
// item table, since no second form is tried; an invoice stored without any lines gives false.
bool ZKPFinancialDataProvider::hasInvoiceDetail(const OptionalString& invoiceId) const {
    if (!dbManager_) return false;
    return dbManager_->intForSQLQuery("SELECT COUNT(invoiceId) FROM invoice_lineitem_table WHERE invoiceId=?",
                                      {text(invoiceId)}) > 0;
}

// Counts on the invoice table alone, without the customer join and the pending filter of
// getAllOverdueInvoices. The number can therefore be larger than the length of that list. A
// missing manager gives 0.
std::int64_t ZKPFinancialDataProvider::getNumOverdueInvoices() const {
    if (!dbManager_) return 0;
    return dbManager_->intForSQLQuery(
        "SELECT COUNT(*) FROM invoice_table WHERE balance > 0.0 AND dueDate < ? AND (deleted IS NULL OR "
        "deleted!=1)",
        {base::Value(todaysDay())});
}

// Reports an error only when there is no invoice to return; getInvoiceSummaryError is the read to
// use when an unresolved reference must be noticed.
std::expected<std::shared_ptr<ZKPInvoice>, ZKPError> ZKPFinancialDataProvider::getInvoiceSummary(
    const OptionalString& invoiceId) const {
    return protocolForm(getInvoiceSummaryError(invoiceId));
}

ZKPFinancialDataProvider::Read<ZKPSalesReceipt> ZKPFinancialDataProvider::getSalesReceiptSummary(
    const OptionalString& entityId) const {
    // A receipt that is not found is an error here and not a null success, because the underlying
    // read sets one whenever it has no row.
    return protocolForm(getSalesReceiptSummaryError(entityId));
}

ZKPFinancialDataProvider::Read<ZKPReceivePayment> ZKPFinancialDataProvider::getReceivePaymentSummary(
    const OptionalString& entityId) const {
    return protocolForm(getReceivePaymentSummaryError(entityId));
}

ZKPFinancialDataProvider::Read<ZKPEstimate> ZKPFinancialDataProvider::getEstimateSummary(
    const OptionalString& entityId) const {
    // An id missing from the estimate table gives a success with a null pointer, while a stored
    // estimate held back by the filters gives the error.
    return protocolForm(getEstimateSummaryError(entityId));
}

ZKPFinancialDataProvider::Read<ZKPTransaction> ZKPFinancialDataProvider::getSalesTransactionSummary(
    const OptionalString& entityId, std::string_view type) const {
    // An unknown type is not turned into an error value; the exception from the underlying read
    // passes through to the caller.
    return protocolForm(getSalesTransactionSummaryError(entityId, type));
}
