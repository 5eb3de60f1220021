/*
 * Registers the purchase node's runtime class on top of ZKPTxnFeedNode, adding the line count and
 * account id as named properties.
 */
#include "model/feed/ZKPPurchaseTxnFeedNode.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPPurchaseTxnFeedNode::runtimeClass =
    base::ClassBuilder<ZKPPurchaseTxnFeedNode, ZKPTxnFeedNode>::lazy(
        "ZKPPurchaseTxnFeedNode", [](base::ClassBuilder<ZKPPurchaseTxnFeedNode, ZKPTxnFeedNode>& c) {
            c.property("numberOfSplits", &ZKPPurchaseTxnFeedNode::numberOfSplits_)
                .property("accountId", &ZKPPurchaseTxnFeedNode::accountId_);
        });
