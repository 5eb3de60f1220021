#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/RecursiveLock.h"

class ZKPAdvancedReport;

// The shared lookups several report families need, and the key of the report that computes each.
inline constexpr std::string_view kSharedResultKey_CustomerHierarchy = "_SHARED_ZKPCustomersReport_customerHierarchy";
inline constexpr std::string_view kSharedResultKey_CustomerLocations = "_SHARED_ZKPCustomersReport_customerLocations";
inline constexpr std::string_view kSharedResultKey_AccountHierarchy = "_SHARED_ZKPAccountsReport_accountHierarchy";
inline constexpr std::string_view kSharedResultKey_ItemHierarchy = "_SHARED_ZKPItemsReport_itemHierarchy";
inline constexpr std::string_view kSharedResultKey_ItemHierarchyWithDescription =
    "kSharedResultKey_ItemHierarchyWithDescription";
inline constexpr std::string_view kSharedResultKey_SectionedItemHierarchy =
    "_SHARED_ZKPItemsReport_sectionedItemHierarchy";

// Keeps the live reports, one per report class and cache key, so that everybody asking for the same report
// shares one instance; and knows the report class of each shared result key, whose shared instance carries
// the cache key "_SHARED_lookup". Reports are held weakly. A report class is a registered runtime class
// (base::Class) whose instances are reports.
class ZKPAdvancedReportFactory {
public:
    using ClassNamesByKey = std::map<std::string, std::string, std::less<>>;
    using ClassesByKey = std::map<std::string, const base::Class*, std::less<>>;
    using LiveReports = std::map<const base::Class*, std::map<std::string, std::weak_ptr<ZKPAdvancedReport>, std::less<>>>;

    static std::shared_ptr<ZKPAdvancedReportFactory> sharedInstance();
    // Drops the process-wide factory; the next sharedInstance makes a new one.
    static void cleanup();

    // The report class name of each shared result key.
    static const ClassNamesByKey& defaultGlobalReportClassNamesByKey();

    // A factory whose shared keys map to the runtime classes of those names; a name not registered, or not
    // a report class, leaves its key out (it answers none).
    explicit ZKPAdvancedReportFactory(const ClassNamesByKey& classNamesByKey = defaultGlobalReportClassNamesByKey());
    ZKPAdvancedReportFactory(const ZKPAdvancedReportFactory&) = delete;
    ZKPAdvancedReportFactory& operator=(const ZKPAdvancedReportFactory&) = delete;

    // The live report of the class filed under the cache key, else (with createIfNecessary) a new one, filed
    // when a key is given. Without a key nothing is looked up or filed. None for a class that makes no reports.
    std::shared_ptr<ZKPAdvancedReport> reportOfClass(const base::Class& reportClass, std::optional<std::string> cacheKey,
                                                     bool createIfNecessary);
    // The shared report computing the key, made when needed; none for a key outside the table.
    std::shared_ptr<ZKPAdvancedReport> sharedReportForGlobalKey(std::string_view sharedKey);

    const ClassesByKey& globalReportClassesByKey() const { return globalReportClassesByKey_; }
    LiveReports weakMapLiveReportsByClass() const;

private:
    const ClassesByKey globalReportClassesByKey_;
    mutable base::RecursiveLock lock_;
    LiveReports weakMapLiveReportsByClass_;
};
