#include "oauth/OAuthAppSetting.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthAppSetting::runtimeClass =
    base::ClassBuilder<OAuthAppSetting>::lazy("OAuthAppSetting", [](base::ClassBuilder<OAuthAppSetting>& c) {
        c.property("value", &OAuthAppSetting::value_).property("key", &OAuthAppSetting::key_);
    });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthAppSetting", {.getXMLElementName = [](const base::Class&) { return std::string("setting"); },
                        .fillXMLMetaData =
                            [](XMLComplexElementMetaData& node) {
                                node.addAttribute("key");
                                node.addSimpleChildElement("value");
                            }});

}  // namespace

std::string OAuthAppSetting::description() const {
    (void)kMapping;
    return base::format("[OAuthAppSetting value=%@; key=%@]", value_, key_);
}
