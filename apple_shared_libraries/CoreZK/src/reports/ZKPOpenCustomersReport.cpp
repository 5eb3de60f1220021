/*
 * Finds the customers who owe on invoices due today or later and records the days until the
 * closest due date. One grouped query gives the customer ids in due order, the base class turns
 * them into customer summaries, and a second pass stores the day counts under external ids. The
 * lookups read that dictionary and do no query of their own.
 */
#include "reports/ZKPOpenCustomersReport.h"

#include <unordered_map>
#include <vector>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

const base::Class& ZKPOpenCustomersReport::runtimeClass =
    base::ClassBuilder<ZKPOpenCustomersReport, ZKPTransactionSummaryReport>::lazy("ZKPOpenCustomersReport",
                                                                                  [](auto&) {});

ZKPOpenCustomersReport::ZKPOpenCustomersReport(bool autoGenerate)
    : ZKPTransactionSummaryReport(autoGenerate) {
    daysDueInDict_.reserve(100);
}

void ZKPOpenCustomersReport::generate() {
    daysDueInDict_.clear();
    allOpenCustomers_.clear();
    std::vector<std::string> ids;
    std::unordered_map<std::string, base::Date> closest;
    const std::string table = usesV3Tables() ? "invoice_table_v3" : "invoice_table";
    // Grouping gives one row per stored customerId with its earliest date. The date limit is
    // inclusive, so an invoice due today counts here and not in the overdue reports.
    auto rs = query(base::format(
        "SELECT MIN(dueDate) AS closestDueDate, customerId FROM %@ WHERE %@ AND %@ AND "
        "balance > 0.0 AND dueDate >= %@ GROUP BY customerId ORDER BY closestDueDate ASC",
        table, kNotDeleted, soundAmount(table, "balance"), secondsText(todayDay())));
    if (rs) {
        while (rs->next()) {
            auto id = rs->stringForColumnIndex(1);
            if (!id) continue;
            // Keyed by the id as stored in the invoice row, which in older tables may be the
            // internal one; the loop below brings both under the external id.
            if (auto due = rs->dateForColumnIndex(0)) closest.insert_or_assign(*id, *due);
            ids.push_back(std::move(*id));
        }
    }
    allOpenCustomers_ = customersWithIds(ids, false);
    const base::Date now = base::Clock::now();
    const auto internalIds =
        usesV3Tables() ? std::unordered_map<std::string, std::string>() : olderInternalIds();
    // With V3 tables internalIds is empty and only the external id is looked up. In older tables,
    // 10 June under the external id and 5 June under the internal id give 5 June.
    for (const auto& customer : allOpenCustomers_) {
        const std::string* id = externalIdOf(customer);
        if (!id) continue;
        std::optional<base::Date> date;
        if (const auto due = closest.find(*id); due != closest.end()) date = due->second;
        // Older tables: the earlier of the dates under the two ids.
        if (const auto internal = internalIds.find(*id); internal != internalIds.end()) {
            if (const auto due = closest.find(internal->second);
                due != closest.end() && (!date || due->second < *date))
                date = due->second;
        }
        // The helper counts days past the date, as its use for overdue days shows, so the sign is
        // turned: due in three days gives -3 there and 3 here.
        if (date)
            daysDueInDict_.insert_or_assign(
                *id, static_cast<std::int32_t>(-daysFromLocalDateToUTCNoonDate(now, *date)));
    }
}

std::int32_t ZKPOpenCustomersReport::numberOfDaysDueIn(const std::shared_ptr<ZKPCustomer>& customer) const {
    // A customer due today also gives 0; hasCustomer tells that from an absent one.
    const auto* found = entryForCustomer(daysDueInDict_, customer);
    return found ? *found : 0;
}

bool ZKPOpenCustomersReport::hasCustomer(const std::shared_ptr<ZKPCustomer>& customer) const {
    return entryForCustomer(daysDueInDict_, customer) != nullptr;
}
