#include "oauth/OAuthAppSettings.h"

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
