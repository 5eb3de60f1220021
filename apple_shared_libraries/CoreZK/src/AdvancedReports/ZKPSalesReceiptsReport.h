#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPSalesTransactionReport.h"

class ZKPSalesReceiptsReportResultDataSource;

inline constexpr std::string_view kAllSalesReceiptsListKey = "allSalesReceiptsList";
inline constexpr std::string_view kAllSalesReceiptIdsTable = "salesreceiptsreport_allsalesreceipts";
inline constexpr std::string_view kSearchSalesReceiptTableFieldName = "txnId";

// The company's sales receipts, newest first, narrowed by the filter's dates and search term.
class ZKPSalesReceiptsReport : public ZKPSalesTransactionReport {
public:
    // What one calculation reads, taken when its closure is made.
    struct Query {
        std::string key;
        std::string filterSQL;
        std::optional<std::string> match;  // the MATCH expression of a search
    };

    std::string className() const override { return "ZKPSalesReceiptsReport"; }

    const ResultKeySet& allResultKeys() const override;
    ZKPAdvancedReportResultKlass reportResultKlass() const override;

    // "AND salesreceipt_table_v3.txnDate BETWEEN %f AND %f" when the filter has both dates, else "".
    std::string currentFilterSQL() const;
    Query queryForKey(const std::string& key) const;

    GenerateBlock blockToGenerateResultForKey(const std::string& key,
                                              const std::shared_ptr<const ZKPHierarchy>& customerHierarchy) override;
    // The calculation: the list table of the query's receipts and its length.
    static std::shared_ptr<ZKPSalesReceiptsReportResultDataSource> asyncGenerateResult(
        const Query& query, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy, const base::Operation& operation);

    std::vector<std::string> staleEntityTypes() const override { return {"sales_receipt", "customer"}; }
    void upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) override;
};
