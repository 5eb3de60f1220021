#pragma once

#include <memory>

#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"

class ZKPGeoLocation;

// The customer lists' filter: the base filter and the user's current position, the origin of the nearby
// list (only its latitude and longitude are read).
class ZKPCustomersReportFilter : public ZKPMutableAdvancedReportFilter {
public:
    ZKPCustomersReportFilter() = default;
    std::string className() const override { return "ZKPCustomersReportFilter"; }

    std::shared_ptr<const ZKPGeoLocation> currentLocation() const;
    void setCurrentLocation(std::shared_ptr<const ZKPGeoLocation> location);

    // The base filter's equality and the same latitude and longitude (a missing location reads as 0, 0).
    bool isEqual(const base::Object& other) const override;

protected:
    std::shared_ptr<ZKPAdvancedReportFilter> newInstance() const override;
    // The base copy with the same location reference.
    std::shared_ptr<ZKPAdvancedReportFilter> internalCopyWithZone(
        std::shared_ptr<ZKPAdvancedReportFilter> instance) const override;

private:
    mutable base::Mutex locationMutex_;
    std::shared_ptr<const ZKPGeoLocation> currentLocation_;
};
