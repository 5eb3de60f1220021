#pragma once

#include <optional>
#include <string>

#include "base/Value.h"
#include "ui/Application.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"

namespace sidelook {

// The companion's texts come from the client's lookup.
using ::localized;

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
