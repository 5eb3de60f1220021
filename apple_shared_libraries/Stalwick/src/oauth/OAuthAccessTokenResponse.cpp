#include "oauth/OAuthAccessTokenResponse.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthAccessTokenResponse::runtimeClass =
    base::ClassBuilder<OAuthAccessTokenResponse>::lazy(
        "OAuthAccessTokenResponse", [](base::ClassBuilder<OAuthAccessTokenResponse>& c) {
            c.property("token", &OAuthAccessTokenResponse::token_);
        });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthAccessTokenResponse",
    {.getXMLElementName = [](const base::Class&) { return std::string("accessTokenResponse"); },
     .fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addChildElement("accessToken", "token"); }});

}  // namespace

std::string OAuthAccessTokenResponse::description() const {
    (void)kMapping;
    return base::format("[OAuthAccessTokenResponse token=%@]", token_ ? token_->description() : "(null)");
}
