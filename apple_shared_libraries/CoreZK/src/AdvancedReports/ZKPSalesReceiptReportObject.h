#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPSalesDocumentReportObject.h"

// One sales receipt of its list, read a window at a time through the list table.
class ZKPSalesReceiptReportObject : public ZKPSalesDocumentReportObject {
public:
    std::string className() const override { return "ZKPSalesReceiptReportObject"; }
    std::string description() const override;

    const std::optional<std::string>& salesReceiptNumber() const { return number_; }
    void setSalesReceiptNumber(std::optional<std::string> number) { number_ = std::move(number); }

    // "txnId", "customerId", "txnDate", "totalAmount", "currencyCode", "salesReceiptNumber".
    std::vector<std::string> fieldNames() const override;
    std::string queryStringForRowFromTable(std::string_view table) const override;

    static const base::Class& runtimeClass;
};
