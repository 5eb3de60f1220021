#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "oauth/OAuthAppSetting.h"

// The versioned list of server-sent application settings of an authorization reply (element "appSettings").
class OAuthAppSettings : public base::Object {
public:
    using Settings = std::vector<std::shared_ptr<OAuthAppSetting>>;

    std::string className() const override { return "OAuthAppSettings"; }
    std::string description() const override;

    std::int64_t version() const { return version_; }
    void setVersion(std::int64_t version) { version_ = version; }
    // None when the reply had no settings.
    const std::optional<Settings>& settings() const { return settings_; }
    void setSettings(std::optional<Settings> settings) { settings_ = std::move(settings); }

    // The same version and a new list holding copies of each setting.
    std::shared_ptr<OAuthAppSettings> copy() const;

    static const base::Class& runtimeClass;

private:
    std::int64_t version_ = 0;
    std::optional<Settings> settings_;
};
