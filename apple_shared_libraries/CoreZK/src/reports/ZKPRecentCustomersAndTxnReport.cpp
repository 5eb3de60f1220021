/*
 * Builds a list of customers whose own row changed since a cut-off, a list of those with activity
 * since then, and a merge of the two by time. generate() runs both fetches first, because the
 * merge reads the member lists and the activity times that they fill. Each fetch picks its table
 * set from the data-services flag. The cut-off is computed from recentDaysPast_ when a query is
 * built, so a new value shows only after the next generation.
 */
#include "reports/ZKPRecentCustomersAndTxnReport.h"

#include <unordered_set>
#include <vector>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "utilities/ZKPLogger.h"

const base::Class& ZKPRecentCustomersAndTxnReport::runtimeClass =
    base::ClassBuilder<ZKPRecentCustomersAndTxnReport, ZKPReport>::lazy("ZKPRecentCustomersAndTxnReport",
                                                                        [](auto&) {});

ZKPRecentCustomersAndTxnReport::ZKPRecentCustomersAndTxnReport(bool autoGenerate) : ZKPReport(autoGenerate) {}

void ZKPRecentCustomersAndTxnReport::entitiesCacheUpdated(
    const std::shared_ptr<ZKPUpdatedEntitiesList>& list) {
    // A list that names none of these types is ignored without generating; a missing or empty list
    // counts as a change of everything.
    if (touchesTypes(list, {"customer", "invoice", "estimate", "payment", "Purchase", "sales_receipt"}))
        ZKPReport::entitiesCacheUpdated(list);
}

std::string ZKPRecentCustomersAndTxnReport::getCutoffDateString() const {
    // Change times are moments: the cut-off is a local start of day.
    return secondsText(dateFromPastDays(base::Clock::now(), recentDaysPast_));
}

std::string ZKPRecentCustomersAndTxnReport::getDateConditional() const {
    return base::format("lastUpdateTime >= %@", getCutoffDateString());
}

void ZKPRecentCustomersAndTxnReport::fetchRecentCustomers() {
    const bool v3 = usesV3Tables();
    std::vector<std::string> ids;
    auto rs = query(base::format("SELECT %@ FROM %@ WHERE %@ AND %@ ORDER BY lastUpdateTime DESC",
                                 v3 ? "id" : "internalId", v3 ? "customer_table_v3" : "customer_table",
                                 kNotDeleted, getDateConditional()));
    if (rs) {
        while (rs->next()) {
            if (auto id = rs->stringForColumnIndex(0)) ids.push_back(std::move(*id));
        }
    }
    // Assigned even after a failed query, so the list is then empty and not left over from an
    // earlier run.
    recentCustomers_ = customersWithIds(ids, true);
}

