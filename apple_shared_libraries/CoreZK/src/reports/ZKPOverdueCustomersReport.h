#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "reports/ZKPTransactionSummaryReport.h"

// The customers with unpaid invoices due before today, most overdue first, with the days their oldest
// such invoice is overdue.
class ZKPOverdueCustomersReport : public ZKPTransactionSummaryReport {
public:
    using Days = std::unordered_map<std::string, std::int32_t>;

    explicit ZKPOverdueCustomersReport(bool autoGenerate = true);

    std::string className() const override { return "ZKPOverdueCustomersReport"; }
    static const base::Class& runtimeClass;

    void generate() override;

    const Days& daysOverdueDict() const { return daysOverdueDict_; }
    // Customer summaries.
    const CustomerList& allOverdueCustomers() const { return allOverdueCustomers_; }
    // 0 when absent.
    std::int32_t numberOfDaysOverdue(const std::shared_ptr<ZKPCustomer>& customer) const;
    bool hasCustomer(const std::shared_ptr<ZKPCustomer>& customer) const;

private:
    Days daysOverdueDict_;
    CustomerList allOverdueCustomers_;
};
