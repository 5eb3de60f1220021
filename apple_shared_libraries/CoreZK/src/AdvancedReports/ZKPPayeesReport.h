#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPAdvancedReport.h"

class TAVRGroupedArray;

inline constexpr std::string_view kPayeesReportAllPayeesKey = "PayeesReportAllPayeesKey";
inline constexpr std::string_view kPayeesReportVendorsKey = "PayeesReportVendorsKey";
inline constexpr std::string_view kPayeesReportCustomersKey = "PayeesReportCustomersKey";

// Everybody a purchase can be paid to, from the lists of the vendors and customers reports (upstream
// instances filed under this report's class name): the vendors list and the alphabetical customers list
// handed on as they are, and the top vendors, vendors and customers joined into one sectioned list.
class ZKPPayeesReport : public ZKPAdvancedReport {
public:
    ZKPPayeesReport() = default;
    std::string className() const override { return "ZKPPayeesReport"; }

    const ResultKeySet& allResultKeys() const override;
    ZKPAdvancedReportResultKlass reportResultKlass() const override;
    std::shared_ptr<ZKPAdvancedReportResult> newResultValueForKey(std::optional<std::string_view> key) const override;
    void setupUpstreamReports() override;
    // A different filter expires every key and goes on to the upstream reports.
    void filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) override;
    // Nothing: fresh data comes through the expiry of the upstream lists.
    void memoryCacheMayBeStale(const base::Notification& notification) override;
    void upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>& report,
                                       const std::string& key) override;
    void beginCalculationForResultWithKey(const std::string& key) override;
    // Reports the key (none: every key with a queued calculation) Canceled and cancels its operation.
    void cancelCalculationForResultWithKey(std::optional<std::string> key) override;

    // Once the upstream lists of the key are valid (on the serial queue).
    virtual void continueCalculationForResultWithKey(const std::string& key,
                                                     std::shared_ptr<TAVRGroupedArray> topVendors,
                                                     std::shared_ptr<TAVRGroupedArray> allVendors,
                                                     std::shared_ptr<TAVRGroupedArray> allCustomers);
};
