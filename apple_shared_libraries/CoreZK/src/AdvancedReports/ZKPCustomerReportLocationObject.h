#pragma once

#include "AdvancedReports/ZKPCustomerReportObject.h"

// A row of the nearby list, with its billing address's distance from the origin in miles.
class ZKPCustomerReportLocationObject : public ZKPCustomerReportObject {
public:
    std::string className() const override { return "ZKPCustomerReportLocationObject"; }

    double distanceFromCurrentLocation() const { return distanceFromCurrentLocation_; }
    void setDistanceFromCurrentLocation(double value) { distanceFromCurrentLocation_ = std::move(value); }

    static const base::Class& runtimeClass;

protected:
    std::optional<std::string> extraFieldName() const override { return "distanceFromCurrentLocation"; }
    std::string extraColumn(std::string_view table) const override;

private:
    double distanceFromCurrentLocation_ = 0;
};
