/*
 * Describes a list whose shape depends on one number, the row count: until setRowCount is called
 * with a positive count, it reports no sections and no rows.
 */
#pragma once

#include <cstdint>

#include "AdvancedReports/ZKPPurchasesReportDataSource.h"

// All purchases in one section (none without purchases).
class ZKPPurchasesReportAllPurchasesDataSource : public ZKPPurchasesReportDataSource {
public:
    std::string className() const override { return "ZKPPurchasesReportAllPurchasesDataSource"; }

    std::int64_t rowCount() const { return rowCount_; }
    void setRowCount(std::int64_t count) { rowCount_ = count; }
    std::string_view indexTableBaseName() const override { return "purchasesreport_allpurchases"; }

    // Zero and negative counts both mean no section, which agrees with
    // countObjectsInSectionAtIndex clamping them to 0 rows.
    std::uint64_t countAllSections() override { return rowCount_ > 0 ? 1 : 0; }
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t) override;
    // A new, empty section object.
    base::Value fetchSectionAtIndex(std::uint64_t index) override;
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override;
    bool answersIndexPathOfObject() const override { return true; }
    // Works back from the purchase's rowid in the index table, so it costs a query.
    std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) override;

private:
    std::int64_t rowCount_ = 0;
};
