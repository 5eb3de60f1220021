/*
 * Calculates the shared account hierarchy and the account lists from the local database. A list
 * key first requests the hierarchy, then queries on the database queue with the filter's search
 * term; the hierarchy brings in the sub-accounts of matched accounts. The accounts found are put
 * in parent-before-child order and grouped by type name. Each database step leaves its output in a
 * shared holder for a second callback to put into the result, and a null output makes the step
 * return false. A changed filter, an expired hierarchy or an update to accounts expires results.
 */
#include "AdvancedReports/ZKPAccountsReport.h"

#include <unordered_map>
#include <unordered_set>

#include "AdvancedReports/ARUtilities.h"
#include "AdvancedReports/ZKPAccountHierarchyObject.h"
#include "AdvancedReports/ZKPAccountHierarchyResult.h"
#include "AdvancedReports/ZKPAccountsReportResult.h"
#include "base/BlockOperation.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "model/accounting/ZKPAccount.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"

namespace {

const base::Class& kClass =
    base::ClassBuilder<ZKPAccountsReport, ZKPAdvancedReport>::lazy("ZKPAccountsReport", [](auto&) {});

// The hierarchy step reads these columns by position (0, 1, 2), so their order must match its
// reads.
constexpr const char* kHierarchySQL = "SELECT id as accountId, name, parentId FROM account_table_v3 WHERE active = 1";
// The NULL test is needed because in SQL "deleted != 1" is not true for a NULL, and such rows
// would drop out.
constexpr const char* kLiveActive = "active = 1 AND (deleted IS NULL OR deleted != 1)";

using Account = std::shared_ptr<ZKPAccount>;

bool isListKey(std::string_view key) {
    return key == kAccountAllListKey || key == kAccountBankAndCCListKey || key == kAccountReceivableListKey ||
           key == kAccountPayableListKey;
}

std::string typeText(ZKPAccount::Enum type) { return ZKPAccount::accountTypeToString(type).value_or(""); }

// The owner the searched-accounts table is named after: one per list step.
class SearchTableOwner : public base::Object {
public:
    std::string className() const override { return "ZKPAccountsReportSearchTableOwner"; }
};

}  // namespace

const ZKPAdvancedReport::ResultKeySet& ZKPAccountsReport::allResultKeys() const {
    // Allocated once and not destroyed, so the returned reference stays valid even while the
    // process shuts down.
    static const ResultKeySet* const keys = new ResultKeySet{
        std::string(kSharedResultKey_AccountHierarchy), std::string(kAccountAllListKey),
        std::string(kAccountBankAndCCListKey), std::string(kAccountReceivableListKey),
        std::string(kAccountPayableListKey)};
    return *keys;
}

ZKPAdvancedReportResultKlass ZKPAccountsReport::reportResultKlass() const {
    return [] { return std::make_shared<ZKPAccountHierarchyResult>(); };
}

std::shared_ptr<ZKPAdvancedReportResult> ZKPAccountsReport::newResultValueForKey(
    std::optional<std::string_view> key) const {
    if (!key) return nullptr;
    if (*key == kSharedResultKey_AccountHierarchy) return std::make_shared<ZKPAccountHierarchyResult>();
    if (isListKey(*key)) return std::make_shared<ZKPAccountsReportResult>();
    return nullptr;
}

void ZKPAccountsReport::setupUpstreamReports() {
    registerForGlobalSharedUpstreamResultKey(std::string(kSharedResultKey_AccountHierarchy));
}

void ZKPAccountsReport::upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>&,
                                                      const std::string& key) {
    if (key != kSharedResultKey_AccountHierarchy) return;
    // The lists are built with the hierarchy, so they go stale with it. The hierarchy key is
    // passed over because it is the one that has just expired.
    for (const auto& each : allResultKeys())
        if (each != kSharedResultKey_AccountHierarchy) reportResultExpiredForKey(each);
}

