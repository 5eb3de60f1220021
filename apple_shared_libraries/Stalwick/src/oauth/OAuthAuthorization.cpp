#include "oauth/OAuthAuthorization.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "framework_extensions/ZKPObjectExtensions.h"
#include "xml/XMLComplexElementMetaData.h"

namespace {

template <class T>
base::Value listValue(const std::optional<std::vector<std::shared_ptr<T>>>& list) {
    if (!list) return {};
    base::Array items;
    for (const auto& item : *list) items.emplace_back(std::static_pointer_cast<base::Object>(item));
    return base::Value(std::move(items));
}

template <class T>
bool readList(const base::Value& value, std::optional<std::vector<std::shared_ptr<T>>>& out) {
    if (value.isNull()) {
        out.reset();
        return true;
    }
    const base::Array* items = value.asArray();
    if (!items) return false;
    std::vector<std::shared_ptr<T>> list;
    for (const auto& item : *items) {
        auto typed = item.asObjectOf<T>();
        if (!typed) return false;
        list.push_back(std::move(typed));
    }
    out = std::move(list);
    return true;
}

template <class T>
std::string describeList(const std::optional<std::vector<std::shared_ptr<T>>>& list) {
    if (!list) return "(null)";
    std::string text;
    for (const auto& item : *list) {
        if (!text.empty()) text += ", ";
        text += item ? item->description() : "(null)";
    }
    return "(" + text + ")";
}

}  // namespace

const base::Class& OAuthAuthorization::runtimeClass =
    base::ClassBuilder<OAuthAuthorization>("OAuthAuthorization")
        .property("authId", &OAuthAuthorization::authId_)
        .property("activationDate", &OAuthAuthorization::activationDate_)
        .property("email", &OAuthAuthorization::email_)
        .property(
            "realms", "T@\"Array\",&,N,V_realms", [](const OAuthAuthorization& a) { return listValue(a.realms_); },
            [](OAuthAuthorization& a, const base::Value& value) { return readList(value, a.realms_); })
        .property(
            "updates", "T@\"Array\",&,N,V_updates", [](const OAuthAuthorization& a) { return listValue(a.updates_); },
            [](OAuthAuthorization& a, const base::Value& value) { return readList(value, a.updates_); })
        .property("appSettings", &OAuthAuthorization::appSettings_);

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
