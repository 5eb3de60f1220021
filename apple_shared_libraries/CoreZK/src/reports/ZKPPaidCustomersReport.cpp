/*
 * Lists the customers that have an invoice with a zero balance, newest first, and records when the
 * newest of those invoices last changed. One grouped query yields ids and dates, the base class
 * turns the ids into customer objects, and a second pass keys the dates by external id. Each
 * generate() replaces both results, and paidDate() answers from the latest run.
 */
#include "reports/ZKPPaidCustomersReport.h"

#include <vector>

#include "base/ClassBuilder.h"

const base::Class& ZKPPaidCustomersReport::runtimeClass =
    base::ClassBuilder<ZKPPaidCustomersReport, ZKPTransactionSummaryReport>::lazy("ZKPPaidCustomersReport",
                                                                                  [](auto&) {});

ZKPPaidCustomersReport::ZKPPaidCustomersReport(bool autoGenerate)
    : ZKPTransactionSummaryReport(autoGenerate) {
    paidDateDict_.reserve(100);
}

void ZKPPaidCustomersReport::generate() {
    paidDateDict_.clear();
    allPaidCustomers_.clear();
    std::vector<std::string> ids;
    Dates latest;
    auto rs = query(
        "SELECT MAX(lastUpdateTime) AS latestPaidDate, customerId FROM invoice_table_v3 "
        "WHERE balance = 0.0 GROUP BY customerId ORDER BY latestPaidDate DESC");
    if (rs) {
        while (rs->next()) {
            auto id = rs->stringForColumnIndex(1);
            // Invoices without a customer form a group of their own under NULL, which has no
            // customer to list.
            if (!id) continue;
            // The date is stored first because the push below moves the id away.
            if (auto date = rs->dateForColumnIndex(0)) latest.insert_or_assign(*id, *date);
            ids.push_back(std::move(*id));
        }
    }
    allPaidCustomers_ = customersWithIds(ids, true);
    const auto internalIds =
        usesV3Tables() ? std::unordered_map<std::string, std::string>() : olderInternalIds();
    for (const auto& customer : allPaidCustomers_) {
        const std::string* id = externalIdOf(customer);
        if (!id) continue;
        std::optional<base::Date> date;
        if (const auto found = latest.find(*id); found != latest.end()) date = found->second;
        // Older tables: the later of the dates under the two ids.
        if (const auto internal = internalIds.find(*id); internal != internalIds.end()) {
            // With 100 under the external id and 250 under the internal one, 250 is kept; a
            // missing date gives way to the one found here.
            if (const auto found = latest.find(internal->second);
                found != latest.end() && (!date || *date < found->second))
                date = found->second;
        }
        if (date) paidDateDict_.insert_or_assign(*id, *date);
    }
}

std::optional<base::Date> ZKPPaidCustomersReport::paidDate(
    const std::shared_ptr<ZKPCustomer>& customer) const {
    const auto* found = entryForCustomer(paidDateDict_, customer);
    return found ? std::optional(*found) : std::nullopt;
}
