#include "oauth/OAuthConsumer.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthConsumer::runtimeClass =
    base::ClassBuilder<OAuthConsumer>::lazy("OAuthConsumer", [](base::ClassBuilder<OAuthConsumer>& c) {
        c.property("key", &OAuthConsumer::key_).property("secret", &OAuthConsumer::secret_);
    });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthConsumer", {.getXMLElementName = [](const base::Class&) { return std::string("consumer"); },
                      .fillXMLMetaData =
                          [](XMLComplexElementMetaData& node) {
                              node.addSimpleChildElement("key");
                              node.addSimpleChildElement("secret");
                          }});

}  // namespace

// The secret is left out of logs.
std::string OAuthConsumer::description() const {
    (void)kMapping;
    return base::format("[OAuthConsumer key=%@]", key_);
}
