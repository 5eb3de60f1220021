#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "sidelook/activity/FeedItem.h"

class ActivityFeedV2Response;

// Makes the items of a v2 record: one per overdue invoice or bill of an overdue group.
class ActivityFeedItemV2Factory {
public:
    // The days before the first launch from which a group is still shown.
    static constexpr std::int64_t kActivityLimitDays = 30;

    // Builds the class table of overdue items once.
    static void initialize();
    // 0 for an overdue invoices or bills group, 1 for any other feed type.
    static std::int64_t determineFeedType(const ActivityFeedV2Response& record);
    // The group's items in its order, possibly none; absent for another feed type or a group older than
    // the limit (unless older activity is shown).
    static std::optional<FeedItem::Items> activityFeedItemsWithResponse(const ActivityFeedV2Response& record);
    // Makes it the factory of v2 records (FeedItem::feedItemsWithObject).
    static void install();
};
