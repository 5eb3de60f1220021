#pragma once

#include "AdvancedReports/ZKPCustomerReportObject.h"

// A row of the recent list, with the customer's last change in seconds since 1970.
class ZKPCustomerReportRecentObject : public ZKPCustomerReportObject {
public:
    std::string className() const override { return "ZKPCustomerReportRecentObject"; }

    std::int64_t lastUpdatedTime() const { return lastUpdatedTime_; }
    void setLastUpdatedTime(std::int64_t value) { lastUpdatedTime_ = std::move(value); }

    static const base::Class& runtimeClass;

protected:
    std::optional<std::string> extraFieldName() const override { return "lastUpdatedTime"; }
    std::string extraColumn(std::string_view table) const override;

private:
    std::int64_t lastUpdatedTime_ = 0;
};
