/*
 * Finds the customers who owe on invoices due before today and records how many days the oldest of
 * these is overdue. A single grouped query fills both the day dictionary and the id list, from
 * which the base class then loads the customer summaries. The lookups answer from the dictionary
 * of the last generation.
 */
#include "reports/ZKPOverdueCustomersReport.h"

#include <vector>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

const base::Class& ZKPOverdueCustomersReport::runtimeClass =
    base::ClassBuilder<ZKPOverdueCustomersReport, ZKPTransactionSummaryReport>::lazy(
        "ZKPOverdueCustomersReport", [](auto&) {});

ZKPOverdueCustomersReport::ZKPOverdueCustomersReport(bool autoGenerate)
    : ZKPTransactionSummaryReport(autoGenerate) {
    daysOverdueDict_.reserve(100);
}

void ZKPOverdueCustomersReport::generate() {
    daysOverdueDict_.clear();
    allOverdueCustomers_.clear();
    const base::Date now = base::Clock::now();
    std::vector<std::string> ids;
    const std::string table = usesV3Tables() ? "invoice_table_v3" : "invoice_table";
    // The strict comparison leaves out invoices due today. For invoices due on 1 and 5 June, MIN
    // picks 1 June, so on 10 June the count is 9.
    auto rs = query(base::format(
        "SELECT MIN(dueDate) AS mostOverdueDate, customerId FROM %@ WHERE %@ AND %@ AND "
        "balance > 0.0 AND dueDate < %@ GROUP BY customerId ORDER BY mostOverdueDate ASC",
        table, kNotDeleted, soundAmount(table, "balance"), secondsText(todayDay())));
    if (rs) {
        while (rs->next()) {
            auto id = rs->stringForColumnIndex(1);
            if (!id) continue;
            if (auto due = rs->dateForColumnIndex(0))
                daysOverdueDict_.insert_or_assign(
                    *id, static_cast<std::int32_t>(daysFromLocalDateToUTCNoonDate(now, *due)));
            ids.push_back(std::move(*id));
        }
    }
    // The ids are passed in query order, oldest due date first.
    allOverdueCustomers_ = customersWithIds(ids, false);
}

std::int32_t ZKPOverdueCustomersReport::numberOfDaysOverdue(
    const std::shared_ptr<ZKPCustomer>& customer) const {
    const auto* found = entryForCustomer(daysOverdueDict_, customer);
    return found ? *found : 0;
}

bool ZKPOverdueCustomersReport::hasCustomer(const std::shared_ptr<ZKPCustomer>& customer) const {
    return entryForCustomer(daysOverdueDict_, customer) != nullptr;
}
