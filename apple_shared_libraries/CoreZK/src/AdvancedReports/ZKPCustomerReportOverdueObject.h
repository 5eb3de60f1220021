#pragma once

#include "AdvancedReports/ZKPCustomerReportObject.h"

// A row of the overdue list, with the customer's overdue balance.
class ZKPCustomerReportOverdueObject : public ZKPCustomerReportObject {
public:
    std::string className() const override { return "ZKPCustomerReportOverdueObject"; }

    std::optional<base::Decimal> overdueBalance() const { return overdueBalance_; }
    void setOverdueBalance(std::optional<base::Decimal> value) { overdueBalance_ = std::move(value); }
    // overdueBalance is present and not zero.
    bool hasOverdueBalance() const;

    static const base::Class& runtimeClass;

protected:
    std::optional<std::string> extraFieldName() const override { return "overdueBalance"; }
    std::string extraColumn(std::string_view table) const override;

private:
    std::optional<base::Decimal> overdueBalance_;
};
