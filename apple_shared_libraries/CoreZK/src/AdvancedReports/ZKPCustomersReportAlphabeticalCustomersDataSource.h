#pragma once

#include "AdvancedReports/ZKPCustomersReportDataSource.h"

class TAVRGroupedArray;

// The flat and alphabetical lists: without a search, the flat hierarchical list of hierarchy objects held
// in memory (rows read by identifiers); with one, the searched-customers table (one section, no name).
class ZKPCustomersReportAlphabeticalCustomersDataSource : public ZKPCustomersReportDataSource {
public:
    std::string className() const override { return "ZKPCustomersReportAlphabeticalCustomersDataSource"; }
    std::string_view listTableBaseName() const override { return "customer_report_searchedcustomers"; }

    const std::shared_ptr<TAVRGroupedArray>& groupedCustomerList() const { return groupedCustomerList_; }
    void setGroupedCustomerList(std::shared_ptr<TAVRGroupedArray> list) { groupedCustomerList_ = std::move(list); }
    bool isFilterApplied() const { return isFilterApplied_; }
    void setIsFilterApplied(bool applied) { isFilterApplied_ = applied; }

    std::uint64_t countAllSections() override;
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t index) override;
    base::Value fetchSectionAtIndex(std::uint64_t index) override;
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override;
    // The contactIds of the section's entries from firstRow, at most rowLimit.
    std::vector<base::Value> listOfIdsToQuery(std::uint64_t firstRow, std::uint64_t rowLimit,
                                              const base::Value& section) override;
    bool answersIndexPathOfObject() const override { return true; }
    // Where the row's customer stands in the list; none outside it.
    std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) override;

protected:
    const base::Class& rowClass() const override;

private:
    std::shared_ptr<TAVRGroupedArray> groupedCustomerList_;
    bool isFilterApplied_ = false;
};
