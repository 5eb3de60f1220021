#include "oauth/OAuthRequestTokenResponse.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthRequestTokenResponse::runtimeClass =
    base::ClassBuilder<OAuthRequestTokenResponse, OAuthAuthorizationResponse>::lazy(
        "OAuthRequestTokenResponse",
        [](base::ClassBuilder<OAuthRequestTokenResponse, OAuthAuthorizationResponse>& c) {
            c.property("token", &OAuthRequestTokenResponse::token_);
        });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthRequestTokenResponse",
    {.getXMLElementName = [](const base::Class&) { return std::string("requestTokenResponse"); },
     .fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addChildElement("requestToken", "token"); }});

}  // namespace

std::string OAuthRequestTokenResponse::description() const {
    (void)kMapping;
    return base::format("[%@ %@; token=%@]", className(), fieldsDescription(), token_ ? token_->description() : "(null)");
}
