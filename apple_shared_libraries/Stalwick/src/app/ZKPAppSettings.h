#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"

class OAuthAppSettings;

// Persisted keys of the settings for all companies, and (with the realm id for %@) for one company.
inline constexpr std::string_view ZKP_KEY_APP_SETTINGS_VERSION = "ZKP_KEY_APP_SETTINGS_VERSION";
inline constexpr std::string_view ZKP_KEY_APP_SETTINGS = "ZKP_KEY_APP_SETTINGS";
inline constexpr std::string_view ZKP_KEY_REALM_APP_SETTINGS_VERSION_FOR =
    "ZKP_KEY_REALM_APP_SETTINGS_VERSION_FOR_%@";
inline constexpr std::string_view ZKP_KEY_REALM_APP_SETTINGS_FOR = "ZKP_KEY_REALM_APP_SETTINGS_FOR_%@";

// The server-sent application settings (name → value text) for all companies or for one, with their version
// (0: none). Settings from the service are saved at once when their version is above 0, so that the last
// known settings apply offline. Each instance is a snapshot. Main thread.
class ZKPAppSettings : public base::Object {
public:
    std::string className() const override { return "ZKPAppSettings"; }

    // The stored settings for all companies.
    static std::shared_ptr<ZKPAppSettings> make();
    // The service's settings for all companies, saved at once; with none, the stored ones.
    static std::shared_ptr<ZKPAppSettings> makeWithOAuthAppSettings(
        const std::shared_ptr<const OAuthAppSettings>& settings);
    // The stored settings of one company; an empty object for no realm id.
    static std::shared_ptr<ZKPAppSettings> makeWithRealmId(const std::optional<std::string>& realmId);
    // The service's settings of one company, saved at once; with no list, that company's stored settings;
    // with no realm id, the stored settings for all companies.
    static std::shared_ptr<ZKPAppSettings> makeWithRealmIdOAuthAppSettings(
        const std::optional<std::string>& realmId, const std::shared_ptr<const OAuthAppSettings>& settings);

    const std::optional<std::string>& realmId() const { return realmId_; }
    void setRealmId(std::optional<std::string> realmId) { realmId_ = std::move(realmId); }
    std::int64_t version() const { return version_; }
    void setVersion(std::int64_t version) { version_ = version; }
    const std::optional<base::Dictionary>& settingsDict() const { return settingsDict_; }
    void setSettingsDict(std::optional<base::Dictionary> settings) { settingsDict_ = std::move(settings); }
    // The list received from the service; none when loaded from storage.
    const std::shared_ptr<OAuthAppSettings>& appSettings() const { return appSettings_; }

    bool hasSetting(std::string_view name) const;
    std::optional<std::string> valueForSetting(std::string_view name) const;
    std::vector<std::string> allSettings() const;
    base::Dictionary settingsAsDictionary() const;

    void loadPersistentAppSettingsForAll();
    void loadPersistentAppSettingsForRealmId(const std::optional<std::string>& realmId);
    // Written (and flushed) only with settings, a version above 0 and, per company, a realm id.
    void saveAppSettingsForAll() const;
    void saveAppSettingsForRealmId(const std::optional<std::string>& realmId) const;

    // Name → value of every setting that has both; a later duplicate name wins. Empty for none.
    static base::Dictionary dictionaryWithOAuthAppSettings(
        const std::shared_ptr<const OAuthAppSettings>& settings);

    // Equal realm presence (not value), version and settings.
    bool isEqual(const base::Object& other) const override;

    ZKPAppSettings() = default;

private:
    void takeOAuthAppSettings(const std::shared_ptr<const OAuthAppSettings>& settings);
    void load(std::optional<std::string> realmId, std::string_view versionKey, std::string_view settingsKey);
    void save(std::string_view versionKey, std::string_view settingsKey) const;

    std::optional<std::string> realmId_;
    std::int64_t version_ = 0;
    std::optional<base::Dictionary> settingsDict_;
    std::shared_ptr<OAuthAppSettings> appSettings_;
};
