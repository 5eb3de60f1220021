#include "oauth/OAuthEntitlement.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "oauth/OAuthRecordEquality.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthEntitlement::runtimeClass = base::ClassBuilder<OAuthEntitlement>::lazy(
    "OAuthEntitlement", [](base::ClassBuilder<OAuthEntitlement>& c) {
        c.property("name", &OAuthEntitlement::name, &OAuthEntitlement::setName)
            .property("value", &OAuthEntitlement::value, &OAuthEntitlement::setValue);
    });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthEntitlement", {.getXMLElementName = [](const base::Class&) { return std::string("appEntitlement"); },
                         .fillXMLMetaData =
                             [](XMLComplexElementMetaData& node) {
                                 node.addAttribute("name");
                                 node.addSimpleChildElement("value");
                             }});

}  // namespace

bool OAuthEntitlement::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    if (!oauthrecords::sameClass(*this, other)) return false;
    const auto& entitlement = static_cast<const OAuthEntitlement&>(other);
    return oauthrecords::equalText(name_, entitlement.name_) && oauthrecords::equalText(value_, entitlement.value_);
}

std::size_t OAuthEntitlement::hash() const {
    (void)kMapping;
    std::size_t result = 1;
    result = oauthrecords::fold(result, oauthrecords::hashText(name_));
    return oauthrecords::fold(result, oauthrecords::hashText(value_));
}

std::string OAuthEntitlement::description() const {
    return base::format("<OAuthEntitlement name=%@; value=%@>", name_, value_);
}
