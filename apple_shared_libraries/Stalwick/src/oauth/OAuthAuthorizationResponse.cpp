#include "oauth/OAuthAuthorizationResponse.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthAuthorizationResponse::runtimeClass =
    base::ClassBuilder<OAuthAuthorizationResponse>::lazy(
        "OAuthAuthorizationResponse", [](base::ClassBuilder<OAuthAuthorizationResponse>& c) {
            c.property("authorization", &OAuthAuthorizationResponse::authorization_);
        });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthAuthorizationResponse",
    {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addChildElement("authorization"); }});

}  // namespace

std::string OAuthAuthorizationResponse::fieldsDescription() const {
    (void)kMapping;
    return base::format("authorization=%@", authorization_ ? authorization_->description() : "(null)");
}

std::string OAuthAuthorizationResponse::description() const {
    return base::format("[%@ %@]", className(), fieldsDescription());
}
