#include "app/ZKPAppSettings.h"

#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "oauth/OAuthAppSettings.h"
#include "utilities/ZKPUtilities.h"

namespace {

std::string realmKey(std::string_view format, const std::string& realmId) {
    return base::format(format, realmId);
}

}  // namespace

std::shared_ptr<ZKPAppSettings> ZKPAppSettings::make() {
    auto settings = std::make_shared<ZKPAppSettings>();
    settings->loadPersistentAppSettingsForAll();
    return settings;
}

std::shared_ptr<ZKPAppSettings> ZKPAppSettings::makeWithOAuthAppSettings(
    const std::shared_ptr<const OAuthAppSettings>& oAuthSettings) {
    if (!oAuthSettings) return make();
    auto settings = std::make_shared<ZKPAppSettings>();
    settings->takeOAuthAppSettings(oAuthSettings);
    settings->saveAppSettingsForAll();
    return settings;
}

std::shared_ptr<ZKPAppSettings> ZKPAppSettings::makeWithRealmId(const std::optional<std::string>& realmId) {
    auto settings = std::make_shared<ZKPAppSettings>();
    if (realmId) settings->loadPersistentAppSettingsForRealmId(realmId);
    return settings;
}

std::shared_ptr<ZKPAppSettings> ZKPAppSettings::makeWithRealmIdOAuthAppSettings(
    const std::optional<std::string>& realmId, const std::shared_ptr<const OAuthAppSettings>& oAuthSettings) {
    if (!realmId) return make();
    if (!oAuthSettings) return makeWithRealmId(realmId);
    auto settings = std::make_shared<ZKPAppSettings>();
    settings->realmId_ = realmId;
    settings->takeOAuthAppSettings(oAuthSettings);
    settings->saveAppSettingsForRealmId(realmId);
    return settings;
}

void ZKPAppSettings::takeOAuthAppSettings(const std::shared_ptr<const OAuthAppSettings>& oAuthSettings) {
    ZK_DCHECK_MAIN_THREAD();
    appSettings_ = oAuthSettings->copy();
    version_ = oAuthSettings->version();
    settingsDict_ = dictionaryWithOAuthAppSettings(oAuthSettings);
}

bool ZKPAppSettings::hasSetting(std::string_view name) const {
    ZK_DCHECK_MAIN_THREAD();
    return settingsDict_ && settingsDict_->contains(name);
}

std::optional<std::string> ZKPAppSettings::valueForSetting(std::string_view name) const {
    ZK_DCHECK_MAIN_THREAD();
    if (!settingsDict_) return std::nullopt;
    const base::Value* value = settingsDict_->find(name);
    if (!value || value->isNull()) return std::nullopt;
    return value->stringValue();
}

std::vector<std::string> ZKPAppSettings::allSettings() const {
    ZK_DCHECK_MAIN_THREAD();
    return settingsDict_ ? settingsDict_->keys() : std::vector<std::string>();
}

base::Dictionary ZKPAppSettings::settingsAsDictionary() const {
    ZK_DCHECK_MAIN_THREAD();
    return settingsDict_.value_or(base::Dictionary());
}

void ZKPAppSettings::loadPersistentAppSettingsForAll() {
    ZK_DCHECK_MAIN_THREAD();
    load(std::nullopt, ZKP_KEY_APP_SETTINGS_VERSION, ZKP_KEY_APP_SETTINGS);
}

void ZKPAppSettings::loadPersistentAppSettingsForRealmId(const std::optional<std::string>& realmId) {
    ZK_DCHECK_MAIN_THREAD();
    if (!realmId) {
        version_ = 0;
        settingsDict_.reset();
        realmId_.reset();
        return;
    }
    load(realmId, realmKey(ZKP_KEY_REALM_APP_SETTINGS_VERSION_FOR, *realmId),
         realmKey(ZKP_KEY_REALM_APP_SETTINGS_FOR, *realmId));
}

void ZKPAppSettings::load(std::optional<std::string> realmId, std::string_view versionKey,
                          std::string_view settingsKey) {
    ZK_DCHECK_MAIN_THREAD();
    version_ = 0;
    settingsDict_.reset();
    realmId_ = std::move(realmId);
    const std::int64_t version = ZKPUtilities::getPersistentLongWithKey(versionKey);
    base::Value stored = ZKPUtilities::getPersistentDataWithKey(settingsKey);
    if (version == 0 || !stored.isDictionary()) return;
    version_ = version;
    settingsDict_ = *stored.asDictionary();
}

void ZKPAppSettings::saveAppSettingsForAll() const {
    ZK_DCHECK_MAIN_THREAD();
    save(ZKP_KEY_APP_SETTINGS_VERSION, ZKP_KEY_APP_SETTINGS);
}

void ZKPAppSettings::saveAppSettingsForRealmId(const std::optional<std::string>& realmId) const {
    ZK_DCHECK_MAIN_THREAD();
    if (!realmId) return;
    save(realmKey(ZKP_KEY_REALM_APP_SETTINGS_VERSION_FOR, *realmId),
         realmKey(ZKP_KEY_REALM_APP_SETTINGS_FOR, *realmId));
}

void ZKPAppSettings::save(std::string_view versionKey, std::string_view settingsKey) const {
    ZK_DCHECK_MAIN_THREAD();
    if (!settingsDict_ || version_ <= 0) return;
    ZKPUtilities::addPersistentLongWithKey(versionKey, version_);
    ZKPUtilities::addPersistentDataWithKey(settingsKey, base::Value(*settingsDict_));
    ZKPUtilities::synchronizePersistentData();
}

base::Dictionary ZKPAppSettings::dictionaryWithOAuthAppSettings(
    const std::shared_ptr<const OAuthAppSettings>& oAuthSettings) {
    base::Dictionary map;
    if (!oAuthSettings || !oAuthSettings->settings()) return map;
    for (const auto& setting : *oAuthSettings->settings()) {
        if (setting && setting->key() && setting->value())
            map.set(*setting->key(), base::Value(*setting->value()));
    }
    return map;
}

bool ZKPAppSettings::isEqual(const base::Object& other) const {
    ZK_DCHECK_MAIN_THREAD();
    const auto* settings = dynamic_cast<const ZKPAppSettings*>(&other);
    return settings && realmId_.has_value() == settings->realmId_.has_value() &&
           version_ == settings->version_ && settingsDict_ == settings->settingsDict_;
}
