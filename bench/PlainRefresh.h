/*
 * Turns batch query responses into rows of the cache schema in one forward pass. run() opens a
 * transaction for each document; writeDocument() finds the entity lists in it, and writeEntity()
 * picks the writer that fills the cells of a Table and inserts them. Cells are views into the
 * document or the parser's buffer, so a row has to be written before the next document is parsed.
 * Members may come in any order, so the writers collect lines and contact data first and write
 * them once the id is known. The home currency, the newest update time and the set of entities
 * seen are shared between the writers.
 */
#pragma once

// The plain way of a first download: the batch documents the service answered, parsed with simdjson's on
// demand parser, and the rows the refresh writes (each table, the columns the documents carry, the line rows)
// inserted through the bare sqlite3 C API, one prepared statement per table and one transaction per batch
// document. A header in a currency other than the home one is not kept, as the cache keeps none; its lines
// and contact rows are, as the refresh writes them.

#include <simdjson.h>
#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "BareSQL.h"

namespace bench {

// The connection is borrowed, not closed here, and has to stay open until this object is
// destroyed, because its statements are finalized then. The schema must exist beforehand, as
// preparing a statement against a missing table ends the program. Malformed JSON and members of an
// unexpected type surface as simdjson exceptions from the value conversions, and nothing here
// catches them.
class PlainRefresh {
public:
    // The cache file of the refresh's schema, open; the statements are prepared here (timed with the run).
    explicit PlainRefresh(sqlite3* db) : db_(db) {
        // A Table owns its statement and cannot be copied, so the map holds it by pointer, and the
        // references that table() hands out stay good for the object's life.
        for (const auto& def : definitions()) tables_[def.name] = std::make_unique<Table>(db, def);
        // The order has to match the Keyless enum, whose values index deletes_. The last two
        // statements have no use for the entity type, but ?2 IS NOT NULL gives them a second
        // parameter, so forgetRepeated() can bind all four alike. The entity bound there is not
        // null, so the condition holds.
        for (const char* sql :
             {"DELETE FROM emailaddress_table_v3 WHERE entityId = ?1 AND entityType = ?2",
              "DELETE FROM physicaladdress_table_v3 WHERE entityId = ?1 AND entityType = ?2",
              "DELETE FROM bill_payment_lineitemtable_v3 WHERE transactionId = ?1 AND ?2 IS NOT NULL",
              "DELETE FROM sales_tax_taxcode_association_table_v3 WHERE taxCodeId = ?1 AND ?2 IS NOT NULL"}) {
            sqlite3_stmt* statement = nullptr;
            bareCheck(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
            deletes_.push_back(statement);
        }
    }
    ~PlainRefresh() {
        // The insert statements are finalized by the Table destructors when tables_ goes.
        for (auto* statement : deletes_) sqlite3_finalize(statement);
    }
    PlainRefresh(const PlainRefresh&) = delete;
    PlainRefresh& operator=(const PlainRefresh&) = delete;

    // Parses and writes every document, then the completed sync's time.
    void run(const std::vector<simdjson::padded_string>& documents, double now) {
        // Kept for writeDocument(), which stamps the info row of each list with it as the fetch
        // time.
        now_ = now;
        for (const auto& document : documents) {
            // IMMEDIATE takes the write lock at the start, so a competing writer shows here and
            // not midway through the document.
            bareExec(db_, "BEGIN IMMEDIATE TRANSACTION");
            writeDocument(document);
            bareExec(db_, "COMMIT TRANSACTION");
        }
        // The completion time comes last, in a transaction of its own, so it is stored after the
        // documents have been committed.
        bareExec(db_, "BEGIN IMMEDIATE TRANSACTION");
        Table& properties = table("zkmobile_database_properties_table_v3");
        properties.text(0, "zkp.data.lastSyncCompletionTimestamp");
        properties.real(1, now_);
        properties.insert();
        bareExec(db_, "COMMIT TRANSACTION");
    }

private:
    // A table with its columns in the order of their cell numbers.
    struct Definition {
        const char* name;
        std::vector<const char*> columns;
    };
    // A row's cell: NULL, text (a view into the document or the parser's strings, bound as text; numbers are
    // their JSON tokens, which the column's affinity converts as it does the refresh's), integer or real.
    struct Cell {
        // The kind tells which of the three values counts. The default is Null, so a column that
        // no member filled is written as NULL.
        enum Kind : std::uint8_t { Null, Text, Integer, Real } kind = Null;
        std::string_view text;
        std::int64_t integer = 0;
        double real = 0;
    };
    // Size of the cell array of every Table. The setters and insert() index it unchecked, so it
    // must not fall below the longest column list, here the 16 columns of customer_table_v3.
    static constexpr std::size_t kMaxColumns = 20;

    class Table {
    public:
        Table(sqlite3* db, const Definition& def) : columns_(def.columns.size()) {
            std::string names, marks;
            // Names and marks are built in step. The tax code rates get INSERT OR REPLACE INTO
            // sales_tax_taxcode_association_table_v3 (taxCodeId,taxId,applicability) VALUES
            // (?,?,?). OR REPLACE lets an entity that comes twice overwrite its row where the
            // table has a unique key.
            for (std::size_t c = 0; c < def.columns.size(); ++c) {
                names += std::string(c ? "," : "") + def.columns[c];
                marks += c ? ",?" : "?";
            }
            const std::string sql =
                std::string("INSERT OR REPLACE INTO ") + def.name + " (" + names + ") VALUES (" + marks + ")";
            bareCheck(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) == SQLITE_OK,
                      sql.c_str());
        }
        ~Table() { sqlite3_finalize(statement_); }
        Table(const Table&) = delete;
        Table& operator=(const Table&) = delete;

        // The setters overwrite, so the last value given for a column wins. Text is not copied:
        // its bytes have to stay in place until insert() has stepped the statement.
        void text(std::size_t c, std::string_view value) { cells_[c] = {Cell::Text, value, 0, 0}; }
        void integer(std::size_t c, std::int64_t value) { cells_[c] = {Cell::Integer, {}, value, 0}; }
        void real(std::size_t c, double value) { cells_[c] = {Cell::Real, {}, 0, value}; }
        bool isNull(std::size_t c) const { return cells_[c].kind == Cell::Null; }
        // Empty for a cell that was not set as text, so a missing id or currency reads as an empty
        // view.
        std::string_view textOf(std::size_t c) const { return cells_[c].text; }
        // Binds the row, writes it and clears it.
        void insert() {
            // Parameters count from 1, cells from 0. Every column is bound again, NULLs included,
            // because sqlite3_reset keeps the old bindings and a value of the row before would
            // otherwise come back.
            for (std::size_t c = 0; c < columns_; ++c) {
                const Cell& cell = cells_[c];
                const int at = static_cast<int>(c + 1);
                int rc = SQLITE_OK;
                switch (cell.kind) {
                    case Cell::Null:
                        rc = sqlite3_bind_null(statement_, at);
                        break;
                    case Cell::Text:
                        // SQLITE_STATIC spares SQLite's own copy and holds because the step
                        // follows within this call. A default string_view has a null data pointer,
                        // which SQLite binds as NULL, so a reference without a value ends up as
                        // NULL, while an empty JSON string is stored as empty text.
                        rc = sqlite3_bind_text(statement_, at, cell.text.data(),
                                               static_cast<int>(cell.text.size()), SQLITE_STATIC);
                        break;
                    case Cell::Integer:
                        rc = sqlite3_bind_int64(statement_, at, cell.integer);
                        break;
                    case Cell::Real:
                        rc = sqlite3_bind_double(statement_, at, cell.real);
                        break;
                }
                bareCheck(rc == SQLITE_OK, "bind");
            }
            bareCheck(sqlite3_step(statement_) == SQLITE_DONE, "insert");
            // The reset readies the statement for the next row, and the clear after it leaves all
            // cells Null, so a writer need only set what its document has.
            bareCheck(sqlite3_reset(statement_) == SQLITE_OK, "reset");
            clear();
        }
        void clear() { cells_.fill(Cell{}); }

    private:
        std::size_t columns_;
        sqlite3_stmt* statement_ = nullptr;
        std::array<Cell, kMaxColumns> cells_{};
    };

