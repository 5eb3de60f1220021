#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"
#include "oauth/OAuthAppSettings.h"
#include "oauth/OAuthOfferingUpdate.h"
#include "oauth/OAuthRealmInfo.h"

// The authorization reply record (element "authorization"): the user's auth id, activation date and
// e-mail, companies, the offered updates (newest first) and the server-sent app settings.
class OAuthAuthorization : public base::Object {
public:
    using Updates = std::vector<std::shared_ptr<OAuthOfferingUpdate>>;
    using Realms = std::vector<std::shared_ptr<OAuthRealmInfo>>;
    using Text = std::optional<std::string>;

    std::string className() const override { return "OAuthAuthorization"; }
    std::string description() const override;

    const Text& authId() const { return authId_; }
    void setAuthId(Text value) { authId_ = std::move(value); }
    const std::optional<base::Date>& activationDate() const { return activationDate_; }
    void setActivationDate(std::optional<base::Date> value) { activationDate_ = value; }
    const Text& email() const { return email_; }
    void setEmail(Text value) { email_ = std::move(value); }

    const std::optional<Updates>& updates() const { return updates_; }
    void setUpdates(std::optional<Updates> updates) { updates_ = std::move(updates); }
    const std::shared_ptr<OAuthAppSettings>& appSettings() const { return appSettings_; }
    void setAppSettings(std::shared_ptr<OAuthAppSettings> appSettings) {
        appSettings_ = std::move(appSettings);
    }

    const std::optional<Realms>& realms() const { return realms_; }
    void setRealms(std::optional<Realms> realms) { realms_ = std::move(realms); }
    // None when the list is missing or empty.
    std::shared_ptr<OAuthRealmInfo> getFirstRealm() const {
        return realms_ && !realms_->empty() ? realms_->front() : nullptr;
    }

    static const base::Class& runtimeClass;

private:
    Text authId_;
    std::optional<base::Date> activationDate_;
    Text email_;
    std::optional<Realms> realms_;
    std::optional<Updates> updates_;
    std::shared_ptr<OAuthAppSettings> appSettings_;
};
