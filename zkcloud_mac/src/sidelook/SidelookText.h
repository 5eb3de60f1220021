#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "config/ZKPAppConfig.h"
#include "ui/Application.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"

namespace sidelook {

// The companion's text for key, with its English default, from the main bundle's default table.
inline std::string localized(std::string_view key, std::string_view fallback) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(fallback), std::nullopt)
        .value_or(std::string(fallback));
}

// A usage event through the shared tracker.
inline void track(const std::string& category, const std::string& action,
                  const std::optional<base::Dictionary>& segments = std::nullopt) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, segments);
}

// An "AppStart" event when the companion brings up an application that has no Dock icon yet.
inline void trackAppStart(const std::string& action) {
    if (ui::Application::shared().activationPolicy() != ui::ActivationPolicy::Regular) track("AppStart", action);
}

}  // namespace sidelook
