/*
 * Declares a web site address's uri and default flag as runtime properties and maps them to the
 * children of a WebSiteAddress element.
 */
#include "dto/zkw/v3/V3WebSiteAddressDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3WebSiteAddressDTO::runtimeClass =
    base::ClassBuilder<V3WebSiteAddressDTO, V3EntityBaseDTO>::lazy(
        "V3WebSiteAddressDTO", [](base::ClassBuilder<V3WebSiteAddressDTO, V3EntityBaseDTO>& c) {
            c.property("uri", &V3WebSiteAddressDTO::uri)
                .property("isDefault", &V3WebSiteAddressDTO::isDefault);
        });

namespace {
// The property names are case-sensitive strings: element URI fills uri, and Default fills
// isDefault.
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3WebSiteAddressDTO", "WebSiteAddress", [](XMLComplexElementMetaData& node) {
        node.addSimpleChildElement("URI", "uri");
        node.addSimpleChildElement("Default", "isDefault");
    });
}  // namespace

std::string V3WebSiteAddressDTO::description() const {
    return base::format("<V3WebSiteAddressDTO: id=%@; uri=%@; isDefault=%d>", id, uri, isDefault);
}
