/*
 * Sums invoice and sales-receipt totals per customer in one query, then credits those sums upward
 * so that a second map holds each customer's sales with its jobs. generate() has to fill the first
 * map before a roll-up reads it. With the V3 tables the roll-up follows a parent map built once;
 * otherwise it loads the customers and asks the data provider for their parents. The lookups only
 * read the two maps, so they answer zero until a generation has run.
 */
#include "reports/ZKPSalesByCustomerSummaryReport.h"

#include <unordered_set>
#include <vector>

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPJob.h"

const base::Class& ZKPSalesByCustomerSummaryReport::runtimeClass =
    base::ClassBuilder<ZKPSalesByCustomerSummaryReport, ZKPTransactionSummaryReport>::lazy(
        "ZKPSalesByCustomerSummaryReport", [](auto&) {});

namespace {

// No id gives zero, but an empty id is a real key and gives the sales without a customer.
base::Decimal lookUp(const ZKPSalesByCustomerSummaryReport::Totals& totals,
                     const std::optional<std::string>& id) {
    if (!id) return base::Decimal();
    const auto found = totals.find(*id);
    return found == totals.end() ? base::Decimal() : found->second;
}

// try_emplace leaves an existing entry alone and reports it, so the first amount is stored and
// later ones are added: 100 and then 50 for one id give 150.
void add(ZKPSalesByCustomerSummaryReport::Totals& totals, const std::string& id,
         const base::Decimal& amount) {
    auto [entry, inserted] = totals.try_emplace(id, amount);
    if (!inserted) entry->second = entry->second + amount;
}

}  // namespace

ZKPSalesByCustomerSummaryReport::ZKPSalesByCustomerSummaryReport(bool autoGenerate)
    : ZKPTransactionSummaryReport(autoGenerate) {
    totalSalesMap_.reserve(100);
}

void ZKPSalesByCustomerSummaryReport::entitiesCacheUpdated(
    const std::shared_ptr<ZKPUpdatedEntitiesList>& list) {
    // A change list without one of these types stops here, so the base class is not called and the
    // maps keep their totals.
    if (touchesTypes(list, {"customer", "invoice", "sales_receipt"})) ZKPReport::entitiesCacheUpdated(list);
}

void ZKPSalesByCustomerSummaryReport::generate() {
    const bool v3 = usesV3Tables();
    const std::string condition = getDateConditional();
    // The date filter is optional, so it brings its own " AND "; without a filter nothing is
    // appended and both WHERE clauses stay valid.
    const std::string extra = condition.empty() ? std::string() : " AND " + condition;
    const std::string invoices = v3 ? "invoice_table_v3" : "invoice_table";
    const std::string receipts = v3 ? "salesreceipt_table_v3" : "sales_receipt_table";
    // UNION ALL keeps equal rows: two invoices of 50 for one customer count as 100, where UNION
    // would merge them into a single 50. The date filter stands in both halves because each has
    // its own WHERE.
    const std::string sql = base::format(
        "SELECT customerId, ZKP_financial_sum(totalAmount) AS totalSales FROM ("
        "SELECT customerId, totalAmount FROM %@ WHERE %@ AND %@%@ "
        "UNION ALL SELECT customerId, totalAmount FROM %@ WHERE %@ AND %@%@) GROUP BY customerId",
        invoices, kNotDeleted, soundAmount(invoices, "totalAmount"), extra, receipts, kNotDeleted,
        soundAmount(receipts, "totalAmount"), extra);

    // Clearing comes before the query, so a failed query leaves no totals rather than those of an
    // earlier date range.
    totalSalesMap_.clear();
    if (auto rs = query(sql)) {
        while (rs->next()) {
            auto id = rs->textForColumnIndex(0);
            totalSalesMap_.insert_or_assign(id ? std::string(*id) : std::string(),
                                            decimalNumberForColumnIndex(*rs, 1).value_or(base::Decimal()));
        }
    }

    totalSalesWithJobsMap_ = Totals();
    // Parents without sales of their own add entries, hence the extra 5 percent: 200 customers
    // reserve 210 places. The multiplication comes first because integer division would drop the
    // fraction.
    totalSalesWithJobsMap_.reserve(totalSalesMap_.size() * 105 / 100);
    if (v3)
        rollUpWithV3Parents();
    else
        rollUpWithProvider();
    // The sales without customer stand once, whatever a walk did.
    if (const auto none = totalSalesMap_.find(std::string()); none != totalSalesMap_.end())
        totalSalesWithJobsMap_.insert_or_assign(std::string(), none->second);
}

