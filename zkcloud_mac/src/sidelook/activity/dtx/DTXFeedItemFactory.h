#pragma once

#include <memory>

#include "sidelook/activity/FeedItem.h"

class DTXFeedDTO;

// Makes the bank-transactions row of a bank-feed count.
class DTXFeedItemFactory {
public:
    static FeedItem::Items DTXFeedItemsForDTO(const std::shared_ptr<DTXFeedDTO>& record);
    // Makes it the factory of bank-feed counts (FeedItem::feedItemsWithObject).
    static void install();
};
