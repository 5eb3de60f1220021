#pragma once

#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

// Application-wide analytics properties, sent to the page each time it becomes ready.
class ZKNAnalyticsCommonProperties : public base::Object {
public:
    using Text = std::optional<std::string>;

    std::string className() const override { return "ZKNAnalyticsCommonProperties"; }
    std::string description() const override;

    Text os, appVersion, screenResolution, appChannel, trackingId;

    // The set fields, then "zkw_version" of the current company and "System Locale", both read now.
    base::Dictionary getDictionary() const;
};