// Takes the newest change time per customer within each source, then the maximum over the sources
// in an outer query. A customer with an invoice changed at 100 and a payment changed at 300 comes
// out as one row with 300.
void ZKPRecentCustomersAndTxnReport::fetchCustomersWithRecentTxnActivity() {
    txnTimestampMap_.clear();
    const bool v3 = usesV3Tables();
    const std::string cutoff = getCutoffDateString();
    const std::string condition = getDateConditional();
    const std::string nd(kNotDeleted);
    std::string sources;
    if (v3) {
        // The placeholders are filled in order, so the argument list must follow the branches:
        // four pairs of deletion filter and date condition, then cut-off and purchase filter, then
        // the cut-off alone. The joined branches write their own date test with a table alias, and
        // a purchase line or an attachment link takes the time of the purchase or attachment it
        // belongs to.
        sources = base::format(
            "SELECT customerId, MAX(lastUpdateTime) AS latest FROM invoice_table_v3 WHERE %@ AND %@ GROUP BY "
            "customerId "
            "UNION ALL SELECT customerId, MAX(lastUpdateTime) FROM salesreceipt_table_v3 WHERE %@ AND %@ "
            "GROUP BY customerId "
            "UNION ALL SELECT customerId, MAX(lastUpdateTime) FROM received_payment_table_v3 WHERE %@ AND %@ "
            "GROUP BY customerId "
            "UNION ALL SELECT customerId, MAX(lastUpdateTime) FROM estimate_table_v3 WHERE customerId IS NOT "
            "NULL AND %@ "
            "AND %@ GROUP BY customerId "
            "UNION ALL SELECT l.customerId, MAX(p.lastUpdateTime) FROM purchase_lineitemtable_v3 l "
            "JOIN purchase_table_v3 p ON l.transactionId = p.id WHERE l.customerId IS NOT NULL AND "
            "p.lastUpdateTime > %@ "
            "AND %@ GROUP BY l.customerId "
            "UNION ALL SELECT a.linkedEntityId, MAX(t.lastUpdateTime) FROM attachable_association_table_v3 a "
            "JOIN attachable_table_v3 t ON a.attachableId = t.id WHERE a.linkedEntityType = 'Customer' "
            "AND t.lastUpdateTime > %@ GROUP BY a.linkedEntityId",
            nd, condition, nd, condition, nd, condition, nd, condition, cutoff, notDeleted("p"), cutoff);
    } else {
        sources = base::format(
            "SELECT customerId, MAX(lastUpdateTime) AS latest FROM invoice_table WHERE %@ AND %@ GROUP BY "
            "customerId "
            "UNION ALL SELECT customerId, MAX(lastUpdateTime) FROM sales_receipt_table WHERE %@ AND %@ GROUP "
            "BY customerId",
            nd, condition, nd, condition);
    }
    std::vector<std::string> ids;
    Dates times;
    auto rs = query(
        base::format("SELECT customerId, MAX(latest) AS latestActivity FROM (%@) WHERE customerId IS NOT "
                     "NULL GROUP BY customerId ORDER BY latestActivity DESC",
                     sources));
    if (rs) {
        while (rs->next()) {
            auto id = rs->stringForColumnIndex(0);
            if (!id) continue;
            // Keyed by the id as the transaction row holds it; the loop over the customers below
            // maps it to the external id.
            if (auto time = rs->dateForColumnIndex(1)) times.insert_or_assign(*id, *time);
            ids.push_back(std::move(*id));
        }
    }
    CustomerList list;
    std::unordered_set<std::string> listed;
    const auto internalIds = v3 ? std::unordered_map<std::string, std::string>() : olderInternalIds();
    // The loop owns the returned temporary list, so its customers can be moved into the result.
    for (auto& customer : customersWithIds(ids, true)) {
        const std::string* id = externalIdOf(customer);
        std::optional<base::Date> time;
        if (id) {
            if (const auto found = times.find(*id); found != times.end()) time = found->second;
        }
        if (v3) {
            // A time is found only through a non-null id, which is what permits the dereference. A
            // customer without a time is still listed, and generate() stops its merge on reaching
            // one.
            if (time) txnTimestampMap_.insert_or_assign(*id, *time);
            list.push_back(std::move(customer));
            continue;
        }
        // Older tables: the later of the times under the two ids; the provider may answer a customer once
        // per id form, and it enters the list once.
        if (const auto internal = id ? internalIds.find(*id) : internalIds.end();
            internal != internalIds.end()) {
            if (const auto found = times.find(internal->second);
                found != times.end() && (!time || *time < found->second))
                time = found->second;
        }
        // Here too a time implies an id. The insert fails for a customer already listed, so the
        // first occurrence keeps its place; as the ids were ordered newest first, that is the
        // place of the later of its two times.
        if (time && listed.insert(*id).second) {
            txnTimestampMap_.insert_or_assign(*id, *time);
            list.push_back(std::move(customer));
        }
    }
    customersWithRecentTxnActivity_ = std::move(list);
}

void ZKPRecentCustomersAndTxnReport::generate() {
    fetchRecentCustomers();
    fetchCustomersWithRecentTxnActivity();

    // The merge works on locals that are stored at the very end, so the early return below leaves
    // the previous merged list and its times untouched, although the two fetched lists are already
    // new.
    CustomerList merged;
    Dates mergedTimes;
    // Adds a customer once. The first call for a key wins, and since the merge runs from newest to
    // oldest, that call carries the later time of a customer found in both lists.
    auto take = [&](const std::shared_ptr<ZKPCustomer>& customer, const std::optional<base::Date>& time) {
        const std::string* id = externalIdOf(customer);
        const std::string key = id ? *id : std::string();
        if (mergedTimes.contains(key)) return;
        merged.push_back(customer);
        mergedTimes.insert_or_assign(key, time.value_or(base::Date(0)));
    };
    auto activityTime = [&](const std::shared_ptr<ZKPCustomer>& customer) -> std::optional<base::Date> {
        const auto* found = entryForCustomer(txnTimestampMap_, customer);
        return found ? std::optional(*found) : std::nullopt;
    };

    // Two-way merge that relies on both lists being sorted newest first. Recent times 500 and 200
    // with an activity time of 300 give the order 500, 300, 200.
    std::size_t r = 0, a = 0;
    const auto& recent = recentCustomers_;
    const auto& active = customersWithRecentTxnActivity_;
    while (r < recent.size() || a < active.size()) {
        if (a < active.size()) {
            const auto time = activityTime(active[a]);
            if (!time) {
                ZKP_LOG_ERROR(std::string(kMissingActivityDateMessage));
                return;
            }
            const auto& own = r < recent.size() ? recent[r]->lastUpdateTime() : std::nullopt;
            // A customer changed at or after the activity's time is taken from the recent list first.
            if (r < recent.size() &&
                (!own || own->timeIntervalSince1970() >= time->timeIntervalSince1970())) {
                // A recent customer without a change time is also taken here, at once, since it
                // cannot be compared; take() records base::Date(0) for it.
                take(recent[r], own);
                ++r;
            } else {
                take(active[a], time);
                ++a;
            }
        } else {
            // The activity list is used up, so the remaining recent customers follow in their own
            // order.
            take(recent[r], recent[r]->lastUpdateTime());
            ++r;
        }
    }

    CustomerList activeOnly;
    // Filtered only after the merge, so the times of inactive customers stay in the map.
    for (const auto& customer : merged) {
        if (customer->isActive()) activeOnly.push_back(customer);
    }
    allCustomersWithRecentActivity_ = std::move(activeOnly);
    customerTimestampMap_ = std::move(mergedTimes);
}
