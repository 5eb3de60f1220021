/*
 * Wraps a bank-feed count record in a single feed row and registers that conversion with FeedItem,
 * which has no such factory from here until install runs.
 */
#include "sidelook/activity/dtx/DTXFeedItemFactory.h"

#include "sidelook/activity/dtx/DTXAccountReconciliationFeedItem.h"
#include "zkw/activityFeed/dtx/DTXFeedDTO.h"

FeedItem::Items DTXFeedItemFactory::DTXFeedItemsForDTO(const std::shared_ptr<DTXFeedDTO>& record) {
    return {std::make_shared<DTXAccountReconciliationFeedItem>(record)};
}

void DTXFeedItemFactory::install() {
    FeedItem::setDTXFactory([](const std::shared_ptr<base::Object>& record) -> std::optional<FeedItem::Items> {
        auto count = std::dynamic_pointer_cast<DTXFeedDTO>(record);
        // A null object or another class of record yields nullopt rather than an empty list.
        if (!count) return std::nullopt;
        return DTXFeedItemsForDTO(count);
    });
}
