#include "dto/zkw/v3/V3PhysicalAddressDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

using A = V3PhysicalAddressDTO;

const base::Class& V3PhysicalAddressDTO::runtimeClass = base::ClassBuilder<A, V3EntityBaseDTO>::lazy(
    "V3PhysicalAddressDTO", [](base::ClassBuilder<A, V3EntityBaseDTO>& c) {
        c.property("line1", &A::line1)
            .property("line2", &A::line2)
            .property("line3", &A::line3)
            .property("city", &A::city)
            .property("country", &A::country)
            .property("countryCode", &A::countryCode)
            .property("countrySubDivisionCode", &A::countrySubDivisionCode)
            .property("postalCode", &A::postalCode)
            .property("postalCodeSuffix", &A::postalCodeSuffix)
            .property("latitude", &A::latitude)
            .property("longitude", &A::longitude);
    });

namespace {
// The element is named after the class, unlike its siblings.
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3PhysicalAddressDTO", "V3PhysicalAddressDTO", [](XMLComplexElementMetaData& node) {
        node.addSimpleChildElement("Line1", "line1");
        node.addSimpleChildElement("Line2", "line2");
        node.addSimpleChildElement("Line3", "line3");
        node.addSimpleChildElement("City", "city");
        node.addSimpleChildElement("Country", "country");
        node.addSimpleChildElement("CountryCode", "countryCode");
        node.addSimpleChildElement("CountrySubDivisionCode", "countrySubDivisionCode");
        node.addSimpleChildElement("PostalCode", "postalCode");
        node.addSimpleChildElement("PostalCodeSuffix", "postalCodeSuffix");
        node.addSimpleChildElement("Lat", "latitude");
        node.addSimpleChildElement("Long", "longitude");
    });
}  // namespace

std::string V3PhysicalAddressDTO::description() const {
    return base::format("<V3PhysicalAddressDTO: id=%@; line1=%@; city=%@; postalCode=%@; country=%@>", id,
                        line1, city, postalCode, country);
}