void ZKPSalesByCustomerSummaryReport::rollUpWithV3Parents() {
    const auto parents = buildV3CustomerRelationshipMap();
    for (const auto& [id, amount] : totalSalesMap_) {
        // Sales without a customer have no parent to follow; generate() copies them over after the
        // roll-up.
        if (id.empty()) continue;
        rollUp(parents, id,
               [&](const std::string& credited) { add(totalSalesWithJobsMap_, credited, amount); });
    }
}

// Sales here may be keyed by external or internal id, so the customers are loaded and both sums
// are credited to the external id.
void ZKPSalesByCustomerSummaryReport::rollUpWithProvider() {
    std::vector<std::string> ids;
    ids.reserve(totalSalesMap_.size());
    for (const auto& entry : totalSalesMap_) {
        if (!entry.first.empty()) ids.push_back(entry.first);
    }
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    if (!provider || ids.empty()) return;
    // The provider answers a customer once for each of its id forms among the keys: its sales count once.
    const auto internalIds = olderInternalIds();
    std::unordered_set<std::string> counted;
    for (const auto& customer : customersWithIds(ids, true)) {
        const auto& id = customer->externalId();
        // The set takes each external id once, so a customer returned a second time is skipped
        // instead of doubling its own and its parents' sums.
        if (!id || !counted.insert(*id).second) continue;
        // The sales under the external id, and under the internal id where that differs.
        std::optional<base::Decimal> sum;
        // With 70 under the external id and 30 under the internal one, the sum is 100. It stays
        // unset when neither key has sales, which differs from sales that add up to zero.
        if (const auto found = totalSalesMap_.find(*id); found != totalSalesMap_.end()) sum = found->second;
        if (const auto internal = internalIds.find(*id); internal != internalIds.end()) {
            if (const auto found = totalSalesMap_.find(internal->second); found != totalSalesMap_.end())
                sum = sum ? *sum + found->second : found->second;
        }
        if (!sum) continue;
        const base::Decimal amount = *sum;
        // A job processed earlier may already have created this entry, so the amount is added and
        // not assigned.
        add(totalSalesWithJobsMap_, *id, amount);
        if (!zkpIsExactlyJob(customer.get())) continue;
        // Starting with the job's own id stops a parent link that leads back to it. A job with 40
        // under a customer with 100 leaves 40 for the job and 140 for the customer.
        std::unordered_set<std::string> credited{*id};
        for (const auto& parent : provider->getParentsForJob(*customer)) {
            const auto& parentId = parent ? parent->externalId() : std::nullopt;
            if (!parentId || !credited.insert(*parentId).second) break;  // a cycle in the links ends here
            add(totalSalesWithJobsMap_, *parentId, amount);
        }
    }
}

base::Decimal ZKPSalesByCustomerSummaryReport::salesForCustomer(
    const std::shared_ptr<ZKPCustomer>& customer) const {
    return customer ? lookUp(totalSalesMap_, customer->externalId()) : base::Decimal();
}

base::Decimal ZKPSalesByCustomerSummaryReport::salesForCustomerWithId(
    const std::optional<std::string>& id) const {
    return lookUp(totalSalesMap_, id);
}

base::Decimal ZKPSalesByCustomerSummaryReport::salesForCustomerWithJobs(
    const std::shared_ptr<ZKPCustomer>& customer) const {
    return customer ? lookUp(totalSalesWithJobsMap_, customer->externalId()) : base::Decimal();
}

base::Decimal ZKPSalesByCustomerSummaryReport::salesForCustomerWithJobsWithId(
    const std::optional<std::string>& id) const {
    return lookUp(totalSalesWithJobsMap_, id);
}

base::Decimal ZKPSalesByCustomerSummaryReport::getGrandTotal() const {
    // Adds up the map without jobs, since the other one holds a job's sales again under its
    // parent: own sales of 100 and 40 give 140 here, but 180 there.
    base::Decimal total;
    for (const auto& entry : totalSalesMap_) total = total + entry.second;
    return total;
}
