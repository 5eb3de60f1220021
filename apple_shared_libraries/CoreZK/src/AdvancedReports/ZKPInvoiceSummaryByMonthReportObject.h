#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"
#include "base/Decimal.h"

// One month's invoice totals of the summary by month. The month is that of the invoices' days (their
// UTC dates): months since January 1970, 12 × (year − 1970) + (month − 1).
class ZKPInvoiceSummaryByMonthReportObject : public ZKPAdvancedReportThinObjectBase {
public:
    std::string className() const override { return "ZKPInvoiceSummaryByMonthReportObject"; }
    // The month shown as the first day of the month, from its UTC date.
    std::string description() const override;

    std::int64_t monthNumber() const { return monthNumber_; }
    void setMonthNumber(std::int64_t month) { monthNumber_ = month; }
    const std::optional<base::Decimal>& totalAmount() const { return totalAmount_; }
    void setTotalAmount(std::optional<base::Decimal> amount) { totalAmount_ = std::move(amount); }
    const std::optional<base::Decimal>& totalOpenBalance() const { return totalOpenBalance_; }
    void setTotalOpenBalance(std::optional<base::Decimal> balance) { totalOpenBalance_ = std::move(balance); }

    // "monthNumber", "totalAmount", "totalOpenBalance".
    std::vector<std::string> fieldNames() const override;

    static const base::Class& runtimeClass;

private:
    std::int64_t monthNumber_ = 0;
    std::optional<base::Decimal> totalAmount_;
    std::optional<base::Decimal> totalOpenBalance_;
};
