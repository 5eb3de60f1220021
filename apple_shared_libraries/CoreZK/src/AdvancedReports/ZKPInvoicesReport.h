#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPSalesTransactionReport.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

class ZKPInvoicesReportResultDataSource;
namespace base {
class Operation;
}

inline constexpr std::string_view kAllInvoicesListKey = "allInvoicesList";
inline constexpr std::string_view kOpenInvoicesListKey = "openInvoicesList";
inline constexpr std::string_view kOverdueInvoicesListKey = "overdueInvoicesList";
inline constexpr std::string_view kPaidInvoicesListKey = "paidInvoicesList";
inline constexpr std::string_view kOverdueAndOpenInvoicesListKey = "overdueAndOpenInvoicesList";
inline constexpr std::string_view kInvoiceSummaryByCustomerKey = "invoiceSummaryByCustomer";
inline constexpr std::string_view kInvoiceSummaryByMonthKey = "invoiceSummaryByMonth";
inline constexpr std::string_view kInvoiceSummaryByOpenAndOverdueKey = "invoiceSummaryByOpenAndOverdue";
// Defined with the keys; not a result key of the report.
inline constexpr std::string_view kOpenInvoicesTotalKey = "openInvoicesTotal";

// Base names of the work tables.
inline constexpr std::string_view kOpenIncludingOverdueInvoiceIdsTable = "invoicesreport_openinvoices";
inline constexpr std::string_view kPaidInvoiceIdsTable = "invoicesreport_paidinvoices";
inline constexpr std::string_view kSearchedInvoiceIdsTable = "invoicesreport_searchedinvoices";
inline constexpr std::string_view kSummaryByCustomerTable = "invoicesreport_summaryByCustomer";
inline constexpr std::string_view kSummaryByMonthTable = "invoicesreport_summaryByMonth";
inline constexpr std::string_view kSummaryByOpenAndOverdueTable = "invoicesreport_summaryByOpenAndOverdue";

// The invoices report: five invoice lists in aging sections (all, open, overdue, paid, overdue and open),
// the invoice totals per customer and per month, and the count and balance of the open and overdue
// invoices. One generation routine serves every key; "today" is 12:00 UTC of the local day, taken once
// per calculation.
class ZKPInvoicesReport : public ZKPSalesTransactionReport {
public:
    // What a calculation reads of the report when it is queued.
    struct Query {
        std::string filterSQL;     // the filter's conditions, appended to each WHERE clause
        std::string searchQuery;   // "" without a search
        std::string searchTerm;    // the MATCH expression the search query binds as ?2
        std::string orderByClause; // of the summary by customer
    };

    ZKPInvoicesReport() = default;
    std::string className() const override { return "ZKPInvoicesReport"; }

    const ResultKeySet& allResultKeys() const override;
    // The summaries' and the totals' classes for their keys, the list result for any other key.
    ZKPAdvancedReportResultKlass reportResultKlassForKey(std::string_view key) const override;

    // The current filter as conditions: " AND (invoice_table_v3.txnDate BETWEEN %f AND %f) " with both
    // dates, " AND (invoice_table_v3.dueDate BETWEEN %f AND %f) " with both due dates,
    // " AND (invoice_table_v3.balance>0)" for open invoices only; "" without an invoice filter.
    std::string currentFilterSQL() const;
    // "ORDER BY totalOpenBalance DESC" for open invoices only, else "ORDER BY totalAmount DESC".
    std::string currentSummaryOrderByClause() const;
    // The calculation's reading of the current filter.
    Query currentQuery() const;

    // The invoices matching the MATCH expression bound as ?2 (?1 the customer hierarchy handle): by their
    // own full-text row or an item of a line, by their customer's name, or by their customer's top-level
    // customer's name; column txnId. The term is never part of the text.
    static std::string ftsSearchQueryForTerm(std::string_view term);
    // Two further forms (not used by the calculation): invoices matching by their own row, by a line's
    // item, or by a customer whose name matches or whose top-level customer is one that matches; the
    // first names the column txnId, the second `columnName`.
    static std::string ftsSearchQueryForTermNew(std::string_view term);
    static std::string ftsSearchQueryForTermV3(std::string_view term, std::string_view columnName);

    // The generation routine for the key over the query read now.
    GenerateBlock blockToGenerateResultForKey(const std::string& key,
                                              const std::shared_ptr<const ZKPHierarchy>& customerHierarchy) override;
    // The generation routine of every key, on the database queue; none when the operation is found
    // cancelled.
    static std::shared_ptr<ZKPInvoicesReportResultDataSource> asyncGenerateResult(
        const std::string& key, const std::shared_ptr<const ZKPHierarchy>& customerHierarchy, const Query& query,
        const base::Operation& operation);

    // "invoice", "customer", "item".
    std::vector<std::string> staleEntityTypes() const override;
    // Every key expires with the customer hierarchy.
    void upstreamResultExpiredOnReport(const std::shared_ptr<ZKPAdvancedReport>& report,
                                       const std::string& key) override;
};
