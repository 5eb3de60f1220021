/*
 * Reads a JSON sync profile and turns its rules into V3 operations, and wraps entities to be
 * written or deleted in operations of their own. A refresh goes from the profile's groups through
 * refreshOperationsFromRules, which picks a query or a change-data-capture operation per rule, and
 * then dataRefreshOperationGroups arranges the results into groups. Query text is put together
 * from a rule's fields, class and filter, where the filter may depend on whether the data has been
 * fetched before. The rule readers are static and hold no state; the generator itself keeps just
 * the resource name and the parsed profile. Both the settings and the update times are read on the
 * main thread, the fetched state on the database queue.
 */
#include "data_transfer/ZKPV3RequestGenerator.h"

#include <functional>
#include <mutex>
#include <unordered_set>

#include "app/ZKPAppContext.h"
#include "app/ZKPAppSettings.h"
#include "base/Bundle.h"
#include "base/Class.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/OperationQueue.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_transfer/ZKPCriteriaFunctions.h"
#include "data_transfer/ZKPV3CDCOperation.h"
#include "data_transfer/ZKPV3DeleteOperation.h"
#include "data_transfer/ZKPV3QueryOperation.h"
#include "data_transfer/ZKPV3SparseOperation.h"
#include "model/accounting/ZKPEntityBase.h"
#include "utilities/ZKPLogger.h"

namespace {

// The two top-level lists differ in shape: "dataRefreshRuleGroups" holds objects that each carry a
// "rules" list, while "adHocFetchRules" is itself a list of rules.
constexpr std::string_view kRefreshRuleGroups = "dataRefreshRuleGroups";
constexpr std::string_view kAdHocFetchRules = "adHocFetchRules";
constexpr std::string_view kRules = "rules";
constexpr std::string_view kIsPrimary = "isPrimary";
constexpr std::string_view kName = "name";
constexpr std::string_view kClientClassName = "clientClassName";
constexpr std::string_view kFields = "fields";
constexpr std::string_view kFilter = "filter";
constexpr std::string_view kFirstTimeFilter = "firstTimeFilter";
constexpr std::string_view kCountQuery = "countQuery";
constexpr std::string_view kFirstTimeUseOnly = "firstTimeUseOnly";
constexpr std::string_view kIsPaged = "isPaged";
constexpr std::string_view kPageSize = "pageSize";
constexpr std::string_view kLastUpdateTimestampKey = "lastUpdateTimestampKey";
constexpr std::string_view kEnablingAppSetting = "enablingAppSetting";
constexpr std::int32_t kDefaultPageSize = 1000;

// Shared by expandCriteria and evaluateExpression, so that a whole criterion and a single
// expression are read with the same options.
constexpr ZKPCriteriaFunctions::Style kStyle{.shiftDates = true, .reportWholeCriteria = false};

std::mutex& defaultResourceMutex() {
    static std::mutex mutex;
    return mutex;
}
// Built on first use, which makes it independent of the order in which static objects are
// initialised. It hands out a bare reference, so callers hold defaultResourceMutex for as long as
// they use it.
std::string& defaultResource() {
    static std::string name(ZKPV3RequestGenerator::kDefaultSyncProfile);
    return name;
}

// Runs the read on the main thread: directly there, otherwise waiting for the main queue.
void onMainThread(const std::function<void()>& read) {
    // The main thread has to run the read itself, since waiting there for its own queue would
    // block for good. In both cases the read has finished on return, which is why callers may
    // capture locals by reference.
    if (base::Thread::isMainThread())
        read();
    else
        base::DispatchQueue::main()->sync(read);
}

// Whether the server-driven setting lets its rule through: present and reading NO. App settings live on
// the main thread.
bool settingAllowsRule(const std::string& name) {
    // Stays NO when there are no app settings or the setting has no value, so a rule that names a
    // setting is left out until that setting is known.
    bool allowed = false;
    onMainThread([&] {
        ZK_DCHECK_MAIN_THREAD();
        auto settings = ZKPAppContext::sharedInstance()->appSettings();
        if (!settings) return;
        const auto value = settings->valueForSetting(name);
        allowed = value && !base::Value(*value).boolValue();
    });
    return allowed;
}

// Null means that the member is not there as text; callers then fall back to a default or skip the
// rule.
const std::string* textOf(const base::Dictionary& rule, std::string_view key) {
    return rule.get(key).asString();
}

// The first rule named exactly `name` among the rules.
const base::Dictionary* findRule(const base::Value& rules, std::string_view name) {
    // The result points into the profile's own data, so it must be copied before the profile is
    // reloaded or replaced, as getRuleWithName does. Items that are no objects or have no name are
    // passed over.
    const base::Array* list = rules.asArray();
    if (!list) return nullptr;
    for (const base::Value& item : *list) {
        const base::Dictionary* rule = item.asDictionary();
        if (!rule) continue;
        const std::string* ruleName = textOf(*rule, kName);
        if (ruleName && *ruleName == name) return rule;
    }
    return nullptr;
}

// An operation of its own for a group: the same query, classes, flags and key, a new id and paging state
// from the start.
ZKPV3RequestGenerator::OperationPtr copyOperation(const ZKPV3Operation& source) {
    std::shared_ptr<ZKPV3Operation> made;
    // Only the two kinds that refreshOperationsFromRules makes can be copied; for another kind the
    // result is null and the caller adds nothing. A new kind of refresh operation needs a branch
    // here, or it will be absent from the groups that get copies.
    if (auto query = dynamic_cast<const ZKPV3QueryOperation*>(&source)) {
        auto copy = std::make_shared<ZKPV3QueryOperation>();
        copy->setQuery(query->query());
        made = copy;
    } else if (dynamic_cast<const ZKPV3CDCOperation*>(&source)) {
        made = std::make_shared<ZKPV3CDCOperation>();
    } else {
        return nullptr;
    }
    // setCountQuery(true) turns paging off, so it has to come before setIsPaged; the other way
    // round it could overwrite the source's paging flag. Index and page number are not copied and
    // start at 0 and 1.
    made->setCountQuery(source.isCountQuery());
    made->setEntityClasses(source.entityClasses());
    made->setIsPaged(source.isPaged());
    made->setPageSize(source.pageSize());
    made->setIsRefreshOperation(source.isRefreshOperation());
    made->setIsFTUOperation(source.isFTUOperation());
    made->setLastUpdateTimestampKey(source.lastUpdateTimestampKey());
    made->setEntitiesUpdatedSince(source.entitiesUpdatedSince());
    return made;
}

}  // namespace

