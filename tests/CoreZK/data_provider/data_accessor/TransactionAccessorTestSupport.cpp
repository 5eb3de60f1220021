/*
 * Implements test accessors that keep transaction headers in test_txn_table and their lines in
 * test_txn_line_table. Both header accessors write through writeHeader, while the line accessor
 * stores an entity's "Line" array and turns a row back into a line object. Values are bound by
 * position, in the same order as the fieldNames of the accessor concerned, so the two lists have
 * to change together. The accessor classes are registered by name during static initialization.
 */
#include "CoreZK/data_provider/data_accessor/TransactionAccessorTestSupport.h"

#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "model/accounting/ZKPTransactionLineItem.h"

namespace txnaccessortest {

const base::Class& AccessorTestTxn::runtimeClass =
    base::ClassBuilder<AccessorTestTxn, ZKPTransaction>("ZKPAccessorTestTxn");

namespace {

const base::Dictionary kEmpty;

// Returns a reference, so the fallback has to be an object that outlives the call, and a found
// dictionary is valid only as long as the value it came from.
const base::Dictionary& dictionary(const base::Value& value) {
    const auto* found = value.asDictionary();
    return found ? *found : kEmpty;
}

base::Value member(const base::Dictionary& entity, std::string_view key) {
    const auto* found = entity.find(key);
    return found ? *found : base::Value();
}

// lastUpdateTime and deleted get a default value, and TxnDate is passed on just as the JSON holds
// it.
bool writeHeader(ZKPDataAccessor& da, const base::Value& entity) {
    const auto& e = dictionary(entity);
    auto date = member(e, "TxnDate");
    return ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(
        da.getUpdateSQL(), {member(e, "Id"), member(e, "SyncToken"), base::Value(), date, member(e, "DocNumber"),
                            base::Value()});
}

// Initializing this constant runs the registrations; the returned true only gives it a value.
const auto registration = [] {
    base::ClassBuilder<TestLineDA, ZKPTransactionLineItemDA>("TestTxnLineDA");
    base::ClassBuilder<TestTxnDA, ZKPTransactionDA>("TestTxnDA");
    base::ClassBuilder<TestTaxableTxnDA, ZKPTaxableTransactionDA>("TestTaxableTxnDA");
    return true;
}();

}  // namespace

void TestLineDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &AccessorTestTxn::runtimeClass;
    metaData.tableName = "test_txn_line_table";
    metaData.fieldNames = {"id", "transactionId", "lineNumber", "descriptionText"};
}

// An entity without a "Line" array counts as success and writes nothing. Line numbers start at 0,
// so two entries get 0 and 1. The first failed write ends the loop, and inserts counts attempts,
// including the failed one, over the life of the accessor.
bool TestLineDA::addLineItemsForTransaction(const base::Dictionary& entity) {
    const auto lines = member(entity, "Line");
    const auto* list = lines.asArray();
    if (!list) return true;
    std::int64_t number = 0;
    for (const auto& line : *list) {
        const auto& l = dictionary(line);
        ++inserts;
        if (!ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(
                getUpdateSQL(), {member(l, "Id"), member(entity, "Id"), base::Value(number++), member(l, "Description")}))
            return false;
    }
    return true;
}

ZKPTransactionLineItemDA::LinePtr TestLineDA::lineItemFromResult(const sql::ResultSet& rs) {
    auto line = ZKPTransactionLineItem::makeInternal();
    line->setInternalId(rs.stringForColumn("id"));
    line->setTxnId(rs.stringForColumn("transactionId"));
    line->setLineNumber(rs.longLongIntForColumn("lineNumber"));
    line->setDescriptionText(rs.stringForColumn("descriptionText"));
    return line;
}

void TestTxnDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &AccessorTestTxn::runtimeClass;
    metaData.tableName = "test_txn_table";
    metaData.fieldNames = {"id", "syncToken", "lastUpdateTime", "txnDate", "docNumber", "deleted"};
}

bool TestTxnDA::updateOneEntity(const base::Value& entity) { return writeHeader(*this, entity); }

void TestTaxableTxnDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &AccessorTestTxn::runtimeClass;
    metaData.tableName = "test_txn_table";
    metaData.fieldNames = {"id", "syncToken", "lastUpdateTime", "txnDate", "docNumber", "deleted"};
}

bool TestTaxableTxnDA::updateOneEntity(const base::Value& entity) { return writeHeader(*this, entity); }

}  // namespace txnaccessortest
