#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"

class ZKPEntityFetchRule;
namespace base {
class Class;
}

// The XML form of a sync profile: the refresh rules and the rules looked up by name. A plain value, read
// only once loaded.
class ZKPDataSyncProfile : public base::Object {
public:
    using Rules = std::vector<std::shared_ptr<ZKPEntityFetchRule>>;
    using Predicate = std::function<bool(const ZKPEntityFetchRule&)>;

    ZKPDataSyncProfile() = default;

    // The profile in the main bundle's resource of that name; none when it is missing or cannot be read.
    static std::shared_ptr<ZKPDataSyncProfile> loadSyncProfile(std::string_view resourceName);

    const Rules& dataRefreshRules() const { return dataRefreshRules_; }
    void setDataRefreshRules(Rules rules) { dataRefreshRules_ = std::move(rules); }
    const Rules& adHocFetchRules() const { return adHocFetchRules_; }
    void setAdHocFetchRules(Rules rules) { adHocFetchRules_ = std::move(rules); }

    // The refresh rules that name a client class.
    Rules getRefreshRules() const;
    Rules getRefreshRulesUsingPredicate(const Predicate& predicate) const;
    // A copy of the first rule whose name matches case-insensitively ("*" and "?" are wildcards), refresh
    // rules first; its clientClassName becomes the class's name when one is given.
    std::shared_ptr<ZKPEntityFetchRule> getRuleWithName(std::string_view name,
                                                        const base::Class* clientClass) const;

    std::string description() const override;
    std::string className() const override { return "ZKPDataSyncProfile"; }

    static const base::Class& runtimeClass;

private:
    Rules dataRefreshRules_;
    Rules adHocFetchRules_;
};