// Generators that exist already keep their resource, because the default is read once, in the
// constructor.
void ZKPV3RequestGenerator::setDefaultTestSyncProfile(std::string resourceName) {
    std::lock_guard lock(defaultResourceMutex());
    defaultResource() = std::move(resourceName);
}

std::string ZKPV3RequestGenerator::defaultSyncProfile() {
    std::lock_guard lock(defaultResourceMutex());
    return defaultResource();
}

ZKPV3RequestGenerator::ZKPV3RequestGenerator() : syncProfileResource_(defaultSyncProfile()) {
    loadSyncProfile();
}

void ZKPV3RequestGenerator::setSyncProfileResource(std::string name) {
    // The same name does not read the resource again, even if the last load failed; call
    // loadSyncProfile for that. The early return also keeps a profile given through
    // setSyncProfile.
    if (name == syncProfileResource_) return;
    syncProfileResource_ = std::move(name);
    loadSyncProfile();
}

void ZKPV3RequestGenerator::loadSyncProfile() {
    // Cleared first, so a failed load leaves no profile instead of the rules of the previous
    // resource. Refreshes then find no groups and look-ups by name find no rule.
    syncProfile_.reset();
    // The resource name comes from callers: it stays inside the bundle's folder (pathForResource checks it).
    const auto path = base::Bundle::main()->pathForResource(syncProfileResource_, "");
    if (!path) {
        ZKP_LOG_ERROR(base::format("Error parsing sync profile: %@",
                                   base::format("no resource named %@", syncProfileResource_)));
        return;
    }
    auto data = base::Files::readFile(*path);
    if (!data) {
        ZKP_LOG_ERROR(base::format("Error parsing sync profile: %@", data.error().description()));
        return;
    }
    auto parsed = base::JSON::read(data->view());
    if (!parsed) {
        ZKP_LOG_ERROR(base::format("Error parsing sync profile: %@", parsed.error().description()));
        return;
    }
    if (const base::Dictionary* top = parsed->asDictionary()) {
        syncProfile_ = *top;
    } else {
        ZKP_LOG_ERROR(base::format("Error parsing sync profile: %@", "the top level is no object"));
    }
}

