#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPSalesTransactionReport.h"

class ZKPEstimatesReportResultDataSource;

inline constexpr std::string_view kAllEstimatesListKey = "allEstimatesList";
inline constexpr std::string_view kPendingEstimatesListKey = "pendingEstimatesList";
inline constexpr std::string_view kAcceptedEstimatesListKey = "acceptedEstimatesList";
inline constexpr std::string_view kClosedEstimatesListKey = "closedEstimatesList";
inline constexpr std::string_view kRejectedEstimatesListKey = "rejectedEstimatesList";
inline constexpr std::string_view kAllEstimateIdsTable = "estimatesreport_allestimates";
inline constexpr std::string_view kSearchedEstimateIdsTable = "estimatesreport_searchedestimates";
inline constexpr std::string_view kSearchEstimatesTableFieldName = "txnId";

// The company's estimates: all of them in sections by status, or those of one status.
class ZKPEstimatesReport : public ZKPSalesTransactionReport {
public:
    // What one calculation reads, taken when its closure is made.
    struct Query {
        std::string key;
        std::optional<std::string> status;
        std::string filterSQL;
        std::optional<std::string> match;  // the MATCH expression of a search
        std::string searchQuery;
    };

    std::string className() const override { return "ZKPEstimatesReport"; }

    const ResultKeySet& allResultKeys() const override;
    ZKPAdvancedReportResultKlass reportResultKlass() const override;

    // The status word of a status key; none for the all key and any other key.
    static std::optional<std::string> statusForResultKey(std::string_view key);
    // "AND estimate_table_v3.txnDate BETWEEN %f AND %f" when the filter has both dates, else "".
    std::string currentFilterSQL() const;
    // The search query of a MATCH expression (bound as ?2; ?1 the hierarchy handle).
    static std::string ftsSearchQueryForTerm(std::string_view match);
    Query queryForKey(const std::string& key) const;

    GenerateBlock blockToGenerateResultForKey(const std::string& key,
                                              const std::shared_ptr<const ZKPHierarchy>& customerHierarchy) override;
    // The calculation: the list table of the query's estimates and its counts per status.
    static std::shared_ptr<ZKPEstimatesReportResultDataSource> asyncGenerateResult(
        const Query& query, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy, const base::Operation& operation);

    std::vector<std::string> staleEntityTypes() const override { return {"estimate", "customer", "item"}; }
    void upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) override;
};
