#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/Decimal.h"
#include "reports/ZKPTransactionSummaryReport.h"

// Overdue balances per customer (unpaid invoices due before today), the balance and age in days of each
// customer's most overdue invoice, and the overdue customers, most days overdue first.
class ZKPOverdueInvoicesReport : public ZKPTransactionSummaryReport {
public:
    using Amounts = std::unordered_map<std::string, base::Decimal>;
    using Days = std::unordered_map<std::string, std::int32_t>;

    explicit ZKPOverdueInvoicesReport(bool autoGenerate = true);

    std::string className() const override { return "ZKPOverdueInvoicesReport"; }
    static const base::Class& runtimeClass;

    void generate() override;
    // Regenerates (then tells the delegate) for a change of customers or invoices.
    void entitiesCacheUpdated(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) override;
    // "dueDate < T", T today's day in seconds since 1970.
    std::string getDateConditional() const override;

    const Amounts& totalOverdueDict() const { return totalOverdueDict_; }
    const Amounts& mostOverdueAmountsDict() const { return mostOverdueAmountsDict_; }
    const Days& daysOverdueDict() const { return daysOverdueDict_; }
    const CustomerList& allOverdueCustomers() const { return allOverdueCustomers_; }
    const base::Decimal& grandTotal() const { return grandTotal_; }

    // None when absent; customers are looked up by their external id.
    std::optional<base::Decimal> totalAmountOverdueForCustomer(
        const std::shared_ptr<ZKPCustomer>& customer) const;
    std::optional<base::Decimal> amountMostOverdueForCustomer(
        const std::shared_ptr<ZKPCustomer>& customer) const;
    // 0 when absent.
    std::int32_t mostDaysOverdue(const std::shared_ptr<ZKPCustomer>& customer) const;

private:
    Amounts totalOverdueDict_;
    Amounts mostOverdueAmountsDict_;
    Days daysOverdueDict_;
    CustomerList allOverdueCustomers_;
    base::Decimal grandTotal_;
};
