#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/Decimal.h"
#include "reports/ZKPTransactionSummaryReport.h"

// Sales (invoice and sales-receipt totals within the date filter) per customer, alone and with all its
// jobs. Sales without a customer are kept under "".
class ZKPSalesByCustomerSummaryReport : public ZKPTransactionSummaryReport {
public:
    using Totals = std::unordered_map<std::string, base::Decimal>;

    explicit ZKPSalesByCustomerSummaryReport(bool autoGenerate = true);

    std::string className() const override { return "ZKPSalesByCustomerSummaryReport"; }
    static const base::Class& runtimeClass;

    void generate() override;
    // Regenerates (then tells the delegate) for a change of customers, invoices or sales receipts.
    void entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) override;

    const Totals& totalSalesMap() const { return totalSalesMap_; }
    const Totals& totalSalesWithJobsMap() const { return totalSalesWithJobsMap_; }

    // Zero when absent (or without customer or id); customers are looked up by their external id.
    base::Decimal salesForCustomer(const std::shared_ptr<ZKPCustomer>& customer) const;
    base::Decimal salesForCustomerWithId(const std::optional<std::string>& customerId) const;
    base::Decimal salesForCustomerWithJobs(const std::shared_ptr<ZKPCustomer>& customer) const;
    base::Decimal salesForCustomerWithJobsWithId(const std::optional<std::string>& customerId) const;
    // The sum of totalSalesMap, "" included.
    base::Decimal getGrandTotal() const;

private:
    void rollUpWithV3Parents();
    void rollUpWithProvider();

    Totals totalSalesMap_;
    Totals totalSalesWithJobsMap_;
};
