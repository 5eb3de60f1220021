#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/NumberFormatter.h"
#include "sidelook/activity/FeedItem.h"

// Base of the items made from the activity feed v2. A click opens the item's route in a company window,
// reusing or opening a window as needed.
class ActivityFeedItemV2 : public FeedItem {
public:
    static const base::Class& runtimeClass;

    ActivityFeedItemV2() = default;
    ActivityFeedItemV2(std::shared_ptr<base::Object> record, std::int64_t type);
    std::string className() const override { return "ActivityFeedItemV2"; }

    // The route the item opens; empty in this class.
    virtual std::string getDeepLink() const { return ""; }
    void performClickAction(std::optional<base::Error>& error) override;

    // The calling thread's currency formatter for the currency and country of the user's locale (not the
    // company's).
    static std::shared_ptr<base::NumberFormatter> currencyFormatter();
};
