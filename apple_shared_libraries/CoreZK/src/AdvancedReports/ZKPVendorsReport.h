#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPAdvancedReport.h"

class TAVRSortedMutableGroupedArray;
class ZKPDBManager;

inline constexpr std::string_view kSimpleVendorsListKey = "simpleVendorsList";
inline constexpr std::string_view kVendorsWithCompanyNamesListKey = "vendorsWithCompanyNamesList";
inline constexpr std::string_view kVendorsWithEmailPhoneBalanceListKey = "vendorsWithEmailPhoneBalanceList";
inline constexpr std::string_view kVendorsWithCompanyNamesFlatListKey = "vendorsWithCompanyNamesFlatList";
inline constexpr std::string_view kTopVendorsWithCompanyNamesFlatListKey = "topVendorsWithCompanyNamesFlatList";
// The searched-vendors work table (one column vendorId), one for every vendors report: safe because the
// DB queue runs one operation at a time, and each calculation builds and reads it within one operation.
inline constexpr std::string_view kTempSearchedVendorsIndexTableName = "vendor_report_searchedvendors_temp_table";

// The company's active vendors in five lists, each a sorted grouped array of one section whose rows are
// ordered by name; a search term narrows every list through the full-text tables.
class ZKPVendorsReport : public ZKPAdvancedReport {
public:
    ZKPVendorsReport() = default;
    std::string className() const override { return "ZKPVendorsReport"; }

    const ResultKeySet& allResultKeys() const override;
    ZKPAdvancedReportResultKlass reportResultKlass() const override;
    std::shared_ptr<ZKPAdvancedReportResult> newResultValueForKey(std::optional<std::string_view> key) const override;
    void beginCalculationForResultWithKey(const std::string& key) override;
    // Reports the key (none: every key with a queued calculation) Canceled and cancels its operation.
    void cancelCalculationForResultWithKey(std::optional<std::string> key) override;
    void filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) override;
    // Every key expires when the list of changed types is missing or empty, or names vendors; running
    // calculations go on.
    void memoryCacheMayBeStale(const base::Notification& notification) override;

    // Sections by title index, rows by name (localized, case ignored), each kept in place as it is added.
    static std::shared_ptr<TAVRSortedMutableGroupedArray> emptyGroupedArrayWithSortComparators();
    // "" for an empty term; else the inner join of the search table on the vendor id, with one blank
    // before and after.
    static std::string searchJoinStr(std::string_view term);
    // The query selecting, as vendorId, the active vendors whose name, address or phone number matches
    // the one bound parameter (the converted term, which never enters the text).
    static std::string ftsSearchQueryForTerm(std::string_view term);

    // The calculation, on the DB queue: the key's list; none when cancelled or for another key. With a
    // search query (and its converted term), the search table is rebuilt first.
    static std::shared_ptr<TAVRSortedMutableGroupedArray> asyncCalculate(std::string_view key,
                                                                         std::string_view searchQuery,
                                                                         std::string_view term, std::string_view join,
                                                                         const base::Operation& operation);
    // The reading step of both company-name keys; none when cancelled.
    static std::shared_ptr<TAVRSortedMutableGroupedArray> asyncReadVendorWithCompanyNameDataAsFlatList(
        ZKPDBManager& db, std::string_view join, const base::Operation& operation);
};
