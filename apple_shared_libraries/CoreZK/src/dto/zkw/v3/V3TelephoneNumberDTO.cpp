/*
 * Makes a telephone number readable by name at run time and ties its properties to the children of
 * a TelephoneNumber element. The mapping is registered during static initialization, and its
 * property names repeat those declared in the class builder.
 */
#include "dto/zkw/v3/V3TelephoneNumberDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

using P = V3TelephoneNumberDTO;

// With V3EntityBaseDTO as the superclass, the node starts from a copy of that class's children if
// it is mapped.
const base::Class& V3TelephoneNumberDTO::runtimeClass = base::ClassBuilder<P, V3EntityBaseDTO>::lazy(
    "V3TelephoneNumberDTO", [](base::ClassBuilder<P, V3EntityBaseDTO>& c) {
        c.property("deviceType", &P::deviceType)
            .property("countryCode", &P::countryCode)
            .property("areaCode", &P::areaCode)
            .property("exchangeCode", &P::exchangeCode)
            .property("extension", &P::extension)
            .property("freeFormNumber", &P::freeFormNumber)
            .property("isDefault", &P::isDefault);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3TelephoneNumberDTO", "TelephoneNumber", [](XMLComplexElementMetaData& node) {
        node.addSimpleChildElement("DeviceType", "deviceType");
        node.addSimpleChildElement("CountryCode", "countryCode");
        node.addSimpleChildElement("AreaCode", "areaCode");
        node.addSimpleChildElement("ExchangeCode", "exchangeCode");
        node.addSimpleChildElement("Extension", "extension");
        node.addSimpleChildElement("FreeFormNumber", "freeFormNumber");
        node.addSimpleChildElement("Default", "isDefault");
    });
}  // namespace

std::string V3TelephoneNumberDTO::description() const {
    // A number held in parts prints without them, since freeFormNumber is the one number field
    // shown.
    return base::format("<V3TelephoneNumberDTO: id=%@; freeFormNumber=%@; isDefault=%d>", id, freeFormNumber,
                        isDefault);
}
