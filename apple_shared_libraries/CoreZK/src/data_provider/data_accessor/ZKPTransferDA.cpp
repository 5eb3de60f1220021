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

const std::vector<std::string>& columns() {
    static const std::vector<std::string> names = {
        "id",            "syncToken",   "createTime",  "lastUpdateTime", "txnDate", "privateNote",
        "fromAccountId", "toAccountId", "totalAmount", "currencyCode",   "deleted"};
    return names;
}

const auto registration = [] {
    base::ClassBuilder<ZKPTransferDA, ZKPTransactionDA>::lazy("ZKPTransferDA", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPTransferDA> ZKPTransferDA::accessor() { return ZKPDataAccessor::accessor<ZKPTransferDA>(); }

void ZKPTransferDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPTransfer::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.fieldNames = columns();
}

ZKPDataAccessor::ColumnSlots ZKPTransferDA::columnSlots() {
    return {{"idIndex", &idIndex},
            {"syncTokenIndex", &syncTokenIndex},
            {"createTimeIndex", &createTimeIndex},
            {"lastUpdateTimeIndex", &lastUpdateTimeIndex},
            {"txnDateIndex", &txnDateIndex},
            {"privateNoteIndex", &privateNoteIndex},
            {"fromAccountIdIndex", &fromAccountIdIndex},
            {"toAccountIdIndex", &toAccountIdIndex},
            {"totalAmountIndex", &totalAmountIndex},
            {"currencyCodeIndex", &currencyCodeIndex},
            {"deletedIndex", &deletedIndex}};
}

const std::shared_ptr<ZKPAccountDA>& ZKPTransferDA::accountDA() {
    if (!accountDA_) accountDA_ = ZKPAccountDA::accessor();
    return accountDA_;
}

ZKPEntityPtr ZKPTransferDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumnIndex(idIndex);
    if (!id) return nullptr;
    if (auto cached = memCache().getEntity(id)) return cached;
    auto transfer = std::make_shared<ZKPTransfer>();
    transfer->setInternalId(id);
    transfer->setSyncToken(rs.stringForColumnIndex(syncTokenIndex));
    transfer->setCreateTime(timeStampForColumnIndex(rs, createTimeIndex));
    transfer->setLastUpdateTime(timeStampForColumnIndex(rs, lastUpdateTimeIndex));
    transfer->setRawTxnDate(timeStampForColumnIndex(rs, txnDateIndex));
    transfer->setNote(rs.stringForColumnIndex(privateNoteIndex));
    transfer->setFromAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumnIndex(fromAccountIdIndex)));
    transfer->setToAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumnIndex(toAccountIdIndex)));
    transfer->setTotalAmount(decimalNumberForColumnIndex(rs, totalAmountIndex));
    transfer->setCurrency(rs.stringForColumnIndex(currencyCodeIndex));
    transfer->setIsDeleted(rs.boolForColumnIndex(deletedIndex));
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
    if (error) return std::unexpected(std::move(error));
    return ZKPEntityPtr(std::move(transfer));
}

ZKPTransferDA::TransferPtr ZKPTransferDA::getTransferDetail(const std::optional<std::string>& entityId,
                                                            std::shared_ptr<ZKPError>* error) {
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
    return getTransferDetail(entityId, nullptr);
}

std::optional<ZKPTransferDA::TransferList> ZKPTransferDA::getAllTransfers() {
    auto found = getEntitiesWithSQL("SELECT * FROM transfer_table_v3", {});
    if (!found) return std::nullopt;
    return entitiesOfClass<ZKPTransfer>(found);
}

bool ZKPTransferDA::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    std::vector<base::Value> values{bindValue(*e, "Id"),
                                    bindValue(*e, "SyncToken"),
                                    metaDataTime(*e, "CreateTime"),
                                    metaDataTime(*e, "LastUpdatedTime"),
                                    txnDateBindValue(*e),
                                    bindValue(*e, "PrivateNote"),
                                    bindRefValue(*e, "FromAccountRef"),
                                    bindRefValue(*e, "ToAccountRef"),
                                    bindValue(*e, "Amount"),
                                    bindRefValue(*e, "CurrencyRef"),
                                    bindValue(*e, "Deleted")};
    return updateRow(std::move(values));
}

void ZKPTransferDA::cacheSubObjects() { accountDA()->readEntitiesIntoMemCache(); }
