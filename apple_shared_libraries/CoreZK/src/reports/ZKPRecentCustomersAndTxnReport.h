#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/Date.h"
#include "reports/ZKPReport.h"

// The customers changed or with activity (transactions, purchase lines, attachments) within the last
// `recentDaysPast` days, each list newest first, and the two merged into one list of active customers.
class ZKPRecentCustomersAndTxnReport : public ZKPReport {
public:
    using Dates = std::unordered_map<std::string, base::Date>;

    static constexpr std::string_view kMissingActivityDateMessage =
        "ERROR: Encountered a customer with recent txn activity, but no date for that activity!";

    explicit ZKPRecentCustomersAndTxnReport(bool autoGenerate = true);

    std::string className() const override { return "ZKPRecentCustomersAndTxnReport"; }
    static const base::Class& runtimeClass;

    void generate() override;
    // Regenerates (then tells the delegate) for a change of customers, invoices, estimates, payments,
    // purchases or sales receipts.
    void entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) override;

    // The start of the day `recentDaysPast` days before today (a local moment), "%f".
    std::string getCutoffDateString() const;
    // "lastUpdateTime >= C" with the cut-off.
    std::string getDateConditional() const;
    void fetchRecentCustomers();
    void fetchCustomersWithRecentTxnActivity();

    std::int64_t recentDaysPast() const { return recentDaysPast_; }
    void setRecentDaysPast(std::int64_t days) { recentDaysPast_ = days; }
    const CustomerList& recentCustomers() const { return recentCustomers_; }
    const CustomerList& customersWithRecentTxnActivity() const { return customersWithRecentTxnActivity_; }
    const CustomerList& allCustomersWithRecentActivity() const { return allCustomersWithRecentActivity_; }
    // Customer external id -> time of the latest activity.
    const Dates& txnTimestampMap() const { return txnTimestampMap_; }
    // Customer external id -> time the merged list used (inactive customers included).
    const Dates& customerTimestampMap() const { return customerTimestampMap_; }

private:
    std::int64_t recentDaysPast_ = 30;
    CustomerList recentCustomers_;
    CustomerList customersWithRecentTxnActivity_;
    CustomerList allCustomersWithRecentActivity_;
    Dates txnTimestampMap_;
    Dates customerTimestampMap_;
};
