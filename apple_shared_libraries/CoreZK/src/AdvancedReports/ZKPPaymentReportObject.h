#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPSalesDocumentReportObject.h"

// One received payment of its list, read a window at a time through the list table.
class ZKPPaymentReportObject : public ZKPSalesDocumentReportObject {
public:
    std::string className() const override { return "ZKPPaymentReportObject"; }
    std::string description() const override;

    const std::optional<std::string>& paymentNumber() const { return number_; }
    void setPaymentNumber(std::optional<std::string> number) { number_ = std::move(number); }

    // "txnId", "customerId", "txnDate", "totalAmount", "currencyCode", "paymentNumber".
    std::vector<std::string> fieldNames() const override;
    std::string queryStringForRowFromTable(std::string_view table) const override;

    static const base::Class& runtimeClass;
};
