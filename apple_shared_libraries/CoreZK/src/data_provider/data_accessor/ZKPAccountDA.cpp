/*
 * Reads and writes the rows of account_table_v3 as ZKPAccount objects. Reads build a SELECT over
 * the detail fields and hand it to getEntitiesWithSQL; entityFromResult turns a row into an
 * account, going through the memory cache, and readDependentsForEntity links a sub-account to its
 * parent. Chart lists add a WHERE and an ORDER BY text and pass the sorted rows through treeOf,
 * while lookups by id, name or parent return rows directly. The column list, the index slots and
 * the row reader depend on one another and have to change together.
 */
#include "data_provider/data_accessor/ZKPAccountDA.h"

#include <mutex>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/SharedSlot.h"
#include "data_provider/ZKPDBManager.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPParentChainGuard.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"

namespace {

// Allocated on first use and not deleted, so the slot stays usable while other static objects are
// destroyed at exit.
base::SharedSlot<ZKPAccountDA>& slot() {
    static auto* shared = new base::SharedSlot<ZKPAccountDA>();
    return *shared;
}

// The IS NULL test matters: in SQL, NULL!=1 is not true, so without it a row whose deleted flag
// was not set would drop out of every read that uses this condition.
constexpr std::string_view kLiveActive = "active=1 AND (deleted IS NULL OR deleted!=1)";

// Runs during static initialization and registers the class by name, with nothing to set up. The
// bool just gives the lambda a variable to initialize.
const auto registration = [] {
    base::ClassBuilder<ZKPAccountDA, ZKPDataAccessor>::lazy("ZKPAccountDA", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPAccountDA> ZKPAccountDA::accessor() {
    // An installed instance wins; with an empty slot the registered one is used.
    if (auto installed = slot().get()) return installed;
    return ZKPDataAccessor::accessor<ZKPAccountDA>();
}

void ZKPAccountDA::setAccessor(std::shared_ptr<ZKPAccountDA> accessor) { slot().set(std::move(accessor)); }

void ZKPAccountDA::fillQueryMetaData(ZKPQueryMetaData& metaData) {
    // The table's columns, in its order.
    using enum ZKPCacheColumn::From;
    // Built once and copied into the metadata. The identity columns come first, and
    // declaredColumnSlots must list its slots in this same order.
    static const ZKPCacheColumnList columns = ZKPCacheColumns::join(
        {ZKPCacheColumns::identity(),
         ZKPCacheColumnList{{"name", Key, "Name"}, {"subAccount", Key, "SubAccount"},
                            {"parentId", Ref, "ParentRef"}, {"description", Key, "Description"},
                            {"active", Key, "Active"}, {"classification", Key, "Classification"},
                            {"accountType", Key, "AccountType"}, {"accountSubType", Key, "AccountSubType"},
                            {"accountNum", Key, "AcctNum"}, {"currentBalance", Key, "CurrentBalance"},
                            {"currentBalanceWithSubAccts", Key, "CurrentBalanceWithSubAccounts"},
                            {"currencyCode", Ref, "CurrencyRef"}, {"deleted", Key, "Deleted"}}});
    metaData.entityClass = &ZKPAccount::runtimeClass;
    metaData.tableName = "account_table_v3";
    metaData.columns = columns;
    metaData.fieldNames = ZKPCacheColumns::names(metaData.columns);
}

// Mirrors the column list of fillQueryMetaData: four identity slots, then thirteen from name to
// deleted. A new column needs a slot at the same position here, because entityFromResult reads
// through these indexes.
std::vector<int*> ZKPAccountDA::declaredColumnSlots() {
    return {&idIndex, &createTimeIndex, &lastUpdateTimeIndex, &syncTokenIndex, &nameIndex, &subAccountIndex,
            &parentIdIndex, &descriptionIndex, &activeIndex, &classificationIndex, &accountTypeIndex,
            &accountSubTypeIndex, &accountNumIndex, &currentBalanceIndex, &currentBalanceWithSubAcctsIndex,
            &currencyCodeIndex, &deletedIndex};
}

ZKPEntityPtr ZKPAccountDA::entityFromResult(const sql::ResultSet& rs) {
    auto id = rs.stringForColumnIndex(idIndex);
    if (!id) return nullptr;
    // A cached account is returned as it is and the row's other columns are ignored. Changed
    // values therefore show up only after the cached object has been dropped or updated.
    if (auto cached = memCache().getEntity(id)) return cached;
    auto account = std::make_shared<ZKPAccount>();
    account->setInternalId(id);
    account->setCreateTime(timeStampForColumnIndex(rs, createTimeIndex));
    account->setLastUpdateTime(timeStampForColumnIndex(rs, lastUpdateTimeIndex));
    account->setSyncToken(rs.stringForColumnIndex(syncTokenIndex));
    account->setName(rs.stringForColumnIndex(nameIndex));
    account->setSubAccount(rs.boolForColumnIndex(subAccountIndex));
    account->setParentId(rs.stringForColumnIndex(parentIdIndex));
    account->setAccountDescription(rs.stringForColumnIndex(descriptionIndex));
    account->setIsActive(rs.boolForColumnIndex(activeIndex));
    account->setClassification(
        ZKPAccount::stringToAccountClassification(rs.stringForColumnIndex(classificationIndex)));
    account->setAccountType(ZKPAccount::stringToAccountType(rs.stringForColumnIndex(accountTypeIndex)));
    account->setAccountSubType(
        ZKPAccount::stringToAccountSubType(rs.stringForColumnIndex(accountSubTypeIndex)));
    account->setAccountNumber(rs.stringForColumnIndex(accountNumIndex));
    account->setCurrentBalance(decimalNumberForColumnIndex(rs, currentBalanceIndex));
    account->setCurrentBalanceWithSubAccts(decimalNumberForColumnIndex(rs, currentBalanceWithSubAcctsIndex));
    account->setCurrencyCode(rs.stringForColumnIndex(currencyCodeIndex));
    account->setIsDeleted(rs.boolForColumnIndex(deletedIndex));
    // Caching the new object means that a later row with the same id yields this very instance,
    // including the parent set on it by readDependentsForEntity.
    memCache().addEntity(account);
    return account;
}

// Finds the parent through getAccountById, so an inactive or deleted parent leaves the account
// without one. Top-level accounts and accounts without an id are left untouched.
void ZKPAccountDA::readDependentsForEntity(const ZKPEntityPtr& entity) {
    auto account = std::dynamic_pointer_cast<ZKPAccount>(entity);
    if (!account || !account->isSubAccount() || !account->internalId()) return;
    // The guard marks this id as being read while its parent is looked up, since that lookup can
    // lead back here for the parent's own parent. Suppose A lies under B and B under A: reading A
    // reads B, which reads A again and is stopped. B then holds A, and back at A the cycle test
    // finds A in B's chain, so A holds no parent.
    ChainGuard guard(*account->internalId());
    if (!guard.entered()) return;  // a stored loop: the parent stays unread
    auto parent = getAccountById(account->parentId());
    // A parent whose chain leads back to the account is not held: no loop of held parents.
    if (zkpWouldCloseParentCycle(*account, parent, [](const ZKPAccount& node) { return node.parent(); }))
        return;
    account->setParent(std::move(parent));
}

// The base class does the write; this override adds a log entry on failure and passes the answer
// on.
bool ZKPAccountDA::updateOneEntity(const base::Value& entity) {
    if (ZKPDataAccessor::updateOneEntity(entity)) return true;
    ZKP_LOG_ERROR(base::format("Unable to update DB with: %@", ZKPUtilities::shapeDescription(entity)));
    return false;
}

// ---- Hierarchy reads

std::shared_ptr<ZKPAccount> ZKPAccountDA::entryById(const OptionalString& id) const {
    if (!id || id->empty()) return nullptr;
    // getEntitiesWithSQL is not const, because a read may fill the memory cache. The cast keeps
    // the lookups const for their callers.
    auto self = const_cast<ZKPAccountDA*>(this);
    auto found = entries(self->getEntitiesWithSQL(
        base::format("SELECT %@ FROM account_table_v3 WHERE id=? AND %@", getDetailFields(), kLiveActive),
        {base::Value(*id)}));
    return found && !found->empty() ? found->front() : nullptr;
}

ZKPAccountDA::EntryList ZKPAccountDA::subEntriesOf(const std::string& parentId) const {
    auto self = const_cast<ZKPAccountDA*>(this);
    auto found = entries(
        self->getEntitiesWithSQL(base::format("SELECT %@ FROM account_table_v3 WHERE parentId=? AND %@",
                                              getDetailFields(), kLiveActive),
                                 {base::Value(parentId)}));
    // A failed read and a parent without children both give an empty list.
    return found ? std::move(*found) : EntryList{};
}

// Matches top-level accounts alone: a sub-account of the same name is not found, because its
// parentId is set. With several matches the first row counts, and the query sets no order among
// them.
std::shared_ptr<ZKPAccount> ZKPAccountDA::entryNamed(std::string_view name) const {
    auto self = const_cast<ZKPAccountDA*>(this);
    auto found = entries(self->getEntitiesWithSQL(
        base::format("SELECT %@ FROM account_table_v3 WHERE name=? AND (parentId IS NULL) AND %@",
                     getDetailFields(), kLiveActive),
        {base::Value(std::string(name))}));
    return found && !found->empty() ? found->front() : nullptr;
}

std::shared_ptr<ZKPAccount> ZKPAccountDA::getAccountById(const OptionalString& id) const {
    if (!id || id->empty()) return nullptr;
    return entryById(id);
}

// Shares the limits of entryNamed, so the name of a sub-account gives null.
std::shared_ptr<ZKPAccount> ZKPAccountDA::getAccountByName(const OptionalString& name) const {
    if (!name || name->empty()) return nullptr;
    return entryNamed(*name);
}

std::optional<ZKPAccountDA::EntryList> ZKPAccountDA::getSubAccountsForAccount(
    const ZKPAccount& account) const {
    if (!account.internalId()) return std::nullopt;  // a NULL-bound parent id matches nothing
    auto found = subEntriesOf(*account.internalId());
    // subEntriesOf has already merged failure with emptiness, so none here can mean either.
    if (found.empty()) return std::nullopt;
    return found;
}

bool ZKPAccountDA::isDuplicateAccountName(const ZKPAccount& candidate) const {
    return isDuplicateName(candidate);
}

// ---- Chart order

std::vector<ZKPSortDescriptor> ZKPAccountDA::standardSortDescriptors() {
    // Apart from accountType, the keys used here and in nameFirstSortDescriptors are not columns.
    // getOrderByString translates them into expressions.
    return {{"accountType", true}, {"accountNumAndName", true}};
}

std::vector<ZKPSortDescriptor> ZKPAccountDA::nameFirstSortDescriptors() {
    return {{"accountNameAndNum", true}};
}

// Gives each account type its position in ZKPAccountTypeStrings as a sort rank. After the loop
// rank is one past the last type, so with 15 types the ELSE branch gets 16, and an unknown or NULL
// type sorts behind the known ones in ascending order.
const std::string& ZKPAccountDA::sortByAccountTypeClause() {
    static const std::string clause = [] {
        std::string text = "CASE accountType ";
        std::int64_t rank = 1;
        // The type texts are the entity's own constants, never outside input.
        for (const auto& type : ZKPAccount::ZKPAccountTypeStrings())
            text += base::format("WHEN '%@' THEN %ld ", type, rank++);
        return text + base::format("ELSE %ld END", rank);
    }();
    return clause;
}

// Writes the first term after "ORDER BY" and each later one after a comma, as in "ORDER BY  name
// ASC, id DESC". An empty list gives an empty text and so no ordering. Keys outside the three
// handled below go into the SQL as they stand, so they have to be valid column names or
// expressions.
std::string ZKPAccountDA::getOrderByString(const std::vector<ZKPSortDescriptor>& sortDescriptors) {
    std::string clause;
    for (const auto& descriptor : sortDescriptors) {
        std::string expression;
        if (descriptor.key == "accountType")
            expression = sortByAccountTypeClause();
        else if (descriptor.key == "accountNumAndName")
            expression = "LOWER((ifnull(accountNum, '9999999999')|| ' ' || ifnull(name,'')))";
        else if (descriptor.key == "accountNameAndNum")
            expression = "LOWER((ifnull(name,'') || ' ' || ifnull(accountNum, '9999999999')))";
        else
            expression = descriptor.key;
        clause += base::format("%@ %@ %@", clause.empty() ? "ORDER BY " : ",", expression,
                               descriptor.ascending ? "ASC" : "DESC");
    }
    return clause;
}

std::string ZKPAccountDA::getWhereString(const std::optional<std::string>& whereClause) {
    // The given clause must end in "AND", because the live and active test follows it directly:
    // "classification IN (?) AND" becomes "WHERE classification IN (?) AND active=1 AND ...".
    // Without a clause only that test remains.
    return base::format("WHERE %@ active=1 AND (deleted IS NULL OR deleted!=1)", whereClause.value_or(""));
}

std::string ZKPAccountDA::convertedStringArrayToCommaSeparatedInClause(
    const std::vector<std::string>& values) {
    // The empty text tells matching that there is nothing to look for, so no "IN ()" is built.
    if (values.empty()) return {};
    return "(" + placeholders(values.size()) + ") ";
}

// ---- Lists

ZKPAccountDA::EntryList ZKPAccountDA::getAccountsSortedBy(
    const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors,
    const std::optional<std::string>& whereClause, std::vector<base::Value> args) {
    auto timer = ZKPPerformanceTimer::timer();
    // The placeholders of whereClause are the only ones in this statement, so args must hold
    // exactly their values in the same order.
    auto rows = entries(getEntitiesWithSQL(
        base::format("SELECT %@ FROM account_table_v3 %@ %@", getDetailFields(), getWhereString(whereClause),
                     getOrderByString(sortDescriptors.value_or(standardSortDescriptors()))),
        std::move(args)));
    timer->logLapWithDescription(std::string("Querying accounts from DB"));
    // A failed read is reported as an empty list, just like a read without matches.
    if (!rows) return {};
    timer->logLapWithDescription(std::string("Filtering and bucketing accounts"));
    // The rows arrive sorted but flat. treeOf regroups them, using this test to tell sub-accounts
    // from top-level ones.
    auto tree = treeOf(*rows, [](const ZKPAccount& account) { return account.isSubAccount(); });
    timer->logLapWithDescription(std::string("Setting up account mappings"));
    timer->logLapWithDescription(base::format("Reading %ld accounts", static_cast<long>(tree.size())));
    return tree;
}

ZKPAccountDA::EntryList ZKPAccountDA::getAllAccountsSortedBy(
    const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors) {
    return getAccountsSortedBy(sortDescriptors, std::nullopt);
}

// Common path of the classification and type lists. The column name is put into the SQL text, so
// callers pass a fixed name, while the values are bound.
ZKPAccountDA::EntryList ZKPAccountDA::matching(
    std::string_view column, const std::vector<std::string>& values,
    const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors) {
    const std::string inClause = convertedStringArrayToCommaSeparatedInClause(values);
    if (inClause.empty()) return {};  // no account matches an empty list
    std::vector<base::Value> args;
    args.reserve(values.size());
    // One argument per placeholder, in the order of the values.
    for (const auto& value : values) args.emplace_back(value);
    return getAccountsSortedBy(sortDescriptors, base::format("%@ IN %@ AND", column, inClause),
                               std::move(args));
}

ZKPAccountDA::EntryList ZKPAccountDA::getAccountsMatchingClassifications(
    const std::vector<std::string>& classifications,
    const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors) {
    return matching("classification", classifications, sortDescriptors);
}

ZKPAccountDA::EntryList ZKPAccountDA::getAccountsMatchingTypes(
    const std::vector<std::string>& types,
    const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors) {
    return matching("accountType", types, sortDescriptors);
}

// The inner query ranks accounts by their number of purchase lines and cuts the ranking at count
// before the outer query drops deleted and inactive ones. With a count of 5 and one of those five
// inactive, four come back. Usage only selects the accounts; the result follows the sort
// descriptors.
std::optional<ZKPAccountDA::EntryList> ZKPAccountDA::getTopAccountsForPurchase(
    std::int64_t count, const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors) {
    auto timer = ZKPPerformanceTimer::timer();
    auto found = entries(getEntitiesWithSQL(
        base::format("SELECT %@ FROM account_table_v3 WHERE %@ AND id IN (SELECT accountId FROM "
                     "purchase_lineitemtable_v3 GROUP BY accountId ORDER BY count(*) DESC LIMIT ?) %@",
                     getDetailFields(), kLiveActive,
                     getOrderByString(sortDescriptors.value_or(standardSortDescriptors()))),
        {base::Value(count)}));
    timer->logLapWithDescription(base::format("Reading top %ld accounts", static_cast<long>(count)));
    // A failed read and an empty result both become none.
    if (!found || found->empty()) return std::nullopt;
    return found;
}
