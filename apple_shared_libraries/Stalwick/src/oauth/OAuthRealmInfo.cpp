#include "oauth/OAuthRealmInfo.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "oauth/OAuthRecordEquality.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& OAuthRealmInfo::runtimeClass =
    base::ClassBuilder<OAuthRealmInfo>::lazy("OAuthRealmInfo", [](base::ClassBuilder<OAuthRealmInfo>& c) {
        c.property("id", &OAuthRealmInfo::id, &OAuthRealmInfo::setId)
            .property("name", &OAuthRealmInfo::name, &OAuthRealmInfo::setName)
            .property("baseURI", &OAuthRealmInfo::baseURI, &OAuthRealmInfo::setBaseURI)
            .property("subscriptionStatus", &OAuthRealmInfo::subscriptionStatus,
                      &OAuthRealmInfo::setSubscriptionStatus)
            .property("apps", &OAuthRealmInfo::apps, &OAuthRealmInfo::replaceApps);
    });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthRealmInfo", {.getXMLElementName = [](const base::Class&) { return std::string("UserCompanyMap"); },
                       .fillXMLMetaData =
                           [](XMLComplexElementMetaData& node) {
                               node.setIsOrdered(true);
                               node.addSimpleChildElement("CompanyId", "id");
                               node.addSimpleChildElement("CompanyName", "name");
                               node.addSimpleChildElement("BaseURI", "baseURI");
                               node.addSimpleChildElement("SubscriptionStatus", "subscriptionStatus");
                           }});

std::optional<std::string> decodeText(base::Coder& coder, std::string_view key) {
    const base::Value value = coder.decodeObjectForKey(key);
    if (const auto* text = value.asString()) return *text;
    return std::nullopt;
}

}  // namespace

std::string OAuthRealmInfo::description() const {
    (void)kMapping;
    std::string apps;
    for (const auto& app : apps_) {
        if (!apps.empty()) apps += ", ";
        apps += app ? app->description() : "(null)";
    }
    return base::format("<OAuthRealmInfo id=%@; name=%@; apps=(%@)>", id_, name_, apps);
}

std::shared_ptr<OAuthMobileApp> OAuthRealmInfo::getFirstApp() const {
    return apps_.empty() ? nullptr : apps_.front();
}

OAuthRealmInfo::Apps OAuthRealmInfo::getAllAccountingApps() const {
    Apps found;
    for (const auto& app : apps_)
        if (app && app->isAccountingApp()) found.push_back(app);
    return found;
}

std::shared_ptr<OAuthMobileApp> OAuthRealmInfo::getAccountingApp() const {
    for (const auto& app : apps_)
        if (app && app->isAccountingApp()) return app;
    return nullptr;
}

OAuthRealmInfo::Apps OAuthRealmInfo::getAllAccountingAppsMatchingName(std::string_view name) const {
    Apps found;
    for (const auto& app : apps_)
        if (app && app->isAccountingApp() && app->name() == name) found.push_back(app);
    return found;
}

std::shared_ptr<OAuthMobileApp> OAuthRealmInfo::getAccountingAppMatchingName(std::string_view name) const {
    for (const auto& app : apps_)
        if (app && app->isAccountingApp() && app->name() == name) return app;
    return nullptr;
}

std::shared_ptr<OAuthMobileApp> OAuthRealmInfo::getAccountingAppNotMatchingName(std::string_view name) const {
    for (const auto& app : apps_)
        if (app && app->isAccountingApp() && app->name() != name) return app;
    return nullptr;
}

std::shared_ptr<OAuthMobileApp> OAuthRealmInfo::getAppWithName(std::string_view name) const {
    for (const auto& app : apps_)
        if (app && app->name() == name) return app;
    return nullptr;
}

OAuthRealmInfo::Apps OAuthRealmInfo::usableAccountingApps() const {
    Apps found;
    for (const auto& app : apps_)
        if (app && app->isAccountingApp() && app->isValidForUse()) found.push_back(app);
    return found;
}

std::shared_ptr<OAuthMobileApp> OAuthRealmInfo::service() const {
    std::shared_ptr<OAuthMobileApp> zkp;
    for (const auto& app : apps_) {
        if (!app) continue;
        if (app->isZkw()) return app;
        if (app->isZkp()) zkp = app;
    }
    return zkp;
}

std::optional<std::string> OAuthRealmInfo::serviceName() const {
    auto chosen = service();
    if (!chosen) return std::nullopt;
    if (chosen->isZkp()) return "zkl";
    if (chosen->isZkw()) return "zkw";
    return std::nullopt;
}

bool OAuthRealmInfo::isPlatformZKW() const {
    auto current = ZKPAppContext::sharedInstance()->currentRealm();
    return current && current->serviceName() == "zkw";
}

bool OAuthRealmInfo::isEqual(const base::Object& other) const {
    using namespace oauthrecords;
    if (this == &other) return true;
    if (!sameClass(*this, other)) return false;
    const auto& realm = static_cast<const OAuthRealmInfo&>(other);
    return equalText(id_, realm.id_) && equalText(name_, realm.name_) && hasApps_ && realm.hasApps_ &&
           equalLists(apps_, realm.apps_);
}

std::size_t OAuthRealmInfo::hash() const {
    using namespace oauthrecords;
    std::size_t result = 1;
    result = fold(result, hashText(id_));
    result = fold(result, hashText(name_));
    return fold(result, hasApps_ ? hashList(apps_) : 0);
}

std::shared_ptr<OAuthRealmInfo> OAuthRealmInfo::copyRealm() const {
    auto copied = std::make_shared<OAuthRealmInfo>();
    copied->id_ = id_;
    copied->name_ = name_;
    copied->apps_ = apps_;
    copied->hasApps_ = hasApps_;
    return copied;
}

std::shared_ptr<base::Object> OAuthRealmInfo::copy() const { return copyRealm(); }

void OAuthRealmInfo::encodeWithCoder(base::Coder& coder) const {
    auto put = [&coder](const std::optional<std::string>& text, std::string_view key) {
        if (text) coder.encodeObject(base::Value(*text), key);
    };
    put(id_, "id");
    put(name_, "name");
    put(baseURI_, "baseURI");
    put(subscriptionStatus_, "subscriptionStatus");
}

bool OAuthRealmInfo::initWithCoder(base::Coder& coder) {
    id_ = decodeText(coder, "id");
    name_ = decodeText(coder, "name");
    baseURI_ = decodeText(coder, "baseURI");
    subscriptionStatus_ = decodeText(coder, "subscriptionStatus");
    return true;
}
