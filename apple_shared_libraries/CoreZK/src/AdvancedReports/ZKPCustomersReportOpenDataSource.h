#pragma once

#include <mutex>
#include <vector>

#include "AdvancedReports/ZKPCustomersReportDataSource.h"

// The open list: customers with an open invoice in sections by their earliest due date (0 overdue, 1 due
// within 7 days, 2 within 30, 3 later), one section per bucket that has customers. The list table holds
// the customers in bucket order, so each section is a contiguous range of it.
class ZKPCustomersReportOpenDataSource : public ZKPCustomersReportDataSource {
public:
    std::string className() const override { return "ZKPCustomersReportOpenDataSource"; }
    std::string_view listTableBaseName() const override { return "customer_report_open"; }

    std::int64_t overdueCount() const { return overdueCount_; }
    void setOverdueCount(std::int64_t count) { overdueCount_ = count; }
    std::int64_t dueWithin7DaysCount() const { return dueWithin7DaysCount_; }
    void setDueWithin7DaysCount(std::int64_t count) { dueWithin7DaysCount_ = count; }
    std::int64_t dueWithin30DaysCount() const { return dueWithin30DaysCount_; }
    void setDueWithin30DaysCount(std::int64_t count) { dueWithin30DaysCount_ = count; }
    std::int64_t dueAfter30DaysCount() const { return dueAfter30DaysCount_; }
    void setDueAfter30DaysCount(std::int64_t count) { dueAfter30DaysCount_ = count; }
    // The types of the sections that have rows, in order; built at the first use.
    std::vector<std::int64_t> sectionTypes();

    std::uint64_t countAllSections() override;
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t index) override;
    base::Value fetchSectionAtIndex(std::uint64_t index) override;
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override;

private:
    // The section's type; -1 outside the sections.
    std::int64_t typeOfSection(std::uint64_t index);
    std::int64_t countOfType(std::int64_t type) const;

    std::int64_t overdueCount_ = 0;
    std::int64_t dueWithin7DaysCount_ = 0;
    std::int64_t dueWithin30DaysCount_ = 0;
    std::int64_t dueAfter30DaysCount_ = 0;
    std::once_flag sectionTypesOnce_;
    std::vector<std::int64_t> sectionTypes_;
};
