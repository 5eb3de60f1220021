#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPPurchasesReportDataSource.h"

// Base of the sectioned purchases lists: an index table of purchases in display order, the rows of one
// section together, and a section table with one summary row per section in the same order. The counts
// are set by the calculation. This base names no tables.
class ZKPPurchasesReportBySectionDataSource : public ZKPPurchasesReportDataSource {
public:
    std::string className() const override { return "ZKPPurchasesReportBySectionDataSource"; }

    std::int64_t sectionCount() const { return sectionCount_; }
    void setSectionCount(std::int64_t count) { sectionCount_ = count; }
    const std::vector<std::int64_t>& rowCounts() const { return rowCounts_; }
    void setRowCounts(std::vector<std::int64_t> counts) { rowCounts_ = std::move(counts); }

    // The section table's base name ("" for none).
    virtual std::string_view sectionTableBaseName() const { return {}; }
    std::string sectionTableName() { return tableNameForBaseName(sectionTableBaseName()); }
    // The index table's name.
    std::string tempTableName() { return indexTableName(); }
    // The section-table columns read into the section fields, in order (column expressions, section fields).
    virtual std::vector<std::string> sectionColumns() const { return {}; }
    virtual std::vector<std::string> sectionFields() const { return {}; }

    std::uint64_t countAllSections() override;
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t index) override;
    // The section table's row of the index, read into a ZKPPurchaseReportSection; none without that row.
    base::Value fetchSectionAtIndex(std::uint64_t index) override;
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override;
    bool answersIndexPathOfObject() const override { return true; }
    // The first index-table row of the purchase, placed in its section by the row counts.
    std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) override;

private:
    std::int64_t sectionCount_ = 0;
    std::vector<std::int64_t> rowCounts_;
};
