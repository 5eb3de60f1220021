#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReport.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

class ZKPSalesTransactionReportDataSource;
namespace base {
class Operation;
}

// Base of the sales-transaction reports (invoices, estimates, sales receipts, received payments). Every
// calculation of a key waits for the shared customer hierarchy, then runs the family's closure as one
// cancellable operation on the cache manager's queue; the data source it makes fills the new value.
class ZKPSalesTransactionReport : public ZKPAdvancedReport {
public:
    // A family's calculation of one key: the data source, or none when it stopped early.
    using GenerateBlock = std::function<std::shared_ptr<ZKPSalesTransactionReportDataSource>(base::Operation&)>;

    std::string className() const override { return "ZKPSalesTransactionReport"; }

    void setupUpstreamReports() override;
    void beginCalculationForResultWithKey(const std::string& key) override;
    // The key's pending operation is reported cancelled and cancelled (none: every key with one).
    void cancelCalculationForResultWithKey(std::optional<std::string> key) override;
    // Submits the family's closure for the key with the hierarchy, filed under the key.
    void continueCalculationForResultWithKey(const std::string& key,
                                             const std::shared_ptr<const ZKPHierarchy>& customerHierarchy);
    // The family's closure for the key; it captures what it reads of the filter. [none]
    virtual GenerateBlock blockToGenerateResultForKey(const std::string& key,
                                                      const std::shared_ptr<const ZKPHierarchy>& customerHierarchy);

    // Every result expires when the filter differs from the previous one.
    void filterChangedFrom(const std::shared_ptr<ZKPAdvancedReportFilter>& previous) override;
    // Every result expires for an absent or empty list, or one naming a type of staleEntityTypes.
    void memoryCacheMayBeStale(const base::Notification& notification) override;
    // The entity types whose change expires the family's results. [none]
    virtual std::vector<std::string> staleEntityTypes() const { return {}; }

    // ---- Conventions of the families

    // The family's closure of a key: its calculation `generate` (query, hierarchy, operation) of the query
    // captured now.
    template <class Query, class Generate>
    static GenerateBlock generateBlock(Query query, std::shared_ptr<const ZKPHierarchy> customerHierarchy,
                                       Generate generate) {
        return [query = std::move(query), customerHierarchy = std::move(customerHierarchy),
                generate](base::Operation& operation) -> std::shared_ptr<ZKPSalesTransactionReportDataSource> {
            return generate(query, customerHierarchy, operation);
        };
    }
    // A new data source of the family for the key, reading with the hierarchy.
    template <class DataSource>
    static std::shared_ptr<DataSource> newDataSource(const std::string& key,
                                                     const std::shared_ptr<const ZKPHierarchy>& customerHierarchy) {
        auto dataSource = DataSource::template make<DataSource>();
        dataSource->setCustomerHierarchy(customerHierarchy);
        dataSource->setResultKey(key);
        return dataSource;
    }

    // "AND <table>.txnDate BETWEEN <start> AND <end>" (seconds since 1970, "%f") when the current filter has
    // both dates; "" otherwise.
    std::string dateConditionForTable(std::string_view table) const;
    // The current search term as a MATCH expression; none when it is empty.
    std::optional<std::string> currentMatchExpression() const;
    // The ids (column "txnId") of the table's transactions whose full-text row matches ?2, or that have a
    // line (lineTable, when not empty) of an item matching ?2, or whose customer or customer's root parent
    // (ZKP_get_root_parent over the hierarchy handle ?1) has a name matching ?2.
    static std::string searchQueryForTables(std::string_view table, std::string_view ftsTable,
                                            std::string_view lineTable);
    // The statement parameters of searchQueryForTables: the hierarchy handle and the MATCH expression.
    static std::vector<base::Value> searchArguments(std::int64_t hierarchyHandle, const std::string& match);
    // Fills the data source's work table `baseName` with the ids the search query finds for `match` and
    // answers " INNER JOIN <it> ON <it>.txnId = <mainTable>.id". A failed query leaves no table, so the join
    // matches nothing.
    static std::string joinSearchedIds(ZKPSalesTransactionReportDataSource& dataSource,
                                       std::string_view baseName, const std::string& searchQuery,
                                       const std::string& match, std::int64_t hierarchyHandle,
                                       std::string_view mainTable);
};
