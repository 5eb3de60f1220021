#pragma once

#include "utilities/ZKPAnalyticsEvent.h"

// The event the client's tracker records.
class ZKNAnalyticsEvent : public ZKPAnalyticsEvent {
public:
    std::string className() const override { return "ZKNAnalyticsEvent"; }
};
