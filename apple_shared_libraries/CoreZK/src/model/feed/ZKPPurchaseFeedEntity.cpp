/*
 * Registers the purchase record's runtime class under ZKPTxnFeedEntity, with no properties of its
 * own.
 */
#include "model/feed/ZKPPurchaseFeedEntity.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPPurchaseFeedEntity::runtimeClass =
    base::ClassBuilder<ZKPPurchaseFeedEntity, ZKPTxnFeedEntity>::lazy(
        "ZKPPurchaseFeedEntity", [](base::ClassBuilder<ZKPPurchaseFeedEntity, ZKPTxnFeedEntity>&) {});