// None means "no type condition", which is what the list of all accounts gets. That differs from
// an empty vector, for which the query returns an empty list.
std::optional<std::vector<std::string>> ZKPAccountsReport::accountTypeNamesForKey(std::string_view key) {
    // The type values of Bank, Credit Card, Accounts Receivable and Accounts Payable.
    if (key == kAccountBankAndCCListKey) return std::vector<std::string>{typeText(0), typeText(6)};
    if (key == kAccountReceivableListKey) return std::vector<std::string>{typeText(1)};
    if (key == kAccountPayableListKey) return std::vector<std::string>{typeText(5)};
    return std::nullopt;
}

// The hierarchy is calculated directly from the database, while a list takes two stages: the
// upstream request here, then continueCalculationForListKey() once the hierarchy is delivered.
void ZKPAccountsReport::beginCalculationForResultWithKey(const std::string& key) {
    reportProcessingDidBeginForKey(key);
    if (key == kSharedResultKey_AccountHierarchy) {
        // The hierarchy step holds the report strongly, the way the shared lookup is kept alive meanwhile.
        // A failed query is no empty chart of accounts: the key is not made valid.
        auto outcome = std::make_shared<std::shared_ptr<const ZKPHierarchy>>();
        calculateOnDatabaseQueue(
            key,
            [outcome](base::Operation& running) {
                *outcome = asyncGenerateHierarchyDictionary(running);
                return *outcome != nullptr;
            },
            [outcome](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
                if (auto result = std::dynamic_pointer_cast<ZKPAccountHierarchyResult>(value))
                    result->setAccountDictionary(*outcome);
            },
            /*holdReport=*/true);
        return;
    }
    // The beginning was already reported above, so an unknown key has to be reported canceled to
    // close it.
    if (!isListKey(key)) {
        reportProcessingCanceledForKey(key);
        return;
    }
    // The callback holds the report weakly: waiting for the hierarchy does not keep the report
    // alive, and an answer that comes after it is gone is dropped.
    std::weak_ptr<ZKPAccountsReport> weakSelf = std::static_pointer_cast<ZKPAccountsReport>(shared_from_this());
    requestUpstreamResultsWithKeys(
        {std::string(kSharedResultKey_AccountHierarchy)}, key, true,
        [weakSelf](const std::string& downstreamKey, const UpstreamResultRequestInfo::ResultsByKey& results) {
            auto self = weakSelf.lock();
            if (!self) return;
            std::shared_ptr<const ZKPHierarchy> hierarchy;
            // The hierarchy stays null when the result is missing or of another class. The list is
            // calculated all the same, but a search then adds no sub-accounts.
            if (auto found = results.find(std::string(kSharedResultKey_AccountHierarchy)); found != results.end())
                if (auto value = std::dynamic_pointer_cast<ZKPAccountHierarchyResult>(found->second))
                    hierarchy = value->accountDictionary();
            self->continueCalculationForListKey(downstreamKey, std::move(hierarchy));
        });
}

void ZKPAccountsReport::continueCalculationForListKey(const std::string& key,
                                                      std::shared_ptr<const ZKPHierarchy> hierarchy) {
    std::weak_ptr<ZKPAccountsReport> weakSelf = std::static_pointer_cast<ZKPAccountsReport>(shared_from_this());
    // The holder is shared by the two callbacks below: the first fills it on the database queue,
    // and the second puts its content into the result.
    auto outcome = std::make_shared<std::shared_ptr<TAVRMutableGroupedArray>>();
    calculateOnDatabaseQueue(
        key,
        [weakSelf, key, hierarchy = std::move(hierarchy), outcome](base::Operation& running) {
            auto self = weakSelf.lock();
            if (!self) return false;
            // The filter is read when the step runs, not when the key was requested. No filter or
            // no term gives an empty text, which means no search.
            const auto filter = self->currentFilter();
            const std::string term = filter ? filter->searchTerm().value_or("") : "";
            *outcome = asyncPerformAccountsQuery(accountTypeNamesForKey(key), term, hierarchy, running);
            return *outcome != nullptr;
        },
        [outcome](const std::shared_ptr<ZKPAdvancedReportResult>& value) {
            if (auto list = std::dynamic_pointer_cast<ZKPAccountsReportResult>(value))
                list->setGroupedArray(*outcome);
        });
}

void ZKPAccountsReport::cancelCalculationForResultWithKey(std::optional<std::string> key) {
    cancelFiledOperations(key, /*filedKeysOnly=*/false);
}

