#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportDataSource.h"

class TAVRGroupedArray;

// The all-payees list over three flat upstream lists (each with its rows in section 0): one section per
// entry of sectionTypes, whose rows are those of the list of that type (0 top vendors, 1 vendors,
// 2 customers).
class ZKPPayeesReportAllPayeesDataSource : public ZKPAdvancedReportDataSource {
public:
    static constexpr std::int64_t kTopVendorsSection = 0;
    static constexpr std::int64_t kVendorsSection = 1;
    static constexpr std::int64_t kCustomersSection = 2;

    std::string className() const override { return "ZKPPayeesReportAllPayeesDataSource"; }

    const std::vector<std::int64_t>& sectionTypes() const { return sectionTypes_; }
    void setSectionTypes(std::vector<std::int64_t> types) { sectionTypes_ = std::move(types); }
    const std::shared_ptr<TAVRGroupedArray>& topVendors() const { return topVendors_; }
    void setTopVendors(std::shared_ptr<TAVRGroupedArray> list) { topVendors_ = std::move(list); }
    const std::shared_ptr<TAVRGroupedArray>& vendors() const { return vendors_; }
    void setVendors(std::shared_ptr<TAVRGroupedArray> list) { vendors_ = std::move(list); }
    const std::shared_ptr<TAVRGroupedArray>& customers() const { return customers_; }
    void setCustomers(std::shared_ptr<TAVRGroupedArray> list) { customers_ = std::move(list); }

    // ---- TAVRSparseGroupedArrayDataSource
    std::uint64_t countAllSections() override { return sectionTypes_.size(); }
    // The row count of the section's list; 0 for another type.
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t sectionIndex) override;
    // A new ZKPPayeesReportSection of the section's type, titled for types 0 to 2; null past the end.
    base::Value fetchSectionAtIndex(std::uint64_t sectionIndex) override;
    // The row (0, row) of the section's list; null for another type.
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override;
    bool answersIndexPathOfObject() const override { return true; }
    // The first section whose type takes the object's kind and whose list holds it.
    std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) override;

private:
    std::optional<std::int64_t> typeAt(std::uint64_t sectionIndex) const;
    std::shared_ptr<TAVRGroupedArray> listOfType(std::int64_t type) const;

    std::vector<std::int64_t> sectionTypes_;
    std::shared_ptr<TAVRGroupedArray> topVendors_;
    std::shared_ptr<TAVRGroupedArray> vendors_;
    std::shared_ptr<TAVRGroupedArray> customers_;
};
