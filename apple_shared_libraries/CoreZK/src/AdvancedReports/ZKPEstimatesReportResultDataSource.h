#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"

// The rows of an estimates list: the list table's estimates, grouped by status. Section types: 0 Pending,
// 1 Accepted, 2 Closed, 3 Rejected. The table runs Accepted, Closed, Pending, Rejected, then any other
// status (in no section); the all list shows Pending first.
class ZKPEstimatesReportResultDataSource : public ZKPSalesTransactionReportDataSource {
public:
    enum SectionType : std::uint64_t { kPending = 0, kAccepted = 1, kClosed = 2, kRejected = 3 };

    std::string className() const override { return "ZKPEstimatesReportResultDataSource"; }

    std::int64_t rowCount() const { return rowCount_; }
    void setRowCount(std::int64_t count) { rowCount_ = count; }
    std::int64_t pendingCount() const { return pendingCount_; }
    void setPendingCount(std::int64_t count) { pendingCount_ = count; }
    std::int64_t acceptedCount() const { return acceptedCount_; }
    void setAcceptedCount(std::int64_t count) { acceptedCount_ = count; }
    std::int64_t closedCount() const { return closedCount_; }
    void setClosedCount(std::int64_t count) { closedCount_ = count; }
    std::int64_t rejectedCount() const { return rejectedCount_; }
    void setRejectedCount(std::int64_t count) { rejectedCount_ = count; }

    // The types of the sections present, in order; built once from the counts.
    const std::vector<std::uint64_t>& sectionTypes();
    std::string listTableName() { return tableNameForBaseName("estimatesreport_allestimates"); }

    std::uint64_t countAllSections() override;
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t section) override;
    // A ZKPEstimateReportSection with the type's localized title; none for another type.
    base::Value fetchSectionAtIndex(std::uint64_t section) override;
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override;
    std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) override;

private:
    bool isAllList() const;
    std::int64_t countOfType(std::uint64_t type) const;
    // The type's rows in the list table; 0, 0 for an unlisted type under the all key.
    SectionRange rangeOfType(std::uint64_t type) const;
    std::optional<std::uint64_t> typeAtSection(std::uint64_t section);

    std::int64_t rowCount_ = 0;
    std::int64_t pendingCount_ = 0;
    std::int64_t acceptedCount_ = 0;
    std::int64_t closedCount_ = 0;
    std::int64_t rejectedCount_ = 0;
    std::mutex sectionTypesMutex_;
    std::optional<std::vector<std::uint64_t>> sectionTypes_;
};
