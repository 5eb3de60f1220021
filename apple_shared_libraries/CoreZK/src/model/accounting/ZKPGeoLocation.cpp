/*
 * Keeps one pair of coordinates and connects it to XML, archives, copying and property access by
 * name. Validity has no field of its own: it is worked out from the coordinates, so the invalid
 * marker is archived and copied along with them.
 */
#include "model/accounting/ZKPGeoLocation.h"

#include <cstdint>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPGeoLocation::runtimeClass =
    base::ClassBuilder<ZKPGeoLocation>::lazy("ZKPGeoLocation", [](base::ClassBuilder<ZKPGeoLocation>& c) {
        c.property("latitude", &ZKPGeoLocation::latitude, &ZKPGeoLocation::setLatitude)
            .property("longitude", &ZKPGeoLocation::longitude, &ZKPGeoLocation::setLongitude)
            .property("isValid", &ZKPGeoLocation::isValid, &ZKPGeoLocation::setIsValid)
            .protocol("Copying")
            .protocol("Coding");
    });

namespace {

// The variable exists for its initializer, which registers the mapping during static
// initialization.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPGeoLocation", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addSimpleChildElement("latitude");
                           node.addSimpleChildElement("longitude");
                       }});

}  // namespace

// The match is exact and case-sensitive: "INVALID" gives 1000, while "invalid" falls through to
// the number parse and gives 0.
base::Value ZKPGeoLocation::geoCoordinateValueFromString(const std::optional<std::string>& text) {
    if (!text || text->empty()) return base::Value(static_cast<std::int64_t>(kUndeterminedCoordinate));
    if (*text == "INVALID") return base::Value(static_cast<std::int64_t>(kInvalidCoordinate));
    return base::Value(base::Value(*text).doubleValue());
}

// Marking invalid overwrites the old position, so the location becomes valid again only when new
// coordinates are set.
void ZKPGeoLocation::setIsValid(bool valid) {
    if (valid) return;
    coordinate_ = {kInvalidCoordinate, kInvalidCoordinate};
}

std::shared_ptr<base::Object> ZKPGeoLocation::copy() const { return std::make_shared<ZKPGeoLocation>(*this); }

void ZKPGeoLocation::encodeWithCoder(base::Coder& coder) const {
    coder.encodeDouble(coordinate_.latitude, "latitude");
    coder.encodeDouble(coordinate_.longitude, "longitude");
}

// Both coordinates are assigned before the error check, so after a false result the object may no
// longer hold its earlier position.
bool ZKPGeoLocation::initWithCoder(base::Coder& coder) {
    coordinate_.latitude = coder.decodeDoubleForKey("latitude");
    coordinate_.longitude = coder.decodeDoubleForKey("longitude");
    return !coder.error();
}

std::string ZKPGeoLocation::description() const {
    if (!isValid()) return "<#ZKPGeoLocation invalid>";
    return base::format("<#ZKPGeoLocation latitude=%g; longitude=%g>", coordinate_.latitude, coordinate_.longitude);
}
