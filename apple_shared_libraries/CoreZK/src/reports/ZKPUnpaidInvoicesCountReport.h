#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "reports/ZKPTransactionSummaryReport.h"

// Unpaid invoices per customer (V3 invoices only): upcoming (due today or later, or without a due date)
// and overdue, and overdue with all the customer's jobs.
class ZKPUnpaidInvoicesCountReport : public ZKPTransactionSummaryReport {
public:
    using Counts = std::unordered_map<std::string, std::int32_t>;

    explicit ZKPUnpaidInvoicesCountReport(bool autoGenerate = true);

    std::string className() const override { return "ZKPUnpaidInvoicesCountReport"; }
    static const base::Class& runtimeClass;

    void generate() override;
    // Regenerates (then tells the delegate) for a change of customers or invoices.
    void entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) override;

    const Counts& numUpcomingInvoicesMap() const { return numUpcomingInvoicesMap_; }
    const Counts& numOverdueInvoicesMap() const { return numOverdueInvoicesMap_; }
    const Counts& numOverdueInvoicesWithJobsMap() const { return numOverdueInvoicesWithJobsMap_; }

    // 0 without customer, external id or entry.
    std::int32_t numUpcomingInvoicesForCustomer(const std::shared_ptr<ZKPCustomer>& customer) const;
    std::int32_t numOverdueInvoicesForCustomer(const std::shared_ptr<ZKPCustomer>& customer) const;
    std::int32_t numOverdueInvoicesForCustomerWithJobs(const std::shared_ptr<ZKPCustomer>& customer) const;

private:
    Counts numUpcomingInvoicesMap_;
    Counts numOverdueInvoicesMap_;
    Counts numOverdueInvoicesWithJobsMap_;
};
