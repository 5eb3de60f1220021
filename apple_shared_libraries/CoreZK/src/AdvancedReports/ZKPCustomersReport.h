#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPAdvancedReport.h"
#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPCustomerLocationsResult.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"
#include "model/accounting/ZKPGeoLocation.h"

class ZKPCustomerHierarchyObject;
class ZKPCustomersReportDataSource;
namespace base {
class Date;
}

inline constexpr std::string_view kCustomerFlatHierarchicallySortedListKey = "kCustomerFlatHierarchicallySortedListKey";
inline constexpr std::string_view kCustomerAlphabeticalListKey = "kCustomerAlphabeticalListKey";
inline constexpr std::string_view kCustomerOverdueListKey = "kCustomerOverdueListKey";
inline constexpr std::string_view kCustomerOpenListKey = "kCustomerOpenListKey";
inline constexpr std::string_view kCustomerRecentListKey = "kCustomerRecentListKey";
inline constexpr std::string_view kCustomerNearbyListKey = "kCustomerNearbyListKey";
inline constexpr std::string_view kCustomerTopListKey = "kCustomerTopListKey";

// The customer lists, and the two lookups other reports share: the customer hierarchy and the customer
// locations (kSharedResultKey_CustomerHierarchy, kSharedResultKey_CustomerLocations), each built by one
// step on the cache's DB queue. The list keys wait for the shared hierarchy as an upstream result.
class ZKPCustomersReport : public ZKPAdvancedReport {
public:
    using LocationsDictionary = ZKPCustomerLocationsResult::LocationsDictionary;

    ZKPCustomersReport() = default;
    std::string className() const override { return "ZKPCustomersReport"; }

    const ResultKeySet& allResultKeys() const override;
    std::shared_ptr<ZKPAdvancedReportResult> newResultValueForKey(std::optional<std::string_view> key) const override;
    void setupUpstreamReports() override;
    // The hierarchy expired upstream: every key expires.
    void upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>& report,
                                       const std::string& key) override;
    void beginCalculationForResultWithKey(const std::string& key) override;
    // Cancels the key's queued step and reports the key Canceled; without a key, every key.
    void cancelCalculationForResultWithKey(std::optional<std::string> key) override;
    void filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) override;
    // Expires the keys the changed entity types touch.
    void memoryCacheMayBeStale(const base::Notification& notification) override;

    // The latitude and longitude of the filter's current location when the filter is a customers filter
    // with one; else 0, 0.
    static ZKPGeoLocation::Coordinate originOfFilter(const std::shared_ptr<ZKPAdvancedReportFilter>& filter);

    // A list key, once the shared hierarchy is valid (on the serial queue), with the origin taken when the
    // calculation began: queues the list step; its data source becomes the result's grouped array.
    virtual void continueCalculationForResultWithKey(const std::string& key,
                                                     const std::shared_ptr<const ZKPHierarchy>& customerHierarchy,
                                                     ZKPGeoLocation::Coordinate origin);

    // The list step, on the DB queue: the key's data source with its list table built (after the search
    // step when the term is not blank), its row count and summary figures. None when the operation is
    // cancelled on entry or the key is no list key. `now` is the moment whose local day is today.
    static std::shared_ptr<ZKPCustomersReportDataSource> asyncGenerateResult(
        std::string_view key, std::string_view searchTerm, const std::shared_ptr<const ZKPHierarchy>& hierarchy,
        const base::Operation& operation, double originLatitude, double originLongitude, base::Date now);
    // The active customers in flat hierarchical order with their depths; none when cancelled or when the
    // query fails.
    static std::optional<std::vector<std::shared_ptr<ZKPCustomerHierarchyObject>>> asyncGenerateHierarchicalArray(
        const base::Operation& operation);
    // The flat hierarchical order of customers given in name order: letter-named top-level customers,
    // then the others, each followed depth first by its letter-named then its other sub-customers. A
    // customer whose parent is not among them is left out with its descendants. Empty when cancelled.
    static std::vector<std::shared_ptr<ZKPCustomerHierarchyObject>> composeFlatHierarchy(
        std::vector<std::shared_ptr<ZKPCustomerHierarchyObject>> nameOrdered,
        const base::Operation* operation);
    // Whether the name's first character is a letter or mark (an empty name counts as one).
    static bool isLetterNamed(std::string_view name);
    // The searched-customers table of the data source: the active customers matching the term in their
    // names, addresses or phone numbers, with the sub-customers of matching top-level customers; sorted
    // by top-level name, then name, when asked. False when it was not built.
    static bool asyncCreateSearchTempTableOptionallySorted(ZKPCustomersReportDataSource& dataSource,
                                                           std::string_view searchTerm, const ZKPHierarchy& hierarchy,
                                                           const base::Operation& operation, bool sorted);
    // Each family by its top-level customer's name, the top-level customer first; case-insensitive.
    static void asyncSortCustomerIdsByName(std::vector<std::string>& ids, const ZKPHierarchy& hierarchy);

    // The steps, on the DB queue. None when the operation is cancelled or the query fails.
    static std::shared_ptr<const ZKPHierarchy> asyncGenerateHierarchyDictionary(const base::Operation& operation);
    static std::shared_ptr<const LocationsDictionary> asyncGenerateCustomerLocationsDictionary(
        const base::Operation& operation);

private:
    // Queues a step for the key and files its operation.
    template <class Dictionary>
    void queueStep(const std::string& key,
                   std::shared_ptr<const Dictionary> (*step)(const base::Operation&),
                   void (*store)(ZKPAdvancedReportResult&, std::shared_ptr<const Dictionary>));
};
