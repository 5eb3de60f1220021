/*
 * Turns rows of the deposit table into ZKPDeposit objects and assembles the full detail of one
 * deposit. Reads look in the memory cache first; on a miss, entityFromResult builds the deposit
 * with hollow accounts and department made from ids, and readDependentsForEntity later swaps these
 * for summaries. getDepositDetail adds lines and links to a freshly read deposit. The line
 * accessor that lineItemDA makes is a separate object from the shared one used for reading, so a
 * batch write has to clear the shared one's cached lines.
 */
#include "data_provider/data_accessor/ZKPDepositDA.h"

#include <utility>

#include "base/ClassBuilder.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "data_provider/data_accessor/ZKPDepositLineItemDA.h"
#include "data_provider/data_accessor/ZKPTransactionLinkDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCashBack.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPDeposit.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kTable = "deposit_table_v3";

const auto registration = [] {
    base::ClassBuilder<ZKPDepositDA, ZKPTransactionDA>::lazy("ZKPDepositDA", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPDepositDA> ZKPDepositDA::accessor() { return ZKPDataAccessor::accessor<ZKPDepositDA>(); }

void ZKPDepositDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    // The table's columns, in its order.
    using enum ZKPCacheColumn::From;
    // Built once and reused by later calls. Each entry gives the column name, how its value is
    // taken and the source key; a Path entry reaches into a nested object, so cashbackAmount comes
    // from Amount inside CashBack. The column names must stay equal to those entityFromResult asks
    // for.
    static const ZKPCacheColumnList columns = ZKPCacheColumns::join(
        {ZKPCacheColumns::identityTokenFirst(),
         ZKPCacheColumnList{{"txnDate", Day, "TxnDate"}, {"currencyCode", Ref, "CurrencyRef"},
                            {"depositToAccountId", Ref, "DepositToAccountRef"},
                            {"totalAmount", Key, "TotalAmt"}, {"privateNote", Key, "PrivateNote"},
                            {"cashbackAccountId", Path, "CashBack.AccountRef.value"},
                            {"cashbackMemo", Path, "CashBack.Memo"},
                            {"cashbackAmount", Path, "CashBack.Amount"}, {"deleted", Key, "Deleted"},
                            {"departmentId", Ref, "DepartmentRef"}}});
    metaData.entityClass = &ZKPDeposit::runtimeClass;
    metaData.tableName = std::string(kTable);
    metaData.columns = columns;
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

const std::shared_ptr<ZKPDepositLineItemDA>& ZKPDepositDA::lineItemDA() {
    if (!lineItemDA_) {
        // A separate instance instead of the shared accessor, so its memory cache is separate too.
        // init() runs before the pointer is stored, so an exception there leaves the field empty
        // for another try.
        auto own = std::make_shared<ZKPDepositLineItemDA>();
        own->init();
        lineItemDA_ = std::move(own);
    }
    return lineItemDA_;
}
const std::shared_ptr<ZKPAccountDA>& ZKPDepositDA::accountDA() {
    if (!accountDA_) accountDA_ = ZKPAccountDA::accessor();
    return accountDA_;
}
const std::shared_ptr<ZKPDepartmentDA>& ZKPDepositDA::departmentDA() {
    if (!departmentDA_) departmentDA_ = ZKPDepartmentDA::accessor();
    return departmentDA_;
}

std::shared_ptr<ZKPTransactionLineItemDA> ZKPDepositDA::getLineItemAccessor() { return lineItemDA(); }

bool ZKPDepositDA::updateContainedEntities(const ZKPV3Batch& entities) {
    // Needed only when the shared accessor is a different object from this one's. Line arrays are
    // cached under the deposit id, so the batch's Id is the key to drop; entries without a text Id
    // are passed over.
    if (auto shared = ZKPDepositLineItemDA::accessor(); shared && shared != lineItemDA_) {
        for (const auto& value : entities) {
            const auto* entity = value.asDictionary();
            const auto* id = entity ? entity->find("Id") : nullptr;
            if (const auto* text = id ? id->asString() : nullptr) shared->memCache().removeObject(*text);
        }
    }
    return ZKPTransactionDA::updateContainedEntities(entities);
}

ZKPEntityPtr ZKPDepositDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumn("id");
    if (!id) return nullptr;
    // A cached deposit wins over the row: its fields are not refreshed from rs, and its holders
    // keep sharing one object.
    if (auto cached = memCache().getEntity(id)) return cached;
    auto deposit = std::make_shared<ZKPDeposit>();
    deposit->setInternalId(id);
    readIdentity(rs, *deposit);
    deposit->setRawTxnDate(timeStampForColumn(rs, "txnDate"));
    deposit->setCurrency(rs.stringForColumn("currencyCode"));
    deposit->setDepositToAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumn("depositToAccountId")));
    deposit->setTotalAmount(decimalNumberForColumn(rs, "totalAmount"));
    deposit->setNote(rs.stringForColumn("privateNote"));
    auto cashBack = std::make_shared<ZKPCashBack>();
    cashBack->setCashBackAccount(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(rs.stringForColumn("cashbackAccountId")));
    cashBack->setNote(rs.stringForColumn("cashbackMemo"));
    cashBack->setTotalAmount(decimalNumberForColumn(rs, "cashbackAmount"));
    deposit->setCashBack(std::move(cashBack));
    deposit->setIsDeleted(rs.boolForColumn("deleted"));
    deposit->setDepartment(ZKPEntityBase::hollowInstanceWithId<ZKPDepartment>(rs.stringForColumn("departmentId")));
    // Cached before its dependents, lines and links are read; those are later set on this same
    // object, so the cached deposit gains them too.
    memCache().addEntity(deposit);
    return deposit;
}

void ZKPDepositDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto deposit = std::dynamic_pointer_cast<ZKPDeposit>(entity);
    if (!deposit) return;
    deposit->setDepositToAccount(summaryOfHeld(accountDA().get(), deposit->depositToAccount()));
    if (const auto& cashBack = deposit->cashBack())
        cashBack->setCashBackAccount(summaryOfHeld(accountDA().get(), cashBack->cashBackAccount()));
    deposit->setDepartment(summaryOfHeld(departmentDA().get(), deposit->department()));
}

ZKPEntityResult ZKPDepositDA::getDetailById(const std::optional<std::string>& entityId) {
    std::shared_ptr<ZKPError> error;
    auto deposit = getDepositDetail(entityId, &error);
    // The error is tested before the pointer, so a failure does not come back as an empty success.
    // A null id sets no error and returns a successful null entity.
    if (error) return std::unexpected(std::move(error));
    return ZKPEntityPtr(std::move(deposit));
}

ZKPDepositDA::DepositPtr ZKPDepositDA::getDepositDetail(const std::optional<std::string>& entityId,
                                                        std::shared_ptr<ZKPError>* error) {
    // A null id can be passed here, since the cache answers it with null. An object of another
    // class under the same id fails the cast, and the query runs.
    if (auto cached = std::dynamic_pointer_cast<ZKPDeposit>(memCache().getEntity(entityId))) return cached;
    if (!entityId) return nullptr;
    ZKPQueryDescriptor descriptor;
    descriptor.setTableName(std::string(kTable));
    descriptor.setFieldNames(getDetailFields());
    descriptor.setCondition("id=?");
    const auto found = getEntitiesWithDescriptor(descriptor, {base::Value(*entityId)});
    // A failed query and an empty result both end as null here and share the error branch below.
    auto deposit = found && !found->empty() ? std::dynamic_pointer_cast<ZKPDeposit>(found->front()) : nullptr;
    if (!deposit || (error && *error)) {
        ZKP_LOG_WARNING(std::string("there was an error"));
        if (error) *error = ZKPError::errorWithCode(kZKPErrorNoSuchDepositOrTransfer);
        return deposit;
    }
    if (auto lines = ZKPDepositLineItemDA::accessor()) (void)lines->readLineItemsForTransaction(deposit, error);
    readLinkedTxnsForTransaction(deposit);
    return deposit;
}

ZKPDepositDA::DepositPtr ZKPDepositDA::getDepositById(const std::optional<std::string>& entityId) {
    return getDepositDetail(entityId, nullptr);
}

void ZKPDepositDA::readLinkedTxnsForTransaction(const DepositPtr& deposit) {
    if (!deposit) return;
    auto links = ZKPTransactionLinkDA::accessor();
    // Without a link accessor the list is set to empty, so links from an earlier read do not
    // linger.
    deposit->setLinkedTransactions(links ? links->getAllLinksForTransaction(deposit.get()) : ZKPDeposit::LinkList{});
}

std::optional<ZKPDepositDA::DepositList> ZKPDepositDA::getAllDeposits() {
    auto found = getEntitiesWithSQL("SELECT * FROM deposit_table_v3", {});
    if (!found) return std::nullopt;
    return entitiesOfClass<ZKPDeposit>(found);
}

void ZKPDepositDA::cacheSubObjects() { accountDA()->readEntitiesIntoMemCache(); }
