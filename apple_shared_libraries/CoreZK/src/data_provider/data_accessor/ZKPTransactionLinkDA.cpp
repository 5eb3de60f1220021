/*
 * Keeps the outgoing links of cached transactions in one table, where source id and source type
 * together name the owner of a row. A batch write deletes the rows of its transactions and then
 * inserts one row per usable link entry; the delete has to come first, or it would take the new
 * rows with it. updateLinks does the same for a single transaction. A failed statement travels up
 * as false and stops the work there, while input with nothing to write counts as success. Reading
 * goes from a query by type and id through linkFromResult to model objects.
 */
#include "data_provider/data_accessor/ZKPTransactionLinkDA.h"

#include <algorithm>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Strings.h"
#include "data_provider/ZKPDBManager.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPTransactionLink.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::string_view kTable = "transaction_link_table_v3";

bool present(const base::Value& value) { return !value.isNull(); }

}  // namespace

void ZKPTransactionLinkDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPTransaction::runtimeClass;
    metaData.tableName = std::string(kTable);
    // addLinks lists its six values in this same order, so the two have to change together.
    metaData.fieldNames = {"id", "sourceTxnId", "sourceTxnType", "linkedTxnId", "linkedTxnType", "linkedTxnLineId"};
}

std::shared_ptr<ZKPTransactionLink> ZKPTransactionLinkDA::linkFromResult(const sql::ResultSet& rs) const {
    auto link = std::make_shared<ZKPTransactionLink>();
    link->setInternalId(rs.stringForColumn("id"));
    link->setSourceTxnId(rs.stringForColumn("sourceTxnId"));
    link->setSourceTxnType(rs.stringForColumn("sourceTxnType"));
    link->setLinkedTxnId(rs.stringForColumn("linkedTxnId"));
    link->setLinkedTxnType(rs.stringForColumn("linkedTxnType"));
    link->setLinkedTxnLineId(rs.stringForColumn("linkedTxnLineId"));
    return link;
}

bool ZKPTransactionLinkDA::updateLinksForTransactions(const ZKPV3Batch& entities, const std::string& txnType) {
    if (!deleteLinksForTransactions(entities, txnType)) return false;
    for (const auto& value : entities) {
        const auto* entity = value.asDictionary();
        // A value that is not a dictionary is passed over; the first failed insert ends the loop
        // with false.
        if (entity && !addLinksForTransaction(*entity, txnType)) return false;
    }
    return true;
}

bool ZKPTransactionLinkDA::deleteLinksForTransactions(const ZKPV3Batch& entities, const std::string& txnType) {
    return deleteRowsOfTransactions(entities, txnType, kTable, "sourceTxnId", "sourceTxnType", kDeleteBatchSize);
}

bool ZKPTransactionLinkDA::addLinksForTransaction(const base::Dictionary& entity, const std::string& txnType) {
    return addLinks(bindValue(entity, "LinkedTxn"), bindValue(entity, "Id"), txnType);
}

bool ZKPTransactionLinkDA::addLinks(const base::Value& links, const base::Value& transactionId,
                                    const std::string& txnType) {
    const auto* list = links.asArray();
    // No array, no id or no type means there is nothing to store, which is reported as success so
    // that a batch goes on.
    if (!list || !present(transactionId) || txnType.empty()) return true;
    auto manager = ZKPDBManager::sharedInstance();
    for (const auto& element : *list) {
        const auto* link = element.asDictionary();
        if (!link) continue;
        base::Value linkedId = bindValue(*link, "TxnId");
        base::Value linkedType = bindValue(*link, "TxnType");
        // Both target fields are needed for a row, while a missing TxnLineId is accepted. Three
        // entries of which one lacks TxnType therefore give two rows and a true result.
        if (!present(linkedId) || !present(linkedType)) continue;
        // The token is generated anew for each row, so one source can hold several links under
        // different ids.
        if (!manager->executeSQLUpdateWithArgs(
                getUpdateSQL(), {base::Value(ZKPUtilities::generateUniqueToken()), transactionId,
                                 base::Value(txnType), std::move(linkedId), std::move(linkedType),
                                 bindValue(*link, "TxnLineId")})) {
            return false;
        }
    }
    return true;
}

bool ZKPTransactionLinkDA::updateLinks(const base::Value& links, const base::Value& transactionId,
                                       const std::string& txnType) {
    // This runs before the links are looked at, so a value that is not an array clears the
    // transaction's rows and adds none.
    if (!deleteLinksForTransactionWithId(transactionId, txnType)) return false;
    return addLinks(links, transactionId, txnType);
}

bool ZKPTransactionLinkDA::deleteLinksForTransactionWithId(const base::Value& transactionId,
                                                           const std::string& txnType) {
    return ZKPDBManager::sharedInstance()->executeUncachedSQLUpdate(
        "DELETE FROM " + std::string(kTable) + " WHERE sourceTxnId=? AND sourceTxnType=?",
        {transactionId, base::Value(txnType)});
}

ZKPTransactionLinkDA::LinkList ZKPTransactionLinkDA::getAllLinksForTransaction(const ZKPTransaction* txn) {
    LinkList links;
    if (!txn) return links;
    const auto& id = txn->internalId();
    if (!id || !base::containsNonWhiteSpace(*id)) return links;
    // The type is bound before the id here, the reverse of the delete statement, to match the
    // placeholders.
    auto resultSet = executeQuery("SELECT * FROM " + std::string(kTable) + " WHERE sourceTxnType=? AND sourceTxnId=?",
                                  {base::Value(txn->v3EntityType()), base::Value(*id)});
    if (!resultSet) return links;
    while (resultSet->next()) links.push_back(linkFromResult(*resultSet));
    resultSet->close();
    return links;
}

namespace {
const auto registration = [] {
    base::ClassBuilder<ZKPTransactionLinkDA, ZKPDataAccessor>::lazy("ZKPTransactionLinkDA", [](auto&) {});
    return true;
}();
}  // namespace
