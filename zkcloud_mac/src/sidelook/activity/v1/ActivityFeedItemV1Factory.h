#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "sidelook/activity/FeedItem.h"

class VexoActivityItem;

// Makes the feed item of an activity feed v1 record.
class ActivityFeedItemV1Factory {
public:
    // One item of the class of the record's activity type; none for an unknown type, and none (unless the
    // companion shows older activity) for activity more than 30 days before the company's first feed request.
    static std::optional<FeedItem::Items> activityFeedItemsWithVexoActivityItem(
        const std::shared_ptr<VexoActivityItem>& record);
    // The item type of the record's activity type; FeedItem::kTypeUnknown for any other.
    static std::int64_t determineFeedObjectType(const VexoActivityItem& record);
    // Installs it as the factory of v1 records.
    static void install();
};
