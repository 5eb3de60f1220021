#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPAdvancedReport.h"
#include "AdvancedReports/ZKPAdvancedTaxCodeListSummaryResult.h"

inline constexpr std::string_view kAllTaxCodeSummaryListKey = "allTaxCodeSummaryListKey";
inline constexpr std::string_view kAllSalesTaxCodeSummaryListKey = "allSalesTaxCodeSummaryListKey";
inline constexpr std::string_view kAllPurchaseTaxCodeSummaryListKey = "allPurchaseTaxCodeSummaryListKey";

// The company's active sales tax codes for pickers: all, those usable on sales, those usable on purchases.
// On the US tax model each row carries the combined rate of its taxes and there is no purchase list. The
// report filter plays no part.
class ZKPAdvancedTaxCodeSummaryReport : public ZKPAdvancedReport {
public:
    ZKPAdvancedTaxCodeSummaryReport() = default;
    std::string className() const override { return "ZKPAdvancedTaxCodeSummaryReport"; }

    const ResultKeySet& allResultKeys() const override;
    ZKPAdvancedReportResultKlass reportResultKlass() const override;
    // Queues the key's list on the cache's DB queue; another key starts nothing.
    void beginCalculationForResultWithKey(const std::string& key) override;
    // Cancels the key's queued list and reports the key Canceled; without a key, every key.
    void cancelCalculationForResultWithKey(std::optional<std::string> key) override;
    // Every key expires when the list of changed entity types is absent, empty or names tax codes.
    void memoryCacheMayBeStale(const base::Notification& notification) override;

    // The key's list, on the DB queue; none for a key without a query, or when the query fails.
    std::shared_ptr<const ZKPAdvancedTaxCodeListSummaryResult::List> generateResult(std::string_view key) const;
    // The company uses the global tax model (the shared configuration's path isGlobal).
    static bool isGlobalTaxModel();
};