// ---- Refresh groups

std::vector<ZKPV3RequestGenerator::Operations> ZKPV3RequestGenerator::dataRefreshOperationGroups(
    bool fullDataSync) {
    std::vector<Operations> result;
    Operations primaries;
    Operations combined;
    // Index in `result` of the first primary group, which holds the primary operations themselves.
    std::optional<std::size_t> primaryGroup;
    // Runs parallel to `result`: both get an entry in the same pass, so index i means the same
    // group in each. Groups skipped for having no rules appear in neither.
    std::vector<bool> isPrimaryGroup;
    if (const base::Array* groups = refreshRuleGroups()) {
        for (const base::Value& groupValue : *groups) {
            const base::Dictionary* group = groupValue.asDictionary();
            if (!group) continue;
            const base::Array* rules = group->get(kRules).asArray();
            if (!rules || rules->empty()) continue;
            Operations ops = refreshOperationsFromRules(*rules, fullDataSync);
            if (fullDataSync) {
                const bool primary = group->get(kIsPrimary).boolValue();
                // The pointers are shared with the group's own list, not copied; the set of
                // primaries below relies on this to recognise them by address.
                if (primary) primaries.insert(primaries.end(), ops.begin(), ops.end());
                isPrimaryGroup.push_back(primary);
                result.push_back(std::move(ops));
            } else {
                combined.insert(combined.end(), ops.begin(), ops.end());
            }
        }
    }
    // A partial refresh returns exactly one group, which is empty when no rule made an operation.
    // Callers cannot take a non-empty result to mean that there is work to do.
    if (!fullDataSync) return {std::move(combined)};
    // With no primary operations there is nothing to lead with, and the groups go out as they were
    // made, including those whose rules made no operation.
    if (primaries.empty() || result.empty()) return result;

    // Every group is led by the primary operations. Each group but the first primary one gets copies of
    // its own, so that the paging of one group never moves another's; a group that would hold nothing
    // but the primaries would repeat the primary group's request and is left out.
    const std::unordered_set<const ZKPV3Operation*> primarySet = [&] {
        std::unordered_set<const ZKPV3Operation*> set;
        for (const auto& op : primaries) set.insert(op.get());
        return set;
    }();
    std::vector<Operations> led;
    // With groups A (primary, operation a), B (b) and C (primary, c), the primaries are a and c. A
    // becomes [a, c]; B becomes [a', c', b] with copies; C has nothing of its own left and is
    // dropped, as c already travels with A. The result keeps the profile's order, so the primary
    // group need not come first.
    for (std::size_t i = 0; i < result.size(); ++i) {
        Operations own;
        for (const auto& op : result[i]) {
            // Every operation of a primary group is in the set, so `own` is empty for such a
            // group, and a later primary group always ends at the check for an empty list.
            if (!primarySet.contains(op.get())) own.push_back(op);
        }
        if (isPrimaryGroup[i] && !primaryGroup) {
            primaryGroup = i;
            Operations group = primaries;
            group.insert(group.end(), own.begin(), own.end());
            led.push_back(std::move(group));
            continue;
        }
        if (own.empty()) continue;
        Operations group;
        group.reserve(primaries.size() + own.size());
        for (const auto& op : primaries) {
            if (auto copy = copyOperation(*op)) group.push_back(std::move(copy));
        }
        group.insert(group.end(), own.begin(), own.end());
        led.push_back(std::move(group));
    }
    return led;
}

