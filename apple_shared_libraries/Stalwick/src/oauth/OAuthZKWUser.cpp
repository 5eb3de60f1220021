#include "oauth/OAuthZKWUser.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

base::Value realmsValue(const std::optional<OAuthZKWUser::Realms>& realms) {
    if (!realms) return {};
    base::Array items;
    for (const auto& realm : *realms) items.emplace_back(std::static_pointer_cast<base::Object>(realm));
    return base::Value(std::move(items));
}

// Null gives none; anything but a list of companies is refused.
bool readRealms(const base::Value& value, std::optional<OAuthZKWUser::Realms>& out) {
    if (value.isNull()) {
        out.reset();
        return true;
    }
    const base::Array* items = value.asArray();
    if (!items) return false;
    OAuthZKWUser::Realms realms;
    for (const auto& item : *items) {
        auto realm = item.asObjectOf<OAuthRealmInfo>();
        if (!realm) return false;
        realms.push_back(std::move(realm));
    }
    out = std::move(realms);
    return true;
}

std::optional<std::string> decodeText(base::Coder& coder, std::string_view key) {
    const base::Value value = coder.decodeObjectForKey(key);
    if (const auto* text = value.asString()) return *text;
    return std::nullopt;
}

}  // namespace

const base::Class& OAuthZKWUser::runtimeClass =
    base::ClassBuilder<OAuthZKWUser>::lazy("OAuthZKWUser", [](base::ClassBuilder<OAuthZKWUser>& c) {
        c.property("loginName", &OAuthZKWUser::loginName, &OAuthZKWUser::setLoginName)
            .property("ticket", &OAuthZKWUser::ticket, &OAuthZKWUser::setTicket)
            .property("authId", &OAuthZKWUser::authId, &OAuthZKWUser::setAuthId)
            .property(
                "realms", "T@\"Array\",&,N,V_realms",
                [](const OAuthZKWUser& user) { return realmsValue(user.realms()); },
                [](OAuthZKWUser& user, const base::Value& value) {
                    std::optional<Realms> realms;
                    if (!readRealms(value, realms)) return false;
                    user.setRealms(std::move(realms));
                    return true;
                })
            .property("xmlnsZKW", &OAuthZKWUser::xmlnsZKW, &OAuthZKWUser::setXmlnsZKW)
            .property("xmlns", &OAuthZKWUser::xmlns, &OAuthZKWUser::setXmlns)
            .property("xmlnsZKJ", &OAuthZKWUser::xmlnsZKJ, &OAuthZKWUser::setXmlnsZKJ);
    });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthZKWUser", {.getXMLElementName = [](const base::Class&) { return std::string("ZkwUser"); },
                     .fillXMLMetaData =
                         [](XMLComplexElementMetaData& node) {
                             node.addAttribute("xmlns:zkw", "xmlnsZKW");
                             node.addAttribute("xmlns", "xmlns");
                             node.addAttribute("xmlns:zkj", "xmlnsZKJ");
                             node.setIsOrdered(true);
                             node.addSimpleChildElement("LoginName", "loginName");
                             node.addSimpleChildElement("Ticket", "ticket");
                             node.addSimpleChildElement("AgentId", "authId");
                             node.addChildElementOfType(&OAuthRealmInfo::runtimeClass, "realms");
                         }});

}  // namespace

OAuthZKWUser::OAuthZKWUser(const OAuthZKWUser& other)
    : base::Object(other),
      base::Coding(other),
      loginName_(other.loginName_),
      ticket_(other.ticket_),
      authId_(other.authId_),
      xmlnsZKW_(other.xmlnsZKW_),
      xmlns_(other.xmlns_),
      xmlnsZKJ_(other.xmlnsZKJ_),
      realms_(other.realms()) {}

std::optional<OAuthZKWUser::Realms> OAuthZKWUser::realms() const {
    std::lock_guard lock(realmsMutex_);
    return realms_;
}

void OAuthZKWUser::setRealms(std::optional<Realms> realms) {
    std::lock_guard lock(realmsMutex_);
    realms_ = std::move(realms);
}

OAuthZKWUser::Realms OAuthZKWUser::realmList() const {
    std::lock_guard lock(realmsMutex_);
    return realms_ ? *realms_ : Realms();
}

std::shared_ptr<OAuthRealmInfo> OAuthZKWUser::getFirstRealm() const {
    std::lock_guard lock(realmsMutex_);
    return realms_ && !realms_->empty() ? realms_->front() : nullptr;
}

std::string OAuthZKWUser::description() const {
    (void)kMapping;
    std::string realms;
    for (const auto& realm : realmList()) {
        if (!realms.empty()) realms += ", ";
        realms += realm ? realm->description() : "(null)";
    }
    return base::format("<OAuthZKWUser loginName=%@; authId=%@; realms=(%@)>", loginName_, authId_, realms);
}

void OAuthZKWUser::encodeWithCoder(base::Coder& coder) const {
    if (loginName_) coder.encodeObject(base::Value(*loginName_), "loginName");
    if (authId_) coder.encodeObject(base::Value(*authId_), "authId");
    if (auto list = realms()) coder.encodeObject(realmsValue(list), "realms");
}

bool OAuthZKWUser::initWithCoder(base::Coder& coder) {
    loginName_ = decodeText(coder, "loginName");
    authId_ = decodeText(coder, "authId");
    std::optional<Realms> realms;
    if (!readRealms(coder.decodeObjectForKey("realms"), realms)) return false;
    setRealms(std::move(realms));
    return true;
}
