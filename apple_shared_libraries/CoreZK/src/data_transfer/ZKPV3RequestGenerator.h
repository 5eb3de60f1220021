#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"

class ZKPEntityBase;
class ZKPV3Operation;
class ZKPV3QueryOperation;
namespace base {
class Class;
}

// Turns the JSON sync profile and the entities to be written into V3 operations: the groups of a cache
// refresh, the query of a rule looked up by name, and the writes and deletions. One generator belongs to
// one fetcher and is called from one thread at a time; it reads the fetched state of a type on the cache's
// database queue and its last update time on the main thread, so it is called from the main thread or
// from a thread the main thread never waits for.
class ZKPV3RequestGenerator : public base::Object {
public:
    using OperationPtr = std::shared_ptr<ZKPV3Operation>;
    using Operations = std::vector<OperationPtr>;
    // One JSON rule object of the profile.
    using Rule = base::Dictionary;

    static constexpr std::string_view kDefaultSyncProfile = "SyncProfile.json";

    // The resource of generators made afterwards.
    static void setDefaultTestSyncProfile(std::string resourceName);
    static std::string defaultSyncProfile();

    // Reads the default resource.
    ZKPV3RequestGenerator();

    const std::string& syncProfileResource() const { return syncProfileResource_; }
    // Reloads the profile when the name differs from the one held.
    void setSyncProfileResource(std::string name);
    const std::optional<base::Dictionary>& syncProfile() const { return syncProfile_; }
    void setSyncProfile(std::optional<base::Dictionary> profile) { syncProfile_ = std::move(profile); }
    // The resource in the main bundle, parsed as JSON; none (logged) when it cannot be read or parsed.
    void loadSyncProfile();

    // The refresh groups: in a full sync one per non-empty rule group, each led by its own copies of the
    // primary operations; otherwise one group of every rule group's operations.
    std::vector<Operations> dataRefreshOperationGroups(bool fullDataSync);
    // The refresh operations of the rules, in order.
    Operations refreshOperationsFromRules(const base::Array& rules, bool fullDataSync);
    // NO for none and for company preferences, company information and user alerts.
    static bool isCDCQuerySupportedForEntity(const base::Class* entityClass);

    Operations uploadOperationsForEntities(const std::vector<std::shared_ptr<ZKPEntityBase>>& entities) const;
    Operations deleteOperationsForEntities(const std::vector<std::shared_ptr<ZKPEntityBase>>& entities) const;
    // The query of the named rule with the operand; none for no such rule.
    std::shared_ptr<ZKPV3QueryOperation> operationForRuleWithName(std::string_view name,
                                                                  const base::Value& operand,
                                                                  const base::Class* clientClass);
    // A copy of the first rule of exactly that name, refresh rules first; "clientClassName" becomes the
    // class's name when one is given.
    std::optional<Rule> getRuleWithName(std::string_view name, const base::Class* clientClass) const;

    // ---- Rule readers
    const base::Array* refreshRuleGroups() const;
    static const base::Class* entityClassForRule(const Rule& rule);
    static std::optional<std::string> entityNameForRule(const Rule& rule);
    static bool isRuleForCountQuery(const Rule& rule);
    static bool isRuleForFTUOnly(const Rule& rule);
    static bool isFetchPagedForRule(const Rule& rule);
    static std::int32_t pageSizeForRule(const Rule& rule);
    static std::optional<std::string> lastUpdateTimestampKeyForRule(const Rule& rule);
    // Read on the main thread.
    static base::Date lastUpdateTimestampForRule(const Rule& rule);
    // Read on the cache's database queue.
    static bool hasEntityBeenFetchedWithRule(const Rule& rule);
    static std::string filterForRule(const Rule& rule);

    // ---- Query text
    static std::string queryStringForRule(const Rule& rule, const base::Value& operand = base::Value());
    static std::string getWhereClauseForRule(const Rule& rule, const base::Value& operand);
    static std::optional<std::string> expandCriteria(const std::optional<std::string>& text);
    static base::Value evaluateExpression(std::string_view expression);
    static std::string getValueDescription(const base::Value& value);

    std::string className() const override { return "ZKPV3RequestGenerator"; }

private:
    std::string syncProfileResource_;
    std::optional<base::Dictionary> syncProfile_;
};
