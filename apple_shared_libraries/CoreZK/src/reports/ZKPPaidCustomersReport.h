#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/Date.h"
#include "reports/ZKPTransactionSummaryReport.h"

// The customers with paid invoices (V3 invoices only), most recently paid first, with the time of their
// latest paid invoice's last change.
class ZKPPaidCustomersReport : public ZKPTransactionSummaryReport {
public:
    using Dates = std::unordered_map<std::string, base::Date>;

    explicit ZKPPaidCustomersReport(bool autoGenerate = true);

    std::string className() const override { return "ZKPPaidCustomersReport"; }
    static const base::Class& runtimeClass;

    void generate() override;

    // Customer external id -> date of the latest payment.
    const Dates& paidDateDict() const { return paidDateDict_; }
    const CustomerList& allPaidCustomers() const { return allPaidCustomers_; }
    std::optional<base::Date> paidDate(const std::shared_ptr<ZKPCustomer>& customer) const;

private:
    Dates paidDateDict_;
    CustomerList allPaidCustomers_;
};
