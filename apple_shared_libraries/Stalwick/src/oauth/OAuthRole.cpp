#include "oauth/OAuthRole.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "oauth/OAuthRecordEquality.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthRole::runtimeClass = base::ClassBuilder<OAuthRole>::lazy(
    "OAuthRole",
    [](base::ClassBuilder<OAuthRole>& c) { c.property("name", &OAuthRole::name, &OAuthRole::setName); });

namespace {

const bool kMapping =
    registerXMLMapping("OAuthRole", {.getXMLElementName = [](const base::Class&) { return std::string("role"); },
                                     .fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addAttribute("name"); }});

}  // namespace

bool OAuthRole::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    if (!oauthrecords::sameClass(*this, other)) return false;
    return oauthrecords::equalText(name_, static_cast<const OAuthRole&>(other).name_);
}

std::size_t OAuthRole::hash() const {
    (void)kMapping;
    return oauthrecords::fold(1, oauthrecords::hashText(name_));
}

std::string OAuthRole::description() const { return base::format("<OAuthRole name=%@>", name_); }
