/*
 * Works out what each customer owes on overdue invoices: the sum, the amount and age of the oldest
 * one, and a grand total over all customers. Two queries share one WHERE clause, so the sums and
 * the day counts rest on the same invoices. The first fills the totals, the second the
 * oldest-invoice entries, and the day counts then decide the order in which customers are loaded.
 * The lookups read the resulting dictionaries.
 */
#include "reports/ZKPOverdueInvoicesReport.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPCustomer.h"

const base::Class& ZKPOverdueInvoicesReport::runtimeClass =
    base::ClassBuilder<ZKPOverdueInvoicesReport, ZKPTransactionSummaryReport>::lazy(
        "ZKPOverdueInvoicesReport", [](auto&) {});

ZKPOverdueInvoicesReport::ZKPOverdueInvoicesReport(bool autoGenerate)
    : ZKPTransactionSummaryReport(autoGenerate) {
    totalOverdueDict_.reserve(100);
    mostOverdueAmountsDict_.reserve(100);
    daysOverdueDict_.reserve(100);
}

// Only changes of customers or invoices are passed on, and they go straight to ZKPReport, past the
// direct base class.
void ZKPOverdueInvoicesReport::entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) {
    if (touchesTypes(list, {"customer", "invoice"})) ZKPReport::entitiesCacheUpdated(list);
}

std::string ZKPOverdueInvoicesReport::getDateConditional() const {
    return base::format("dueDate < %@", secondsText(todayDay()));
}

void ZKPOverdueInvoicesReport::generate() {
    totalOverdueDict_.clear();
    mostOverdueAmountsDict_.clear();
    daysOverdueDict_.clear();
    grandTotal_ = base::Decimal();
    const std::string table = usesV3Tables() ? "invoice_table_v3" : "invoice_table";
    const std::string where = base::format("WHERE %@ AND balance > 0.0 AND %@ AND %@", kNotDeleted,
                                           soundAmount(table, "balance"), getDateConditional());

    if (auto rs = query(base::format(
            "SELECT customerId, ZKP_financial_sum(balance) AS totalOverdue FROM %@ %@ GROUP BY customerId",
            table, where))) {
        while (rs->next()) {
            auto id = rs->stringForColumnIndex(0);
            if (!id) continue;
            // A sum that can't be read counts as zero, and the customer still gets an entry.
            const auto sum = decimalNumberForColumnIndex(*rs, 1).value_or(base::Decimal());
            totalOverdueDict_.insert_or_assign(std::move(*id), sum);
            // Rows without a customer id were skipped above, so the grand total equals the sum of
            // the dictionary's entries.
            grandTotal_ = grandTotal_ + sum;
        }
    }

    const base::Date now = base::Clock::now();
    std::vector<std::string> order;  // first-seen order of the customers, for equal day counts
    if (auto rs =
            query(base::format("SELECT customerId, dueDate, balance FROM %@ %@ GROUP BY customerId, dueDate "
                               "ORDER BY customerId ASC, dueDate ASC",
                               table, where))) {
        std::string previous;
        while (rs->next()) {
            auto id = rs->stringForColumnIndex(0);
            // Rows come sorted by customer and then due date, so the first row of a customer is
            // the oldest and the rest are skipped. With 50 due on 1 June and 70 due on 5 June, the
            // entry is 50, while the total above is 120. Changing the ORDER BY would break this.
            if (!id || *id == previous) continue;
            previous = *id;
            mostOverdueAmountsDict_.insert_or_assign(
                *id, decimalNumberForColumnIndex(*rs, 2).value_or(base::Decimal()));
            if (auto due = rs->dateForColumnIndex(1)) {
                daysOverdueDict_.insert_or_assign(
                    *id, static_cast<std::int32_t>(daysFromLocalDateToUTCNoonDate(now, *due)));
                // Only ids with a day count enter the list, which is why at() in the sort below
                // always finds its key.
                order.push_back(*id);
            }
        }
    }

    allOverdueCustomers_.clear();
    // Most days first, ties in id order: A with 3, B with 9 and C with 3 become B, A, C.
    std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
        return daysOverdueDict_.at(a) > daysOverdueDict_.at(b);
    });
    allOverdueCustomers_ = customersWithIds(order, true);
}

std::optional<base::Decimal> ZKPOverdueInvoicesReport::totalAmountOverdueForCustomer(
    const std::shared_ptr<ZKPCustomer>& customer) const {
    const auto* found = entryForCustomer(totalOverdueDict_, customer);
    // None means the customer has no entry, which differs from an entry of zero.
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<base::Decimal> ZKPOverdueInvoicesReport::amountMostOverdueForCustomer(
    const std::shared_ptr<ZKPCustomer>& customer) const {
    const auto* found = entryForCustomer(mostOverdueAmountsDict_, customer);
    return found ? std::optional(*found) : std::nullopt;
}

std::int32_t ZKPOverdueInvoicesReport::mostDaysOverdue(const std::shared_ptr<ZKPCustomer>& customer) const {
    const auto* found = entryForCustomer(daysOverdueDict_, customer);
    // Overdue invoices are due before today, so 0 here stands for a customer without an entry.
    return found ? *found : 0;
}
