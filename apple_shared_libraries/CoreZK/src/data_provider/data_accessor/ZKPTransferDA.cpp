/*
 * Reads transfers between accounts from their table and keeps one object per id in the memory
 * cache. A row becomes a transfer whose two accounts hold just their ids, and
 * readDependentsForEntity later exchanges these for account summaries. Columns are read by
 * position, so the column list, the index slots and the table have to agree in order. Lookup by id
 * tries the cache first and then a query, with failures passed through an error pointer that
 * getDetailById turns into an unexpected result.
 */
#include "data_provider/data_accessor/ZKPTransferDA.h"

#include <utility>

#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPTransfer.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kTable = "transfer_table_v3";

// Registered as a subclass of ZKPTransactionDA, not of the general accessor, in line with its C++
// base.
const auto registration = [] {
    base::ClassBuilder<ZKPTransferDA, ZKPTransactionDA>::lazy("ZKPTransferDA", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPTransferDA> ZKPTransferDA::accessor() { return ZKPDataAccessor::accessor<ZKPTransferDA>(); }

void ZKPTransferDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    // The table's columns, in its order.
    using enum ZKPCacheColumn::From;
    // Built once, on the first call, and copied into the metadata afterwards.
    static const ZKPCacheColumnList columns = ZKPCacheColumns::join(
        {ZKPCacheColumns::identityTokenFirst(),
         ZKPCacheColumnList{{"txnDate", Day, "TxnDate"}, {"privateNote", Key, "PrivateNote"},
                            {"fromAccountId", Ref, "FromAccountRef"}, {"toAccountId", Ref, "ToAccountRef"},
                            {"totalAmount", Key, "Amount"}, {"currencyCode", Ref, "CurrencyRef"},
                            {"deleted", Key, "Deleted"}}});
    metaData.entityClass = &ZKPTransfer::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.columns = columns;
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

std::vector<int*> ZKPTransferDA::declaredColumnSlots() {
    // One slot per column, in the order of the column list: txnDateIndex, for example, stands
    // right after the four identity and time slots, as txnDate does there. The pointers refer to
    // members, so they are valid as long as this accessor lives.
    return {&idIndex, &syncTokenIndex, &createTimeIndex, &lastUpdateTimeIndex, &txnDateIndex, &privateNoteIndex,
            &fromAccountIdIndex, &toAccountIdIndex, &totalAmountIndex, &currencyCodeIndex, &deletedIndex};
}

const std::shared_ptr<ZKPAccountDA>& ZKPTransferDA::accountDA() {
    // Fetched on first use, so an accessor given earlier through setAccountDA is kept.
    if (!accountDA_) accountDA_ = ZKPAccountDA::accessor();
    return accountDA_;
}

ZKPEntityPtr ZKPTransferDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumnIndex(idIndex);
    if (!id) return nullptr;
    // On a hit the rest of the row is ignored, and the object that callers already share is
    // returned.
    if (auto cached = memCache().getEntity(id)) return cached;
    auto transfer = std::make_shared<ZKPTransfer>();
    transfer->setInternalId(id);
    transfer->setSyncToken(rs.stringForColumnIndex(syncTokenIndex));
    transfer->setCreateTime(timeStampForColumnIndex(rs, createTimeIndex));
    transfer->setLastUpdateTime(timeStampForColumnIndex(rs, lastUpdateTimeIndex));
    transfer->setRawTxnDate(timeStampForColumnIndex(rs, txnDateIndex));
    transfer->setNote(rs.stringForColumnIndex(privateNoteIndex));
    // These accounts carry an id but no details until readDependentsForEntity replaces them.
    transfer->setFromAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumnIndex(fromAccountIdIndex)));
    transfer->setToAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumnIndex(toAccountIdIndex)));
    transfer->setTotalAmount(decimalNumberForColumnIndex(rs, totalAmountIndex));
    transfer->setCurrency(rs.stringForColumnIndex(currencyCodeIndex));
    transfer->setIsDeleted(rs.boolForColumnIndex(deletedIndex));
    // The cache receives the same object that is returned, so accounts resolved on it later are
    // also seen by those who get it from the cache.
    memCache().addEntity(transfer);
    return transfer;
}

void ZKPTransferDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto transfer = std::dynamic_pointer_cast<ZKPTransfer>(entity);
    if (!transfer) return;
    transfer->setFromAccount(summaryOfHeld(accountDA().get(), transfer->fromAccount()));
    transfer->setToAccount(summaryOfHeld(accountDA().get(), transfer->toAccount()));
}

ZKPEntityResult ZKPTransferDA::getDetailById(const std::optional<std::string>& entityId) {
    std::shared_ptr<ZKPError> error;
    auto transfer = getTransferDetail(entityId, &error);
    // A null id sets no error, so it yields a successful result holding a null entity, unlike an
    // id without a row.
    if (error) return std::unexpected(std::move(error));
    return ZKPEntityPtr(std::move(transfer));
}

ZKPTransferDA::TransferPtr ZKPTransferDA::getTransferDetail(const std::optional<std::string>& entityId,
                                                            std::shared_ptr<ZKPError>* error) {
    // A hit returns before the error pointer is looked at, so an error already stored there stays
    // as it is.
    if (auto cached = std::dynamic_pointer_cast<ZKPTransfer>(memCache().getEntity(entityId))) return cached;
    if (!entityId) return nullptr;
    ZKPQueryDescriptor descriptor;
    descriptor.setTableName(std::string(kTable));
    descriptor.setFieldNames(getDetailFields());
    descriptor.setCondition("id=?");
    const auto found = getEntitiesWithDescriptor(descriptor, {base::Value(*entityId)});
    auto transfer = found && !found->empty() ? std::dynamic_pointer_cast<ZKPTransfer>(found->front()) : nullptr;
    if (!transfer || (error && *error)) {
        ZKP_LOG_WARNING(std::string("there was an error"));
        if (error) *error = ZKPError::errorWithCode(kZKPErrorNoSuchDepositOrTransfer);
    }
    return transfer;
}

ZKPTransferDA::TransferPtr ZKPTransferDA::getTransferDetailById(const std::optional<std::string>& entityId) {
    // Without an error pointer a missing row shows just as null and a logged warning.
    return getTransferDetail(entityId, nullptr);
}

std::optional<ZKPTransferDA::TransferList> ZKPTransferDA::getAllTransfers() {
    // Reading by position works with the star because the column list follows the table's own
    // order.
    auto found = getEntitiesWithSQL("SELECT * FROM transfer_table_v3", {});
    if (!found) return std::nullopt;
    return entitiesOfClass<ZKPTransfer>(found);
}

void ZKPTransferDA::cacheSubObjects() { accountDA()->readEntitiesIntoMemCache(); }
