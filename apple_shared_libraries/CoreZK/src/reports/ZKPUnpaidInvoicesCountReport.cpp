/*
 * Counts unpaid invoices per customer in two passes. One grouped query fills the upcoming and
 * overdue maps, then the overdue counts are credited to each customer and all its ancestors
 * through the parent map. The lookups only read these maps, so they reflect the last run of
 * generate.
 */
#include "reports/ZKPUnpaidInvoicesCountReport.h"

#include <memory>

#include "base/ClassBuilder.h"
#include "utilities/ZKPPerformanceTimer.h"

const base::Class& ZKPUnpaidInvoicesCountReport::runtimeClass =
    base::ClassBuilder<ZKPUnpaidInvoicesCountReport, ZKPTransactionSummaryReport>::lazy(
        "ZKPUnpaidInvoicesCountReport", [](auto&) {});

ZKPUnpaidInvoicesCountReport::ZKPUnpaidInvoicesCountReport(bool autoGenerate)
    : ZKPTransactionSummaryReport(autoGenerate) {
    numUpcomingInvoicesMap_.reserve(100);
    numOverdueInvoicesMap_.reserve(100);
}

void ZKPUnpaidInvoicesCountReport::entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) {
    // Other entity types cannot change the counts. Customers matter as well as invoices because
    // their parent links steer the roll-up.
    if (touchesTypes(list, {"customer", "invoice"})) ZKPReport::entitiesCacheUpdated(list);
}

void ZKPUnpaidInvoicesCountReport::generate() {
    // The rows below are added with +=, so counts left from an earlier run would be doubled.
    numUpcomingInvoicesMap_.clear();
    numOverdueInvoicesMap_.clear();
    // Today as a held day: an invoice due today is upcoming, one due yesterday overdue.
    auto rs = query(
        "SELECT customerId, (dueDate - ?) AS dueDateDiff, COUNT(balance) AS numInvoices "
        "FROM invoice_table_v3 WHERE (deleted IS NULL OR deleted != 1) AND balance > 0.0 AND " +
            soundAmount("invoice_table_v3", "balance") + " "
        "GROUP BY customerId, dueDateDiff >= 0.0",
        {base::Value(todayDay())});
    if (rs) {
        while (rs->next()) {
            auto id = rs->stringForColumnIndex(0);
            if (!id) continue;
            const std::int32_t count = rs->intForColumnIndex(2);
            // Invoices without a due date form their own group, read as due today: they are added to the
            // upcoming count rather than replacing it.
            auto& map = rs->columnIsNull(1) || rs->doubleForColumnIndex(1) >= 0.0 ? numUpcomingInvoicesMap_
                                                                                  : numOverdueInvoicesMap_;
            // A customer has up to three rows: overdue, upcoming and no due date. With 2 invoices
            // due later and 1 undated, the upcoming count is 2 + 1 = 3.
            map[*id] += count;
        }
    }

    auto timer = std::make_shared<ZKPPerformanceTimer>(std::string("rollup overdue pass 2"), true);
    numOverdueInvoicesWithJobsMap_ = Counts();
    // Ten percent spare room for parents that have no overdue invoices themselves: 50 entries
    // reserve 55. It is only a hint, as the map can grow.
    numOverdueInvoicesWithJobsMap_.reserve(numOverdueInvoicesMap_.size() * 110 / 100);
    const auto parents = buildV3CustomerRelationshipMap();
    for (const auto& [id, count] : numOverdueInvoicesMap_) {
        // If a job has 2 overdue invoices and its parent 3, the job ends with 2 and the parent
        // with 5. The sums go to a separate map, so the one being iterated stays unchanged.
        rollUp(parents, id,
               [&](const std::string& credited) { numOverdueInvoicesWithJobsMap_[credited] += count; });
    }
    timer->logLapWithDescription(std::string("finished"));
}

// Covers the customer's own invoices only, since upcoming counts are not rolled up to parents.
std::int32_t ZKPUnpaidInvoicesCountReport::numUpcomingInvoicesForCustomer(
    const std::shared_ptr<ZKPCustomer>& customer) const {
    const auto* found = entryForCustomer(numUpcomingInvoicesMap_, customer);
    return found ? *found : 0;
}

std::int32_t ZKPUnpaidInvoicesCountReport::numOverdueInvoicesForCustomer(
    const std::shared_ptr<ZKPCustomer>& customer) const {
    const auto* found = entryForCustomer(numOverdueInvoicesMap_, customer);
    return found ? *found : 0;
}

// Includes the customer's own overdue invoices, because rollUp credits the starting id before its
// parents.
std::int32_t ZKPUnpaidInvoicesCountReport::numOverdueInvoicesForCustomerWithJobs(
    const std::shared_ptr<ZKPCustomer>& customer) const {
    const auto* found = entryForCustomer(numOverdueInvoicesWithJobsMap_, customer);
    return found ? *found : 0;
}