void ZKPAccountsReport::filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) {
    // An equal filter keeps the results, so setting the same search again costs no new query.
    if (!currentFilterDiffersFrom(previous)) return;
    reportResultExpiredForKey(std::nullopt);
}

void ZKPAccountsReport::memoryCacheMayBeStale(const base::Notification& notification) {
    const auto list = std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(notification.senderObject());
    // Without a list, or with an empty one, it is unknown what changed, so everything expires. A
    // list that names only other entity types leaves the results alone.
    if (!list || list->checkEmpty() || list->containsEntityType(ZKPEntityBase::entityTypeOf<ZKPAccount>()))
        reportResultExpiredForKey(std::nullopt);
}

// Null stands for a cancelled or failed read. A database without active accounts gives an empty
// dictionary, which is a valid hierarchy.
std::shared_ptr<const ZKPHierarchy> ZKPAccountsReport::asyncGenerateHierarchyDictionary(
    const base::Operation& operation) {
    if (operation.isCancelled()) return nullptr;
    ZKPPerformanceTimer timer;
    auto rows = ZKPDBManager::sharedInstance()->executeSQLQuery(kHierarchySQL);
    if (!rows) {
        ZKP_LOG_ERROR("Unable to read the account hierarchy");
        return nullptr;
    }
    auto dictionary = std::make_shared<ZKPHierarchy>();
    while (rows->next()) {
        auto account = std::make_shared<ZKPAccountHierarchyObject>();
        account->setAccountId(rows->stringForColumnIndex(0).value_or(""));
        account->setName(rows->stringForColumnIndex(1).value_or(""));
        account->setParentId(rows->stringForColumnIndex(2));
        const std::string id = account->accountId();
        // Should an id come twice, the later row replaces the earlier one.
        dictionary->insert_or_assign(id, std::move(account));
    }
    rows->close();
    // The loop also ends when reading a row fails. Without this test, a partly read hierarchy
    // would pass for a complete one.
    if (rows->lastError()) {
        ZKP_LOG_ERROR("Unable to read the account hierarchy");
        return nullptr;
    }
    timer.logLapWithDescription("ZKPAccountsReport hierarchy dictionary built");
    return dictionary;
}