ZKPV3RequestGenerator::Operations ZKPV3RequestGenerator::refreshOperationsFromRules(const base::Array& rules,
                                                                                    bool fullDataSync) {
    Operations ops;
    std::unordered_set<const base::Class*> cdcClasses;
    for (const base::Value& ruleValue : rules) {
        const Rule* rulePtr = ruleValue.asDictionary();
        if (!rulePtr) continue;
        const Rule& rule = *rulePtr;
        // Asked once per rule, as each call waits for the database queue. The answer decides both
        // whether a first-time-only rule still applies and whether changes alone can be requested.
        const bool fetched = hasEntityBeenFetchedWithRule(rule);
        const bool count = isRuleForCountQuery(rule);
        if (fetched && isRuleForFTUOnly(rule)) continue;
        // Count queries belong to full syncs only; a partial refresh leaves them out before
        // looking at settings or class.
        if (!fullDataSync && count) continue;
        if (const std::string* setting = textOf(rule, kEnablingAppSetting)) {
            if (!settingAllowsRule(*setting)) continue;
        }
        const base::Class* cls = entityClassForRule(rule);
        // A rule naming no class is a profile error; it makes no operation.
        if (!cls) continue;
        // Asking for changes needs data that has been fetched before, so a first fetch, a full
        // sync, a count or an unsupported class goes on to the ordinary query below.
        if (!count && !fullDataSync && fetched && isCDCQuerySupportedForEntity(cls)) {
            // A change query names a class and carries no filter of its rule, so one per class is
            // enough: of two fetched rules for one class, the first supplies the key and the start
            // time and the second adds nothing. The set covers the rules of this call.
            if (cdcClasses.contains(cls)) continue;
            auto cdc = std::make_shared<ZKPV3CDCOperation>();
            cdc->setEntityClasses({cls});
            cdc->setIsRefreshOperation(true);
            cdc->setLastUpdateTimestampKey(lastUpdateTimestampKeyForRule(rule));
            cdc->setEntitiesUpdatedSince(lastUpdateTimestampForRule(rule));
            ops.push_back(std::move(cdc));
            cdcClasses.insert(cls);
            continue;
        }
        auto query = std::make_shared<ZKPV3QueryOperation>();
        query->setQuery(queryStringForRule(rule));
        query->setCountQuery(count);
        query->setEntityClasses({cls});
        // Follows setCountQuery for the same reason as in copyOperation: the rule's own "isPaged"
        // has the last word.
        query->setIsPaged(isFetchPagedForRule(rule));
        query->setPageSize(pageSizeForRule(rule));
        query->setIsRefreshOperation(true);
        query->setLastUpdateTimestampKey(lastUpdateTimestampKeyForRule(rule));
        query->setEntitiesUpdatedSince(lastUpdateTimestampForRule(rule));
        ops.push_back(std::move(query));
    }
    return ops;
}

bool ZKPV3RequestGenerator::isCDCQuerySupportedForEntity(const base::Class* entityClass) {
    if (!entityClass) return false;
    for (std::string_view name : {"ZKPCompanyPreferences", "ZKPCompanyInfo", "ZKPUserAlert"}) {
        // Compares class objects by address, so just these exact classes are excluded and not
        // classes derived from them. They are fetched with a query on every refresh.
        if (entityClass == base::Class::named(name)) return false;
    }
    return true;
}

// ---- Writes

ZKPV3RequestGenerator::Operations ZKPV3RequestGenerator::uploadOperationsForEntities(
    const std::vector<std::shared_ptr<ZKPEntityBase>>& entities) const {
    Operations ops;
    ops.reserve(entities.size());
    for (const auto& entity : entities) {
        auto op = std::make_shared<ZKPV3SparseOperation>();
        // Also sets the operation's entity class, so no separate call is needed. Each entity gets
        // one operation, in the order given; repeated entities are not merged.
        op->setEntity(entity);
        ops.push_back(std::move(op));
    }
    return ops;
}

