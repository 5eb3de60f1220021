#pragma once

#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Value.h"
#include "ui/Application.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"

namespace base {
class DateFormatter;
}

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

// Dates older than this (seconds) show in full on the last-updated lines.
inline constexpr double kLastUpdatedRelativeLimit = 172800;

// A last-updated line: a date older than kLastUpdatedRelativeLimit in fixedFormat, relative words off;
// a later one as recentFormat filled with its short date (relative words on), then " at %@" filled with
// its short time, both texts looked up by their own text. The formatter is set up anew each time.
std::string lastUpdatedText(base::DateFormatter& formatter, base::Date date, const std::string& fixedFormat,
                            const std::string& recentFormat);

}  // namespace sidelook
