#include "model/accounting/ZKPGeoLocation.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Value.h"

const base::Class& ZKPGeoLocation::runtimeClass =
    base::ClassBuilder<ZKPGeoLocation>("ZKPGeoLocation")
        .property("latitude", &ZKPGeoLocation::latitude_)
        .property("longitude", &ZKPGeoLocation::longitude_)
        .property("isValid", &ZKPGeoLocation::isValid, &ZKPGeoLocation::setIsValid)
        .protocol("Copying")
        .protocol("Coding");

double ZKPGeoLocation::geoCoordinateValueFromString(const std::optional<std::string>& text) {
    if (!text || text->empty()) return kNotGeocodedCoordinate;
    if (*text == "INVALID") return kInvalidCoordinate;
    return base::Value(*text).doubleValue();
}

void ZKPGeoLocation::setIsValid(bool valid) {
    if (valid) return;
    latitude_ = kInvalidCoordinate;
    longitude_ = kInvalidCoordinate;
}

std::shared_ptr<base::Object> ZKPGeoLocation::copy() const { return std::make_shared<ZKPGeoLocation>(*this); }

void ZKPGeoLocation::encodeWithCoder(base::Coder& coder) const {
    coder.encodeDouble(latitude_, "latitude");
    coder.encodeDouble(longitude_, "longitude");
}

bool ZKPGeoLocation::initWithCoder(base::Coder& coder) {
    latitude_ = coder.decodeDoubleForKey("latitude");
    longitude_ = coder.decodeDoubleForKey("longitude");
    return !coder.error();
}

std::string ZKPGeoLocation::description() const {
    return base::format("<#ZKPGeoLocation latitude=%f; longitude=%f>", latitude_, longitude_);
}
