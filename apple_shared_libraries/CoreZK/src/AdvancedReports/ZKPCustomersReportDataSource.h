#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPAdvancedReportDataSource.h"
#include "base/Decimal.h"
#include "db/ZKPAdvancedReportHierarchyElement.h"

class ZKPPerformanceTimer;

// The common data source of the customer lists. Its list table is the session table the manager names for
// it and its base name. By default the list is one titled section over the whole table; the open and
// alphabetical lists answer their own sections. Set by the calculation before it is handed over, then
// only read.
class ZKPCustomersReportDataSource : public ZKPAdvancedReportDataSource {
public:
    std::string className() const override { return "ZKPCustomersReportDataSource"; }

    // A new data source of the kind whose row reader sets each row's rootParentCustomer from
    // customerHierarchy (it holds the data source weakly).
    template <class T>
    static std::shared_ptr<T> make() {
        auto made = std::make_shared<T>();
        made->installRowProcessing(made);
        return made;
    }

    std::int64_t rowCount() const { return rowCount_; }
    void setRowCount(std::int64_t count) { rowCount_ = count; }
    const std::shared_ptr<const ZKPHierarchy>& customerHierarchy() const { return customerHierarchy_; }
    void setCustomerHierarchy(std::shared_ptr<const ZKPHierarchy> hierarchy) { customerHierarchy_ = std::move(hierarchy); }

    // The summary figures.
    const std::optional<base::Decimal>& totalSales() const { return totalSales_; }
    void setTotalSales(std::optional<base::Decimal> value) { totalSales_ = std::move(value); }
    const std::optional<base::Decimal>& openBalance() const { return openBalance_; }
    void setOpenBalance(std::optional<base::Decimal> value) { openBalance_ = std::move(value); }
    const std::optional<base::Decimal>& overdueBalance() const { return overdueBalance_; }
    void setOverdueBalance(std::optional<base::Decimal> value) { overdueBalance_ = std::move(value); }
    std::int64_t totalSalesCount() const { return totalSalesCount_; }
    void setTotalSalesCount(std::int64_t count) { totalSalesCount_ = count; }
    std::int64_t openBalanceCount() const { return openBalanceCount_; }
    void setOpenBalanceCount(std::int64_t count) { openBalanceCount_ = count; }
    std::int64_t overdueBalanceCount() const { return overdueBalanceCount_; }
    void setOverdueBalanceCount(std::int64_t count) { overdueBalanceCount_ = count; }

    // The list table's base name ("" for a list without one).
    virtual std::string_view listTableBaseName() const { return {}; }
    // The list table's name in the cache: the session name of this data source and the base name.
    std::string listTableName();
    // The table of the search step's customers, named for this data source.
    std::string searchedCustomersTableName();

    // ---- One titled section of rowCount rows (1 section when there are rows).
    std::uint64_t countAllSections() override;
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t index) override;
    base::Value fetchSectionAtIndex(std::uint64_t index) override;
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override;

protected:
    virtual const base::Class& rowClass() const;
    virtual std::string_view sectionTitleKey() const { return {}; }
    virtual std::string_view sectionTitleDefault() const { return {}; }
    virtual std::string_view fetchLapText() const { return "End of fetching customer data"; }
    // The table read of rowClass within the section range, then the fetch lap.
    base::Value readRowFromTable(const base::IndexPath& indexPath, SectionRange range, TAVRObjectFetchCache& cache);
    std::weak_ptr<ZKPCustomersReportDataSource> self_;

private:
    void installRowProcessing(const std::shared_ptr<ZKPCustomersReportDataSource>& self);

    std::int64_t rowCount_ = 0;
    std::shared_ptr<const ZKPHierarchy> customerHierarchy_;
    std::optional<base::Decimal> totalSales_;
    std::optional<base::Decimal> openBalance_;
    std::optional<base::Decimal> overdueBalance_;
    std::int64_t totalSalesCount_ = 0;
    std::int64_t openBalanceCount_ = 0;
    std::int64_t overdueBalanceCount_ = 0;
    std::shared_ptr<ZKPPerformanceTimer> fetchTimer_;
};
