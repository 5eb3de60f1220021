#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPSalesDocumentReportObject.h"

// One estimate of an estimates list, read a window at a time through the list table.
class ZKPEstimateReportObject : public ZKPSalesDocumentReportObject {
public:
    std::string className() const override { return "ZKPEstimateReportObject"; }
    std::string description() const override;

    const std::optional<std::string>& estimateNumber() const { return number_; }
    void setEstimateNumber(std::optional<std::string> number) { number_ = std::move(number); }
    const std::optional<std::string>& status() const { return status_; }
    void setStatus(std::optional<std::string> status) { status_ = std::move(status); }

    // "txnId", "customerId", "txnDate", "status", "totalAmount", "currencyCode", "estimateNumber".
    std::vector<std::string> fieldNames() const override;
    std::string queryStringForRowFromTable(std::string_view table) const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> status_;
};
