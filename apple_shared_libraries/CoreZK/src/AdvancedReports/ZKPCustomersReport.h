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
    // calculation began. The list calculations override it; here the key is reported Canceled.
    virtual void continueCalculationForResultWithKey(const std::string& key,
                                                     const std::shared_ptr<const ZKPHierarchy>& customerHierarchy,
                                                     ZKPGeoLocation::Coordinate origin);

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