// Returns null when cancelled or when a step cannot be carried out, and otherwise a list that may
// be empty. Cancellation is checked between the steps, since a query that has started is not
// interrupted here.
std::shared_ptr<TAVRMutableGroupedArray> ZKPAccountsReport::asyncPerformAccountsQuery(
    const std::optional<std::vector<std::string>>& typeNames, std::string_view searchTerm,
    const std::shared_ptr<const ZKPHierarchy>& hierarchy, const base::Operation& operation) {
    if (operation.isCancelled()) return nullptr;
    auto db = ZKPDBManager::sharedInstance();
    ZKPPerformanceTimer timer;

    // 1, 2: the matching ids. Every outside text is bound; the containment test uses instr(), so that
    // "%" and "_" in a search are plain characters. Case is ignored as LIKE ignores it (ASCII).
    std::string conditions = kLiveActive;
    std::vector<base::Value> args;
    if (typeNames) {
        if (typeNames->empty()) return TAVRMutableGroupedArray::groupedArray();
        conditions += " AND accountType IN (" + ZKPDataAccessor::placeholders(typeNames->size()) + ")";
        // Arguments must be added in the order of the "?" marks: types first, then the search
        // term. Bank and credit card with a term makes 2 + 4 = 6 arguments.
        for (const auto& type : *typeNames) args.emplace_back(type);
    }
    const bool searching = !searchTerm.empty();
    if (searching) {
        conditions +=
            " AND (instr(lower(name), lower(?)) > 0 OR instr(lower(accountNum), lower(?)) > 0 OR "
            "instr(lower(currentBalanceWithSubAccts), lower(?)) > 0 OR instr(lower(accountType), lower(?)) > 0)";
        // One copy for each mark above: name, number, balance and type.
        for (int i = 0; i < 4; ++i) args.emplace_back(std::string(searchTerm));
    }
    const std::string matchingSQL = "SELECT id FROM account_table_v3 WHERE " + conditions;
    auto ids = ARUtilities_matchingIdsSetUsingSQL(*db, matchingSQL, std::move(args));
    if (operation.isCancelled()) return nullptr;

    // 3: a matched top-level account brings its sub-accounts of every type.
    if (searching && hierarchy) ARUtilities_gatherDependentElements(*hierarchy, ids);

    // 4: the ids into the searched-accounts table.
    const auto owner = std::make_shared<SearchTableOwner>();
    // With the ids in a table, the entity query can name that table and needs no bound value per
    // id, however many accounts matched.
    const std::string table = db->uniqueTableNameForObject(owner, kTempSearchedAccountsIndexTableName);
    std::vector<std::string> idList(ids.begin(), ids.end());
    if (!ARUtilities_createIdsTable(*db, table, "accountId", idList, operation)) return nullptr;

    // 5: the entities in the standard chart order.
    auto accessor = ZKPAccountDA::accessor();
    if (!accessor) return nullptr;
    // The live condition is repeated because sub-accounts added from the hierarchy were checked
    // only for being active, not for being deleted. The type condition is not repeated, as it
    // would remove sub-accounts of other types.
    auto found = ZKPAccountDA::entries(accessor->getEntitiesWithSQL(
        base::format("SELECT %@ FROM account_table_v3 WHERE id IN (SELECT accountId FROM %@) AND %@ %@",
                     accessor->getDetailFields(), table, std::string(kLiveActive),
                     ZKPAccountDA::getOrderByString(ZKPAccountDA::standardSortDescriptors())),
        {}));
    timer.logLapWithDescription("Querying accounts from DB");
    if (operation.isCancelled()) return nullptr;
    // No rows, or a failed read: an empty list.
    if (!found) found.emplace();

    // 6: a sub-account whose parent is listed goes under it; the others keep their own place.
    std::unordered_set<std::string> listed;
    // All ids are collected before any account is placed, because a sub-account may come before
    // its parent in the sort order.
    for (const auto& account : *found)
        if (account && account->internalId()) listed.insert(*account->internalId());
    std::vector<Account> top;
    std::unordered_map<std::string, std::vector<Account>> children;
    for (auto& account : *found) {
        if (!account) continue;
        const auto& parent = account->parentId();
        // An account that names itself as parent is treated as top-level. For example, with A at
        // the top, B under A, and C under an account that is not listed, top becomes A, C and the
        // children of A become B.
        if (account->isSubAccount() && parent && !parent->empty() && listed.contains(*parent) &&
            parent != account->internalId())
            children[*parent].push_back(std::move(account));
        else
            top.push_back(std::move(account));
    }
    timer.logLapWithDescription("Setting up account mappings");

    // 7: depth first. Each account has one parent, so a walk from a top account meets no account twice.
    std::vector<Account> output;
    output.reserve(found->size());
    std::vector<Account> stack;
    for (auto& root : top) {
        if (operation.isCancelled()) return nullptr;
        stack.push_back(root);
        while (!stack.empty()) {
            auto account = std::move(stack.back());
            stack.pop_back();
            output.push_back(account);
            const auto& id = account->internalId();
            // Children are found by id, so an account without one is output alone.
            if (!id) continue;
            auto kids = children.find(*id);
            if (kids == children.end()) continue;
            // Children are pushed in reverse so that the first one is popped first and the sort
            // order holds among siblings. If A has B and C, and B has D, the output is A, B, D, C.
            for (auto it = kids->second.rbegin(); it != kids->second.rend(); ++it) {
                (*it)->setParent(account);
                stack.push_back(*it);
            }
        }
    }
    timer.logLapWithDescription(base::format("Reading %ld accounts", static_cast<long>(output.size())));

    // 9: sections by localized type name, in the order of their first account.
    auto grouped = TAVRMutableGroupedArray::groupedArray();
    for (auto& account : output) {
        // The section comes from the account's own type, so a sub-account of another type is
        // listed apart from its parent. Types without a localized name share the section with the
        // empty name.
        const std::string section = ZKPAccount::accountTypeToLocalizedString(account->accountType()).value_or("");
        grouped->addObject(base::Value(std::static_pointer_cast<base::Object>(account)), base::Value(section));
    }
    return grouped;
}
