#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPSalesTransactionReport.h"

class ZKPPaymentsReportResultDataSource;

inline constexpr std::string_view kPaymentsReportAllPaymentsKey = "kPaymentsReportAllPaymentsKey";
inline constexpr std::string_view kAllPaymentIdsTable = "paymentsreport_allpayments";
inline constexpr std::string_view kSearchedPaymentIdsTable = "paymentsreport_searchedpayments";
inline constexpr std::string_view kSearchPaymentsTableFieldName = "txnId";

// The payments received from customers, newest first, narrowed by the filter's dates and search term.
class ZKPPaymentsReport : public ZKPSalesTransactionReport {
public:
    // What one calculation reads, taken when its closure is made.
    struct Query {
        std::string key;
        std::string filterSQL;
        std::optional<std::string> match;  // the MATCH expression of a search
        std::string searchQuery;
    };

    std::string className() const override { return "ZKPPaymentsReport"; }

    const ResultKeySet& allResultKeys() const override;
    ZKPAdvancedReportResultKlass reportResultKlass() const override;

    // "AND received_payment_table_v3.txnDate BETWEEN %f AND %f" when the filter has both dates, else "".
    std::string currentFilterSQL() const;
    // The search query of a MATCH expression (bound as ?2; ?1 the hierarchy handle).
    static std::string ftsSearchQueryForTerm(std::string_view match);
    Query queryForKey(const std::string& key) const;

    GenerateBlock blockToGenerateResultForKey(const std::string& key,
                                              const std::shared_ptr<const ZKPHierarchy>& customerHierarchy) override;
    // The calculation: the list table of the query's payments and its length.
    static std::shared_ptr<ZKPPaymentsReportResultDataSource> asyncGenerateResult(
        const Query& query, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy, const base::Operation& operation);

    std::vector<std::string> staleEntityTypes() const override { return {"payment", "customer"}; }
    void upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) override;
};
