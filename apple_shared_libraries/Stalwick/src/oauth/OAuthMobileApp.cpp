#include "oauth/OAuthMobileApp.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "oauth/OAuthRecordEquality.h"
#include "oauth/OAuthRecordLists.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using oauthrecords::describeList;
using oauthrecords::listValue;
using oauthrecords::readList;

const base::Class& OAuthMobileApp::runtimeClass =
    base::ClassBuilder<OAuthMobileApp>::lazy("OAuthMobileApp", [](base::ClassBuilder<OAuthMobileApp>& c) {
        c.property("name", &OAuthMobileApp::name, &OAuthMobileApp::setName)
            .property("accountId", &OAuthMobileApp::accountId, &OAuthMobileApp::setAccountId)
            .property("appInstanceId", &OAuthMobileApp::appInstanceId, &OAuthMobileApp::setAppInstanceId)
            .property("status", &OAuthMobileApp::status, &OAuthMobileApp::setStatus)
            .property("baseUri", &OAuthMobileApp::baseUri, &OAuthMobileApp::setBaseUri)
            .property("isSyncEnabled", &OAuthMobileApp::isSyncEnabled_)
            .property("isSampleFile", &OAuthMobileApp::isSampleFile_)
            .property(
                "entitlements", "T@\"Array\",&,N,V_entitlements",
                [](const OAuthMobileApp& app) { return listValue(app.entitlements_); },
                [](OAuthMobileApp& app, const base::Value& value) {
                    return readList(value, app.entitlements_);
                })
            .property(
                "roles", "T@\"Array\",&,N,V_roles",
                [](const OAuthMobileApp& app) { return listValue(app.roles_); },
                [](OAuthMobileApp& app, const base::Value& value) { return readList(value, app.roles_); });
    });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthMobileApp", {.getXMLElementName = [](const base::Class&) { return std::string("app"); },
                       .fillXMLMetaData =
                           [](XMLComplexElementMetaData& node) {
                               node.addAttributes({"name", "accountId", "appInstanceId", "status", "baseUri",
                                                   "isSyncEnabled", "isSampleFile"});
                               node.addArrayWithName("entitlements", {&OAuthEntitlement::runtimeClass});
                               node.addArrayWithName("roles", {&OAuthRole::runtimeClass});
                           }});

bool named(const std::optional<std::string>& name, std::string_view expected) { return name && *name == expected; }

}  // namespace

std::string OAuthMobileApp::description() const {
    (void)kMapping;
    return base::format("<OAuthMobileApp name=%@; accountId=%@; appInstanceId=%@; status=%@; baseUri=%@; "
                        "isSyncEnabled=%d; isSampleFile=%d; entitlements=%@; roles=%@>",
                        name_, accountId_, appInstanceId_, status_, baseUri_, isSyncEnabled_ ? 1 : 0,
                        isSampleFile_ ? 1 : 0, describeList(entitlements_), describeList(roles_));
}

bool OAuthMobileApp::isSubscribed() const { return !status_ || status_->empty() || *status_ == "SUBSCRIBED"; }

bool OAuthMobileApp::isZkp() const { return named(name_, "zkp"); }

bool OAuthMobileApp::isZkw() const { return named(name_, "zkw"); }

bool OAuthMobileApp::isDemo() const { return named(name_, "zkp_demo"); }

std::optional<std::string> OAuthMobileApp::configPath() const {
    if (isZkp() || isDemo()) return "zkl";
    if (isZkw()) return "zkw";
    return std::nullopt;
}

bool OAuthMobileApp::isEqual(const base::Object& other) const {
    using namespace oauthrecords;
    if (this == &other) return true;
    if (!sameClass(*this, other)) return false;
    const auto& app = static_cast<const OAuthMobileApp&>(other);
    const bool accountsMatch = (!accountId_ && !app.accountId_) || equalText(accountId_, app.accountId_);
    return equalText(name_, app.name_) && equalText(appInstanceId_, app.appInstanceId_) &&
           equalText(status_, app.status_) && equalText(baseUri_, app.baseUri_) && accountsMatch &&
           isSyncEnabled_ == app.isSyncEnabled_ && isSampleFile_ == app.isSampleFile_ &&
           equalLists(entitlements_, app.entitlements_) && equalLists(roles_, app.roles_);
}

std::size_t OAuthMobileApp::hash() const {
    using namespace oauthrecords;
    std::size_t result = 1;
    for (const auto* text : {&name_, &accountId_, &appInstanceId_, &status_, &baseUri_})
        result = fold(result, hashText(*text));
    result = fold(result, isSyncEnabled_ ? 1 : 0);
    result = fold(result, isSampleFile_ ? 1 : 0);
    result = fold(result, hashList(entitlements_));
    return fold(result, hashList(roles_));
}
