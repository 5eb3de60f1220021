/*
 * Holds the user's position for the customer lists' filter behind a mutex and carries it into
 * equality and copies. The other methods reach it through the locking getter and setter, so each
 * lock spans one pointer copy or move and no two of them are held at once.
 */
#include "AdvancedReports/ZKPCustomersReportFilter.h"

#include <mutex>

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPGeoLocation.h"

namespace {

ZKPGeoLocation::Coordinate coordinateOf(const std::shared_ptr<const ZKPGeoLocation>& location) {
    return location ? location->coordinate() : ZKPGeoLocation::Coordinate{};
}
}  // namespace

std::shared_ptr<const ZKPGeoLocation> ZKPCustomersReportFilter::currentLocation() const {
    std::lock_guard lock(locationMutex_);
    return currentLocation_;
}

void ZKPCustomersReportFilter::setCurrentLocation(std::shared_ptr<const ZKPGeoLocation> location) {
    std::lock_guard lock(locationMutex_);
    currentLocation_ = std::move(location);
}

bool ZKPCustomersReportFilter::isEqual(const base::Object& other) const {
    if (!ZKPMutableAdvancedReportFilter::isEqual(other)) return false;
    const auto* filter = dynamic_cast<const ZKPCustomersReportFilter*>(&other);
    // A filter of another class that passes the base test counts as having no location, so it
    // equals this one when this coordinate is missing or 0, 0.
    const auto theirs = filter ? filter->currentLocation() : nullptr;
    return coordinateOf(currentLocation()) == coordinateOf(theirs);
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPCustomersReportFilter::newInstance() const {
    return std::make_shared<ZKPCustomersReportFilter>();
}

std::shared_ptr<ZKPAdvancedReportFilter> ZKPCustomersReportFilter::internalCopyWithZone(
    std::shared_ptr<ZKPAdvancedReportFilter> instance) const {
    auto copy = ZKPMutableAdvancedReportFilter::internalCopyWithZone(std::move(instance));
    // An instance of another class comes back with the base copy alone.
    if (auto filter = std::dynamic_pointer_cast<ZKPCustomersReportFilter>(copy)) filter->setCurrentLocation(currentLocation());
    return copy;
}