ZKPV3RequestGenerator::Operations ZKPV3RequestGenerator::deleteOperationsForEntities(
    const std::vector<std::shared_ptr<ZKPEntityBase>>& entities) const {
    Operations ops;
    ops.reserve(entities.size());
    for (const auto& entity : entities) {
        auto op = std::make_shared<ZKPV3DeleteOperation>();
        op->setEntity(entity);
        ops.push_back(std::move(op));
    }
    return ops;
}

// ---- Look-up by name

std::optional<ZKPV3RequestGenerator::Rule> ZKPV3RequestGenerator::getRuleWithName(
    std::string_view name, const base::Class* clientClass) const {
    const base::Dictionary* found = nullptr;
    if (const base::Array* groups = refreshRuleGroups()) {
        for (const base::Value& group : *groups) {
            if (!group.asDictionary()) continue;
            // The search ends at the first match in group order. The ad hoc rules are looked at
            // only when no refresh rule has the name, so a refresh rule hides an ad hoc one of the
            // same name.
            if ((found = findRule(group.asDictionary()->get(kRules), name))) break;
        }
    }
    if (!found && syncProfile_) found = findRule(syncProfile_->get(kAdHocFetchRules), name);
    if (!found) return std::nullopt;
    Rule copy = *found;
    // Changes the copy alone, leaving the profile's rule with its own class for later refreshes.
    if (clientClass) copy.set(std::string(kClientClassName), base::Value(clientClass->name()));
    return copy;
}

std::shared_ptr<ZKPV3QueryOperation> ZKPV3RequestGenerator::operationForRuleWithName(
    std::string_view name, const base::Value& operand, const base::Class* clientClass) {
    const auto rule = getRuleWithName(name, clientClass);
    if (!rule) return nullptr;
    // The operation is not marked as a refresh and gets no time key, so a look-up by name does not
    // advance the stored update time that refreshes build on.
    auto op = std::make_shared<ZKPV3QueryOperation>();
    op->setQuery(queryStringForRule(*rule, operand));
    if (const base::Class* cls = entityClassForRule(*rule)) op->setEntityClasses({cls});
    op->setPageSize(pageSizeForRule(*rule));
    return op;
}

// ---- Rule readers

const base::Array* ZKPV3RequestGenerator::refreshRuleGroups() const {
    return syncProfile_ ? syncProfile_->get(kRefreshRuleGroups).asArray() : nullptr;
}

const base::Class* ZKPV3RequestGenerator::entityClassForRule(const Rule& rule) {
    const std::string* name = textOf(rule, kClientClassName);
    return name ? base::Class::named(*name) : nullptr;
}

std::optional<std::string> ZKPV3RequestGenerator::entityNameForRule(const Rule& rule) {
    const base::Class* cls = entityClassForRule(rule);
    if (!cls) return std::nullopt;
    return ZKPEntityBase::v3EntityType(*cls);
}

bool ZKPV3RequestGenerator::isRuleForCountQuery(const Rule& rule) {
    return rule.get(kCountQuery).boolValue();
}

bool ZKPV3RequestGenerator::isRuleForFTUOnly(const Rule& rule) {
    return rule.get(kFirstTimeUseOnly).boolValue();
}

bool ZKPV3RequestGenerator::isFetchPagedForRule(const Rule& rule) {
    const base::Value* paged = rule.find(kIsPaged);
    // An explicit value wins, even NO. When the member is missing or null, every rule is paged
    // except a count query.
    return paged && !paged->isNull() ? paged->boolValue() : !isRuleForCountQuery(rule);
}

std::int32_t ZKPV3RequestGenerator::pageSizeForRule(const Rule& rule) {
    const base::Value* size = rule.find(kPageSize);
    // Only a missing or null size gives 1000; a written number, 0 included, is passed on without a
    // range check.
    return size && !size->isNull() ? static_cast<std::int32_t>(size->integerValue()) : kDefaultPageSize;
}

std::optional<std::string> ZKPV3RequestGenerator::lastUpdateTimestampKeyForRule(const Rule& rule) {
    // Rules of one class that write no key share the class's entity type as key, and with it one
    // update time and one fetched state. A rule that needs its own progress has to write its own
    // key.
    if (const std::string* key = textOf(rule, kLastUpdateTimestampKey)) return *key;
    const base::Class* cls = entityClassForRule(rule);
    if (!cls) return std::nullopt;
    return ZKPEntityBase::entityType(*cls);
}

