#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReport.h"
#include "AdvancedReports/ZKPAdvancedReportFactory.h"

class TAVRMutableGroupedArray;
class ZKPItemHierarchyObject;

// The searched-items work table, one for every items report: safe because the DB queue runs one
// operation at a time, and each calculation builds and reads it within one operation.
inline constexpr std::string_view kTempSearchedItemsIndexTableName = "items_report_searcheditems_temp_table";
inline constexpr std::string_view kTempSearchedItemsIndexFieldName = "itemID";

// The company's active items as a hierarchy of parent items and sub-items, in three shapes
// (kSharedResultKey_ItemHierarchy, kSharedResultKey_ItemHierarchyWithDescription,
// kSharedResultKey_SectionedItemHierarchy). With a search term the list is the matching items, flat.
class ZKPItemsReport : public ZKPAdvancedReport {
public:
    using Items = std::vector<std::shared_ptr<ZKPItemHierarchyObject>>;

    ZKPItemsReport() = default;
    std::string className() const override { return "ZKPItemsReport"; }

    const ResultKeySet& allResultKeys() const override;
    ZKPAdvancedReportResultKlass reportResultKlass() const override;
    std::shared_ptr<ZKPAdvancedReportResult> newResultValueForKey(std::optional<std::string_view> key) const override;
    void beginCalculationForResultWithKey(const std::string& key) override;
    // Cancels the key's queued calculation and reports the key Canceled; without a key, every key.
    void cancelCalculationForResultWithKey(std::optional<std::string> key) override;
    void filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) override;
    // Every key expires when the list of changed types is missing or empty, or names items.
    void memoryCacheMayBeStale(const base::Notification& notification) override;

    // The query selecting, as itemID, the active items whose full-text row matches the one bound
    // parameter (the converted term, which never enters the text).
    static std::string ftsSearchQueryForTerm(std::string_view term);
    // "" for an empty term; else the inner join of the searched-items table on the item id.
    static std::string searchJoinStr(std::string_view term);

    // The calculation, on the DB queue: the key's grouped array; none when cancelled or for another key.
    // With a search query (and its converted term), the searched-items table is rebuilt first.
    static std::shared_ptr<TAVRMutableGroupedArray> asyncCalculate(std::string_view key, std::string_view searchQuery,
                                                                   std::string_view term, std::string_view join,
                                                                   const base::Operation& operation);
    // The active items, joined to the searched items when a join is given, in localized case-insensitive
    // name order; none when cancelled.
    static std::optional<Items> asyncGenerateHierarchyInOperation(std::string_view join,
                                                                  const base::Operation& operation);
    // The composed hierarchy of items given in name order: items named with a letter or digit first,
    // each followed depth first by its letter-or-digit and then its other sub-items. An item whose parent
    // is not among them is left out with its sub-items. None when cancelled.
    static std::optional<Items> composeHierarchy(const Items& nameOrdered, const base::Operation* operation);
    // Whether the name's first character is a letter, mark or number (an empty name counts as one).
    static bool isAlphanumericNamed(std::string_view name);
};
