#include "oauth/OAuthAppSettings.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

std::shared_ptr<OAuthAppSettings> OAuthAppSettings::copy() const {
    auto copied = std::make_shared<OAuthAppSettings>();
    copied->version_ = version_;
    if (settings_) {
        Settings settings;
        settings.reserve(settings_->size());
        for (const auto& setting : *settings_) settings.push_back(setting ? setting->copy() : nullptr);
        copied->settings_ = std::move(settings);
    }
    return copied;
}

namespace {

base::Value settingsValue(const std::optional<OAuthAppSettings::Settings>& settings) {
    if (!settings) return {};
    base::Array items;
    for (const auto& setting : *settings) items.emplace_back(std::static_pointer_cast<base::Object>(setting));
    return base::Value(std::move(items));
}

bool readSettings(const base::Value& value, std::optional<OAuthAppSettings::Settings>& out) {
    if (value.isNull()) {
        out.reset();
        return true;
    }
    const base::Array* items = value.asArray();
    if (!items) return false;
    OAuthAppSettings::Settings settings;
    for (const auto& item : *items) {
        auto setting = item.asObjectOf<OAuthAppSetting>();
        if (!setting) return false;
        settings.push_back(std::move(setting));
    }
    out = std::move(settings);
    return true;
}

}  // namespace

const base::Class& OAuthAppSettings::runtimeClass = base::ClassBuilder<OAuthAppSettings>::lazy(
    "OAuthAppSettings", [](base::ClassBuilder<OAuthAppSettings>& c) {
        c.property("version", &OAuthAppSettings::version_)
            .property(
                "settings", "T@\"Array\",&,N,V_settings",
                [](const OAuthAppSettings& settings) { return settingsValue(settings.settings_); },
                [](OAuthAppSettings& settings, const base::Value& value) {
                    return readSettings(value, settings.settings_);
                });
    });

namespace {

const bool kMapping = registerXMLMapping(
    "OAuthAppSettings", {.getXMLElementName = [](const base::Class&) { return std::string("appSettings"); },
                         .fillXMLMetaData =
                             [](XMLComplexElementMetaData& node) {
                                 node.addAttribute("version");
                                 node.addChildElementOfType(&OAuthAppSetting::runtimeClass, "settings");
                             }});

}  // namespace

std::string OAuthAppSettings::description() const {
    (void)kMapping;
    std::string list = "(null)";
    if (settings_) {
        list.clear();
        for (const auto& setting : *settings_) {
            if (!list.empty()) list += ", ";
            list += setting ? setting->description() : "(null)";
        }
        list = "(" + list + ")";
    }
    return base::format("[OAuthAppSettings version=%ld; settings=%@]", version_, list);
}