base::Date ZKPV3RequestGenerator::lastUpdateTimestampForRule(const Rule& rule) {
    const auto key = lastUpdateTimestampKeyForRule(rule);
    base::Date time(0);
    // Capturing by reference works because onMainThread returns only after the read has run. The
    // key is worked out beforehand, on the calling thread.
    auto read = [&] {
        ZK_DCHECK_MAIN_THREAD();
        time = ZKPDataAccessor::getLastUpdateTimeForData(key);
    };
    onMainThread(read);
    return time;
}

bool ZKPV3RequestGenerator::hasEntityBeenFetchedWithRule(const Rule& rule) {
    const auto key = lastUpdateTimestampKeyForRule(rule);
    auto manager = ZKPDBManager::sharedInstance();
    // Blocks until the database queue has answered, so the captured locals outlive the block. The
    // manager is captured for the queue check alone, and the void cast keeps builds without that
    // check free of an unused capture.
    const base::Value fetched = manager->executeSyncOnBackgroundQueue([&key, &manager](base::Operation&) {
#if ZK_DCHECK_IS_ON
        if (base::OperationQueue::currentQueue() != manager->operationQueue())
            base::detail::checkFailed("the fetched state read off the database queue", __FILE__, __LINE__);
#endif
        (void)manager;
        return base::Value(ZKPDataAccessor::hasDataBeenFetched(key));
    });
    return fetched.boolValue();
}

std::string ZKPV3RequestGenerator::filterForRule(const Rule& rule) {
    const std::string* first = textOf(rule, kFirstTimeFilter);
    // The database is asked only if the rule has a first-time filter. With firstTimeFilter "A" and
    // filter "B", the first fetch uses "A" and later ones "B". An empty first-time filter counts
    // as written, and makes the first fetch unconditional.
    if (first && !hasEntityBeenFetchedWithRule(rule)) return *first;
    const std::string* filter = textOf(rule, kFilter);
    return filter ? *filter : std::string();
}

// ---- Query text

std::string ZKPV3RequestGenerator::queryStringForRule(const Rule& rule, const base::Value& operand) {
    std::string fields;
    std::string where;
    // A count takes neither fields nor filter from its rule, so `where` stays empty and the count
    // runs over the whole entity type.
    if (isRuleForCountQuery(rule)) {
        fields = "COUNT(*)";
    } else {
        const std::string* written = textOf(rule, kFields);
        fields = written ? *written : "*";
        where = getWhereClauseForRule(rule, operand);
    }
    // Without a condition the text ends in a space, as in "SELECT * FROM Name ", and pagedQuery
    // then adds its own WHERE. With one it contains " WHERE ", which is what pagedQuery searches
    // for before joining its time filter; a change to the spacing or case here has to be made
    // there too.
    return base::format("SELECT %@ FROM %@ %@", fields, entityNameForRule(rule), where);
}

std::string ZKPV3RequestGenerator::getWhereClauseForRule(const Rule& rule, const base::Value& operand) {
    // Expansion comes before the operand is put in, so text that arrives with the operand is not
    // itself expanded.
    const auto expanded = expandCriteria(filterForRule(rule)).value_or("");
    const std::string condition = ZKPCriteriaFunctions::substituteOperand(expanded, operand);
    // WHERE is written only in front of a condition, since the keyword alone would not be a valid
    // query.
    return condition.empty() ? std::string() : "WHERE " + condition;
}

std::optional<std::string> ZKPV3RequestGenerator::expandCriteria(const std::optional<std::string>& text) {
    return ZKPCriteriaFunctions::expandCriteria(text, kStyle);
}

base::Value ZKPV3RequestGenerator::evaluateExpression(std::string_view expression) {
    return ZKPCriteriaFunctions::evaluateExpression(expression, kStyle);
}

std::string ZKPV3RequestGenerator::getValueDescription(const base::Value& value) {
    return ZKPCriteriaFunctions::getValueDescription(value, true);
}
