/*
 * Declares the top-list row, which adds a sales total to the common customer row through the two
 * extra-column hooks.
 */
#pragma once

#include "AdvancedReports/ZKPCustomerReportObject.h"

// A row of the top list, with the customer's sales total.
class ZKPCustomerReportTopSalesObject : public ZKPCustomerReportObject {
public:
    std::string className() const override { return "ZKPCustomerReportTopSalesObject"; }

    base::Decimal totalSales() const { return totalSales_; }
    void setTotalSales(base::Decimal value) { totalSales_ = std::move(value); }

    static const base::Class& runtimeClass;

protected:
    // Must stay equal to the property name registered with runtimeClass.
    std::optional<std::string> extraFieldName() const override { return "totalSales"; }
    std::string extraColumn(std::string_view table) const override;

private:
    base::Decimal totalSales_;
};
