#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "oauth/OAuthAppSettings.h"
#include "oauth/OAuthOfferingUpdate.h"

// The authorization reply record: the offered updates (newest first) and the server-sent app settings.
class OAuthAuthorization : public base::Object {
public:
    using Updates = std::vector<std::shared_ptr<OAuthOfferingUpdate>>;

    std::string className() const override { return "OAuthAuthorization"; }

    const std::optional<Updates>& updates() const { return updates_; }
    void setUpdates(std::optional<Updates> updates) { updates_ = std::move(updates); }
    const std::shared_ptr<OAuthAppSettings>& appSettings() const { return appSettings_; }
    void setAppSettings(std::shared_ptr<OAuthAppSettings> appSettings) {
        appSettings_ = std::move(appSettings);
    }

private:
    std::optional<Updates> updates_;
    std::shared_ptr<OAuthAppSettings> appSettings_;
};
