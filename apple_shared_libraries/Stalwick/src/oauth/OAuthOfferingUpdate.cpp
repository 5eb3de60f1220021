#include "oauth/OAuthOfferingUpdate.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "net/URL.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthOfferingUpdate::runtimeClass = base::ClassBuilder<OAuthOfferingUpdate>::lazy(
    "OAuthOfferingUpdate", [](base::ClassBuilder<OAuthOfferingUpdate>& c) {
        c.property("offeringId", &OAuthOfferingUpdate::offeringId_)
            .property("version", &OAuthOfferingUpdate::version_)
            .property("isMandatory", &OAuthOfferingUpdate::isMandatory_)
            .property("summary", &OAuthOfferingUpdate::summary_)
            .property("url", &OAuthOfferingUpdate::url_);
    });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthOfferingUpdate", {.getXMLElementName = [](const base::Class&) { return std::string("update"); },
                            .fillXMLMetaData =
                                [](XMLComplexElementMetaData& node) {
                                    node.addAttributes({"offeringId", "version", "isMandatory"});
                                    node.addSimpleChildElement("summary");
                                    node.addSimpleChildElement("url");
                                }});

}  // namespace

std::string OAuthOfferingUpdate::description() const {
    (void)kMapping;
    return base::format("[OAuthOfferingUpdate offeringId=%@; version=%@; isMandatory=%d; summary=%@; url=%@]",
                        offeringId_, version_, isMandatory_ ? 1 : 0, summary_,
                        url_ ? std::optional(net::URL::redacted(*url_)) : std::nullopt);
}
