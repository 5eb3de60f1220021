/*
 * Makes the token reply known to the runtime by name: three text properties are registered on the
 * class, and an XML mapping ties each of them to a child element of "TokenResponse". The mapping
 * refers to the properties by their registered names, so the two lists must change together.
 */
#include "zkw/OAuthHydrationResponse.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthHydrationResponse::runtimeClass = base::ClassBuilder<OAuthHydrationResponse>::lazy(
    "OAuthHydrationResponse", [](base::ClassBuilder<OAuthHydrationResponse>& c) {
        c.property("errorCode", &OAuthHydrationResponse::errorCode_)
            .property("serverTime", &OAuthHydrationResponse::serverTime_)
            .property("sessionToken", &OAuthHydrationResponse::sessionToken_);
    });

namespace {

// The registration runs as a side effect of initialising this constant, before any code here asks
// for the mapping.
const bool kMapping = registerXMLMapping(
    "OAuthHydrationResponse", {.getXMLElementName = [](const base::Class&) { return std::string("TokenResponse"); },
                               .fillXMLMetaData =
                                   [](XMLComplexElementMetaData& node) {
                                       node.addSimpleChildElement("ErrorCode", "errorCode");
                                       node.addSimpleChildElement("ServerTime", "serverTime");
                                       // The one pair whose names differ: element "Token" fills
                                       // property "sessionToken".
                                       node.addSimpleChildElement("Token", "sessionToken");
                                   }});

}  // namespace

std::string OAuthHydrationResponse::description() const {
    (void)kMapping;
    return base::format("[OAuthHydrationResponse errorCode=%@; serverTime=%@; sessionToken=%@]", errorCode_, serverTime_,
                        sessionToken_ ? "<set>" : "(null)");
}
