#include "oauth/OAuthTokenResponse.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthTokenResponse::runtimeClass = base::ClassBuilder<OAuthTokenResponse>::lazy(
    "OAuthTokenResponse", [](base::ClassBuilder<OAuthTokenResponse>& c) {
        c.property("token", &OAuthTokenResponse::token_)
            .property("authorization", &OAuthTokenResponse::authorization_);
    });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthTokenResponse", {.getXMLElementName = [](const base::Class&) { return std::string("tokenResponse"); },
                           .fillXMLMetaData =
                               [](XMLComplexElementMetaData& node) {
                                   node.addChildElement("accessToken", "token");
                                   node.addChildElement("authorization");
                               }});

}  // namespace

std::string OAuthTokenResponse::description() const {
    (void)kMapping;
    return base::format("[OAuthTokenResponse token=%@; authorization=%@]", token_ ? token_->description() : "(null)",
                        authorization_ ? authorization_->description() : "(null)");
}
