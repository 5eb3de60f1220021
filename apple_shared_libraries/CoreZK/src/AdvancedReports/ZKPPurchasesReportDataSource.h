#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPAdvancedReportDataSource.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

class ZKPPurchaseReportObject;

// Base of the purchases lists' data sources: the two hierarchies the rows are completed from, and the
// session tables of the calculation, named for this data source. Set by the calculation before it is
// handed over, then only read.
class ZKPPurchasesReportDataSource : public ZKPAdvancedReportDataSource {
public:
    std::string className() const override { return "ZKPPurchasesReportDataSource"; }

    // A new data source of the kind whose row reader completes each row from the hierarchies (it holds the
    // data source weakly).
    template <class T>
    static std::shared_ptr<T> make() {
        auto made = std::make_shared<T>();
        made->installRowProcessing(made);
        return made;
    }

    const std::shared_ptr<const ZKPHierarchy>& customerHierarchy() const { return customerHierarchy_; }
    void setCustomerHierarchy(std::shared_ptr<const ZKPHierarchy> hierarchy) { customerHierarchy_ = std::move(hierarchy); }
    const std::shared_ptr<const ZKPHierarchy>& accountHierarchy() const { return accountHierarchy_; }
    void setAccountHierarchy(std::shared_ptr<const ZKPHierarchy> hierarchy) { accountHierarchy_ = std::move(hierarchy); }

    // The session table of this data source and the base name; "" for an empty base name.
    std::string tableNameForBaseName(std::string_view baseName);
    // The table of the search step's purchases.
    std::string searchTableName() { return tableNameForBaseName("purchasesreport_searchedpurchases"); }
    // The index table's base name ("" for none).
    virtual std::string_view indexTableBaseName() const { return {}; }
    std::string indexTableName() { return tableNameForBaseName(indexTableBaseName()); }

    // Fills a row's customer, top customer, first line account and its top account from the hierarchies.
    void completeRow(ZKPPurchaseReportObject& row) const;

protected:
    // The window read of the purchase rows of the index table within the range.
    base::Value readRow(const base::IndexPath& indexPath, SectionRange range, TAVRObjectFetchCache& cache);
    // The first rowid of the purchase in the index table; none when it is not there.
    std::optional<std::int64_t> firstRowidOfObject(const base::Value& object);

private:
    void installRowProcessing(const std::shared_ptr<ZKPPurchasesReportDataSource>& self);

    std::weak_ptr<ZKPPurchasesReportDataSource> self_;
    std::shared_ptr<const ZKPHierarchy> customerHierarchy_;
    std::shared_ptr<const ZKPHierarchy> accountHierarchy_;
};
