#include "data_provider/data_accessor/ZKPJournalEntryDA.h"

#include <algorithm>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPJournalEntryLineItemDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPJournalEntry.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

constexpr std::string_view kTable = "journal_entry_table_v3";

const std::vector<std::string>& columns() {
    static const std::vector<std::string> names = {"id",        "createTime", "lastUpdateTime",
                                                   "syncToken", "docNumber",  "txnDate",
                                                   "privateNote", "adjustment", "deleted"};
    return names;
}

const auto registration = [] {
    base::ClassBuilder<ZKPJournalEntryDA, ZKPTransactionDA>::lazy("ZKPJournalEntryDA", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPJournalEntryDA> ZKPJournalEntryDA::accessor() {
    return ZKPDataAccessor::accessor<ZKPJournalEntryDA>();
}

void ZKPJournalEntryDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    metaData.entityClass = &ZKPJournalEntry::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.fieldNames = columns();
}

std::shared_ptr<ZKPTransactionLineItemDA> ZKPJournalEntryDA::getLineItemAccessor() {
    if (!lineItemDA_) {
        auto made = std::make_shared<ZKPJournalEntryLineItemDA>();
        made->init();
        lineItemDA_ = std::move(made);
    }
    return lineItemDA_;
}

ZKPEntityPtr ZKPJournalEntryDA::entityFromResult(const sql::ResultSet& rs) {
    auto entry = std::make_shared<ZKPJournalEntry>();
    if (static_cast<std::size_t>(rs.columnCount()) == queryMetaData_.fieldNames.size()) readJournalEntry(*entry, rs);
    return entry;
}

void ZKPJournalEntryDA::readJournalEntry(ZKPJournalEntry& entry, const sql::ResultSet& rs) {
    entry.setInternalId(rs.stringForColumn("id"));
    entry.setCreateTime(timeStampForColumn(rs, "createTime"));
    entry.setLastUpdateTime(timeStampForColumn(rs, "lastUpdateTime"));
    entry.setSyncToken(rs.stringForColumn("syncToken"));
    entry.setDocNumber(rs.stringForColumn("docNumber"));
    entry.setRawTxnDate(timeStampForColumn(rs, "txnDate"));
    entry.setNote(rs.stringForColumn("privateNote"));
    entry.setAdjustment(rs.boolForColumn("adjustment"));
    entry.setIsDeleted(rs.boolForColumn("deleted"));
}

ZKPEntityResult ZKPJournalEntryDA::getDetailById(const std::optional<std::string>& entityId) {
    return getJournalEntryDetail(entityId);
}

ZKPEntityResult ZKPJournalEntryDA::getJournalEntryDetail(const std::optional<std::string>& entityId) {
    if (!entityId) return std::unexpected(ZKPError::errorWithCode(kErrorNoJournalEntryId));
    ZKPQueryDescriptor descriptor;
    descriptor.setTableName(std::string(kTable));
    descriptor.setFieldNames(getDetailFields());
    descriptor.setCondition("id=?");
    const auto found = getEntitiesWithDescriptor(descriptor, {base::Value(*entityId)});
    auto entry = found && !found->empty() ? std::dynamic_pointer_cast<ZKPJournalEntry>(found->front()) : nullptr;
    if (!entry) {
        ZKP_LOG_WARNING(std::string("A dependent entity was missing from journal entry."));
        return std::unexpected(ZKPError::errorWithCode(kZKPErrorEntityNotFound));
    }
    if (auto lines = ZKPJournalEntryLineItemDA::accessor()) (void)lines->readLineItemsForTransaction(entry);  // always YES
    return entry;
}

ZKPJournalEntryDA::JournalEntryList ZKPJournalEntryDA::getAllJournalEntries(
    const std::vector<ZKPSortDescriptor>& sortDescriptors) {
    auto timer = ZKPPerformanceTimer::timer();
    auto found = getEntitiesWithSQL(base::format("SELECT * FROM journal_entry_table_v3  WHERE (deleted IS NULL OR "
                                                 "deleted != 1) %@",
                                                 ZKPQueryDescriptor::getOrderByString(ZKPQueryDescriptor::columnSortDescriptors(
                                                     sortDescriptors, {.table = kTable,
                                                                       .columns = columns(),
                                                                       .noun = "journal entry",
                                                                       .qualified = false}))),
                                    {});
    timer->logLapWithDescription(std::string("Reading general journal entries"));
    JournalEntryList entries;
    if (!found) return entries;
    entries.reserve(found->size());
    for (auto& entity : *found)
        if (auto entry = std::dynamic_pointer_cast<ZKPJournalEntry>(std::move(entity))) entries.push_back(std::move(entry));
    return entries;
}

bool ZKPJournalEntryDA::updateOneEntity(const base::Value& entity) {
    const auto* e = entity.asDictionary();
    if (!e) return true;  // nil or the null object: nothing to write
    std::vector<base::Value> values{bindValue(*e, "Id"),
                                    metaDataTime(*e, "CreateTime"),
                                    metaDataTime(*e, "LastUpdatedTime"),
                                    bindValue(*e, "SyncToken"),
                                    bindValue(*e, "DocNumber"),
                                    txnDateBindValue(*e),
                                    bindValue(*e, "PrivateNote"),
                                    bindValue(*e, "Adjustment"),
                                    base::Value(std::string("0"))};
    return ZKPDBManager::sharedInstance()->executeSQLUpdateWithArgs(getUpdateSQL(), std::move(values));
}