    // Every header table starts with id, createTime, lastUpdateTime, syncToken. The sales forms share their
    // columns' places; the 9th, the invoice's due date, stays NULL for the others.
    enum Common : std::size_t { kId, kCreate, kUpdate, kSync, kOwn };

    // The writers address columns by position, so these lists and the numbers in the write methods
    // have to change together: in customer_table_v3, 9 is parentId and 12 to 15 are the four
    // fetched columns. A new column at the end of its list leaves the other numbers as they are.
    static const std::vector<Definition>& definitions() {
        static const std::vector<Definition> defs = {
            {"account_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "name", "active", "accountType",
              "accountSubType", "currentBalance"}},
            {"salestax_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "name", "taxRate", "specialTaxType",
              "displayType", "active"}},
            {"salestaxcode_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "name", "isTaxable", "active"}},
            {"sales_tax_taxcode_association_table_v3", {"taxCodeId", "taxId", "applicability"}},
            {"customer_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "openBalance", "name", "companyName",
              "currencyCode", "level", "parentId", "active", "openBalanceWithJobs", "fetchedEstimates",
              "fetchedPaidInvoices", "fetchedSalesReceipts", "fetchedReceivePayments"}},
            {"vendor_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "name", "openBalance", "companyName",
              "currencyCode", "active"}},
            {"emailaddress_table_v3", {"entityId", "entityType", "type", "address"}},
            {"physicaladdress_table_v3",
             {"id", "entityId", "entityType", "type", "city", "latitude", "longitude"}},
            {"item_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "name", "type", "unitPrice", "active",
              "incomeAccountRef"}},
            {"invoice_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "invoiceNumber", "customerId",
              "currencyCode", "txnDate", "dueDate", "subTotal", "globalTaxCalculation", "taxAmount",
              "totalAmount", "balance"}},
            {"estimate_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "estimateNumber", "customerId",
              "currencyCode", "txnDate", "balance", "subTotal", "globalTaxCalculation", "taxAmount",
              "totalAmount", "status"}},
            {"salesreceipt_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "salesReceiptNumber", "customerId",
              "currencyCode", "txnDate", "depositAmount", "subTotal", "globalTaxCalculation", "taxAmount",
              "totalAmount"}},
            {"invoice_lineitemtable_v3",
             {"transactionId", "lineId", "lineNumber", "itemId", "quantity", "unitPrice", "amount",
              "salesTaxCodeId"}},
            {"estimate_lineitemtable_v3",
             {"transactionId", "lineId", "lineNumber", "itemId", "quantity", "unitPrice", "amount",
              "salesTaxCodeId"}},
            {"salesreceipt_lineitemtable_v3",
             {"transactionId", "lineId", "lineNumber", "itemId", "quantity", "unitPrice", "amount",
              "salesTaxCodeId"}},
            {"received_payment_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "customerId", "txnDate", "totalAmount",
              "unappliedAmount"}},
            {"received_payment_lineitem_table_v3",
             {"paymentTransactionId", "paymentLineNumber", "invoiceId", "amount"}},
            {"bill_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "txnDate", "vendorRef", "totalAmount",
              "dueDate", "balance", "globalTaxCalculation"}},
            {"bill_lineitemtable_v3",
             {"transactionId", "lineNumber", "lineItemType", "accountId", "billableStatus", "amount",
              "lineId"}},
            {"bill_payment_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "txnDate", "vendorId", "payType",
              "paymentAccountId", "totalAmount"}},
            {"bill_payment_lineitemtable_v3", {"transactionId", "lineTxnType", "lineTxnId", "amount"}},
            {"purchase_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "txnDate", "accountRef", "paymentType",
              "entityType", "entityRef", "totalAmount", "globalTaxCalculation", "purchaseNumber"}},
            {"purchase_lineitemtable_v3",
             {"transactionId", "lineNumber", "lineItemType", "accountId", "billableStatus", "amount",
              "lineId"}},
            {"journal_entry_table_v3",
             {"id", "createTime", "lastUpdateTime", "syncToken", "txnDate", "deleted"}},
            {"journal_entry_lineitemtable_v3",
             {"transactionId", "lineNumber", "amount", "detailType", "accountRef", "postingType"}},
            {"company_information_table_v3", {"id", "syncToken", "companyName", "legalName", "countryCode"}},
            {"preferences_table_v3", {"id", "syncToken", "jsonData"}},
            {"dataupdateinfo_table_v3", {"entityType", "lastUpdateTime", "lastFetchTime"}},
            {"zkmobile_database_properties_table_v3", {"qualifiedPropertyName", "value"}},
        };
        return defs;
    }

    // The name must be one of definitions(), as the result of find is used without a check. Each
    // call for a name hands out the same Table with its one row of cells, so a row has to be
    // inserted or cleared before the next begins.
    Table& table(std::string_view name) { return *tables_.find(name)->second; }

    // A page starts at the update time the one before ended at, so its first entity may come again: the
    // rows of tables without a key (contacts, bill payment lines, tax code rates) are then written afresh.
    enum Keyless : std::size_t { kEmails, kAddresses, kBillPaymentLines, kTaxCodeRates };
    // The key joins entity and id, since two kinds may share an id: "Customer:12" and "Vendor:12"
    // are apart. The first sighting just records the key and returns. When customer 12 comes again
    // at the top of the next page, seen_ already holds the key, the old email and address rows are
    // deleted, and the caller writes the new ones. It has to be called before those rows are
    // inserted, or the delete takes them too.
    void forgetRepeated(std::string_view entity, std::string_view id, std::initializer_list<Keyless> tables) {
        if (seen_.insert(std::string(entity).append(1, ':').append(id)).second) return;
        for (const Keyless which : tables) {
            sqlite3_stmt* statement = deletes_[which];
            bareCheck(sqlite3_bind_text(statement, 1, id.data(), static_cast<int>(id.size()),
                                        SQLITE_STATIC) == SQLITE_OK,
                      "bind");
            bareCheck(sqlite3_bind_text(statement, 2, entity.data(), static_cast<int>(entity.size()),
                                        SQLITE_STATIC) == SQLITE_OK,
                      "bind");
            bareCheck(sqlite3_step(statement) == SQLITE_DONE, "delete");
            bareCheck(sqlite3_reset(statement) == SQLITE_OK, "reset");
        }
    }

    // ---- Values

    using Value = simdjson::ondemand::value;

    // Gives the number as written in the JSON, so that 12.50 does not pass through a double. The
    // raw token runs up to the next one and so brings trailing white space, which is cut here. A
    // string's token would include its quotes; text() is for those.
    static std::string_view token(Value value) {
        std::string_view raw = value.raw_json_token();
        while (!raw.empty() &&
               (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\r' || raw.back() == '\t'))
            raw.remove_suffix(1);
        return raw;
    }
    // The unescaped string lies in the parser's buffer, where it stays until that parser starts on
    // another document. A value that is no string throws.
    static std::string_view text(Value value) { return std::string_view(value.get_string()); }
    static std::int64_t flag(Value value) { return bool(value.get_bool()) ? 1 : 0; }
    // The "value" of a reference object.
    static std::string_view ref(Value value) {
        // An object without such a member gives an empty view. A view that is found outlasts the
        // object read here, as it points into the parser's buffer.
        for (auto field : value.get_object())
            if (std::string_view(field.unescaped_key()) == "value") return text(field.value());
        return {};
    }
    // Days since 1970 of a proleptic Gregorian date.
    static std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
        // Years are counted from March, so that the leap day falls at the end: January and
        // February belong to the year before.
        y -= m <= 2;
        // Floors for negative years too, as integer division alone rounds towards zero: -1 becomes
        // -400 / 400 = -1, not 0.
        const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
        const auto yoe = static_cast<unsigned>(y - era * 400);
        // Day of the March-based year, from 0. March gives 2 / 5 = 0, April 155 / 5 = 31 and May
        // 308 / 5 = 61, to which d - 1 is added. The -3 wraps in unsigned arithmetic and comes out
        // right: for m = 3 the sum is 0.
        const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // An era of 400 years has 146097 days, and the last number moves the zero to 1970. For
        // 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 -
        // 719468 = 0.
        return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    }
    // Reads up to n decimal digits from position at, stopping at the end of the text. The
    // characters must be digits, as they are not checked.
    static unsigned digits(std::string_view s, std::size_t at, std::size_t n) {
        unsigned v = 0;
        for (std::size_t i = at; i < at + n && i < s.size(); ++i)
            v = v * 10 + static_cast<unsigned>(s[i] - '0');
        return v;
    }
    // "yyyy-MM-dd": that day at 12:00 UTC, as the cache keeps days.
    static double day(std::string_view s) {
        // A text shorter than a date gives 0, and anything after the tenth character is ignored.
        // For 2024-03-01 the day number is 19783, so the result is 19783 * 86400 + 43200 =
        // 1709294400.
        if (s.size() < 10) return 0;
        return static_cast<double>(daysFromCivil(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2))) * 86400 +
               43200;
    }
    // "yyyy-MM-ddTHH:mm:ss.SSSZ".
    static double moment(std::string_view s) {
        // Needs the 19 characters up to the seconds, else the result is 0. The clock fields are
        // taken as UTC: 1970-01-02T01:01:01.500Z gives 86400 + 3600 + 60 + 1 + 0.5 = 90061.5.
        if (s.size() < 19) return 0;
        double t =
            static_cast<double>(daysFromCivil(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2))) * 86400 +
            digits(s, 11, 2) * 3600.0 + digits(s, 14, 2) * 60.0 + digits(s, 17, 2);
        if (s.size() >= 23 && s[19] == '.') t += digits(s, 20, 3) / 1000.0;
        return t;
    }

    // ---- Documents

    void writeDocument(const simdjson::padded_string& json) {
        // Starting on a document ends the life of the strings taken from the one before, whose
        // rows are written by then. The parser reads forward once, so each value below has to be
        // consumed where it is met.
        auto document = parser_.iterate(json);
        for (auto item : document["BatchItemResponse"].get_array()) {
            for (auto field : item.get_object()) {
                if (std::string_view(field.unescaped_key()) != "QueryResponse") continue;
                for (auto answer : field.value().get_object()) {
                    const std::string_view entity = answer.unescaped_key();
                    Value list = answer.value();
                    // A member that is no list holds no rows to write.
                    if (list.type() != simdjson::ondemand::json_type::array) continue;
                    // Starts afresh for each list. common() raises it to the newest
                    // LastUpdatedTime it meets, so the info row below speaks for this list alone.
                    latestUpdate_ = 0;
                    bool any = false;
                    for (auto element : list.get_array()) {
                        Value object = element.value();
                        writeEntity(entity, object);
                        any = true;
                    }
                    // An empty list leaves the info row as it was. Preferences and CompanyInfo get
                    // none: their branches bypass common(), so they have no update time to give.
                    if (any && entity != "Preferences" && entity != "CompanyInfo") {
                        Table& info = table("dataupdateinfo_table_v3");
                        info.text(0, entity);
                        info.real(1, latestUpdate_);
                        info.real(2, now_);
                        info.insert();
                    }
                }
            }
        }
    }

    // The members every header shares; true when the field was one of them.
    bool common(Table& header, std::string_view key, Value value) {
        // Reads the value when the key matches and leaves it untouched otherwise, so that the
        // caller can still read it: an on-demand value is there to be consumed once.
        if (key == "Id") {
            header.text(kId, text(value));
        } else if (key == "SyncToken") {
            header.text(kSync, text(value));
        } else if (key == "MetaData") {
            for (auto m : value.get_object()) {
                const std::string_view k = m.unescaped_key();
                if (k == "CreateTime")
                    header.real(kCreate, moment(text(m.value())));
                else if (k == "LastUpdatedTime") {
                    // The time goes to the row and, if it is the newest so far, to the list's info
                    // row as well.
                    const double t = moment(text(m.value()));
                    header.real(kUpdate, t);
                    if (t > latestUpdate_) latestUpdate_ = t;
                }
            }
        } else {
            return false;
        }
        return true;
    }

    // Picks the writer by the entity's name; a name not listed writes no row. The lambdas use cell
    // numbers from 4 on, after the four that common() fills. Amounts go in as tokens, names as
    // text and booleans as 0 or 1.
    void writeEntity(std::string_view entity, Value object) {
        if (entity == "Account")
            return writeList(object, table("account_table_v3"), [&](Table& t, std::string_view k, Value v) {
                if (k == "Name")
                    t.text(4, text(v));
                else if (k == "Active")
                    t.integer(5, flag(v));
                else if (k == "AccountType")
                    t.text(6, text(v));
                else if (k == "AccountSubType")
                    t.text(7, text(v));
                else if (k == "CurrentBalance")
                    t.text(8, token(v));
            });
        if (entity == "TaxRate")
            return writeList(object, table("salestax_table_v3"), [&](Table& t, std::string_view k, Value v) {
                // Two columns get a fixed 0. They are set here because the callback is the one
                // place that sees this table's row; it runs once per field, and repeating the 0
                // changes nothing.
                t.integer(6, 0);
                t.integer(7, 0);
                if (k == "Name")
                    t.text(4, text(v));
                else if (k == "RateValue")
                    t.text(5, token(v));
                else if (k == "Active")
                    t.integer(8, flag(v));
            });
        if (entity == "TaxCode") return writeTaxCode(object);
        if (entity == "Customer" || entity == "Vendor") return writeContact(entity, object);
        if (entity == "Item")
            return writeList(object, table("item_table_v3"), [&](Table& t, std::string_view k, Value v) {
                if (k == "Name")
                    t.text(4, text(v));
                else if (k == "Type")
                    t.text(5, text(v));
                else if (k == "UnitPrice")
                    t.text(6, token(v));
                else if (k == "Active")
                    t.integer(7, flag(v));
                else if (k == "IncomeAccountRef")
                    t.text(8, ref(v));
            });
        // The flag tells writeSale() what cells 8 and 13 mean for this table.
        if (entity == "Invoice")
            return writeSale(object, table("invoice_table_v3"), table("invoice_lineitemtable_v3"), true);
        if (entity == "Estimate")
            return writeSale(object, table("estimate_table_v3"), table("estimate_lineitemtable_v3"), false);
        if (entity == "SalesReceipt")
            return writeSale(object, table("salesreceipt_table_v3"), table("salesreceipt_lineitemtable_v3"),
                             false);
        if (entity == "Payment") return writePayment(object);
        if (entity == "Bill" || entity == "Purchase") return writeExpense(entity, object);
        if (entity == "BillPayment") return writeBillPayment(object);
        if (entity == "JournalEntry") return writeJournalEntry(object);
        if (entity == "CompanyInfo") {
            // Id and sync token are read here, as common() would put the sync token in cell 3,
            // which is legalName in this table.
            Table& t = table("company_information_table_v3");
            for (auto field : object.get_object()) {
                const std::string_view k = field.unescaped_key();
                Value v = field.value();
                if (k == "Id")
                    t.text(0, text(v));
                else if (k == "SyncToken")
                    t.text(1, text(v));
                else if (k == "CompanyName")
                    t.text(2, text(v));
                else if (k == "LegalName")
                    t.text(3, text(v));
                else if (k == "Country")
                    t.text(4, text(v));
            }
            return t.insert();
        }
        if (entity == "Preferences") {
            Table& t = table("preferences_table_v3");
            simdjson::ondemand::object members = object.get_object();
            // The whole object is stored as its JSON text. Taking that text moves the outer parser
            // past the object, so its members have to come from a second parse.
            const std::string_view raw = members.raw_json();  // (consumes the object)
            t.text(2, raw);
            // Its id, sync token and home currency, from its own text.
            simdjson::padded_string own(raw);
            // A separate parser, since iterating with parser_ here would break off the document
            // still being read. It needs padded input, hence the copy above.
            auto preferences = preferencesParser_.iterate(own);
            for (auto field : preferences.get_object()) {
                const std::string_view k = field.unescaped_key();
                if (k == "Id")
                    idCopy_ = std::string(text(field.value()));
                else if (k == "SyncToken")
                    syncCopy_ = std::string(text(field.value()));
                else if (k == "CurrencyPrefs")
                    for (auto c : field.value().get_object())
                        if (std::string_view(c.unescaped_key()) == "HomeCurrency")
                            home_ = std::string(ref(c.value()));
            }
            // Id and sync token were copied into members, so these cells do not depend on the
            // second parser's buffer.
            t.text(0, idCopy_);
            t.text(1, syncCopy_);
            return t.insert();
        }
    }

    // Writes an entity that is one row without lines. Each field is offered to common() first and
    // goes to the callback if it was not taken there. The row is inserted when the object ends,
    // with NULL for columns that got no value.
    template <class Own>
    void writeList(Value object, Table& t, Own own) {
        for (auto field : object.get_object()) {
            const std::string_view k = field.unescaped_key();
            Value v = field.value();
            if (!common(t, k, v)) own(t, k, v);
        }
        t.insert();
    }

    // A header that names no currency counts as one in the home currency. home_ changes when
    // Preferences is read, so with another home currency than the starting one, Preferences has to
    // come before the headers it decides on.
    bool kept(std::string_view currency) const { return currency.empty() || currency == home_; }

    void writeTaxCode(Value object) {
        Table& t = table("salestaxcode_table_v3");
        Table& association = table("sales_tax_taxcode_association_table_v3");
        // The rates wait in a list because the code's id may come after them in the JSON.
        rates_.clear();
        for (auto field : object.get_object()) {
            const std::string_view k = field.unescaped_key();
            Value v = field.value();
            if (common(t, k, v)) continue;
            if (k == "Name")
                t.text(4, text(v));
            else if (k == "Taxable")
                t.integer(5, flag(v));
            else if (k == "Active")
                t.integer(6, flag(v));
            else if (k == "SalesTaxRateList")
                for (auto list : v.get_object())
                    if (std::string_view(list.unescaped_key()) == "TaxRateDetail")
                        for (auto detail : list.value().get_array())
                            for (auto d : detail.get_object())
                                if (std::string_view(d.unescaped_key()) == "TaxRateRef")
                                    rates_.push_back(ref(d.value()));
        }
        const std::string_view id = t.textOf(kId);
        // Comes before the inserts, or the fresh rates would be deleted with the old ones. It runs
        // even when the code now has no rates, so that the old rows go in that case too.
        forgetRepeated("TaxCode", id, {kTaxCodeRates});
        for (const auto rate : rates_) {
            association.text(0, id);
            association.text(1, rate);
            association.integer(2, 0);
            association.insert();
        }
        t.insert();
    }

    void writeContact(std::string_view entity, Value object) {
        const bool customer = entity == "Customer";
        Table& t = table(customer ? "customer_table_v3" : "vendor_table_v3");
        // Held back until the loop ends, as the rows they go into need the contact's id.
        std::string_view email, addressId, city;
        for (auto field : object.get_object()) {
            const std::string_view k = field.unescaped_key();
            Value v = field.value();
            if (common(t, k, v)) continue;
            if (customer) {
                if (k == "Balance")
                    t.text(4, token(v));
                else if (k == "DisplayName")
                    t.text(5, text(v));
                else if (k == "CompanyName")
                    t.text(6, text(v));
                else if (k == "CurrencyRef")
                    t.text(7, ref(v));
                else if (k == "Level")
                    t.text(8, token(v));
                else if (k == "ParentRef")
                    t.text(9, ref(v));
                else if (k == "Active")
                    t.integer(10, flag(v));
                else if (k == "BalanceWithJobs")
                    t.text(11, token(v));
            } else {
                if (k == "DisplayName")
                    t.text(4, text(v));
                else if (k == "Balance")
                    t.text(5, token(v));
                else if (k == "CompanyName")
                    t.text(6, text(v));
                else if (k == "CurrencyRef")
                    t.text(7, ref(v));
                else if (k == "Active")
                    t.integer(8, flag(v));
            }
            // Reached for both kinds. The chains above do not match these two keys, so v is still
            // unread.
            if (k == "PrimaryEmailAddr") {
                for (auto e : v.get_object())
                    if (std::string_view(e.unescaped_key()) == "Address") email = text(e.value());
            } else if (k == "BillAddr") {
                for (auto a : v.get_object()) {
                    const std::string_view ak = a.unescaped_key();
                    if (ak == "Id")
                        addressId = text(a.value());
                    else if (ak == "City")
                        city = text(a.value());
                }
            }
        }
        const std::string_view id = t.textOf(kId);
        // Both tables are cleared of a repeated contact even if this copy has neither email nor
        // address, so that values it no longer carries do not linger.
        forgetRepeated(entity, id, {kEmails, kAddresses});
        if (!email.empty()) {
            Table& e = table("emailaddress_table_v3");
            e.text(0, id);
            e.text(1, entity);
            e.text(2, "Business");
            e.text(3, email);
            e.insert();
        }
        // The row is keyed here on the address's own id: without one it is not written, even when
        // there is a city.
        if (!addressId.empty()) {
            Table& a = table("physicaladdress_table_v3");
            a.text(0, addressId);
            a.text(1, id);
            a.text(2, entity);
            a.text(3, "Billing");
            if (!city.empty()) a.text(4, city);
            a.real(5, 10000);
            a.real(6, 10000);
            a.insert();
        }
        // Cells 12 to 15 are the four fetched columns, which start at 0.
        if (customer)
            for (std::size_t c = 12; c <= 15; ++c) t.integer(c, 0);
        // Cell 7 is the currency in both tables. With USD as home, a vendor in EUR is left out
        // here, though its email and address rows are already in. The clear matters: without it
        // the next vendor would inherit the cells it does not set itself.
        if (kept(t.textOf(7)))
            t.insert();
        else
            t.clear();
    }

    // Views into the document or the parser's buffer. A member that did not come stays empty, and
    // the line number 0.
    struct SaleLine {
        std::string_view id, item, qty, price, amount, taxCode;
        std::int64_t number = 0;
    };

    // Serves invoices, estimates and sales receipts, whose tables agree in cells 4 to 12 apart
    // from 8. Cell 13 is the invoice's balance or the estimate's status; sales receipts have 13
    // columns, so insert() does not bind that cell for them.
    void writeSale(Value object, Table& t, Table& lines, bool invoice) {
        saleLines_.clear();
        std::string_view subTotal;
        for (auto field : object.get_object()) {
            const std::string_view k = field.unescaped_key();
            Value v = field.value();
            if (common(t, k, v)) continue;
            if (k == "DocNumber")
                t.text(4, text(v));
            else if (k == "CustomerRef")
                t.text(5, ref(v));
            else if (k == "CurrencyRef")
                t.text(6, ref(v));
            else if (k == "TxnDate")
                t.real(7, day(text(v)));
            else if (k == "DueDate" && invoice)
                t.real(8, day(text(v)));
            else if (k == "TotalAmt")
                t.text(12, token(v));
            else if (k == "Balance" && invoice)
                t.text(13, token(v));
            else if (k == "TxnStatus" && !invoice)
                t.text(13, text(v));
            else if (k == "TxnTaxDetail") {
                for (auto d : v.get_object())
                    if (std::string_view(d.unescaped_key()) == "TotalTax") t.text(11, token(d.value()));
            } else if (k == "Line") {
                for (auto element : v.get_array()) {
                    SaleLine line;
                    // The kind is acted on after the whole line is read, since DetailType may
                    // stand before or after the amount and the detail.
                    bool sale = false, sub = false;
                    for (auto l : element.get_object()) {
                        const std::string_view lk = l.unescaped_key();
                        Value lv = l.value();
                        if (lk == "Id")
                            line.id = text(lv);
                        else if (lk == "LineNum")
                            line.number = std::int64_t(lv.get_int64());
                        else if (lk == "Amount")
                            line.amount = token(lv);
                        else if (lk == "DetailType") {
                            const std::string_view type = text(lv);
                            sale = type == "SalesItemLineDetail";
                            sub = type == "SubTotalLineDetail";
                        } else if (lk == "SalesItemLineDetail") {
                            for (auto d : lv.get_object()) {
                                const std::string_view dk = d.unescaped_key();
                                if (dk == "ItemRef")
                                    line.item = ref(d.value());
                                else if (dk == "Qty")
                                    line.qty = token(d.value());
                                else if (dk == "UnitPrice")
                                    line.price = token(d.value());
                                else if (dk == "TaxCodeRef")
                                    line.taxCode = ref(d.value());
                            }
                        }
                    }
                    // Two item lines and a subtotal line of 150.00 give two entries in saleLines_
                    // and 150.00 as the header's subtotal. Lines of other kinds are dropped, and
                    // of several subtotal lines the last one counts.
                    if (sale)
                        saleLines_.push_back(line);
                    else if (sub)
                        subTotal = line.amount;
                }
            }
        }
        // Without a subtotal line the column stays NULL; it is not added up from the lines.
        if (!subTotal.empty()) t.text(9, subTotal);
        t.integer(10, 0);
        const std::string_view id = t.textOf(kId);
        for (const auto& line : saleLines_) {
            lines.text(0, id);
            // The checks leave a missing member Null and turn an empty JSON string into NULL too,
            // where binding it would store empty text. The three line tables have the same layout,
            // so the numbers fit each of them.
            if (!line.id.empty()) lines.text(1, line.id);
            lines.integer(2, line.number);
            if (!line.item.empty()) lines.text(3, line.item);
            if (!line.qty.empty()) lines.text(4, line.qty);
            if (!line.price.empty()) lines.text(5, line.price);
            if (!line.amount.empty()) lines.text(6, line.amount);
            if (!line.taxCode.empty()) lines.text(7, line.taxCode);
            lines.insert();
        }
        // Cell 6 is the currency in all three tables. The lines are in by now, whichever way this
        // goes, and the clear keeps a skipped header's cells out of the next one.
        if (kept(t.textOf(6)))
            t.insert();
        else
            t.clear();
    }

    void writePayment(Value object) {
        Table& t = table("received_payment_table_v3");
        Table& lines = table("received_payment_lineitem_table_v3");
        // readLinks() appends, so the links of the payment before have to go first.
        links_.clear();
        for (auto field : object.get_object()) {
            const std::string_view k = field.unescaped_key();
            Value v = field.value();
            if (common(t, k, v)) continue;
            if (k == "CustomerRef")
                t.text(4, ref(v));
            else if (k == "TxnDate")
                t.real(5, day(text(v)));
            else if (k == "TotalAmt")
                t.text(6, token(v));
            else if (k == "UnappliedAmt")
                t.text(7, token(v));
            else if (k == "Line")
                readLinks(v);
        }
        const std::string_view id = t.textOf(kId);
        std::int64_t number = 0;
        for (const auto& link : links_) {
            lines.text(0, id);
            // Numbered from 1 in document order, counting lines without a linked transaction as
            // well.
            lines.integer(1, ++number);
            if (!link.txn.empty()) lines.text(2, link.txn);
            lines.text(3, link.amount);
            lines.insert();
        }
        t.insert();
    }

    // One payment line. The type is stored for bill payments and not used for received payments.
    struct Link {
        std::string_view amount, txn, type;
    };
    // Each line's amount and its first linked transaction.
    void readLinks(Value lines) {
        // A line yields one Link however many transactions it lists: with TxnId 7 and then 9, 7 is
        // kept. Id and type are each taken from the first entry that has one. A line without links
        // is kept with its amount.
        for (auto element : lines.get_array()) {
            Link link;
            for (auto l : element.get_object()) {
                const std::string_view lk = l.unescaped_key();
                if (lk == "Amount")
                    link.amount = token(l.value());
                else if (lk == "LinkedTxn")
                    for (auto linked : l.value().get_array())
                        for (auto f : linked.get_object()) {
                            const std::string_view fk = f.unescaped_key();
                            if (fk == "TxnId" && link.txn.empty())
                                link.txn = text(f.value());
                            else if (fk == "TxnType" && link.type.empty())
                                link.type = text(f.value());
                        }
            }
            links_.push_back(link);
        }
    }

    // A line of a bill, a purchase or a journal entry. The posting is written for journal entries
    // alone.
    struct ExpenseLine {
        std::string_view id, amount, type, account, posting;
    };
    void readExpenseLines(Value lines) {
        // Appends, so the caller clears expenseLines_ first. One loop reads both detail objects,
        // as the account sits under the same key in each. A line of some other detail type is kept
        // with an empty account.
        for (auto element : lines.get_array()) {
            ExpenseLine line;
            for (auto l : element.get_object()) {
                const std::string_view lk = l.unescaped_key();
                Value lv = l.value();
                if (lk == "Id")
                    line.id = text(lv);
                else if (lk == "Amount")
                    line.amount = token(lv);
                else if (lk == "DetailType")
                    line.type = text(lv);
                else if (lk == "AccountBasedExpenseLineDetail" || lk == "JournalEntryLineDetail")
                    for (auto d : lv.get_object()) {
                        const std::string_view dk = d.unescaped_key();
                        if (dk == "AccountRef")
                            line.account = ref(d.value());
                        else if (dk == "PostingType")
                            line.posting = text(d.value());
                    }
            }
            expenseLines_.push_back(line);
        }
    }

    void writeExpense(std::string_view entity, Value object) {
        // Bills and purchases differ in their header columns but have the same line layout, so the
        // loop at the end serves both.
        const bool bill = entity == "Bill";
        Table& t = table(bill ? "bill_table_v3" : "purchase_table_v3");
        Table& lines = table(bill ? "bill_lineitemtable_v3" : "purchase_lineitemtable_v3");
        expenseLines_.clear();
        for (auto field : object.get_object()) {
            const std::string_view k = field.unescaped_key();
            Value v = field.value();
            if (common(t, k, v)) continue;
            if (k == "TxnDate")
                t.real(4, day(text(v)));
            else if (k == "Line")
                readExpenseLines(v);
            else if (bill) {
                if (k == "VendorRef")
                    t.text(5, ref(v));
                else if (k == "TotalAmt")
                    t.text(6, token(v));
                else if (k == "DueDate")
                    t.real(7, day(text(v)));
                else if (k == "Balance")
                    t.text(8, token(v));
            } else {
                if (k == "AccountRef")
                    t.text(5, ref(v));
                else if (k == "PaymentType")
                    t.text(6, text(v));
                else if (k == "EntityRef") {
                    // Read here and not through ref(), since both value and type are wanted and
                    // the object is gone through once.
                    for (auto e : v.get_object()) {
                        const std::string_view ek = e.unescaped_key();
                        if (ek == "value")
                            t.text(8, text(e.value()));
                        else if (ek == "type")
                            t.text(7, text(e.value()));
                    }
                } else if (k == "TotalAmt")
                    t.text(9, token(v));
                else if (k == "DocNumber")
                    t.text(11, text(v));
            }
        }
        // The globalTaxCalculation column, which is 9 for bills and 10 for purchases.
        t.integer(bill ? 9 : 10, 0);
        const std::string_view id = t.textOf(kId);
        std::int64_t number = 0;
        for (const auto& line : expenseLines_) {
            lines.text(0, id);
            // The line number is counted here from 1; the document's own line id goes in the last
            // cell when there is one.
            lines.integer(1, ++number);
            lines.text(2, line.type);
            if (!line.account.empty()) lines.text(3, line.account);
            lines.integer(4, 0);
            lines.text(5, line.amount);
            if (!line.id.empty()) lines.text(6, line.id);
            lines.insert();
        }
        t.insert();
    }

    void writeBillPayment(Value object) {
        Table& t = table("bill_payment_table_v3");
        Table& lines = table("bill_payment_lineitemtable_v3");
        links_.clear();
        for (auto field : object.get_object()) {
            const std::string_view k = field.unescaped_key();
            Value v = field.value();
            if (common(t, k, v)) continue;
            // PayType is reduced to a number in this chain: Check gives 0 and any other text 1.
            if (k == "TxnDate")
                t.real(4, day(text(v)));
            else if (k == "VendorRef")
                t.text(5, ref(v));
            else if (k == "PayType")
                t.integer(6, text(v) == "Check" ? 0 : 1);
            else if (k == "CheckPayment") {
                // The bank account is taken from the check details; without them cell 7 stays
                // NULL.
                for (auto c : v.get_object())
                    if (std::string_view(c.unescaped_key()) == "BankAccountRef") t.text(7, ref(c.value()));
            } else if (k == "TotalAmt")
                t.text(8, token(v));
            else if (k == "Line")
                readLinks(v);
        }
        const std::string_view id = t.textOf(kId);
        // The line table has no key, so a bill payment that comes again would otherwise have its
        // lines twice.
        forgetRepeated("BillPayment", id, {kBillPaymentLines});
        for (const auto& link : links_) {
            lines.text(0, id);
            if (!link.type.empty()) lines.text(1, link.type);
            if (!link.txn.empty()) lines.text(2, link.txn);
            lines.text(3, link.amount);
            lines.insert();
        }
        t.insert();
    }

    void writeJournalEntry(Value object) {
        Table& t = table("journal_entry_table_v3");
        Table& lines = table("journal_entry_lineitemtable_v3");
        // The list is shared with writeExpense(), which works because an entity's lines are
        // written out before the next entity is read.
        expenseLines_.clear();
        for (auto field : object.get_object()) {
            const std::string_view k = field.unescaped_key();
            Value v = field.value();
            if (common(t, k, v)) continue;
            if (k == "TxnDate")
                t.real(4, day(text(v)));
            else if (k == "Line")
                readExpenseLines(v);
        }
        // Cell 5 is the deleted column, set to 0 for each entry that arrives.
        t.integer(5, 0);
        const std::string_view id = t.textOf(kId);
        std::int64_t number = 0;
        for (const auto& line : expenseLines_) {
            lines.text(0, id);
            lines.integer(1, ++number);
            // The order differs from that of the bill lines: amount is cell 2 and the detail type
            // cell 3, so the loop of writeExpense() would not fit here.
            lines.text(2, line.amount);
            lines.text(3, line.type);
            if (!line.account.empty()) lines.text(4, line.account);
            if (!line.posting.empty()) lines.text(5, line.posting);
            lines.insert();
        }
        t.insert();
    }

    sqlite3* db_;
    double now_ = 0;
    double latestUpdate_ = 0;
    // In force until a Preferences object with a home currency is read, whose value then lasts
    // across documents and runs.
    std::string home_ = "USD";
    std::string idCopy_, syncCopy_;
    simdjson::ondemand::parser parser_;
    simdjson::ondemand::parser preferencesParser_;
    // std::less<> lets table() search with a string_view without building a string.
    std::map<std::string, std::unique_ptr<Table>, std::less<>> tables_;
    // This list and the three below are scratch space, kept as members so that their capacity is
    // reused from entity to entity. They hold views, so their contents mean nothing once the next
    // document is begun.
    std::vector<std::string_view> rates_;
    std::vector<SaleLine> saleLines_;
    std::vector<Link> links_;
    std::vector<ExpenseLine> expenseLines_;
    std::vector<sqlite3_stmt*> deletes_;
    // Owns its keys, as they have to outlast the documents they came from. It is not cleared
    // between pages or runs, and grows with each new contact, tax code and bill payment.
    std::unordered_set<std::string> seen_;
};

}  // namespace bench
