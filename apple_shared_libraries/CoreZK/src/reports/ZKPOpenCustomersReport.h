#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "reports/ZKPTransactionSummaryReport.h"

// The customers with unpaid invoices due today or later, closest due first, with the days until the
// closest of them is due.
class ZKPOpenCustomersReport : public ZKPTransactionSummaryReport {
public:
    using Days = std::unordered_map<std::string, std::int32_t>;

    explicit ZKPOpenCustomersReport(bool autoGenerate = true);

    std::string className() const override { return "ZKPOpenCustomersReport"; }
    static const base::Class& runtimeClass;

    void generate() override;

    // Customer external id -> days until due.
    const Days& daysDueInDict() const { return daysDueInDict_; }
    // Customer summaries.
    const CustomerList& allOpenCustomers() const { return allOpenCustomers_; }
    // 0 when absent.
    std::int32_t numberOfDaysDueIn(const std::shared_ptr<ZKPCustomer>& customer) const;
    bool hasCustomer(const std::shared_ptr<ZKPCustomer>& customer) const;

private:
    Days daysDueInDict_;
    CustomerList allOpenCustomers_;
};
