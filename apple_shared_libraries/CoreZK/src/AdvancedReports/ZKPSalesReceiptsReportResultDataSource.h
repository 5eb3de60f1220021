#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"

// The rows of the sales receipts list: one untitled section of the list table's rows, when there are any.
class ZKPSalesReceiptsReportResultDataSource : public ZKPSalesTransactionReportDataSource {
public:
    std::string className() const override { return "ZKPSalesReceiptsReportResultDataSource"; }

    std::int64_t rowCount() const { return rowCount_; }
    void setRowCount(std::int64_t count) { rowCount_ = count; }
    std::string listTableName() { return tableNameForBaseName("salesreceiptsreport_allsalesreceipts"); }

    std::uint64_t countAllSections() override { return rowCount_ > 0 ? 1 : 0; }
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t) override;
    // A plain object: the list has no section title or sum.
    base::Value fetchSectionAtIndex(std::uint64_t section) override;
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override;
    std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) override;

private:
    std::int64_t rowCount_ = 0;
};
