#include "oauth/OAuthAuthorizeResponse.h"

#include "base/ClassBuilder.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthAuthorizeResponse::runtimeClass =
    base::ClassBuilder<OAuthAuthorizeResponse, OAuthAuthorizationResponse>::lazy("OAuthAuthorizeResponse",
                                                                                 [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "OAuthAuthorizeResponse", {.getXMLElementName = [](const base::Class&) { return std::string("authorizeResponse"); }});

}  // namespace
