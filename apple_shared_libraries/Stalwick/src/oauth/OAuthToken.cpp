#include "oauth/OAuthToken.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthToken::runtimeClass =
    base::ClassBuilder<OAuthToken>::lazy("OAuthToken", [](base::ClassBuilder<OAuthToken>& c) {
        c.property("token", &OAuthToken::token_)
            .property("secret", &OAuthToken::secret_)
            .property("expiresSeconds", &OAuthToken::expiresSeconds_);
    });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthToken", {.getXMLElementName = [](const base::Class&) { return std::string("accessToken"); },
                   .fillXMLMetaData =
                       [](XMLComplexElementMetaData& node) {
                           node.addSimpleChildElement("token");
                           node.addSimpleChildElement("secret");
                           node.addSimpleChildElement("expiresSeconds");
                       }});

}  // namespace

// The secret is left out of logs.
std::string OAuthToken::description() const {
    (void)kMapping;
    return base::format("[OAuthToken token=%@; expiresSeconds=%@]", token_ ? "<set>" : "(null)", expiresSeconds_);
}
