#include "oauth/OAuthActivateResponse.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthActivateResponse::runtimeClass =
    base::ClassBuilder<OAuthActivateResponse, OAuthAuthorizationResponse>::lazy(
        "OAuthActivateResponse",
        [](base::ClassBuilder<OAuthActivateResponse, OAuthAuthorizationResponse>& c) {
            c.property("consumer", &OAuthActivateResponse::consumer_);
        });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthActivateResponse", {.getXMLElementName = [](const base::Class&) { return std::string("activateResponse"); },
                              .fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addChildElement("consumer"); }});

}  // namespace

std::string OAuthActivateResponse::description() const {
    (void)kMapping;
    return base::format("[%@ %@; consumer=%@]", className(), fieldsDescription(),
                        consumer_ ? consumer_->description() : "(null)");
}
