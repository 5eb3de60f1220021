#pragma once

// What the writers of the v2 tables share: values bound as the tables hold them, statement texts made from
// the writers' fixed table and column names, the transaction of a batch, the owner-list delete and the
// failure line of an entity.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Format.h"
#include "base/Value.h"
#include "data_provider/ZKPDBManager.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPEntityBase.h"
#include "utilities/ZKPLogger.h"

namespace v2write {

inline base::Value text(const std::optional<std::string>& value) {
    return value ? base::Value(*value) : base::Value();
}
inline base::Value decimal(const std::optional<base::Decimal>& value) {
    return value ? base::Value(*value) : base::Value();
}
inline base::Value date(const std::optional<base::Date>& value) {
    return value ? base::Value(*value) : base::Value();
}
inline base::Value integer(const std::optional<std::int64_t>& value) {
    return value ? base::Value(*value) : base::Value();
}
inline base::Value flag(bool value) { return base::Value(std::int64_t{value ? 1 : 0}); }
// The referenced entity's external id; NULL without a reference.
template <class T>
base::Value reference(const std::shared_ptr<T>& referenced) {
    return referenced ? text(referenced->externalId()) : base::Value();
}

// The only table and column names the writers' statements may carry in their text: a name from anywhere
// else is refused before it reaches SQL.
inline constexpr std::array<std::string_view, 20> kWriterTables = {"customer_table",
                                                                   "invoice_table",
                                                                   "invoice_lineitem_table",
                                                                   "sales_receipt_table",
                                                                   "sales_receipt_lineitem_table",
                                                                   "estimate_table",
                                                                   "estimate_lineitem_table",
                                                                   "receive_payment_table",
                                                                   "receive_payment_lineitem_table",
                                                                   "item_table",
                                                                   "discountitem_table",
                                                                   "terms_table",
                                                                   "salestax_table",
                                                                   "salestaxcode_table",
                                                                   "template_table",
                                                                   "payment_method_table",
                                                                   "customer_msg_table",
                                                                   "address_table",
                                                                   "phonenumber_table",
                                                                   "emailaddress_table"};
inline constexpr std::array<std::string_view, 10> kWriterColumns = {"internalId",
                                                                    "externalId",
                                                                    "invoiceId",
                                                                    "txnId",
                                                                    "paymentId",
                                                                    "listElementId",
                                                                    "fetchedEstimates",
                                                                    "fetchedPaidInvoices",
                                                                    "fetchedSalesReceipts",
                                                                    "fetchedReceivePayments"};
inline bool isWriterTable(std::string_view name) {
    return std::find(kWriterTables.begin(), kWriterTables.end(), name) != kWriterTables.end();
}
inline bool isWriterColumn(std::string_view name) {
    return std::find(kWriterColumns.begin(), kWriterColumns.end(), name) != kWriterColumns.end();
}

// "<verb> table (columns) VALUES (?, ...)", one mark per column.
inline std::string insertStatement(std::string_view verb, std::string_view table, std::string_view columns) {
    std::string marks = "?";
    for (char c : columns)
        if (c == ',') marks += ", ?";
    return std::string(verb) + " " + std::string(table) + " (" + std::string(columns) + ") VALUES (" + marks +
           ")";
}

// "Unable to update DB with: %@" naming the entity by class and id only: its description carries names,
// addresses and amounts.
inline std::string entityLabel(const base::Object& object) {
    const auto* entity = dynamic_cast<const ZKPEntityBase*>(&object);
    return object.className() + " " +
           (entity && entity->internalId() ? *entity->internalId() : std::string("(no id)"));
}
inline void logFailedWrite(const base::Object& object,
                           std::string_view format = "Unable to update DB with: %@") {
    ZKP_LOG_ERROR(base::format(format, entityLabel(object)));
}

// Deletes the rows of `table` whose `column` is one of `ids`: one statement with one bound value per id,
// kept out of the statement cache (its text changes with the count). No ids deletes nothing.
inline bool deleteRowsOwnedBy(ZKPDBManager& db, std::string_view table, std::string_view column,
                              const std::vector<std::string>& ids) {
    if (!isWriterTable(table) || !isWriterColumn(column)) return false;
    if (ids.empty()) return true;
    std::string sql = "DELETE FROM " + std::string(table) + " WHERE " + std::string(column) + " IN (";
    std::vector<base::Value> values;
    values.reserve(ids.size());
    for (const auto& id : ids) {
        sql += values.empty() ? "?" : ", ?";
        values.emplace_back(id);
    }
    sql += ")";
    return db.executeUncachedSQLUpdate(sql, std::move(values));
}

// An address row's columns after listElementId: line1 to line5, city, state, zip, country, type, geoCode.
inline std::vector<base::Value> addressValues(const ZKPAddress& address,
                                              const std::optional<std::string>& type) {
    return {text(address.line1()),   text(address.line2()),
            text(address.line3()),   text(address.line4()),
            text(address.line5()),   text(address.city()),
            text(address.state()),   text(address.zip()),
            text(address.country()), text(type),
            text(address.geoCode())};
}

// The batch's transaction on the calling thread's connection; joins one the caller holds open (which then
// decides the outcome).
class BatchTransaction {
public:
    explicit BatchTransaction(ZKPDBManager& db) : db_(db), own_(!db.inTransaction()) {}
    [[nodiscard]] bool begin() { return !own_ || (begun_ = db_.beginTransaction()); }
    // Commits a good batch (the commit's answer) and rolls a failed one back.
    [[nodiscard]] bool finish(bool ok) {
        if (!own_ || !begun_) return ok;
        begun_ = false;
        if (ok) return db_.commit();
        (void)db_.rollback();  // the failure is the answer; a failed rollback adds nothing to it
        return false;
    }
    ~BatchTransaction() {
        if (own_ && begun_) (void)db_.rollback();  // left early: nothing of the batch stays
    }
    BatchTransaction(const BatchTransaction&) = delete;
    BatchTransaction& operator=(const BatchTransaction&) = delete;

private:
    ZKPDBManager& db_;
    bool own_;
    bool begun_ = false;
};

}  // namespace v2write
