#include "oauth/OAuthAuthorization.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "oauth/OAuthRecordLists.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using oauthrecords::describeList;
using oauthrecords::listValue;
using oauthrecords::readList;

const base::Class& OAuthAuthorization::runtimeClass = base::ClassBuilder<OAuthAuthorization>::lazy(
    "OAuthAuthorization", [](base::ClassBuilder<OAuthAuthorization>& c) {
        c.property("authId", &OAuthAuthorization::authId_)
            .property("activationDate", &OAuthAuthorization::activationDate_)
            .property("email", &OAuthAuthorization::email_)
            .property(
                "realms", "T@\"Array\",&,N,V_realms",
                [](const OAuthAuthorization& a) { return listValue(a.realms_); },
                [](OAuthAuthorization& a, const base::Value& value) { return readList(value, a.realms_); })
            .property(
                "updates", "T@\"Array\",&,N,V_updates",
                [](const OAuthAuthorization& a) { return listValue(a.updates_); },
                [](OAuthAuthorization& a, const base::Value& value) { return readList(value, a.updates_); })
            .property("appSettings", &OAuthAuthorization::appSettings_);
    });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthAuthorization", {.getXMLElementName = [](const base::Class&) { return std::string("authorization"); },
                           .fillXMLMetaData =
                               [](XMLComplexElementMetaData& node) {
                                   node.addAttributes({"authId", "activationDate", "email"});
                                   node.addArrayWithName("realms", {&OAuthRealmInfo::runtimeClass});
                                   node.addArrayWithName("updates", {&OAuthOfferingUpdate::runtimeClass});
                                   node.addChildElement("appSettings");
                               }});

}  // namespace

std::string OAuthAuthorization::description() const {
    (void)kMapping;
    return base::format("[OAuthAuthorization authId=%@; activationDate=%@; email=%@; realms=%@; updates=%@; "
                        "appSettings=%@]",
                        authId_, activationDate_ ? base::format("%f", activationDate_->timeIntervalSince1970()) : "(null)",
                        email_, describeList(realms_), describeList(updates_),
                        appSettings_ ? appSettings_->description() : "(null)");
}
