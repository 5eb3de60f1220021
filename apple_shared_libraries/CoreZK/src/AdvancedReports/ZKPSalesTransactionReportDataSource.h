#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportDataSource.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

class ZKPSalesTransactionThinObject;

// Base of the sales-transaction lists' data sources: the customer hierarchy of the calculation (shared,
// not copied), the key answered and the work tables, named for this data source. Set by the calculation
// before it is handed over, then only read.
class ZKPSalesTransactionReportDataSource : public ZKPAdvancedReportDataSource {
public:
    std::string className() const override { return "ZKPSalesTransactionReportDataSource"; }

    // A new data source whose row reader fills each row's customers (it holds the data source weakly).
    template <class T>
    static std::shared_ptr<T> make() {
        auto made = std::make_shared<T>();
        made->installRowProcessing(made);
        return made;
    }

    const std::shared_ptr<const ZKPHierarchy>& customerHierarchy() const { return customerHierarchy_; }
    void setCustomerHierarchy(std::shared_ptr<const ZKPHierarchy> hierarchy) { customerHierarchy_ = std::move(hierarchy); }
    const std::string& resultKey() const { return resultKey_; }
    void setResultKey(std::string key) { resultKey_ = std::move(key); }

    // The row's customer (none when its id is absent or not in the hierarchy) and that customer's
    // top-level parent (none for a customer without a parent in the hierarchy).
    void populateCustomerAndRootParent(ZKPSalesTransactionThinObject& row) const;

    // The work table of this data source and the base name.
    std::string tableNameForBaseName(std::string_view baseName);
    // The first rowid of the transaction id in the table; none when it is not there.
    static std::optional<std::int64_t> firstRowidOfTxnId(std::string_view table, const std::string& txnId);
    // A row class's window statement: its field names from the work table joined to the transaction table
    // on txnId = id, ?1 rows after rowid ?2, in rowid order.
    static std::string rowQueryForFields(const std::vector<std::string>& fieldNames, std::string_view table,
                                         std::string_view transactionTable);

private:
    void installRowProcessing(const std::shared_ptr<ZKPSalesTransactionReportDataSource>& self);

    std::weak_ptr<ZKPSalesTransactionReportDataSource> self_;
    std::shared_ptr<const ZKPHierarchy> customerHierarchy_;
    std::string resultKey_;
};
