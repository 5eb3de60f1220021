#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReport.h"
#include "base/Date.h"
#include "base/Value.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

class TAVRMutableGroupedArray;
class ZKPPurchasesReportByCategoryDataSource;
class ZKPPurchasesReportDataSource;

inline constexpr std::string_view kPurchasesReportAllPurchasesKey = "kPurchasesReportAllPurchasesKey";
inline constexpr std::string_view kPurchasesReportByVendorKey = "kPurchasesReportByVendorKey";
inline constexpr std::string_view kPurchasesReportByCustomerKey = "kPurchasesReportByCustomerKey";
inline constexpr std::string_view kPurchasesReportByAccountKey = "kPurchasesReportByAccountKey";
inline constexpr std::string_view kPurchasesReportByCategoryKey = "kPurchasesReportByCategoryKey";
inline constexpr std::string_view kPurchasesReportTopLevelCategoriesKey = "kPurchasesReportTopLevelCategoriesKey";
inline constexpr std::string_view kPurchasesReportByDateKey = "kPurchasesReportByDateKey";

// The cached purchases (expenses paid by cash, cheque or card) in seven arrangements: all, by vendor, by
// top-level customer, by top-level payment account, by top-level expense category, the total of each
// top-level category, and by date. Each calculation builds index and section tables in the cache and its
// rows are read a window at a time. The customer and account hierarchies come from the shared lookups.
class ZKPPurchasesReport : public ZKPAdvancedReport {
public:
    // What a calculation reads of the filter when it starts.
    struct Query {
        std::string filterSQL;                  // the filter's conditions, last in each WHERE clause
        std::vector<base::Value> filterArguments;  // bound after each query's own values
        std::string searchQuery;                // "" without a search
        std::string searchTerm;                 // the converted term the search query binds
        std::optional<base::Date> startDate;
        std::optional<base::Date> endDate;
    };
    // Day, week or month, the date groupings.
    static constexpr std::int64_t kDateGroupingDay = 0;
    static constexpr std::int64_t kDateGroupingWeek = 1;
    static constexpr std::int64_t kDateGroupingMonth = 2;

    ZKPPurchasesReport() = default;
    std::string className() const override { return "ZKPPurchasesReport"; }

    const ResultKeySet& allResultKeys() const override;
    ZKPAdvancedReportResultKlass reportResultKlass() const override;
    // The customer hierarchy, then the account hierarchy.
    void setupUpstreamReports() override;
    // Every key expires when the filter changed (not both absent, not equal).
    void filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) override;
    // Every key expires when the list of changed entity types is absent, empty, or names purchases,
    // attachables, accounts, customers or vendors.
    void memoryCacheMayBeStale(const base::Notification& notification) override;
    // Either hierarchy: the six keys that use both; the account hierarchy: the top-level categories too.
    void upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>& report,
                                       const std::string& key) override;
    // Waits for the key's hierarchies, then continueCalculationForResultWithKey.
    void beginCalculationForResultWithKey(const std::string& key) override;
    // Reports the key Canceled and cancels its operation; without a key, every key with an operation.
    void cancelCalculationForResultWithKey(std::optional<std::string> key) override;

    // Queues the key's arrangement with the current filter; its data source (or grouped array) becomes the
    // key's value.
    virtual void continueCalculationForResultWithKey(const std::string& key,
                                                     const std::shared_ptr<const ZKPHierarchy>& customerHierarchy,
                                                     const std::shared_ptr<const ZKPHierarchy>& accountHierarchy);

    // The current filter's conditions ("" without a purchases filter) and their values.
    std::string currentFilterSQL() const;
    std::vector<base::Value> currentFilterArguments() const;
    // The key's filter reading, with the search query of the key when the filter has a search term.
    Query queryForKey(std::string_view key) const;

    // The purchases matching the term: ?1 customer handle, ?2 account handle, ?3 the converted term.
    static std::string ftsSearchQueryForTerm(std::string_view term);
    // The purchase lines under a matching active top-level account: ?1 account handle, ?2 the term.
    static std::string ftsByCategorySearchQueryForTerm(std::string_view term);
    // Day for whole-month difference 0, week for exactly 1 month, month otherwise (by the days' UTC dates).
    static std::int64_t dateGroupingFromDate(base::Date start, base::Date end);

    // The arrangements, on the DB queue; none when the operation is found cancelled.
    // All purchases, by vendor, by customer, by account, by date.
    static std::shared_ptr<ZKPPurchasesReportDataSource> asyncGenerateResult(
        std::string_view key, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy,
        const std::shared_ptr<const ZKPHierarchy>& accountHierarchy, const Query& query,
        const base::Operation& operation);
    static std::shared_ptr<ZKPPurchasesReportByCategoryDataSource> asyncGenerateByCategoryResult(
        const std::shared_ptr<const ZKPHierarchy>& customerHierarchy,
        const std::shared_ptr<const ZKPHierarchy>& accountHierarchy, const Query& query,
        const base::Operation& operation);
    static std::shared_ptr<TAVRMutableGroupedArray> asyncGenerateTopLevelCategoriesResult(
        const std::shared_ptr<const ZKPHierarchy>& accountHierarchy, const Query& query,
        const base::Operation& operation);
};
