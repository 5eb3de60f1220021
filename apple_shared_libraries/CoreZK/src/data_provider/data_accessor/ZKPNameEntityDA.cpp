/*
 * Finds the customer or vendor named on cached transactions and puts it on the references passed
 * in. The references are grouped by transaction type and by line or whole transaction; for a
 * group, fixed maps give the table and the columns, a query yields tuples of transaction id, name
 * type and name id, and the customer or vendor accessor turns a tuple into an entity. The sequence
 * number steers the lookup: it selects the maps and the form of the query, and a second pass sets
 * it to 0 for a while to look up a line through its transaction.
 */
#include "data_provider/data_accessor/ZKPNameEntityDA.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPTxnNameEntityTuple.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDeposit.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPJournalEntry.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPRefundReceipt.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPVendor.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"

namespace {

// The registration runs when this constant is initialised; the bool only gives the initialiser a
// value to return.
const auto registration = [] {
    base::ClassBuilder<ZKPNameEntityDA, ZKPDataAccessor>::lazy("ZKPNameEntityDA", [](auto&) {});
    return true;
}();

using TypeMap = std::unordered_map<std::string, std::string>;
using RefPtr = std::shared_ptr<ZKPDTXLinkedTransactionRef>;

// Where the name entity of a transaction type is found: four maps keyed by V3 type name, for the whole
// transaction and for one line, of the table and of the name columns. A name column is the type
// expression (a column, or a fixed type quoted as an SQL literal) and the id column.
struct NameColumns {
    // Placed in the SELECT list as it stands, so a fixed type must carry its own quotes, as in
    // 'Customer'; without them SQL would read it as a column name.
    std::string typeExpression;
    std::string idColumn;
};
using ColumnsMap = std::unordered_map<std::string, NameColumns>;

// A type needs an entry in both maps of its kind, table and columns; if one is missing,
// resolveGroup leaves the whole group alone.
struct LookupMaps {
    TypeMap wholeTables;
    ColumnsMap wholeColumns;
    TypeMap lineTables;
    ColumnsMap lineColumns;
};

template <class T>
std::string typeOf() {
    return ZKPEntityBase::v3EntityTypeOf<T>();
}

// Made once (a function-local static is initialised once, also under concurrent first use); read only.
const LookupMaps& lookupMaps() {
    static const LookupMaps maps = [] {
        LookupMaps m;
        const NameColumns customerId{"'Customer'", "customerId"};
        m.wholeTables = {{typeOf<ZKPInvoice>(), "invoice_table_v3"},
                         {typeOf<ZKPRefundReceipt>(), "refund_receipt_table_v3"},
                         {typeOf<ZKPSalesReceipt>(), "salesreceipt_table_v3"},
                         {typeOf<ZKPReceivePayment>(), "received_payment_table_v3"},
                         {typeOf<ZKPBillPayment>(), "bill_payment_table_v3"},
                         {typeOf<ZKPBill>(), "bill_table_v3"},
                         {typeOf<ZKPPurchase>(), "purchase_table_v3"}};
        // Rows of the customer types and of bills and bill payments can name only one kind of
        // entity, so their type is a literal; a purchase row holds the type itself, next to the
        // id.
        m.wholeColumns = {{typeOf<ZKPInvoice>(), customerId},
                          {typeOf<ZKPRefundReceipt>(), customerId},
                          {typeOf<ZKPSalesReceipt>(), customerId},
                          {typeOf<ZKPReceivePayment>(), customerId},
                          {typeOf<ZKPBillPayment>(), {"'Vendor'", "vendorId"}},
                          {typeOf<ZKPBill>(), {"'Vendor'", "vendorRef"}},
                          {typeOf<ZKPPurchase>(), {"entityType", "entityRef"}}};
        // Only bills and purchases have both a line and a whole-transaction lookup. A line of an
        // invoice finds nothing here and gets the invoice's customer in the second pass; a line of
        // a journal entry or a deposit has no such second source.
        m.lineTables = {{typeOf<ZKPBill>(), "bill_lineitemtable_v3"},
                        {typeOf<ZKPPurchase>(), "purchase_lineitemtable_v3"},
                        {typeOf<ZKPJournalEntry>(), "journal_entry_lineitemtable_v3"},
                        {typeOf<ZKPDeposit>(), "deposit_lineitemtable_v3"}};
        m.lineColumns = {{typeOf<ZKPBill>(), customerId},
                         {typeOf<ZKPPurchase>(), customerId},
                         {typeOf<ZKPJournalEntry>(), {"entityType", "entityRef"}},
                         {typeOf<ZKPDeposit>(), {"receivedFromType", "receivedFrom"}}};
        return m;
    }();
    return maps;
}

// Both queries in resolveGroup select their columns in this order: transaction id, name type, name
// id. The column names differ from table to table and from these property names, so the order has
// to be kept.
const std::vector<std::string>& tupleProperties() {
    static const std::vector<std::string> properties{"transactionId", "listEntityType", "listEntityId"};
    return properties;
}

// A failed query and one without rows both give an empty list, so the references concerned stay as
// they were.
std::vector<std::shared_ptr<ZKPTxnNameEntityTuple>> queryTuples(std::string_view sql, std::vector<base::Value> args) {
    std::vector<std::shared_ptr<ZKPTxnNameEntityTuple>> tuples;
    auto objects =
        ZKPDBManager::sharedInstance()->queryForProperties(tupleProperties(), ZKPTxnNameEntityTuple::runtimeClass, sql,
                                                           std::move(args));
    if (!objects) return tuples;
    for (const auto& object : *objects)
        if (auto tuple = std::dynamic_pointer_cast<ZKPTxnNameEntityTuple>(object)) tuples.push_back(std::move(tuple));
    return tuples;
}

// A tuple without a name id changes nothing, which leaves a line open for the second pass. With an
// id and a known type the reference's entity is overwritten, also by null when the accessor finds
// none.
void applyTuple(const ZKPTxnNameEntityTuple& tuple, ZKPDTXLinkedTransactionRef& reference) {
    const auto& id = tuple.listEntityId();
    if (!id || id->empty()) return;
    const std::string type = tuple.listEntityType().value_or("");
    if (base::asciiEqualsIgnoringCase(type, "Customer")) {
        auto accessor = ZKPCustomerDataAccessor::accessor();
        reference.setNamedEntity(accessor ? accessor->getCustomerDetailById(id) : nullptr);
    } else if (base::asciiEqualsIgnoringCase(type, "Vendor")) {
        auto accessor = ZKPVendorDA::accessor();
        reference.setNamedEntity(accessor ? accessor->getVendorDetailById(id) : nullptr);
    }
}

// A reference without an entity id gives an empty value; SQL matches NULL neither with = nor with
// IN, so it finds no row.
base::Value idValue(const ZKPDTXLinkedTransactionRef& reference) {
    return reference.entityId() ? base::Value(*reference.entityId()) : base::Value();
}

// All members share the type and the kind (line or whole transaction); the first decides.
void resolveGroup(const std::vector<RefPtr>& group) {
    if (group.empty()) return;
    const auto& first = *group.front();
    const std::string type = first.transactionFDMName().value_or("");
    const bool lines = first.sequenceNumber() != 0;
    const LookupMaps& maps = lookupMaps();
    const TypeMap& tables = lines ? maps.lineTables : maps.wholeTables;
    const ColumnsMap& columns = lines ? maps.lineColumns : maps.wholeColumns;
    const auto table = tables.find(type);
    const auto names = columns.find(type);
    if (table == tables.end() || names == columns.end() || names->second.idColumn.empty()) return;

    if (lines) {
        // For lines of a bill this becomes SELECT transactionId, 'Customer', customerId FROM
        // bill_lineitemtable_v3 WHERE transactionId=? AND lineNumber=?.
        const std::string sql = base::format("SELECT transactionId, %@, %@ FROM %@ WHERE transactionId=? AND lineNumber=?",
                                             names->second.typeExpression, names->second.idColumn, table->second);
        for (const auto& reference : group) {
            const auto tuples =
                queryTuples(sql, {idValue(*reference), base::Value(static_cast<std::int64_t>(reference->sequenceNumber()))});
            for (const auto& tuple : tuples) applyTuple(*tuple, *reference);
        }
        return;
    }

    const std::string head =
        base::format("SELECT id, %@, %@ FROM %@ ", names->second.typeExpression, names->second.idColumn, table->second);
    // Tuples are gathered by transaction id first, because an IN query returns rows in no set
    // order and several references may point to the same transaction; each of them then gets the
    // one tuple.
    std::unordered_map<std::string, std::shared_ptr<ZKPTxnNameEntityTuple>> byTransaction;
    // At 200 ids a batch, 450 references are read as 0 to 199, 200 to 399 and 400 to 449. The
    // placeholders and the values are counted from the same two bounds and must stay equal in
    // number.
    for (std::size_t from = 0; from < group.size(); from += ZKPDataAccessor::kIdBatchSize) {
        const std::size_t to = std::min(group.size(), from + ZKPDataAccessor::kIdBatchSize);
        std::vector<base::Value> args;
        args.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) args.push_back(idValue(*group[i]));
        const std::string sql = head + "WHERE id IN (" + ZKPDataAccessor::placeholders(to - from) + ")";
        for (auto& tuple : queryTuples(sql, std::move(args)))
            if (tuple->transactionId()) byTransaction.insert_or_assign(*tuple->transactionId(), tuple);
    }
    for (const auto& reference : group) {
        if (!reference->entityId()) continue;
        const auto found = byTransaction.find(*reference->entityId());
        if (found != byTransaction.end()) applyTuple(*found->second, *reference);
    }
}

}  // namespace

void ZKPNameEntityDA::getNameEntitiesFromTransactions(const TxnRefList& references) {
    // The flag in the key keeps lines apart from whole transactions, which is what lets
    // resolveGroup judge a group by its first member. A null reference or one without a type name
    // joins no group.
    std::map<std::pair<std::string, bool>, std::vector<RefPtr>> groups;
    for (const auto& reference : references) {
        if (!reference || !reference->transactionFDMName()) continue;
        groups[{*reference->transactionFDMName(), reference->sequenceNumber() != 0}].push_back(reference);
    }
    for (const auto& [key, group] : groups) resolveGroup(group);

    for (const auto& reference : references) {
        // A line whose customer or vendor was not in the cache still has a null entity here, so it
        // is tried again like a line that named nobody.
        if (!reference || reference->namedEntity() || reference->sequenceNumber() == 0) continue;
        const std::uint64_t line = reference->sequenceNumber();
        // resolveGroup reads the kind from the sequence number, so 0 makes it use the
        // whole-transaction maps. The saved number has to go back afterwards, since the reference
        // still stands for a line.
        reference->setSequenceNumber(0);
        if (reference->transactionFDMName()) resolveGroup({reference});
        reference->setSequenceNumber(line);
    }
}
